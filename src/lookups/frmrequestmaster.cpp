/*
 * Lists the requests of the current section, narrowed by search text, doctor, patient type and
 * verified state, and hands the chosen row to the caller. The filter controls lead to
 * LoadRequestMaster, which reads them afresh and refills the grid. Unticking the all-doctors box
 * first tries the logged-in radiologist as the filter; the doctor list can supply another.
 * Changing the doctor's code starts a search by itself, so the order in which code and name are
 * set matters. Select copies the row into the result fields before the window unloads.
 */
#include "lookups/frmrequestmaster.h"

#include "lookups/frmsearchradtechrmaster.h"
#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

#include <QApplication>

#include <algorithm>

using namespace platform;
using common::Prog;

namespace {
// Department buttons are numbered from 1, not 0; this last index bounds both their placing and
// their showing at load.
constexpr int LastMasterDepartment = 10;
// Packs a palette colour with red in the lowest byte, then green, then blue. Red 240, green 128
// and blue 16 give 0x1080F0, the reverse of the usual RRGGBB order.
long systemColour(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(role);
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}
} // namespace

void frmRequestMaster::Design()
{
    SetCaption(QStringLiteral("Requests Master File"));
    // Placed by the window itself: centred, then where the user last left it
    // (restored at load), which a centring at every showing would undo.
    SetStartUpPosition(0);
    // A screen smaller than the window would give a negative position, so it is held at 0: a
    // height of 8000 gives (8000 - 9000) / 2 = -500, and the top becomes 0.
    Move(std::max(0.0, (ScreenWidth() - 11000) / 2), std::max(0.0, (ScreenHeight() - 9000) / 2), 11000, 9000);

    // The department buttons in one row, the filters, the search box, the
    // list and the two buttons, top to bottom.
    Frame5->Move(250, 60, 10500, 500);
    for (int i = 1; i <= LastMasterDepartment; ++i) {
        // Buttons are 950 wide at a step of 1000, which leaves 50 between them. The tenth starts
        // at 9120 and ends at 10070, inside the frame's 10500.
        Place({{optDepartment(i), Frame5, 120 + (i - 1) * 1000.0, 150, 950, 285}});
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [](int Index) {
        // The section is selected first, because the set-up is then loaded for whatever
        // Prog.CurrentRevenueID holds. The list is not refilled here; the next LoadRequestMaster
        // reads that same ID.
        StoredProcs::SelectSection(frmRequestMaster::Default().optDepartment(Index)->Tag);
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    };
    Place({{Frame3, nullptr, 250, 600, 10500, 1300},
           {Label1, Frame3, 120, 240, 1300, 255, "Search Doctor"},
           {txtRadsCode, Frame3, 1450, 200, 1200, 315},
           {cmdSearchRad, Frame3, 2700, 190, 400, 335, "..."},
           {txtRadsName, Frame3, 3150, 200, 3600, 315},
           {chkAll, Frame3, 7000, 200, 2400, 285, "Show All Doctors"},
           {chkVerified, Frame3, 7000, 520, 2400, 285, "Show Verified Results"},
           {rbInOutpatients, Frame3, 120, 880, 1800, 285, "All Patients"},
           {rbInpatients, Frame3, 2000, 880, 1800, 285, "Inpatients"},
           {rbChargePatients, Frame3, 3880, 880, 1800, 285, "Charge Patients"},
           {rbCashPatients, Frame3, 5760, 880, 1800, 285, "Cash Patients"},
           {Frame2, nullptr, 250, 1950, 10500, 800},
           {Frame6, Frame2, 1500, 120, 7500, 600},
           {lblLabel, Frame6, 120, 220, 2800, 255, "Search by HospNum or  LastName"},
           {txtSearch, Frame6, 3000, 180, 4300, 315},
           {Frame1, nullptr, 250, 2800, 10500, 5000, "Patient List"},
           {grdTable, Frame1, 150, 300, 10200, 4400},
           {Frame4, nullptr, 250, 7800, 10500, 700}});
    rbCashPatients->SetVisible(false);
    txtSearch->SetTabIndex(0);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetCols(6);
    grdTable->SetRows(2);
    grdTable->SetFormatString(QStringLiteral("  |Code |Last Name |First Name |Middle Name |Request Number"));
    // The buttons are first put into Frame4, then lined up by ButtonRow.
    Place({{cmdSelect, Frame4}, {cmdClose, Frame4}});
    ButtonRow(10300, 150, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
    cmdClose->SetCancel(true);

    // Designed state of the filters, restored at every showing.
    chkAll->SetValue(1);
    // The filters are set before their Click handlers are assigned below, so restoring them runs
    // no query.
    rbInOutpatients->SetValue(true);
    txtRadsCode->SetEnabled(false);
    txtRadsName->SetEnabled(false);
    txtRadsCode->SetBackColor(0xFFFFFF);

    lookups::WireSearchBox(*txtSearch, *grdTable, [this] { LoadRequestMaster(); });
    // Runs for text set by code as well as for typing. An emptied box only clears the name and
    // does not search, which lets LoadRequestMaster empty the box without calling itself again.
    txtRadsCode->Change = [this] {
        if (txtRadsCode->Text().isEmpty())
            txtRadsName->SetText(QString());
        else
            LoadRequestMaster();
    };
    txtRadsCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            SearchRadTech(txtRadsCode->Text().trimmed());
        }
    };
    txtRadsCode->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyDown) grdTable->SetFocus();
    };
    // The button searches the doctor list by the name box, while Enter in the code box searches it
    // by the code.
    cmdSearchRad->Click = [this] { SearchRadTech(txtRadsName->Text().trimmed()); };
    chkAll->Click = [this] { chkAll_Click(); };
    chkVerified->Click = [this] { LoadRequestMaster(); };
    for (auto *rb : {&rbInOutpatients, &rbInpatients, &rbChargePatients, &rbCashPatients})
        (*rb)->Click = [this] { LoadRequestMaster(); };
    lookups::PickFromGrid(*grdTable, *cmdSelect, [this] { cmdSelect_Click(); });
    cmdClose->Click = [this] {
        Valid = false;
        Unload();
    };
}

