// The request status board: opening, the search and its colours, the row
// actions (the patient strip, the commands a row offers, the popup menu,
// sorting) and the layout on resizing.
#include "worklist/frmrequeststatus.h"

#include "platform/vb/wall_clock.h"
#include "worklist/board_rules.h"
#include "worklist/board_statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include <QPalette>

using namespace platform;
using common::Prog;
using platform::vb::Trim;

namespace {

// These three keys address one stored value. chkAllDates_Click writes it and Form_Load reads it
// back, so changing any of them loses the remembered "All Dates" choice.
const QString SettingsApp = QStringLiteral("KESTRARADIOLOGY");
const QString SettingsSection = QStringLiteral("REQUESTSTATUS");
const QString SearchAllKey = QStringLiteral("SEARCHALL");

// The comparison is exact and case-sensitive. The answer steers three places that must agree: the
// query built in Search_criteria, the columns shown by setColumnWidths, and what a double click on
// the grid does.
bool isCaseNumberSite()
{
    return Prog.ClientCode == QLatin1String("TALVUR");
}

// Keeps "Search" as the busy flag of a search: disabled while it runs,
// enabled again however it ends.
class SearchBusy {
public:
    explicit SearchBusy(CommandButton &button) : button_(button) { button_.SetEnabled(false); }
    // Running in the destructor covers an early return and an exception alike. A failed query
    // therefore can't leave "Search" disabled, which Search_criteria would read as a search still
    // in progress.
    ~SearchBusy() { button_.SetEnabled(true); }
    // A copy would enable the button when it dies, while the first guard's search is still
    // running.
    SearchBusy(const SearchBusy &) = delete;
    SearchBusy &operator=(const SearchBusy &) = delete;

private:
    // Held by reference, so the button must outlive the guard. Here it belongs to the form and the
    // guard to a single call.
    CommandButton &button_;
};

} // namespace

