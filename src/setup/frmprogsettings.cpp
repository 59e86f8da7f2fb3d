/*
 * Lists the program access entries and adds or changes one at a time. The grid is filled by the
 * search, and a click or key in it copies the current row into the fields below. Add or Edit then
 * opens those fields and enables Save, which writes the entry in a transaction and reloads the
 * list. No flag remembers whether an entry is new: the text in the code box decides that at the
 * moment of saving.
 */
#include "setup/frmprogsettings.h"

#include "setup/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/save_runs.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace setup {

// The test trims but the result does not: " 12 " gives mode "B" with code " 12 ", while "(NEW)" or
// an empty box is not numeric and gives mode "A" with code "0".
AccessSave AccessSaveOf(const QString &codeBox, bool active)
{
    const QString status = active ? QStringLiteral("A") : QStringLiteral("I");
    if (platform::vb::IsNumeric(codeBox.trimmed())) return {QStringLiteral("B"), codeBox, status};
    return {QStringLiteral("A"), QStringLiteral("0"), status};
}

} // namespace setup

namespace {
void accessRemark(const QString &text)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, text);
}
} // namespace

void frmProgSettings::Design()
{
    FixedDialog(*this, QStringLiteral("Program Settings"), 7600, 7000);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Add/ Edit Program Settings"), 600);
    Place({{lblSearch, nullptr, 120, 780, 1300, 255, " Search Text : "},
           {txtSearchText, nullptr, 1450, 740, 5000, 315},
           {cmdSearch, nullptr, 6500, 730, 400, 335, "..."},
           {grdAccess, nullptr, 120, 1200, 7300, 3000},
           {fmeProperties, nullptr, 120, 4300, 7300, 1600},
           {lblCode, fmeProperties, 120, 300, 1300, 255, " Code : "},
           {txtCode, fmeProperties, 1450, 260, 1500, 315},
           {lblDescription, fmeProperties, 120, 700, 1300, 255, " Description :"},
           {txtDescription, fmeProperties, 1450, 660, 5600, 315},
           {lblStatus, fmeProperties, 120, 1100, 1300, 255, " Status : "},
           {chkStatus, fmeProperties, 1450, 1080, 1500, 300, "&Active"}});
    ButtonRow(7400, 6100, {{cmdAdd, "&Add"}, {cmdEdit, "&Edit"}, {cmdSave, "&Save"}, {cmdClose, "&Close"}},
              1700);
    grdAccess->SetSelectionMode(1);

    cmdSearch->Click = [this] { LoadAccessList(); };
    grdAccess->Click = [this] { PickRow(); };
    // Moving with the arrow keys follows the current row.
    grdAccess->KeyDown = [this](int &, int) { PickRow(); };
    grdAccess->KeyUp = [this](int &, int) { PickRow(); };
    // The fields are cleared first and the code box is written last, since ClearFields would wipe
    // it. "(NEW)" must stay non-numeric, because that is what makes AccessSaveOf choose an
    // addition.
    cmdAdd->Click = [this] {
        ClearFields();
        fmeProperties->SetEnabled(true);
        cmdEdit->SetEnabled(false);
        cmdAdd->SetEnabled(false);
        cmdSave->SetEnabled(true);
        txtCode->SetText(QStringLiteral("(NEW)"));
    };
    // Edit loads nothing itself; it unlocks what PickRow last copied from the grid.
    cmdEdit->Click = [this] {
        accessRemark(QStringLiteral("Click Edit; "));
        fmeProperties->SetEnabled(true);
        cmdSave->SetEnabled(true);
        cmdEdit->SetEnabled(false);
        cmdAdd->SetEnabled(false);
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] {
        accessRemark(QStringLiteral("Exit RADIOLOGY: Access Settings Form; "));
        Unload();
    };
}

void frmProgSettings::Form_Load()
{
    common::ApplyColorScheme({this, Shape2.get(), Label6.get()});
    txtSearchText->SetText(QString());
    ClearFields();
    // Cleared here because LoadAccessList leaves the grid untouched when nothing is found. With
    // the search text emptied above, the first list is unfiltered by earlier input.
    grdAccess->Clear();
    LoadAccessList();
    cmdSave->SetEnabled(false);
    fmeProperties->SetEnabled(false);
    cmdAdd->SetEnabled(true);
    cmdEdit->SetEnabled(true);
    accessRemark(QStringLiteral("Open Access Settings Form; "));
}

// Closing with the Close button leaves two remarks, the button's own and this one.
void frmProgSettings::Form_Unload(int &)
{
    accessRemark(QStringLiteral("Exit Access Settings Form; "));
}

void frmProgSettings::ClearFields()
{
    txtCode->SetText(QString());
    txtDescription->SetText(QString());
    chkStatus->SetValue(vbChecked);
}

void frmProgSettings::FormatAccessGrid()
{
    SetGridColumns(*grdAccess, {{nullptr, 200}, {nullptr, 1000}, {nullptr, 2800}, {nullptr, 1000}});
}

void frmProgSettings::LoadAccessList()
{
    // A DbError from the search is not caught here and passes to the caller.
    Recordset rs = common::Open(setup::sql::ProgramAccess(txtSearchText->Text().trimmed()));
    if (rs.Eof()) return; // the list keeps what it showed
    grdAccess->Clear();
    // The widths are set after Clear and before the rows are bound.
    FormatAccessGrid();
    grdAccess->SetDataSource(rs);
}

void frmProgSettings::PickRow()
{
    const int row = grdAccess->Row();
    // Skips the heading and a row number outside the grid, so an empty list leaves the fields
    // alone.
    if (row < grdAccess->FixedRows() || row >= grdAccess->Rows()) return;
    txtCode->SetText(grdAccess->TextMatrix(row, 1).trimmed());
    txtDescription->SetText(grdAccess->TextMatrix(row, 2));
    // A status other than "A" once trimmed, blank included, shows as inactive.
    chkStatus->SetValue(grdAccess->TextMatrix(row, 3).trimmed() == QLatin1String("A") ? vbChecked
                                                                                      : vbUnchecked);
}

void frmProgSettings::cmdSave_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    // Mode and code are settled once, before the block below, so a repeated run saves the same
    // kind of entry.
    const setup::AccessSave save = setup::AccessSaveOf(txtCode->Text(), chkStatus->Value() == vbChecked);
    try {
        // The block may run again after a rollback, so it holds database work only; the message
        // and the remark follow once it has committed.
        RunAgainWhenRolledBack([&] {
            Transaction transaction(common::Db());
            common::Run(
                setup::sql::SaveProgramSettings(save.mode, save.code, txtDescription->Text(), save.status));
            transaction.Commit();
        });
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The entry was not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // Save stays enabled and the fields keep their text, so the user can try again.
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Added"), vbInformation);
    accessRemark(QStringLiteral("Click Save; "));
    LoadAccessList();
    cmdSave->SetEnabled(false);
    cmdEdit->SetEnabled(true);
    cmdAdd->SetEnabled(true);
}
