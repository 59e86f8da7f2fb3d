#include "masters/frmbuildfilms.h"

#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/save_runs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

constexpr int filmDepartments = 10;

QString activeFlag(const CheckBox &box)
{
    return box.Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

void frmBuildFilms::Design()
{
    FixedDialog(*this, QStringLiteral("Films Build File"), 6200, 7300);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Films Build File"), 1000);
    // The title at the band's top, the section buttons under it.
    Label6->SetTop(60);
    for (int i = 0; i <= filmDepartments; ++i) {
        optDepartment(i)->Move(120 + (i - 1) * 600, 560, 580, 360);
        optDepartment(i)->SetVisible(false);
    }
    Place({{Frame1, nullptr, 120, 1100, 5950, 3400, "List of Films"},
           {grdFilms, Frame1, 120, 270, 5700, 3000},
           {fraDataEntry, nullptr, 120, 4600, 5950, 1500, "Data Entry"},
           {Label1, fraDataEntry, 120, 300, 1200, 285, "Code :"},
           {txtCode, fraDataEntry, 1400, 270, 1200, 315},
           {chkActive, fraDataEntry, 4000, 300, 1500, 285, "&Active"},
           {Label2, fraDataEntry, 120, 800, 1200, 285, "Description :"},
           {txtDescription, fraDataEntry, 1400, 770, 4300, 315}});
    ButtonRow(6070, 6300, {{cmdAdd, "Add"}, {cmdSave, "Save"}, {cmdUpdate, "Update"}, {cmdClose, "Close"}},
              1300);
    cmdUpdate->SetVisible(false);
    grdFilms->SetFixedRows(1);
    grdFilms->SetFixedCols(1);
    grdFilms->SetRows(1);
    grdFilms->SetCols(1);
    grdFilms->SetSelectionMode(flexSelectionByRow);

    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    grdFilms->Click = [this] { grdFilms_Click(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdUpdate->Click = [this] { cmdUpdate_Click(); };
    cmdClose->SetCancel(true); // Esc closes the window
    cmdClose->Click = [this] {
        common::LogRemark(QStringLiteral("Exit Build Films; "));
        Unload();
    };
    txtCode->Validate = [this](bool &Cancel) { txtCode_Validate(Cancel); };
    for (TextBox *box : {txtCode.get(), txtDescription.get()})
        box->KeyPress = [](int &KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                KeyAscii = 0;
                SendKeys(QStringLiteral("{TAB}"));
                return;
            }
            KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
        };
}

void frmBuildFilms::Form_Load()
{
    if (const auto colors = common::ApplyColorScheme({nullptr, Shape2, Label6}))
        for (int i = 1; i <= filmDepartments; ++i)
            optDepartment(i)->SetBackColor(colors->band);
    common::LogRemark(QStringLiteral("Open Build Films; "));
    cmdSave->SetEnabled(false);
    // Choosing the current section's button switches to it (and lists it).
    if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, filmDepartments);
    LoadFilmList();
    cmdAdd->SetEnabled(true);
    cmdSave->SetEnabled(false);
}

void frmBuildFilms::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit Build Films; "));
}

void frmBuildFilms::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    LoadFilmList();
}

void frmBuildFilms::LoadFilmList()
{
    try {
        Recordset rs = common::Open(masters::sql::FilmTypeList(Prog.CurrentGtype));
        if (rs.Eof()) {
            grdFilms->SetRows(1);
            grdFilms->SetCols(1);
            grdFilms->Clear();
        } else {
            grdFilms->SetDataSource(rs);
            InitFilmGrid();
        }
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The film types could not be read: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
    }
}

void frmBuildFilms::InitFilmGrid()
{
    SetGridColumns(*grdFilms, {{nullptr, 100}, {nullptr, 800}, {nullptr, 2500}, {nullptr, 800}});
}

void frmBuildFilms::EnableDataEntry()
{
    fraDataEntry->SetEnabled(true);
    cmdAdd->SetEnabled(false);
    cmdSave->SetEnabled(true);
}