// Design calls this last. The handlers capture this and look the controls up when they fire, so
// the form must outlive its controls' events. Start and End share one handler and differ only by
// the flag, 1 for the start and 0 for the end. Several menu items lead to the same methods as the
// buttons.
void frmRequestStatus::wireEvents()
{
    Command1->Click = [this] {
        SetMousePointer(vbHourglass);
        Search_criteria();
        SetMousePointer(vbDefault);
    };
    CmdToday->Click = [this] {
        setBothDates(StoredProcs::GetServerDate());
        Search_criteria();
    };
    // The day comes from the server, not from the workstation's clock. Stepping back is calendar
    // arithmetic, so on March 1 this gives the last day of February.
    cmdYesterday->Click = [this] {
        setBothDates(StoredProcs::GetServerDate().addDays(-1));
        Search_criteria();
    };
    chkAllDates->Click = [this] { chkAllDates_Click(); };
    cmdClose->Click = [this] { Unload(); };
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            // Zeroing the key swallows the Return, so the text box doesn't process it as well.
            KeyAscii = 0;
            Search_criteria();
        }
    };
    txtSearch->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyEscape) Unload();
    };
    // Shape6 lies behind the box as its border, so both change colour together. The values are in
    // blue-green-red order, which makes 0xC0FFFF a light yellow.
    txtSearch->GotFocus = [this] {
        txtSearch->SetBackColor(0xC0FFFF);
        Shape6->SetFillColor(0xC0FFFF);
    };
    txtSearch->LostFocus = [this] {
        txtSearch->SetBackColor(0xFFFFFF);
        Shape6->SetFillColor(0xFFFFFF);
    };

    grdRequest->Click = [this] { grdRequest_Click(); };
    grdRequest->DblClick = [this] { grdRequest_DblClick(); };
    grdRequest->KeyUp = [this](int &, int) { grdRequest_KeyUp(); };
    grdRequest->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyEscape) Unload();
    };
    grdRequest->MouseDown = [this](int Button, int, double, double) { grdRequest_MouseDown(Button); };
    grdRequest->MouseUp = [this](int, int, double, double) { grdRequest_MouseUp(); };
    cmdEditWOResult->Click = [this] { cmdEditWOResult_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    CmdTime->Click = [this] { mnuDateandTime_Click(); };

    cmdStart->Click = [this] { cmdStartEnd_Click(1); };
    cmdEnd->Click = [this] { cmdStartEnd_Click(0); };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdCancel->Click = [this] { frmDatetime->SetVisible(false); };
    lblUpdateWoResult->Click = [this] { lblUpdateWoResult_Click(); };
    lblCancelNoResult->Click = [this] { lblCancelNoResult_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdExit->Click = [this] { frmPInfo->SetVisible(false); };

    mnuItemsChargeslipPrinting->Click = [this] { PrintChargeSlipItems(); };
    mnuRFChargeslipPrinting->Click = [this] { PrintChargeSlipRF(); };
    mnuRequestFormPrinting->Click = [this] { cmdPrint_Click(); };
    mnuChargeslipPrinting->Click = [this] { PrintChargeSlipExams(); };
    mnuDateandTime->Click = [this] { mnuDateandTime_Click(); };
    MnuEditWOResult->Click = [] {}; // offered, does nothing
}

// Prepares the board in an order that matters: the dates, the "Search" button and the "All Dates"
// box are set before the optional search at the end, because Search_criteria reads all of them.
void frmRequestStatus::Form_Load()
{
    if (const auto scheme = common::ApplyColorScheme({this, nullptr, nullptr})) {
        for (Frame *frame : {fraSearchFields.get(), fraBGSearchFields.get(), Frame3.get(), Frame2.get()})
            frame->SetBackColor(scheme->band);
        // Starts at 1 because button 0 exists in the layout but is never offered by this load.
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    }
    // The layout hides the section buttons, so without this setting nothing in this method brings
    // them up.
    if (Prog.SetupUnifiedSections) {
        common::ShowSectionButtons(optDepartment, 1, 11);
    }
    setBothDates(StoredProcs::GetServerDate());
    Command1->SetEnabled(true);
    // Text that isn't a number converts to 0, so an unreadable stored value leaves the box
    // unticked. Any number other than 0 ticks it.
    chkAllDates->SetValue(
        GetSetting(SettingsApp, SettingsSection, SearchAllKey, QStringLiteral("0")).toInt() ? 1 : 0);
    SetMousePointer(vbDefault);
    prepareEmptyGrid();
    // Reverses what designTimePanel set up for the other mode. There the pickers are disabled,
    // Start and End are visible and Save is hidden. Both places must change together when a
    // control is added to the panel.
    if (!Prog.RisSetting46) {
        // Times are entered by hand and saved together.
        for (DatePicker *picker :
             {dtBeginDate.get(), dtBeginTime.get(), dtReportDate.get(), dtReportTime.get()})
            picker->SetEnabled(true);
        cmdStart->SetVisible(false);
        cmdEnd->SetVisible(false);
        lblStatus->SetVisible(false);
        txtStatus->SetVisible(false);
        cmdOk->SetVisible(true);
    }
    // Must stay last, since it searches with the values set above.
    if (Prog.ClientSwitch4) Search_criteria();
}

void frmRequestStatus::Form_Unload(int &)
{
    for (Frame *panel : {frmDatetime.get(), fraNoResult.get(), frmPInfo.get()})
        panel->SetVisible(false);
}

// The section is selected first, because the setup call and the caption then read the current
// section from Prog. No search follows: the grid is cleared of the previous section's rows and
// stays so until the user searches.
void frmRequestStatus::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    SetCaption(Prog.CurrentSectionName + QStringLiteral(" REQUESTS STATUS"));
    grdRequest->Clear();
}

// Passes on only the day and drops the time. Start and end become the same date, so the search
// covers a single day.
void frmRequestStatus::setBothDates(const QDateTime &date)
{
    dtStartDate->SetValue(platform::WallClock(date.date()));
    DTEndDate->SetValue(platform::WallClock(date.date()));
}

