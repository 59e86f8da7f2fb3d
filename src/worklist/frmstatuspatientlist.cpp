// The worklist window: opening, the search that fills the list, its colours
// and sort, the keys and the small handlers of the grid.
#include "worklist/frmstatuspatientlist.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/doctors.h"
#include "common/grid_sort.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsradiologist.h"
#include "platform/forms/errors.h"
#include "platform/vb/wall_clock.h"
#include "worklist/result_entry_link.h"

#include <QApplication>

using common::Prog;
using namespace platform;

namespace {

// Runs the worklist window, from its opening to the choice of a request. Form_Load restores saved
// settings into the filter boxes and may start a first search. Search then reads the boxes into a
// WorklistFilter, has the SQL built from it, and fills, colours and sorts the grid before
// selecting the earlier request again. While a search runs, blnQryOngoing turns further searches
// away, since events are still handled during it. The grid's cells are the source for later steps:
// colouring, sorting and the hand-over of the selected row read them back by column, so the order
// in which fillGrid writes them matters.
const QString DateText = QStringLiteral("MM/dd/yyyy");

// "1" or "True" as the image flag of a row.
bool imageFlag(const QString &cell)
{
    const QString t = cell.trimmed();
    return t == QLatin1String("1") || t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Assigns the handlers of the window's controls. Order counts in one place: the focus loop further
// down wraps LostFocus handlers, so one assigned after it would replace the wrapper and lose the
// recolouring.
void frmStatusPatientList::wireEvents()
{
    cmdSearchPatients->Click = [this] { Search(); };
    cmdSelectPatient->Click = [this] { cmdSelectPatient_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    cmdSettings->Click = [this] { showSettings(); };
    cmdOKSettings->Click = [this] { cmdOKSettings_Click(); };
    cmdESend->Click = [this] { cmdESend_Click(); };
    cmdPrintGrid->Click = [this] { mnuPrintGrid_Click(); };
    mnuPrintGrid->Click = [this] { mnuPrintGrid_Click(); };
    cmdStop->Click = [] {};
    CmdToday->Click = [this] {
        setToday(0);
        Search();
    };
    cmdYesterday->Click = [this] {
        setToday(1);
        Search();
    };
    // With all dates chosen the date range has no use, so both date boxes and the two day buttons
    // are greyed out until the tick is removed.
    chkAllDates->Click = [this] {
        const bool all = chkAllDates->Value() == 1;
        for (QWidget *w :
             std::initializer_list<QWidget *>{dtSearchStartDate, dtSearchEndDate, CmdToday, cmdYesterday})
            w->setEnabled(!all);
    };
    chkAllExams->Click = [this] { applyAllExams(); };
    for (CheckBox *box : {optPending.get(), optDrafts.get(), optVerified.get(), optCancelled.get(),
                          optReleased.get(), optOngoingExam.get()})
        box->Click = [this] { ShowStatusFilterCaption(); };
    chkRevenues.Click = [this](int Index) {
        chkRevenues(Index)->SetFontBold(chkRevenues(Index)->Value() == 1);
    };
    // The start date is kept as text in the DateText format, and Form_Load parses it with the same
    // format. Change both together, or saved dates will no longer be read back.
    dtSearchStartDate->Validate = [this](bool &) {
        worklist::SaveDefaultStartingDate(dtSearchStartDate->DateTime().date().toString(DateText));
    };
    // The exam box holds either codes or names, depending on this tick. Text typed for one kind
    // would be searched as the other, so switching empties the box.
    chkExamCode->Click = [this] {
        worklist::SaveExamByCode(chkExamCode->Value() == 1);
        txtExams->SetText(QString());
    };
    chkMyPatient->Click = [this] { worklist::SaveMyPatients(chkMyPatient->Value() == 1); };
    chkPatientListAutoSearch->Click = [this] {
        worklist::SaveAutoSearch(chkPatientListAutoSearch->Value() == 1);
    };
    lblEmailColor->Click = [this] { pickColour(*lblEmailColor); };
    lblImageAvailColor->Click = [this] { pickColour(*lblImageAvailColor); };
    optOrderByFieldName.DblClick = [this](int Index) {
        // HasSession is asked first, so CurrentSession() is not dereferenced when nobody is logged
        // on.
        if (!common::HasSession() || !common::CurrentSession()->CheckUserSettings()) return;
        optOrderByFieldName(Index)->SetCaption(
            InputBox(QStringLiteral("DB Field Name(s), separate by comma."), common::ProgramTitle));
    };
    cmdSearchDoctor->Click = [this] {
        txtSearchRadID->SetText(QString());
        LookUpRadiologist();
    };
    cmdSearchDoctor3->Click = [this] {
        txtSearchRadID2->SetText(QString());
        LookUpCoRadiologist();
    };
    cmdSearchDoctor2->Click = [this] { lookUpResident(); };
    txtResidentID->LostFocus = [this] {
        if (!txtSearchRadID->Text().isEmpty()) LookUpRadiologist();
    };
    // A changed ID makes the name beside it out of date, so the name is emptied at once. Code that
    // sets both must therefore write the ID first and the name second, as the look-ups below do.
    txtSearchRadID->Change = [this] { txtSearchRadiologistName->SetText(QString()); };
    txtSearchRadID2->Change = [this] { txtSearchRadiologistName2->SetText(QString()); };
    txtResidentID->Change = [this] { txtResident->SetText(QString()); };
    for (TextBox *box : {txtSearch.get(), txtHospNum.get(), txtAccession.get(), txtExams.get(),
                         txtSearchRadID.get(), txtResidentID.get()}) {
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(box->Text().size());
            box->SetBackColor(0xC0FFFF);
        };
        // The capture copies the handler the box has at this moment, such as the one txtResidentID
        // was given above, and runs it after the colour is put back. A box without one holds an
        // empty function, hence the test before the call.
        box->LostFocus = [box, this, old = box->LostFocus] {
            box->SetBackColor(0xFFFFFF);
            if (old) old();
        };
    }
    // Clicking a caption puts the cursor into its box. Indexes without a case here do nothing.
    Label4.Click = [this](int Index) {
        switch (Index) {
        case 0:
            txtSearch->SetFocus();
            break;
        case 2:
            txtSearchRadID->SetFocus();
            break;
        case 3:
            txtHospNum->SetFocus();
            break;
        case 4:
            txtAccession->SetFocus();
            break;
        default:
            break;
        }
    };
    grdRequest->MouseUp = [this](int, int, double, double) { grdRequest_MouseUp(); };
    grdRequest->DblClick = [this] { grdRequest_DblClick(); };
    Timer1->OnTimer = [this] { Timer1_Timer(); };
    Timer2->OnTimer = [this] { Timer2_Timer(); };
    cmdResultEntryPR->Click = [this] { cmdResultEntryPR_Click(); };
}

// --- Opening -------------------------------------------------------------------

void frmStatusPatientList::Form_Load()
{
    // The order of the steps below matters. Today's dates go in before the saved start date
    // replaces one of them, the column settings are loaded before the grid is laid out from them,
    // and the automatic search comes last, when the filter boxes hold their final values.
    SetWindowState(vbMaximized);
    // Without this setting the ongoing exam box is hidden, and CurrentFilter then leaves it out of
    // the query whatever its value.
    if (!Prog.RisSetting46) {
        optOngoingExam->SetVisible(false);
        lblSwatch(5)->SetVisible(false);
    }
    applyColorScheme();
    ModFunc::RestoreFormPosition(*this, QStringLiteral("frmMonitoringSettings"));
    setToday(0);
    // Where this setting is on, the current doctor is cleared and looked up afresh, and the list
    // starts out filtered to that doctor. If no doctor is found, the search box stays as it was.
    if (Prog.SetupResultUpdateOnlyByRadiologist) {
        StoredProcs::ClearCurrentDoctor();
        QString user;
        StoredProcs::LoadCurrentDoctor(user);
        if (!Prog.CurrentDoctorID.isEmpty()) {
            // The ID goes in before the name, because a change of the ID box empties the name box.
            txtSearchRadID->SetText(Prog.CurrentDoctorID);
            txtSearchRadiologistName->SetText(Prog.CurrentDoctorName);
        }
    }
    // Must follow the doctor look-up above, which can change CurrentDoctorID. Without a doctor
    // there is no "my patients" to choose.
    chkMyPatient->SetVisible(!Prog.CurrentDoctorID.isEmpty());
    Columns = worklist::LoadColumnSettings();
    ShowColumnSettings();
    InitWorklistGrid();
    LoadDepartmentCheckBoxes();
    if (!Prog.SetupUnifiedSections) picDept->SetVisible(false);
    Prog.SortColumn = -1;
    regSettings();
    if (Prog.RightPreviousFiles && Prog.StationPrevResults)
        SetCaption(Caption() + QStringLiteral("(with access to previous files)"));
    cmdPrintGrid->SetEnabled(Prog.RightPrintWorklist);
    mnuPrintGrid->SetEnabled(Prog.RightPrintWorklist);
    if (!Prog.RisSetting2) {
        cmdESend->SetEnabled(false);
        cmdESend->SetCaption(QString());
    } else {
        cmdESend->SetEnabled(Prog.RightEmailResult);
        if (Prog.RightEmailResult) chkForEmail->SetVisible(true);
    }
    chkMyPatient->SetValue(worklist::MyPatientsTicked() ? 1 : 0);
    if (!Prog.RisSetting7) chkPEME->SetVisible(false);
    chkExamCode->SetValue(worklist::ExamByCodeTicked() ? 1 : 0);
    // A saved start date replaces only the start of the range; the end stays at today from
    // setToday(0). An empty or unreadable text gives an invalid date, and then both ends stay at
    // today.
    const QDate start = QDate::fromString(worklist::DefaultStartingDate().trimmed(), DateText);
    if (start.isValid()) dtSearchStartDate->SetValue(platform::WallClock(start));
    // CurrentFilter counts the all-dates tick only while this box is visible, so the setting
    // controls the effect as well as the display.
    if (Prog.SearchAllDate) chkAllDates->SetVisible(true);
    const bool auto_ = worklist::AutoSearchOn();
    chkPatientListAutoSearch->SetValue(auto_ ? 1 : 0);
    // Brings the status boxes and the status caption in line with the "all exams" tick before a
    // search can run.
    applyAllExams();
    if (auto_) Search();
}

// Sets both ends of the range to a single day, 0 for today and 1 for yesterday. The day comes from
// the server, so a workstation with a wrong clock still asks for the right one.
void frmStatusPatientList::setToday(int daysBack)
{
    const QDate day = StoredProcs::GetServerDate().date().addDays(-daysBack);
    dtSearchStartDate->SetValue(platform::WallClock(day));
    dtSearchEndDate->SetValue(platform::WallClock(day));
}

namespace {

// A frame's fore colour is its caption's: what it holds keeps its own text
// colours.
void captionColour(platform::Frame &frame, long colour)
{
    // Qt hands a parent's palette changes down to its children, so their palettes are copied
    // before the frame is recoloured.
    std::vector<std::pair<QWidget *, QPalette>> held;
    for (QWidget *child : frame.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        held.emplace_back(child, child->palette());
    frame.SetForeColor(colour);
    // Only the three text roles are put back. The rest of the child's palette is read again after
    // the change, so whatever else the frame passed on is kept.
    for (auto &[child, before] : held) {
        QPalette p = child->palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, before.color(role));
        child->setPalette(p);
    }
}

} // namespace

// Paints the window in the active colour scheme. Without one, the controls keep the colours of
// their design.
void frmStatusPatientList::applyColorScheme()
{
    const auto colours = common::ActiveColorScheme();
    if (!colours) return;
    SetBackColor(colours->back);
    for (QWidget *w :
         std::initializer_list<QWidget *>{chkAllDates, fraDates, Frame1, Frame5, fraExams, Frame2, Frame4,
                                          chkStatExams, chkRoutine, picDept, chkAllExams, chkForEmail}) {
        QPalette p = w->palette();
        p.setColor(w->backgroundRole(), platform::ToQColor(colours->back));
        w->setPalette(p);
        // Qt leaves a child widget's background unpainted unless this is set, so the palette
        // colour above might not show.
        w->setAutoFillBackground(true);
    }
    // Boxes 1 to 11 match the section indexes used by LoadDepartmentCheckBoxes and CurrentFilter.
    for (int i = 1; i <= 11; ++i) {
        chkRevenues(i)->SetBackColor(colours->back);
        chkRevenues(i)->SetForeColor(colours->other);
    }
    for (int i : {0, 4, 2, 3, 5, 6, 7, 8})
        Label4(i)->SetForeColor(colours->other);
    Label9->SetForeColor(colours->other);
    chkAllDates->SetForeColor(colours->other);
    chkAllExams->SetForeColor(colours->other);
    // captionColour colours the frame's caption and gives the controls inside their own text
    // colours back, so it does not undo the label colours set above.
    captionColour(*fraDates, colours->other);
    captionColour(*fraExams, colours->other);
    chkForEmail->SetForeColor(colours->other);
}

// Gives each section of the user a check box, and does nothing where sections are not unified. The
// code is stored in Tag as well as in the caption, and CurrentFilter reads the Tag.
void frmStatusPatientList::LoadDepartmentCheckBoxes()
{
    if (!Prog.SetupUnifiedSections) return;
    ModFunc::LoadUserSections(true);
    for (int i = 1; i <= 11; ++i) {
        const QString code = Prog.SectionRevenueIDs(i);
        // The first empty code ends the list. With three sections, boxes 1 to 3 are filled and
        // shown, and the other boxes are not touched.
        if (code.isEmpty()) break;
        chkRevenues(i)->SetCaption(code);
        chkRevenues(i)->Tag = code;
        chkRevenues(i)->SetToolTipText(Prog.SectionNames(i));
        chkRevenues(i)->SetVisible(true);
    }
    // The current section starts ticked, so the first search covers it. The index is checked
    // first, since a section may be unknown or lie beyond the eleven boxes.
    const int current = ModFunc::GetUserSectionIndex(Prog.CurrentGtype, true);
    if (current >= 1 && current <= 11 && chkRevenues(current)->Visible()) chkRevenues(current)->SetValue(1);
}

// Sets widths and headers from Columns, which must be loaded beforehand. Column 0 gets a width but
// no header text.
void frmStatusPatientList::InitWorklistGrid()
{
    grdRequest->SetCols(worklist::ColumnCount);
    const auto layout = worklist::GridLayout(Columns);
    for (int c = 0; c < worklist::ColumnCount; ++c) {
        grdRequest->SetColWidth(c, layout[size_t(c)].width);
        if (c > 0) grdRequest->SetTextMatrix(0, c, layout[size_t(c)].header);
    }
}

// Greys out the status choice while "all exams" is ticked. The ticks themselves are kept, so
// removing that tick brings the earlier choice back into use.
void frmStatusPatientList::applyAllExams()
{
    const bool all = chkAllExams->Value() == 1;
    fraExams->SetEnabled(!all);
    for (CheckBox *box : {optPending.get(), optDrafts.get(), optVerified.get(), optCancelled.get(),
                          optReleased.get(), optOngoingExam.get()})
        box->SetEnabled(!all);
    if (all) ShowStatusFilterCaption();
}

void frmStatusPatientList::ShowStatusFilterCaption()
{
    if (chkAllExams->Value() == 1) {
        txtStatus->SetText(QStringLiteral("All Status"));
        return;
    }
    const std::pair<CheckBox *, const char *> boxes[] = {
        {optPending, "Pending"},     {optDrafts, "Draft"},      {optVerified, "Verified"},
        {optCancelled, "Cancelled"}, {optReleased, "Released"}, {optOngoingExam, "Ongoing Exam"}};
    // The loop does not stop at the first hit, so the last ticked box in the table gives the
    // caption: with Pending and Released both ticked it reads "Released". With none ticked the old
    // caption stays.
    for (const auto &[box, text] : boxes)
        if (box->Value() == 1) txtStatus->SetText(QLatin1String(text));
}

// --- The search ----------------------------------------------------------------

worklist::WorklistFilter frmStatusPatientList::CurrentFilter()
{
    worklist::WorklistFilter f;
    f.searchText = txtSearch->Text();
    f.allExams = chkAllExams->Value() == 1;
    // A hidden box does not count even if it is ticked, so a user who may not search all dates
    // stays within the date range.
    f.allDates = chkAllDates->Visible() && chkAllDates->Value() == 1;
    f.selectAll = strSelectAll;
    f.byInterpretation = CheckByInterpretation->Value() == 1;
    f.reportBody = txtReportBody->Text();
    // Each section box that was given a code is passed on with its tick, including the unticked
    // ones. Boxes without a Tag belong to no section and are skipped.
    if (Prog.SetupUnifiedSections)
        for (int i = 1; i <= 11; ++i)
            if (!chkRevenues(i)->Tag.isEmpty())
                f.departments.push_back({chkRevenues(i)->Tag, chkRevenues(i)->Value() == 1});
    f.startDate = dtSearchStartDate->DateTime().date();
    f.endDate = dtSearchEndDate->DateTime().date();
    f.hospNum = txtHospNum->Text();
    f.residentId = txtResidentID->Text();
    f.accession = txtAccession->Text();
    f.peme = chkPEME->Value() == 1;
    f.stat = chkStatExams->Value() == 1;
    f.routine = chkRoutine->Value() == 1;
    f.forEmail = chkForEmail->Value() == 1;
    f.examByCode = chkExamCode->Value() == 1;
    f.exams = txtExams->Text();
    f.pending = optPending->Value() == 1;
    f.drafts = optDrafts->Value() == 1;
    f.verified = optVerified->Value() == 1;
    f.cancelled = optCancelled->Value() == 1;
    f.released = optReleased->Value() == 1;
    f.ongoingExam = optOngoingExam->Visible() && optOngoingExam->Value() == 1;
    f.radiologistId = txtSearchRadID->Text();
    f.coRadiologistId = txtSearchRadID2->Text();
    // Button 1 of each pair decides: by name rather than date, and descending rather than
    // ascending. sortList reads the same two buttons, so the query and the grid follow one choice.
    f.nameOrder = optOrderByFieldName(1)->Value();
    f.descending = optOrderBy(1)->Value();
    return f;
}

// Runs one search from start to end. It reads the filters, queries, rebuilds the grid and selects
// the earlier request if it is still listed. An error is shown to the user and does not leave this
// method.
void frmStatusPatientList::Search()
{
    if (blnQryOngoing) return;
    blnQryOngoing = true;
    SetMousePointer(vbHourglass);
    // Besides greying the commands, this blocks F6, because Form_KeyDown checks that Frame2 is
    // enabled. No request can be opened from a list that is being rebuilt.
    Frame2->SetEnabled(false);
    cmdStop->SetVisible(true);
    grdRequest->SetVisible(false);
    // Undoes the busy state set above. It runs on success and on error, and may run twice when
    // sortList fails after it; setting the same values again does no harm.
    auto finish = [this] {
        Frame2->SetEnabled(true);
        SetMousePointer(vbDefault);
        cmdStop->SetVisible(false);
        grdRequest->SetVisible(true);
        blnQryOngoing = false;
    };
    try {
        // With no status ticked there would be nothing to ask for, so Pending is ticked, visibly
        // to the user. This happens before CurrentFilter, which then reads the tick.
        if (chkAllExams->Value() != 1 &&
            !(optPending->Value() == 1 || optDrafts->Value() == 1 || optVerified->Value() == 1 ||
              optCancelled->Value() == 1 || optReleased->Value() == 1 || optOngoingExam->Value() == 1))
            optPending->SetValue(1);
        // Trailing commas would leave empty entries at the end of the exam list. "A1,B2,," becomes
        // "A1,B2", and the cleaned text is shown in the box.
        if (SearchByExam && chkExamCode->Value() == 1 && !txtExams->Text().isEmpty()) {
            QString exams = txtExams->Text().trimmed();
            while (exams.endsWith(QLatin1Char(',')))
                exams.chop(1);
            txtExams->SetText(exams);
        }
        // Must come after the two corrections above, which change boxes that it reads.
        worklist::WorklistFilter filter = CurrentFilter();
        // The argument is true only if the search by interpretation is ticked and some text was
        // typed for it; blanks alone do not count.
        worklist::WorklistContext context =
            worklist::CurrentContext(filter.byInterpretation && !filter.reportBody.trimmed().isEmpty());
        context.searchByExam = SearchByExam;
        const QString sql =
            worklist::BuildWorklistQuery(filter, context, worklist::SplitSearchText(filter.searchText));
        // Remembers the selection by its accession and section, not by row number, because the
        // rows are about to be removed and may return in another order.
        const std::pair<QString, QString> kept = selectedRequest();
        grdRequest->SetRows(1);
        // Other events may run while the server answers; a second search
        // meanwhile returns at once (blnQryOngoing).
        DoEvents();
        const Recordset rs = common::Open(sql);
        // The rows, their colours and their order go in with the grid's
        // drawing held, and the grid is drawn once at the end.
        grdRequest->SetRedraw(false);
        fillGrid(rs);
        ColourStatusRows();
        // Ends the busy state before sorting. The grid becomes visible here, but its drawing is
        // still held, so the unsorted rows do not flash up.
        finish();
        sortList();
        grdRequest->SetRedraw(true);
        // Comes after the sort, which moves rows and leaves the whole list selected.
        selectRequest(kept);
    } catch (...) {
        // The error is read first, before the calls below can disturb it.
        const ErrorInfo e = CurrentError();
        // Drawing is switched on again here because the failure may have come while it was held;
        // otherwise the grid would stay frozen. The message waits until the busy state is gone, so
        // the user does not face an hourglass behind it.
        grdRequest->SetRedraw(true);
        selectRequest({});
        finish();
        MsgBox(QStringLiteral("Query for result.") + e.Description, vbExclamation, common::ProgramTitle);
    }
}

// Turns the records into grid rows, one cell per column in the order of the worklist columns. The
// rows are collected first and added together, so a record that fails leaves the grid with its
// header only.
void frmStatusPatientList::fillGrid(const Recordset &rs)
{
    auto index = [&rs](const char *name) { return rs.FieldIndex(QLatin1String(name)); };
    const int status = index("Status"), image = index("isImageAvailable"), trans = index("Trans Date"),
              birth = index("Birthdate");
    // The e-mail flag is looked up only where the setting is on. The index -1 otherwise yields an
    // empty cell, which ColourStatusRows does not take for a request by e-mail.
    const int email = Prog.RisSetting2 ? index("EmailResult") : -1;
    // Position in this table decides the column: entry i goes to ColAdmNo + i. Adding, removing or
    // moving a name needs the same change in the column list. A nullptr marks a cell worked out
    // from other fields.
    const char *const middle[] = {"Admission Number",
                                  "Hosp #",
                                  "Patient Name",
                                  "Item Code",
                                  "Procedure Name",
                                  nullptr, // the request's time as listed, from "Trans Date"
                                  "RoomID",
                                  "RequestDoctorCode",
                                  nullptr, // the birth date's text, from "Birthdate"
                                  nullptr, // the age on the request's day
                                  "Sex",
                                  "refnum",
                                  "RequestNum",
                                  "Section",
                                  "Transcribedby",
                                  "Editedby",
                                  "Verifiedby",
                                  "ACCESSION NUMBER",
                                  "CLASSIFICATION",
                                  "MACHINE",
                                  "PROCEDURE DATE",
                                  "Time Verified",
                                  "Time Drafted"};
    std::vector<int> fields;
    for (const char *name : middle)
        fields.push_back(name ? index(name) : -1);
    const int released = index("IS RELEASED");
    // An index outside the record gives an empty text, so a cell without a source field still
    // takes its place and the later columns do not shift.
    auto text = [](const std::vector<QVariant> &row, int i) {
        return i < 0 || i >= int(row.size()) ? QString() : platform::valueText(row[size_t(i)]);
    };
    // A missing or null date becomes an invalid QDateTime, which the comparison and the text
    // functions below receive as "no date".
    auto dateAt = [](const std::vector<QVariant> &row, int i) {
        if (i < 0 || i >= int(row.size()) || row[size_t(i)].isNull()) return QDateTime();
        return row[size_t(i)].toDateTime();
    };
    // The exams of one request share its time and its patient's birth date,
    // and mostly follow one another: the texts worked out for the row before
    // are used again rather than written anew (a page holds thousands).
    auto same = [](const QDateTime &a, const QDateTime &b) {
        // Two missing dates count as equal, and a missing one never equals a real one. Date and
        // time are compared as they are written.
        return a.isValid() == b.isValid() && (!a.isValid() || (a.date() == b.date() && a.time() == b.time()));
    };
    // Holds the previous row's values and the texts made from them. any stays false until one row
    // is done, so the first row works out its texts even when its dates are missing like the empty
    // ones here.
    struct {
        bool any = false;
        QDateTime at, born;
        QString stamp, listed, sorting, birthText, age, number, numberText;
    } last;
    std::vector<QStringList> rows;
    rows.reserve(rs.Rows().size());
    for (const std::vector<QVariant> &row : rs.Rows()) {
        QStringList cells;
        cells.reserve(worklist::ColumnCount);
        const QString code = text(row, status);
        // With image colouring on, the third cell carries the image flag for now. ColourStatusRows
        // reads it there and then writes the status text over it for a status it knows.
        cells << code << code << (regEnableWithImageColorCoding ? text(row, image) : code);
        const QDateTime at = dateAt(row, trans), born = dateAt(row, birth);
        const bool sameTime = last.any && same(at, last.at), sameBirth = last.any && same(born, last.born);
        if (!sameTime) {
            last.stamp = worklist::SortableStamp(at);
            last.listed = worklist::ListedTransactionDate(at);
            last.sorting = worklist::SortingTransDate(at);
        }
        if (!sameBirth) last.birthText = worklist::ListedBirthdate(born);
        // The age depends on both dates, so a change of either one renews it. Two requests of one
        // patient on different days can show different ages.
        if (!sameTime || !sameBirth) last.age = worklist::AgeOnRequestDay(born, at);
        const QString number = text(row, fields[0]);
        // The number is listed with a space in front, "123" as " 123". Code that reads this cell
        // back has to trim it before comparing.
        if (!last.any || number != last.number) last.numberText = QLatin1Char(' ') + number;
        last.any = true;
        last.at = at;
        last.born = born;
        last.number = number;
        cells << last.stamp << last.numberText;
        // Starts at 1 because entry 0, the admission number, was added above with its leading
        // space.
        for (size_t i = 1; i < fields.size(); ++i) {
            // The three cases must match the nullptr entries 5, 8 and 9 of the table. If they
            // drift apart, a worked-out text lands under the wrong header and the nullptr cell
            // stays empty.
            switch (worklist::ColAdmNo + int(i)) {
            case worklist::ColTransactionDate:
                cells << last.listed;
                break;
            case worklist::ColBirthdate:
                cells << last.birthText;
                break;
            case worklist::ColAge:
                cells << last.age;
                break;
            default:
                cells << text(row, fields[i]);
            }
        }
        // The flag may arrive as a number or as a word, so it is reduced to "1" or "0" here, and a
        // missing one counts as "0". Later readers need to know only these two texts.
        const QString rel = text(row, released).trimmed();
        cells << (rel == QLatin1String("1") || rel.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                      ? QStringLiteral("1")
                      : QStringLiteral("0"));
        cells << last.sorting << text(row, email);
        rows.push_back(std::move(cells));
    }
    grdRequest->AddRows(std::move(rows));
    // Alignment is set cell by cell, so it has to wait until the rows exist. Row 0 is the header
    // and is left alone.
    for (int r = 1; r < grdRequest->Rows(); ++r) {
        grdRequest->SetCellAlignment(r, worklist::ColProcedure, flexAlignLeftCenter);
        grdRequest->SetCellAlignment(r, worklist::ColRoomID, flexAlignLeftCenter);
    }
}

// Replaces the status codes by readable texts and sets the colours. It relies on the image flag
// that fillGrid left in the status text cell, so it is meant to run once on freshly filled rows.
void frmStatusPatientList::ColourStatusRows()
{
    FlexGrid &g = *grdRequest;
    for (int i = 1; i < g.Rows(); ++i) {
        const QString code = g.TextMatrix(i, worklist::ColStatus).trimmed();
        // Read before the cell is overwritten below; afterwards the flag is gone.
        const bool withImages = imageFlag(g.TextMatrix(i, worklist::ColStatusText));
        const worklist::StatusLook look =
            worklist::LookOfStatus(code, g.TextMatrix(i, worklist::ColIsReleased), withImages);
        // A status without a known look keeps the cell as fillGrid wrote it, with no colour of its
        // own.
        if (look.matched) {
            g.SetCellBackColor(i, worklist::ColStatusText, look.colour);
            g.SetTextMatrix(i, worklist::ColStatusText, look.text);
        }
        // -1 means no row colour. The e-mail colour is tried first and the image colour second, so
        // a row that qualifies for both gets the image colour.
        long rowColour = -1;
        if (regEnableEmailColorCoding &&
            g.TextMatrix(i, worklist::ColIsRequestEmail).trimmed() == QLatin1String("1"))
            rowColour = strcolor;
        // Tests the text written just above, not the flag. The ending "+ PACS" must therefore stay
        // the same as in the texts LookOfStatus returns.
        if (regEnableWithImageColorCoding &&
            g.TextMatrix(i, worklist::ColStatusText).endsWith(QLatin1String("+ PACS")))
            rowColour = strImagecolor;
        // Colouring starts at ColTransDate, so columns before it keep their own background.
        if (rowColour >= 0)
            for (int c = worklist::ColTransDate; c < worklist::ColumnCount; ++c)
                g.SetCellBackColor(i, c, rowColour);
    }
}

// Orders the rows by patient name or by the sorting date, as the option buttons say. A header with
// a single request, Rows() of 2, needs no sorting.
void frmStatusPatientList::sortList()
{
    FlexGrid &g = *grdRequest;
    if (g.Rows() <= 2) return;
    const int col = optOrderByFieldName(1)->Value() ? worklist::ColPatientName : worklist::ColSortingDate;
    g.SetCol(col);
    g.SetColSel(col);
    // The sort works on the selected rows, so the selection is stretched from row 1 to the last
    // one to keep the header out. The caller has to set a proper selection afterwards.
    g.SetRow(1);
    g.SetRowSel(g.Rows() - 1);
    g.Sort(optOrderBy(1)->Value() ? flexSortGenericDescending : flexSortGenericAscending);
}

// Names the selected request by accession and section, which stay valid when the grid is refilled.
// With the header or no valid row selected, both texts are empty.
std::pair<QString, QString> frmStatusPatientList::selectedRequest()
{
    const FlexGrid &g = *grdRequest;
    const int r = g.RowSel();
    if (r < 1 || r >= g.Rows()) return {};
    return {g.TextMatrix(r, worklist::ColAccession), g.TextMatrix(r, worklist::ColSection)};
}

void frmStatusPatientList::selectRequest(const std::pair<QString, QString> &request)
{
    // A search never puts another patient under the user's keys: the request
    // selected before stays selected where it is still listed, else no row
    // is (F6 then says so).
    FlexGrid &g = *grdRequest;
    int row = 0;
    // An empty accession means nothing was selected, so the search is skipped; otherwise a listed
    // row without an accession could match it. Both texts must agree, and the first match ends the
    // loop.
    if (!request.first.isEmpty())
        for (int r = 1; r < g.Rows() && row == 0; ++r)
            if (g.TextMatrix(r, worklist::ColAccession) == request.first &&
                g.TextMatrix(r, worklist::ColSection) == request.second)
                row = r;
    g.SetRow(row);
    g.SetRowSel(row);
}

// --- Keys and the grid's handlers ----------------------------------------------------

void frmStatusPatientList::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKeyF5) {
        KeyCode = 0;
        Search();
    } else if (KeyCode == vbKeyF6) {
        KeyCode = 0;
        // The key obeys the same limits as the button: it does nothing while the button or its
        // panel is disabled, as the panel is during a search.
        if (cmdSelectPatient->Enabled() && Frame2->Enabled()) cmdSelectPatient_Click();
    }
}