void frmBuildFilms::grdFilms_Click()
{
    FlexGrid &grid = *grdFilms;
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows() || grid.Cols() < 4) return;
    if (grid.TextMatrix(row, 2).trimmed().isEmpty()) return;
    cmdUpdate->SetVisible(true);
    txtCode->SetText(grid.TextMatrix(row, 1));
    txtDescription->SetText(grid.TextMatrix(row, 2));
    chkActive->SetValue(vb::Val(grid.TextMatrix(row, 3)) == 1 ? 1 : 0);
    fraDataEntry->SetEnabled(true);
    txtCode->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdAdd->SetEnabled(true);
}

void frmBuildFilms::cmdAdd_Click()
{
    EnableDataEntry();
    txtCode->SetText(QString());
    txtDescription->SetText(QString());
    chkActive->SetValue(0);
    cmdUpdate->SetVisible(false);
    txtCode->SetEnabled(true);
    try {
        Recordset rs = common::Open(masters::sql::NextFilmTypeCode(Prog.CurrentGtype));
        const QString next = rs.Eof() ? QString() : rs.Text(QStringLiteral("MaxNum"));
        txtCode->SetText(next.isEmpty() ? QStringLiteral("1") : next);
    } catch (const std::exception &e) {
        // A code that is not a number leaves nothing to count on: the clerk
        // types the code.
        MsgBox(QStringLiteral("The next film code could not be proposed: ") + ErrorText(e), vbExclamation,
               common::ProgramTitle);
    }
}

void frmBuildFilms::txtCode_Validate(bool &)
{
    if (!txtCode->Enabled()) return;
    try {
        if (common::Open(masters::sql::FilmTypeExists(Prog.CurrentGtype, txtCode->Text())).Eof()) return;
    } catch (const std::exception &) {
        return; // the save checks again and says why
    }
    MsgBox(QStringLiteral("Code already exist."), vbInformation, QStringLiteral("Message"));
    txtCode->SetText(QString());
}

void frmBuildFilms::cmdSave_Click()
{
    const QString code = vb::Trim(txtCode->Text());
    const QString description = vb::Trim(txtDescription->Text());
    // A film type without a code or a name could never be picked again.
    if (code.isEmpty() || description.isEmpty()) {
        MsgBox(code.isEmpty() ? QStringLiteral("Please enter the film code.")
                              : QStringLiteral("Please enter the film description."),
               vbInformation, QStringLiteral("Message"));
        (code.isEmpty() ? txtCode.get() : txtDescription.get())->SetFocus();
        return;
    }
    try {
        if (!common::Open(masters::sql::FilmTypeExists(Prog.CurrentGtype, code)).Eof()) {
            MsgBox(QStringLiteral("Format Already Exist."), vbInformation, QStringLiteral("MESSAGE"));
            return;
        }
        if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
        RunAgainWhenRolledBack([&] {
            Transaction save(common::Db());
            common::Run(masters::sql::InsertFilmType(Prog.CurrentGtype, code, description,
                                                     activeFlag(*chkActive), Prog.CurrentRevenueID));
            save.Commit();
        });
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbCritical, common::ProgramTitle);
        return;
    }
    MsgBox(QStringLiteral("Data Successfully Added."), vbInformation, QStringLiteral("Message"));
    cmdAdd->SetEnabled(true);
    cmdSave->SetEnabled(false);
}

void frmBuildFilms::cmdUpdate_Click()
{
    const QString description = vb::Trim(txtDescription->Text());
    if (description.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the film description."), vbInformation,
               QStringLiteral("Message"));
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const QString user = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        RunAgainWhenRolledBack([&] {
            Transaction save(common::Db());
            common::Run(masters::sql::UpdateFilmType(Prog.CurrentGtype, vb::Trim(txtCode->Text()),
                                                     description, activeFlag(*chkActive)));
            common::Run(
                masters::sql::LogUserUpdate(user, Prog.CurrentSectionForm, QStringLiteral("SAVE FILM")));
            save.Commit();
        });
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbCritical, common::ProgramTitle);
        return;
    }
    Form_Load();
    common::LogRemark(QStringLiteral("Click Save; "));
    MsgBox(QStringLiteral("Data successfully saved."), vbInformation, QStringLiteral("Save"));
    cmdUpdate->SetVisible(false);
}