// Remembered per user. Ticked, the search takes every date: only the date
// range and its day buttons are put out of use, so the box itself, the name
// and "Search" stay at hand to untick it or to search.
void frmRequestStatus::chkAllDates_Click()
{
    const bool all = chkAllDates->Value() == 1;
    SaveSetting(SettingsApp, SettingsSection, SearchAllKey, all ? QStringLiteral("1") : QStringLiteral("0"));
    Frame3->SetEnabled(!all);
    CmdToday->SetEnabled(!all);
    cmdYesterday->SetEnabled(!all);
}

// Sets up 15 columns, numbered 0 to 14, so colRequestNum (14) is the last one present. Reading
// colRevenueID or colAccessNum from this grid goes through the range check in cell and gives an
// empty text.
void frmRequestStatus::prepareEmptyGrid()
{
    grdRequest->Clear();
    grdRequest->SetCols(15);
    grdRequest->SetRows(2);
    grdRequest->SetFormatString(QStringLiteral(
        " |^Hospital #|^Admission #|^Patient Name|^Item ID|^Item Description|^Transaction Date"));
    grdRequest->SetRowHeight(0, 250);
    static const double widths[] = {0, 1000, 1000, 3000, 1000, 3500, 1500, 0};
    // The width table has eight entries, for columns 0 to 7. The test on c keeps columns 8 to 14
    // from reading past its end and hides them.
    for (int c = 0; c < grdRequest->Cols(); ++c)
        grdRequest->SetColWidth(c, c < 8 ? widths[c] : 0);
}

// Reads the search fields, runs the query, then either empties the grid or fills and colours it.
// It is reached from "Search", Return in the name box, the two day buttons and the opening of the
// form, so whatever every search needs belongs here and not in a button's handler.
void frmRequestStatus::Search_criteria()
{
    grdRequest->SetVisible(true);
    // "Search" is the busy flag, except where the board searches on opening.
    std::optional<SearchBusy> busy;
    if (!Prog.ClientSwitch4) {
        // colourRows lets pending events run, so a second request to search can arrive in the
        // middle of this one. It is dropped, not queued.
        if (searching_ || !Command1->Enabled()) return;
        busy.emplace(*Command1);
    }
    searching_ = true;
    // Clears the flag on each way out, exceptions included. Otherwise one failed query would block
    // later searches where the flag is tested.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{searching_};

    worklist::board_sql::BoardSearch search;
    search.startDate = dtStartDate->DateTime().toString(QStringLiteral("MM/dd/yyyy"));
    search.endDate = DTEndDate->DateTime().toString(QStringLiteral("MM/dd/yyyy"));
    // The two dates are filled in even when this is set. The statement builder gets both and is
    // told by this flag that the search is for all dates.
    search.allDates = chkAllDates->Value() == 1;
    search.name = txtSearch->Text();
    search.gtype = Prog.CurrentGtype;
    search.caseNumbers = isCaseNumberSite();
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Open Pending Request Form; "));
    Prog.FromNurseRequest = QStringLiteral("1");

    Recordset rs = common::Open(worklist::board_sql::RequestStatusSearch(search));
    if (rs.RecordCount() == 0) {
        prepareEmptyGrid();
        // With no request listed there is no row for these commands to act on. A later search that
        // finds rows enables the grid again, and a click on a row then decides about the commands.
        cmdPrint->SetEnabled(false);
        CmdTime->SetEnabled(false);
        mnuDateandTime->SetEnabled(false);
        grdRequest->SetEnabled(false);
    } else {
        grdRequest->Clear();
        grdRequest->SetDataSource(rs);
        grdRequest->SetEnabled(true);
        colourRows();
    }
    rs.Close();
    grdRequest->SetVisible(true);
    // The column test alone is false for the empty grid, which has 15 columns against a
    // colRevenueID of 15. A filled grid with the access number column has at least 17 and passes.
    if (rs.RecordCount() != 0 || grdRequest->Cols() > colRevenueID) setColumnWidths();
}