void frmRequestMaster::Form_Load()
{
    ModFunc::RestoreFormPosition(*this, QStringLiteral("frmRequestMaster"));
    SetMousePointer(vbDefault);
    if (Prog.SetupUnifiedSections) {
        common::ShowSectionButtons(optDepartment, 1, LastMasterDepartment);
    }
    // Any value but 1 keeps FilterByLoggedRadiologist silent, so the first time it finds no
    // radiologist after a load no message appears; it then sets the flag to 1 and later misses are
    // reported.
    quietFlag_ = 2;
    txtSearch->SetText(SearchCriteria);
    ResultCode.clear();
    Valid = false;
}

void frmRequestMaster::Form_Activate()
{
    // Without a scheme the controls keep their own colours. Widths and focus below are set at
    // every activation either way.
    if (const auto scheme = common::ApplyColorScheme({this})) {
        chkAll->SetBackColor(scheme->back);
        chkVerified->SetBackColor(scheme->back);
        for (auto *rb : {&rbInOutpatients, &rbInpatients, &rbChargePatients, &rbCashPatients})
            (*rb)->SetBackColor(scheme->back);
        Label1->SetBackColor(scheme->back);
    }
    setWidths();
    txtSearch->SetFocus();
}

void frmRequestMaster::Form_Unload(int &)
{
    ModFunc::SaveFormPosition(*this, QStringLiteral("frmRequestMaster"));
}

// With an inner size of 11000 by 9000 the list frame gets 9000 - 800 - 1300 - 700 - 1700 = 4500 in
// height and 10500 in width, and the grid inside it 3900 by 10200. Frame4 then moves to the list's
// lower edge.
void frmRequestMaster::Form_Resize()
{
    const double w = ScaleWidth(), h = ScaleHeight();
    for (auto *frame : {&Frame6, &Frame5, &Frame3})
        if ((*frame)->Width() < w) (*frame)->SetLeft(w / 2 - (*frame)->Width() / 2);
    // Below this width the w - 500 that follows would shrink the frames to almost nothing or turn
    // negative, so they keep their last size.
    if (w <= 600) return;
    for (auto *frame : {&Frame2, &Frame1, &Frame4})
        (*frame)->SetWidth(w - 500);
    const double listHeight = h - Frame2->Height() - Frame3->Height() - Frame4->Height() - 1700;
    if (listHeight > 700) Frame1->SetHeight(listHeight);
    if (Frame1->Width() > 300) grdTable->SetWidth(Frame1->Width() - 300);
    if (Frame1->Height() > 600) grdTable->SetHeight(Frame1->Height() - 600);
    Frame4->SetTop(Frame1->Top() + Frame1->Height());
}

// Sets widths only and passes no headings. It is called again after each refill or heading change,
// so the columns keep these widths.
void frmRequestMaster::setWidths()
{
    SetGridColumns(*grdTable, {{nullptr, 200},
                               {nullptr, 1000},
                               {nullptr, 2000},
                               {nullptr, 2000},
                               {nullptr, 2000},
                               {nullptr, 1200}});
}