void frmStatusPatientList::Form_KeyPress(int &KeyAscii)
{
    if (KeyAscii != '\'' && KeyAscii != '`') return;
    // Apostrophes stay out of typed text; the exam box takes neither.
    KeyAscii = ActiveControl() == static_cast<QWidget *>(txtExams.get()) ? ' ' : '`';
}

// Sorts by a clicked header; clicks on request rows are ignored here. The transaction date column
// is sorted through the separate sorting date column that fillGrid writes for this purpose.
void frmStatusPatientList::grdRequest_MouseUp()
{
    if (grdRequest->MouseRow() != 0) return;
    const int col = grdRequest->MouseCol();
    if (col < 0) return;
    ModFunc::SortFlexGridColumn(col == worklist::ColTransDate ? worklist::ColSortingDate : col, *grdRequest);
}

void frmStatusPatientList::grdRequest_DblClick()
{
    // Row 0 is current when no request is selected, so there is nothing to open.
    if (grdRequest->Row() == 0) return;
    SetMousePointer(vbHourglass);
    // Lets the hourglass appear before the request is opened.
    DoEvents();
    cmdSelectPatient_Click();
    SetMousePointer(vbDefault);
}

// Copies the selected row's key cells into a plain value for SelectRequest. An index outside the
// grid comes back with empty texts.
worklist::SelectedRow frmStatusPatientList::selectedRow()
{
    worklist::SelectedRow row;
    const FlexGrid &g = *grdRequest;
    // Index 0 is the header, chosen when no request is selected, and then the header's texts are
    // copied. The index therefore tells whether a request is selected, not the texts.
    row.index = g.RowSel();
    if (row.index < 0 || row.index >= g.Rows()) return row;
    row.status = g.TextMatrix(row.index, worklist::ColStatus);
    row.hospNum = g.TextMatrix(row.index, worklist::ColHospNo);
    row.itemCode = g.TextMatrix(row.index, worklist::ColItemCode);
    row.accession = g.TextMatrix(row.index, worklist::ColAccession);
    row.section = g.TextMatrix(row.index, worklist::ColSection);
    row.procedureDate = g.TextMatrix(row.index, worklist::ColProcedureDate);
    return row;
}