// Hides all columns first and then widens the ones to be seen. Status, room, doctor, birthdate,
// age and sex stay at width 0 but keep their text, which the row actions read through cell. A new
// column of the query is thus hidden until it is given a width here.
void frmRequestStatus::setColumnWidths()
{
    const bool site = isCaseNumberSite();
    for (int c = 0; c < grdRequest->Cols(); ++c)
        grdRequest->SetColWidth(c, 0);
    // The bounds check lets one list of widths serve results with fewer columns, such as one that
    // has no column 18.
    auto width = [this](int col, double twips) {
        if (col < grdRequest->Cols()) grdRequest->SetColWidth(col, twips);
    };
    width(0, site ? 0 : 500);
    width(colHospNum, site ? 0 : 1000);
    width(colIdNum, 1000);
    width(colPatientName, 3000);
    width(colItemCode, 1000);
    width(colDescription, 2500);
    width(colTransDate, 1500);
    width(colRefNum, 1350);
    width(colRequestNum, site ? 1350 : 0);
    if (site) width(colAccessNum, 1350);
    if (Prog.RisSetting46) width(18, 1350);
}

// Each row in its status colour; pending events run now and then, so the
// window stays responsive on a long list ("Search" keeps a second search
// out meanwhile). The colouring walks the grid to its last cell, and that
// is where the search leaves the selection: on the last row.
void frmRequestStatus::colourRows()
{
    const int cols = grdRequest->Cols();
    for (int r = 1; r < grdRequest->Rows(); ++r) {
        // A status without a colour of its own yields no value, and the row keeps the grid's
        // normal text colour.
        if (const auto color = worklist::BoardStatusColor(grdRequest->TextMatrix(r, colStatus)))
            for (int c = 1; c < cols; ++c)
                grdRequest->SetCellForeColor(r, c, *color);
        // On 450 rows this runs twice, after rows 200 and 400. Handlers may run at this point, so
        // the code after it must not assume that nothing else has happened.
        if (r % 200 == 0) DoEvents();
    }
    // Rows counts the header too: with 5 requests it is 6, and the last request is row 5.
    grdRequest->SetRow(grdRequest->Rows() - 1);
    grdRequest->SetCol(cols - 1);
}

// Row 0, the header, counts as out of range, as does a column the current result lacks. Both give
// an empty text, so callers can pass a row or column without checking it first. The const_cast is
// there because the grid is reached through non-const access; nothing is changed.
QString frmRequestStatus::cell(int row, int col) const
{
    auto &grid = const_cast<frmRequestStatus *>(this)->grdRequest;
    if (row < 1 || row >= grid->Rows() || col < 0 || col >= grid->Cols()) return QString();
    return grid->TextMatrix(row, col);
}

int frmRequestStatus::currentRow() const
{
    return const_cast<frmRequestStatus *>(this)->grdRequest->Row();
}

// Row and RowSel are the two ends of a selection. They are equal for a single row and can differ
// when the user drags across several.
int frmRequestStatus::selectedRow() const
{
    return const_cast<frmRequestStatus *>(this)->grdRequest->RowSel();
}

// --- Row actions ---------------------------------------------------------------

void frmRequestStatus::clearStrip()
{
    for (Label *l :
         {lblPatientName.get(), lblAdmNo.get(), lblHospnum.get(), lblRoom.get(), lblAge.get(),
          lblGender.get(), lblProcedure.get(), lblRequestNum.get(), lblRefnum.get(), lblDoctor.get()})
        l->SetCaption(QString());
    txtBdate->SetText(QString());
    // Cleared with the strip, so a click that lands on no request leaves no item noted as clicked.
    ClickedItemID.clear();
}

