/*
 * Runs the window that links an exam to a result form format and maintains the formats themselves.
 * Design builds two layers: the main boxes, where SearchExam and PickFormat fill the codes that
 * cmdSave_Click stores, and the panel fmeAdd, which covers them. The panel moves between browsing,
 * adding and editing by enabling fraAddFormat and its buttons, and a successful save there ends in
 * ClearFormatEntry, which reads the list again and returns to browsing. The current section comes
 * from Prog throughout.
 */
#include "templates/frmbuildformformats.h"

#include "templates/frmsearchformformats.h"
#include "templates/statements.h"
#include "templates/template_rules.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/save_runs.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

// The exam list of the code search for a section form.
int examListOf(const QString &sectionForm)
{
    // Forms without a list of their own fall through to 21, the one list for which FindExam also
    // passes the current section.
    if (sectionForm == QLatin1String("CTSCAN")) return 14;
    if (sectionForm == QLatin1String("XRAY")) return 29;
    if (sectionForm == QLatin1String("ULTRA")) return 27;
    if (sectionForm == QLatin1String("NUCLEAR")) return 20;
    return 21;
}

void showFailure(const DbError &e)
{
    MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
}

} // namespace

void frmBuildFormFormats::Design()
{
    FixedDialog(*this, QStringLiteral("BUILD FILE: Result Form Formats"), 7230, 5700);
    SetKeyPreview(true);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Exam Form Formats"), 420);
    Place({{Frame1, nullptr, 120, 600, 6900, 840, "Search Exam"},
           {txtExamID, Frame1, 120, 330, 1300, 315},
           {cmdSearch, Frame1, 1440, 330, 375, 315, "..."},
           {txtExam, Frame1, 1860, 330, 4900, 315},
           {Frame2, nullptr, 120, 1560, 6900, 840, "Format Exam Result"},
           {txtFormatID, Frame2, 120, 330, 1300, 315},
           {cmdFormat, Frame2, 1440, 330, 375, 315, "..."},
           {txtFormat, Frame2, 1860, 330, 4900, 315},
           {fmeAdd, nullptr, 30, 480, 7080, 4800, "Format Exam Result"},
           {grdExam, fmeAdd, 120, 270, 6840, 2500},
           {fraAddFormat, fmeAdd, 120, 2850, 6840, 1200},
           {Label1, fraAddFormat, 120, 240, 960, 285, " Code    :"},
           {txtNewFormatID, fraAddFormat, 1140, 210, 1500, 315},
           {chkActive, fraAddFormat, 5400, 240, 1300, 285, "&Active"},
           {Label2, fraAddFormat, 120, 690, 960, 285, " Format :"},
           {txtNewFormat, fraAddFormat, 1140, 660, 5500, 315}});
    ButtonRow(7020, 2580, {{cmdView, "&New Format"}, {cmdSave, "&Save"}, {cmdClose, "&Close"}});
    // These four buttons belong to the panel, so they are put into it and disappear with it when
    // it is hidden.
    for (CommandButton *b : {cmdAdd.get(), cmdSave2.get(), cmdUpdate.get(), cmdCancel.get()})
        b->SetContainer(fmeAdd.get());
    ButtonRow(6960, 4200,
              {{cmdAdd, "&Add"}, {cmdSave2, "S&ave"}, {cmdUpdate, "&Update"}, {cmdCancel, "Canc&el"}}, 1500);
    txtExam->SetLocked(true);
    txtFormat->SetLocked(true);
    fmeAdd->SetVisible(false);
    // Update stays hidden until a filled grid row is clicked; browsing and adding hide it again.
    cmdUpdate->SetVisible(false);
    grdExam->SetFixedRows(1);
    grdExam->SetFixedCols(1);
    grdExam->SetRows(1);
    grdExam->SetCols(1);
    grdExam->SetSelectionMode(flexSelectionByRow);

    txtExamID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        // Zeroing the key swallows the Enter, so the box does not process it after the search.
        KeyAscii = 0;
        SearchExam(true);
    };
    cmdSearch->Click = [this] { SearchExam(false); };
    txtFormatID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        PickFormat();
    };
    cmdFormat->Click = [this] { PickFormat(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdView->Click = [this] { ShowBrowseMode(); };
    cmdClose->Click = [this] { Unload(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdSave2->Click = [this] { cmdSave2_Click(); };
    cmdUpdate->Click = [this] { cmdUpdate_Click(); };
    grdExam->Click = [this] { grdExam_Click(); };
    cmdCancel->Click = [this] {
        common::LogRemark(QStringLiteral("Cancel BUILD FILE: Result Form Formats; "));
        // Only the panel is hidden. The typed code, text and button states stay, which is what F10
        // brings back.
        fmeAdd->SetVisible(false);
    };
}

void frmBuildFormFormats::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    fmeAdd->Move(30, 480);
    common::LogRemark(QStringLiteral("Open BUILD FILE: Result Form Formats; "));
    LoadFormatList();
}

void frmBuildFormFormats::Form_Unload(int &)
{
    common::LogRemark(QStringLiteral("Exit BUILD FILE: Result Form Formats; "));
}

void frmBuildFormFormats::Form_KeyDown(int &KeyCode, int)
{
    // F10 shows the format panel as it was left.
    if (KeyCode != vbKeyF10) return;
    KeyCode = 0;
    fmeAdd->SetVisible(true);
}

// The result goes into FoundExamCode and FoundExamName rather than being returned. Each early exit
// leaves both untouched, so the caller can't tell a failed search from a repeated one.
void frmBuildFormFormats::FindExam(const QString &text)
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    search.SearchMode = true;
    const int list = examListOf(Prog.CurrentSectionForm);
    if (list == 21) search.OtherSectionID = Prog.CurrentRevenueID;
    if (!search.SearchListing(text, list)) return; // the exam found before stays
    const Sollen::ExamFound *exam = search.ExamRecordOfList(list);
    if (!exam) return;
    FoundExamCode = exam->ResultCode;
    FoundExamName = exam->Name;
}

// fromEnter goes into the query and also decides what happens when the exam has no format row:
// Enter empties the two format boxes, while the search button leaves them as they are.
void frmBuildFormFormats::SearchExam(bool fromEnter)
{
    FindExam(txtExamID->Text());
    // The typed text is replaced even when nothing was found. If A1 was found earlier and ZZ now
    // fails, the box goes back to A1; before any successful search it becomes empty.
    txtExamID->SetText(FoundExamCode);
    txtExam->SetText(FoundExamName);
    Recordset rs =
        common::Open(templates::sql::ExamFormType(FoundExamCode, Prog.CurrentRevenueID, fromEnter));
    if (rs.IsOpen() && !rs.Eof()) {
        txtFormatID->SetText(rs.Text(QStringLiteral("FORMTYPE")));
        txtFormat->SetText(rs.Text(QStringLiteral("FormDescription")));
    } else if (fromEnter) {
        txtFormatID->SetText(QString());
        txtFormat->SetText(QString());
    }
}

void frmBuildFormFormats::PickFormat()
{
    frmSearchFormFormats &list = frmSearchFormFormats::Default();
    // The list window's fields carry values both ways, so they are set before Show. As they start
    // with the present format, the boxes keep their contents if the window changes nothing.
    list.Criteria = QStringLiteral("FORMATS");
    list.FormatID = txtFormatID->Text();
    list.FormatName = txtFormat->Text();
    list.Show(vbModal);
    txtFormatID->SetText(list.FormatID);
    txtFormat->SetText(list.FormatName);
}

void frmBuildFormFormats::cmdSave_Click()
{
    // The server refuses an exam of another section, a format of another
    // section and an empty exam: the message says which, nothing is changed.
    try {
        // The codes are taken from the boxes, not from FoundExamCode, so a code typed without a
        // search is sent as it stands.
        common::Run(templates::sql::SaveExamFormFormats(Prog.CurrentRevenueID, txtExamID->Text(),
                                                        txtFormatID->Text()));
    } catch (const DbError &e) {
        showFailure(e);
        return;
    }
    MsgBox(QStringLiteral("Record Saved."), vbInformation, QStringLiteral("Message"));
}

// Browsing locks the entry frame. It opens again through Add, for an empty entry, or through a
// click on a grid row, for an existing format.
void frmBuildFormFormats::ShowBrowseMode()
{
    fmeAdd->SetVisible(true);
    cmdUpdate->SetVisible(false);
    fraAddFormat->SetEnabled(false);
    cmdAdd->SetEnabled(true);
    cmdSave2->SetEnabled(false);
}

void frmBuildFormFormats::cmdAdd_Click()
{
    fraAddFormat->SetEnabled(true);
    cmdAdd->SetEnabled(false);
    cmdSave2->SetEnabled(true);
    cmdUpdate->SetVisible(false);
    // A click on a grid row disables the code box, so adding has to enable it again.
    txtNewFormatID->SetEnabled(true);
    txtNewFormatID->SetText(QString());
    txtNewFormat->SetText(QString());
    chkActive->SetValue(1);
}

void frmBuildFormFormats::grdExam_Click()
{
    FlexGrid &grid = *grdExam;
    const int row = grid.Row();
    // Row 0 is the heading, and column 5 is read below, so at least six columns are needed. The
    // one-by-one grid left by Design, before any list is loaded, stops here.
    if (row < 1 || row >= grid.Rows() || grid.Cols() < 6) return;
    if (grid.TextMatrix(row, 2).trimmed().isEmpty()) return;
    cmdUpdate->SetVisible(true);
    txtNewFormatID->SetText(grid.TextMatrix(row, 2));
    txtNewFormat->SetText(grid.TextMatrix(row, 3));
    // Only the number 1 is active; anything else (0, 2, a text) is not.
    const QString active = grid.TextMatrix(row, 5).trimmed();
    // The text is tested as a number first, so "1" and "1.0" both tick the box if they count as
    // numeric, while an empty cell clears it.
    chkActive->SetValue(common::IsNumericText(active) && common::TextToDouble(active) == 1 ? 1 : 0);
    // An existing format keeps its code; only its text and active flag can be edited.
    txtNewFormatID->SetEnabled(false);
    fraAddFormat->SetEnabled(true);
}

void frmBuildFormFormats::cmdSave2_Click()
{
    const QString code = txtNewFormatID->Text();
    // Any row returned means the code is taken. The test comes before the administrator is asked,
    // so a duplicate ends without that prompt.
    Recordset found = common::Open(templates::sql::FormatExists(code));
    if (found.IsOpen() && !found.Eof()) {
        MsgBox(QStringLiteral("Format Already Exist."), vbInformation, QStringLiteral("MESSAGE"));
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    try {
        // The block may run more than once, so it opens its own Transaction each time and holds no
        // message box. Commit comes last, after both the format and the remark; questions and
        // messages to the user belong outside.
        RunAgainWhenRolledBack([&] {
            Transaction save(common::Db());
            common::Run(templates::sql::BuildExamFormat(code, txtNewFormat->Text(), Prog.CurrentRevenueID,
                                                        chkActive->Value() == 1 ? QStringLiteral("1")
                                                                                : QStringLiteral("0")));
            common::LogRemark(
                QStringLiteral("Click Save new format: %1; ").arg(txtNewFormat->Text().trimmed()));
            save.Commit();
        });
    } catch (const DbError &e) {
        showFailure(e);
        return;
    }
    MsgBox(QStringLiteral("Saving Completed."), vbInformation, QStringLiteral("Notification"));
    ClearFormatEntry();
}

void frmBuildFormFormats::cmdUpdate_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    try {
        RunAgainWhenRolledBack([&] {
            Transaction save(common::Db());
            // Code and text are trimmed here, whereas cmdSave2_Click sends both as typed.
            common::Run(templates::sql::UpdateFormFormat(
                txtNewFormatID->Text().trimmed(), txtNewFormat->Text().trimmed(),
                chkActive->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0")));
            common::LogRemark(
                QStringLiteral("Click Update format: %1; ").arg(txtNewFormat->Text().trimmed()));
            save.Commit();
        });
    } catch (const DbError &e) {
        showFailure(e);
        return;
    }
    MsgBox(QStringLiteral("Saving Completed."), vbInformation, QStringLiteral("Notification"));
    ClearFormatEntry();
}

void frmBuildFormFormats::ClearFormatEntry()
{
    // The code box must be emptied before LoadFormatList, which passes its text to the query.
    // Otherwise the list would be requested with the code just saved.
    txtNewFormatID->SetText(QString());
    txtNewFormat->SetText(QString());
    chkActive->SetValue(0);
    LoadFormatList();
    ShowBrowseMode();
}

void frmBuildFormFormats::LoadFormatList()
{
    Recordset rs =
        common::Open(templates::sql::FormFormatList(Prog.CurrentRevenueID, txtNewFormatID->Text()));
    // An empty result does not reach the grid, so the rows shown before stay.
    if (rs.IsOpen() && !rs.Eof()) {
        grdExam->SetDataSource(rs);
        InitFormatGrid();
    }
    rs.Close();
}

void frmBuildFormFormats::InitFormatGrid()
{
    // Width 0 hides a column without removing its data: column 5 is invisible, yet grdExam_Click
    // reads the active flag from it. Columns 2 and 3 show code and text. A changed column order in
    // the query must be followed both here and there.
    SetGridColumns(*grdExam, {{nullptr, 100},
                              {nullptr, 0},
                              {nullptr, 800},
                              {nullptr, 2500},
                              {nullptr, 0},
                              {nullptr, 0},
                              {nullptr, 0}});
}