void frmStatusPatientList::cmdSelectPatient_Click()
{
    worklist::SelectRequest(selectedRow());
}

// Keeps the commands panel at the right edge and gives the grid the rest. At a width of 20000 with
// a panel of 4000, the panel starts at 15800 and the grid is 15740 wide, which leaves 60 between
// them if the grid starts at 0.
void frmStatusPatientList::Form_Resize()
{
    const double w = ScaleWidth(), h = ScaleHeight();
    const double frame = Frame2->Width();
    // A very small window would give zero or negative sizes, so the layout is then left as it was.
    if (w - frame - 260 <= 0 || h - grdRequest->Top() - 1000 <= 0) return;
    Frame2->SetLeft(w - frame - 200);
    Frame2->SetHeight(h);
    // The department strip runs up to the commands panel, not under it.
    picDept->SetWidth(w - frame - 200);
    grdRequest->SetWidth(w - frame - 260);
    grdRequest->SetHeight(h - grdRequest->Top() - 1000);
    shapeBackground->SetWidth(w - frame - 100);
    shapeBackground->SetHeight(h - grdRequest->Top() - 1000);
}

// The exit is logged before the window unloads, under the code of the current employee.
void frmStatusPatientList::cmdCancel_Click()
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Exit Retrieve and Inquiry Result Form; "));
    Unload();
}