// Copies the row's cells to the strip. The grid has the doctor only as a code, so the name costs
// one query for each call.
void frmRequestStatus::fillStrip(int row, bool withSlip)
{
    lblPatientName->SetCaption(cell(row, colPatientName));
    lblAdmNo->SetCaption(cell(row, colIdNum));
    lblHospnum->SetCaption(cell(row, colHospNum));
    lblRoom->SetCaption(cell(row, colRoom));
    txtBdate->SetText(cell(row, colBirthdate));
    lblAge->SetCaption(cell(row, colAge));
    lblGender->SetCaption(cell(row, colSex));
    lblProcedure->SetCaption(cell(row, colDescription));
    lblRequestNum->SetCaption(cell(row, colRequestNum));
    if (withSlip) lblRefnum->SetCaption(cell(row, colRefNum));
    // Blanked before the lookup, so an empty code or one without a match shows no name instead of
    // the previous patient's doctor.
    lblDoctor->SetCaption(QString());
    const QString doctor = Trim(cell(row, colDoctor));
    if (doctor.isEmpty()) return;
    const Recordset rs = common::Open(worklist::board_sql::DoctorName(doctor));
    if (!rs.Eof())
        lblDoctor->SetCaption(QStringLiteral("DR. ") + rs.Text(QStringLiteral("FirstName")) +
                              QLatin1Char(' ') + rs.Text(QStringLiteral("MiddleName")) + QLatin1Char(' ') +
                              rs.Text(QStringLiteral("LastName")));
}

void frmRequestStatus::grdRequest_Click()
{
    // Comes before the row test so that a click outside the requests leaves the strip empty.
    clearStrip();
    if (currentRow() < 1) return;
    fillStrip(selectedRow(), true);
    ClickedRefNum = cell(currentRow(), colRefNum);
    ClickedItemID = cell(currentRow(), colItemCode);
    const worklist::RowCommands commands =
        worklist::CommandsOnClick(cell(selectedRow(), colStatus), cell(currentRow(), colStatus));
    cmdPrint->SetEnabled(commands.printRequest);
    // These two are optional values. When the rules give none, the item or button keeps the state
    // it had, whereas Print and the edit commands are set on every click.
    if (commands.dateAndTimeItem) mnuDateandTime->SetEnabled(*commands.dateAndTimeItem);
    if (commands.timeOfProcedure) CmdTime->SetEnabled(*commands.timeOfProcedure);
    cmdEditWOResult->SetEnabled(commands.editWithoutResult);
    MnuEditWOResult->SetEnabled(commands.editWithoutResult);
}

// Follows the selection as the arrow keys move it. It updates only the strip and Print, which is
// off for a request in status R. Trimming lets a padded status match as well.
void frmRequestStatus::grdRequest_KeyUp()
{
    if (selectedRow() < 1) return;
    fillStrip(selectedRow(), false);
    cmdPrint->SetEnabled(Trim(cell(selectedRow(), colStatus)) != QLatin1String("R"));
}

void frmRequestStatus::grdRequest_MouseDown(int Button)
{
    mnuFile->SetVisible(false);
    mnuChargeslipPrinting->SetVisible(false);
    // The press is seen before the grid moves: a right press chooses the
    // row under the mouse first, as a left one does.
    const int under = grdRequest->MouseRow();
    // Row 0 is left out so that a right press on the header doesn't move the selection there. Both
    // ends are then set, which leaves exactly one row selected.
    if (Button == vbRightButton && under >= 1 && under < grdRequest->Rows() && under != selectedRow()) {
        grdRequest->SetRow(under);
        grdRequest->SetRowSel(under);
    }
    const int row = selectedRow();
    // A list with no request has nothing to offer.
    if (Trim(cell(row, colRequestNum)).isEmpty()) return;
    const worklist::PopupItems items = worklist::PopupFor(
        cell(row, colStatus), cell(row, colRefNum), Prog.PrintSlipCashOnRequest, Prog.SetupSeparateRFCS);
    if (!items.shown) {
        cmdPrint->SetEnabled(false);
        return;
    }
    mnuSplitChargeslipPrinting->SetVisible(items.chargeslips);
    mnuChargeslipPrinting->SetVisible(items.chargeslipPrinting);
    // A left press gets this far too and updates the menu items, but only the right button opens
    // the menu.
    if (Button == vbRightButton) {
        cmdPrint->SetEnabled(true);
        PopupMenu(mnuFile);
    }
}