void frmRequestMaster::LoadRequestMaster()
{
    SetMousePointer(vbHourglass);
    // The grid is hidden and the pointer turned to an hourglass while the query runs; each way out
    // of this method has to undo both.
    grdTable->setVisible(false);
    const QString verified = chkVerified->Value() == 1 ? QStringLiteral("1") : QStringLiteral("0");
    // The first option that is set wins, so in-patients give "1"; when none of the three is set,
    // the empty string stands for all patients.
    const QString type = rbInpatients->Value()       ? QStringLiteral("1")
                         : rbChargePatients->Value() ? QStringLiteral("2")
                         : rbCashPatients->Value()   ? QStringLiteral("3")
                                                     : QString();
    // This has to come before the query, which reads the code box: with all doctors ticked the
    // code is emptied here and so does not filter.
    if (chkAll->Value() != 0) {
        txtRadsCode->SetText(QString());
        txtRadsName->SetText(QString());
        txtRadsCode->SetEnabled(false);
        txtRadsCode->SetBackColor(systemColour(QPalette::Button));
        txtRadsName->SetBackColor(systemColour(QPalette::Button));
    } else {
        txtRadsCode->SetEnabled(true);
        txtRadsCode->SetBackColor(systemColour(QPalette::HighlightedText));
        txtRadsName->SetBackColor(systemColour(QPalette::HighlightedText));
    }
    Recordset rs;
    try {
        rs = common::Open(lookups::sql::RequestMaster(Prog.CurrentRevenueID, txtSearch->Text().trimmed(),
                                                      txtRadsCode->Text(), verified, type));
    } catch (const DbError &e) {
        grdTable->setVisible(true);
        SetMousePointer(vbDefault);
        MsgBox(DbErrorText(e), vbExclamation, lookups::AppTitle);
        return;
    }
    if (rs.RecordCount() == 0) {
        grdTable->setVisible(true);
        // Starts at row 1 to spare the heading row; the old rows are blanked but their number is
        // kept.
        for (int r = 1; r < grdTable->Rows(); ++r)
            for (int c = 0; c < grdTable->Cols(); ++c)
                grdTable->SetTextMatrix(r, c, QString());
        grdTable->SetFormatString(
            QStringLiteral(" | Code | Lastname | Firstname | Middlename | Request Number"));
        setWidths();
    } else {
        grdTable->SetRedraw(false);
        grdTable->SetDataSource(rs);
        grdTable->setVisible(true);
        grdTable->SetRedraw(true);
        // The first result becomes the current row, so Select can take it without a click in the
        // list.
        grdTable->SetRow(1);
        cmdSelect->SetEnabled(true);
        setWidths();
    }
    rs.Close();
    SetMousePointer(vbDefault);
}

void frmRequestMaster::FilterByLoggedRadiologist()
{
    Recordset rs = common::Open(lookups::sql::LoggedInRadiologist(common::UserEmployeeCode()));
    if (rs.Eof()) {
        rs.Close();
        if (quietFlag_ == 1) {
            MsgBox(QStringLiteral(
                       "No Logged In Radiologist detected. Kindly select a Radiologist to further filter "
                       "search"),
                   vbInformation, lookups::AppTitle);
            txtRadsCode->SetFocus();
        }
        txtRadsCode->SetText(QString());
        txtRadsName->SetText(QString());
        quietFlag_ = 1;
        return;
    }
    // The fields are copied out before the recordset is closed.
    const QString id = rs.Text("DoctorID"), last = rs.Text("LastName"), first = rs.Text("FirstName");
    rs.Close();
    txtRadsCode->SetText(id);
    // A doctor with neither name gives an empty box instead of a lone comma.
    txtRadsName->SetText(last.isEmpty() && first.isEmpty() ? QString() : last + QStringLiteral(", ") + first);
    chkAll->SetValue(0);
}

void frmRequestMaster::chkAll_Click()
{
    if (chkAll->Value() != 0) {
        txtRadsCode->SetEnabled(false);
        txtRadsName->SetEnabled(false);
        txtRadsName->SetText(QString());
        txtRadsCode->SetText(QString());
    } else {
        txtRadsCode->SetEnabled(true);
        txtRadsName->SetEnabled(true);
        FilterByLoggedRadiologist();
    }
    // Runs for both states, so the list follows the box even when no logged-in radiologist was
    // found.
    LoadRequestMaster();
}

void frmRequestMaster::SearchRadTech(const QString &text)
{
    // The list window is a shared default instance, so its receiver and search text are set anew
    // at each call, before the modal showing.
    auto &list = frmSearchRadTechRMaster::Default();
    // The name first: the code's change searches with both in place.
    list.Receiver = [this](const QString &name, const QString &code) {
        txtRadsName->SetText(name);
        txtRadsCode->SetText(code);
    };
    list.SetSearchText(text);
    list.Show(vbModal);
}

void frmRequestMaster::cmdSelect_Click()
{
    const int r = grdTable->Row();
    // A row below 1 or a column the result does not have reads as empty, so the fields below can
    // be filled without further checks.
    auto cell = [&](int c) {
        return r >= 1 && c < grdTable->Cols() ? grdTable->TextMatrix(r, c) : QString();
    };
    Valid = true;
    ResultCode = cell(1);
    RecordName = cell(2) + QStringLiteral(", ") + cell(3) + QLatin1Char(' ') + cell(4);
    // Without a middle name "Last, First " keeps the joining space at its end; the loop cuts it
    // back to "Last, First".
    while (RecordName.endsWith(QLatin1Char(' ')))
        RecordName.chop(1);
    RequestCode = cell(5).trimmed();
    // This is the doctor filter in force, not a value of the row; it is empty when all doctors are
    // listed.
    RadCode = txtRadsCode->Text();
    Unload();
}