void frmStatusPatientList::Form_Unload(int &)
{
    // The timers stop first, so no tick reaches the window after it has closed.
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    // The key must be the one Form_Load restores the position from.
    ModFunc::SaveFormPosition(*this, QStringLiteral("frmMonitoringSettings"));
}

// --- Doctor look-ups -------------------------------------------------------------

void frmStatusPatientList::LookUpRadiologist()
{
    try {
        clsRadiologist doctor;
        if (doctor.Validate(txtSearchRadID->Text())) {
            // The ID first, then the name: the ID box's Change handler empties the name.
            txtSearchRadID->SetText(doctor.DoctorID);
            txtSearchRadiologistName->SetText(QStringLiteral("Dr. ") + doctor.FirstName + QLatin1Char(' ') +
                                              doctor.LastName);
        } else {
            txtSearchRadID->SetText(QString());
            txtSearchRadiologistName->SetText(QString());
        }
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly);
    }
}

// Works like LookUpRadiologist, but on the second pair of boxes, which CurrentFilter passes on as
// coRadiologistId.
void frmStatusPatientList::LookUpCoRadiologist()
{
    try {
        clsRadiologist doctor;
        if (doctor.Validate(txtSearchRadID2->Text())) {
            txtSearchRadID2->SetText(doctor.DoctorID);
            txtSearchRadiologistName2->SetText(QStringLiteral("Dr. ") + doctor.FirstName + QLatin1Char(' ') +
                                               doctor.LastName);
        } else {
            txtSearchRadID2->SetText(QString());
            txtSearchRadiologistName2->SetText(QString());
        }
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly);
    }
}