void frmRequestStatus::grdRequest_MouseUp()
{
    // Row 0 is the header, and more than one row means that there is something below it to sort.
    if (grdRequest->MouseRow() == 0 && grdRequest->Rows() > 1)
        ModFunc::SortGridColumn(grdRequest->MouseCol(), *grdRequest);
}

// At the site that keeps case numbers a double click opens them; elsewhere
// a double click on a request prints its exam charge slip.
void frmRequestStatus::grdRequest_DblClick()
{
    if (isCaseNumberSite()) {
        openCaseNumber();
        return;
    }
    // The mouse row is tested as well as the current one, because a double click on the header
    // leaves a request current and would otherwise print its slip.
    if (grdRequest->MouseRow() >= 1 && currentRow() >= 1) PrintChargeSlipExams();
}

// Centres the panel from the current sizes, so it fits after resizing too. With the design sizes,
// a grid 4560 high at 2160 and a panel 3800 high give a top of 2280 - 1900 + 2160 = 2540. The
// panel is brought to the front before it is shown, since it shares its place with the grid.
void frmRequestStatus::placeOverGrid(Frame &panel)
{
    panel.Move(grdRequest->Width() / 2 - panel.Width() / 2,
               grdRequest->Height() / 2 - panel.Height() / 2 + grdRequest->Top());
    panel.ZOrder(0);
    panel.SetVisible(true);
}

// Works for status X only and ends silently for any other. The cancel reason is put out of use
// because this way in is for the imaging reason.
void frmRequestStatus::cmdEditWOResult_Click()
{
    const QString status = Trim(cell(currentRow(), colStatus));
    if (status != QLatin1String("X")) return;
    txtCancelReason->SetEnabled(false);
    lblcancelreason->SetVisible(false);
    // Kept apart from ClickedRefNum and ClickedItemID, which the next click in the grid overwrites
    // while the panel may still be open.
    noResultRef_ = cell(currentRow(), colRefNum);
    noResultItem_ = cell(currentRow(), colItemCode);
    noResultStatus_ = status;
    LoadCancelReason(status);
    placeOverGrid(*fraNoResult);
}

// Each step works from the window's size and the frames' own sizes, not from a position set by
// another step. At a height of 10800 the commands start at 8600, the strip at 7200, and the grid
// is 10800 - 1200 - 1200 - 2040 - 1500 = 4860 high. From its top at 2160 it ends at 7020, just
// above the strip.
void frmRequestStatus::Form_Resize()
{
    // Each step is caught by itself, so a control that refuses its new size or place doesn't keep
    // the others from being laid out.
    auto step = [](const std::function<void()> &body) {
        try {
            body();
        } catch (...) {
        }
    };
    const double w = Width(), h = Height();
    step([&] { fraBGSearchFields->SetWidth(w); });
    step([&] { fraSearchFields->SetLeft(w / 2 - fraSearchFields->Width() / 2); });
    step([&] { frmICD->SetLeft(w / 2 - frmICD->Width() / 2); });
    step([&] { fraBottom->SetLeft(w / 2 - fraBottom->Width() / 2); });
    step([&] { fraBottom->SetTop(h - fraBottom->Height() - 1000); });
    step([&] { frmICD->SetTop(h - fraBottom->Height() - frmICD->Height() - 1200); });
    step([&] {
        const double gw = w - 500,
                     gh = h - fraBottom->Height() - frmICD->Height() - fraBGSearchFields->Height() - 1500;
        // A small or minimised window gives zero or less, for instance at a height of 5940 or
        // below. The grid then keeps its last size.
        if (gw > 0) grdRequest->SetWidth(gw);
        if (gh > 0) grdRequest->SetHeight(gh);
    });
}