// Empties both boxes before asking, so ValidateResident is given an empty text here and a failed
// look-up leaves no old resident in the filter. The name is shown without "Dr. ".
void frmStatusPatientList::lookUpResident()
{
    try {
        txtResidentID->SetText(QString());
        txtResident->SetText(QString());
        clsRadiologist doctor;
        if (doctor.ValidateResident(txtResidentID->Text())) {
            txtResidentID->SetText(doctor.DoctorID);
            txtResident->SetText(doctor.FirstName + QLatin1Char(' ') + doctor.LastName);
        }
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly);
    }
}

// --- The program's calls ----------------------------------------------------------

namespace worklist {

// Returns the stored function by reference, so another part of the program can assign the opener
// and the worklist can call it without depending on that window. It is created on first use and is
// empty until assigned; calling an empty one throws, so test it first.
ResultEntryOpenerFn &ResultEntryOpener()
{
    static ResultEntryOpenerFn opener;
    return opener;
}

// Works like ResultEntryOpener: one shared function for the whole program, empty until it is
// assigned.
std::function<void()> &NursingRequestWindow()
{
    static std::function<void()> window;
    return window;
}

// Refreshes an open worklist after a result was saved, if the user has automatic search on. If a
// search is already running, the call returns without starting another.
void ResultSaved()
{
    // A closed worklist is not opened for it: it searches when it opens.
    if (!frmStatusPatientList::Default().IsLoaded() || !AutoSearchOn()) return;
    frmStatusPatientList::Default().Search();
}

} // namespace worklist
