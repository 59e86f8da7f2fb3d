// Patient scheduling: the "Add New" tab books a patient's exams, the
// "&Scheduled List" tab lists, cancels, prints and processes bookings.
#include "worklist/frmscheduling.h"

#include "platform/vb/wall_clock.h"
#include "worklist/schedule_handover.h"
#include "worklist/schedule_statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/doctors.h"
#include "common/grid_sort.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsassessinfo.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmpatientlist.h"
#include "platform/services/services.h"
#include "requests/side_panels.h"

using common::Prog;
using namespace platform;
using worklist::AddOutcome;
using worklist::EntryMode;

namespace {

void inform(const QString &text)
{
    MsgBox(text, vbInformation, common::ProgramTitle);
}

// The employee a booking is saved under.
QString actingEmployee()
{
    // With SetupLoginID this is the employee accepted by AuthorizeAdministrator, so it may be read
    // only after that prompt, as cmdSave_Click does.
    return Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
}

} // namespace

// --- Loading -------------------------------------------------------------------------

void frmScheduling::Form_Load()
{
    SetMousePointer(vbHourglass);
    // Without a colour scheme the department buttons keep their colours. The loop starts at 1, so
    // button 0 is not coloured.
    if (const auto colors = common::ApplyColorScheme({this, Shape9, Label6}))
        for (int i = 1; i < optDepartment.Count(); ++i)
            optDepartment(i)->SetBackColor(colors->band);
    if (Prog.SetupUnifiedSections) {
        common::ShowSectionButtons(optDepartment, 1, optDepartment.Count() - 1);
    }
    grdSchedule->Clear();
    SetScheduleWidths();
    // The server is asked once and all five pickers get the same moment, so the range of the list
    // and the proposed booking time start out in agreement.
    const QDateTime now = StoredProcs::GetServerDate();
    for (DatePicker *picker :
         {dtDate.get(), dtEnd.get(), dtSchedDate.get(), dtSchedTime.get(), dtStart.get()})
        picker->SetValue(now);
    entryMode_ = EntryMode::Add;
    // Save stays closed until an exam has been found or a pending request's exam has been added.
    cmdSave->SetEnabled(false);
    // The pickers must be set before this call, because it reads dtStart and dtEnd. The list
    // therefore opens with today's bookings.
    cmdGo_Click();
    SetMousePointer(vbDefault);
    // Patient, doctor and section came with the request. Everything that could replace them is
    // closed, including the other tab and cmdClose, which would clear the fields.
    if (PendingRequest) {
        for (QWidget *closed :
             std::initializer_list<QWidget *>{txtIDNum, cmdFind, cmdClose, grdExams, cmdDoctor})
            closed->setEnabled(false);
        SSTab1->SetTabEnabled(0, false);
        for (int i = 0; i < optDepartment.Count(); ++i)
            optDepartment(i)->SetEnabled(false);
    }
}

void frmScheduling::Form_Unload(int &)
{
    // A pending request ends with its window: the next opening is plain.
    PendingRequest = false;
}

// Draws an empty grid with one row more than the exams it may hold, the extra one being the
// heading. The blank rows below the last exam are why grdExams_DblClick checks the row against
// exams_.
void frmScheduling::InitExamGrid()
{
    grdExams->Clear();
    grdExams->SetRows(worklist::ScheduleExamRows + 1);
    grdExams->SetCols(4);
    const char *const headers[] = {"Exam ID", "Exam Name", "Exam Date", "Exam Time"};
    for (int c = 0; c < 4; ++c)
        grdExams->SetTextMatrix(0, c, QString::fromLatin1(headers[c]));
    grdExams->SetColWidth(1, 5000);
}

// Redraws the whole grid from exams_, which is the real list and what gets saved. Grid row r shows
// entry r - 1, and grdExams_DblClick relies on that to find the entry again.
void frmScheduling::ShowExamRows()
{
    InitExamGrid();
    int r = 1;
    for (const worklist::ScheduleExam &exam : exams_.Rows()) {
        grdExams->SetTextMatrix(r, 0, exam.examId);
        grdExams->SetTextMatrix(r, 1, exam.examName);
        grdExams->SetTextMatrix(r, 2, exam.examDate);
        grdExams->SetTextMatrix(r, 3, exam.examTime);
        ++r;
    }
}

// Has to run again after a new list is bound, as cmdGo_Click does, because it goes by the columns
// the grid has at that moment. A negative width means that the column is left as it is.
void frmScheduling::SetScheduleWidths()
{
    for (int c = 0; c < grdSchedule->Cols(); ++c) {
        const double width = worklist::ScheduleColumnWidth(c);
        if (width >= 0) grdSchedule->SetColWidth(c, width);
    }
}

// Empties the exams as well as the patient, so exams added but not yet saved are lost. It also
// leaves edit mode, since the entry being edited no longer exists.
void frmScheduling::ClearPatientFields()
{
    for (TextBox *box : {txtAddress.get(), txtAge.get(), txtExam.get(), txtExamID.get(), txtFirstName.get(),
                         txtHospNum.get(), txtIDNum.get(), txtLastname.get(), txtMiddleName.get(),
                         txtDoctorID.get(), txtDoctor.get()})
        box->SetText(QString());
    dtSchedDate->SetValue(StoredProcs::GetServerDate());
    exams_.Clear();
    InitExamGrid();
    entryMode_ = EntryMode::Add;
}

// --- The patient, the doctor and the exam -------------------------------------------

void frmScheduling::cmdFind_Click()
{
    lookups::clsAssessInfo &info = lookups::AssessInfo();
    // The typed text is tried directly first. Only when it finds no patient does the patient list
    // open, with the same text as its search.
    if (info.PatientInformationFound(4, 2, txtIDNum->Text())) {
        txtLastname->SetText(info.LastName);
        txtFirstName->SetText(info.FirstName);
        txtHospNum->SetText(info.HospNumber);
        txtMiddleName->SetText(info.MiddleName);
        // A patient whose number is "CASH" is shown, and later booked, under "TEMP".
        txtIDNum->SetText(info.Idnumber == QLatin1String("CASH") ? QStringLiteral("TEMP") : info.Idnumber);
    } else {
        frmPatientList &list = frmPatientList::Default();
        list.ListOption = 4;
        list.SearchString = txtIDNum->Text();
        list.ComboBoxEnable = true;
        list.Show(vbModal);
        // A list closed without a pick keeps the previous pick's values:
        // they are no answer.
        if (!list.isCancel) {
            txtIDNum->SetText(list.Idnumber);
            SearchNow = list.SearchNow;
            // Without a search option from the list, category 1 is used. Otherwise its text is
            // read as a number, so "3" gives category 3.
            const int category = list.SearchOption1.isEmpty() ? 1 : list.SearchOption1.toInt();
            // The list yields little more than the number, so the picked patient is looked up
            // again for the name, the age and the requesting doctor.
            if (info.PatientInformationFound(category, 2, list.Idnumber)) {
                txtLastname->SetText(info.LastName);
                txtFirstName->SetText(info.FirstName);
                txtHospNum->SetText(info.HospNumber);
                txtIDNum->SetText(info.Idnumber);
                txtMiddleName->SetText(info.MiddleName);
                txtAge->SetText(info.Age);
                txtDoctorID->SetText(info.ReqDocID);
                txtDoctor->SetText(ModFunc::GetDoctorName(info.ReqDocID));
            }
        }
    }
    // The exam is the next thing to enter, but a disabled field is not given the focus.
    if (txtExamID->isEnabled()) txtExamID->SetFocus();
}

void frmScheduling::cmdDoctor_Click()
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    // A search that finds or picks nobody leaves the doctor already entered as it is.
    if (!search.SearchListing(txtDoctor->Text(), 1)) return;
    const Sollen::DoctorFound &doctor = search.DoctorRecord();
    // This text is for display, in the form "DR. Last,First Middle". The booking takes the code in
    // txtDoctorID, so the two have to be set together.
    txtDoctor->SetText(QStringLiteral("DR. ") + doctor.LastName + QLatin1Char(',') + doctor.FirstName +
                       QLatin1Char(' ') + doctor.MiddleName);
    txtDoctorID->SetText(doctor.ResultCode);
}

// Four section forms have an exam list of their own, for example "XRAY" uses list 29. Any other
// section searches the shared list 21, narrowed by setting OtherSectionID to the current section.
void frmScheduling::SearchScheduledExam()
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    search.SearchMode = true;
    const QString form = Prog.CurrentSectionForm;
    int list = 21;
    if (form == QLatin1String("CTSCAN"))
        list = 14;
    else if (form == QLatin1String("XRAY"))
        list = 29;
    else if (form == QLatin1String("ULTRA"))
        list = 27;
    else if (form == QLatin1String("NUCLEAR"))
        list = 20;
    else
        search.OtherSectionID = Prog.CurrentRevenueID;
    if (!search.SearchListing(txtExamID->Text(), list)) return;
    // The record has to be fetched with the same list number the search used, as each list keeps
    // its own result.
    const Sollen::ExamFound *exam = search.ExamRecordOfList(list);
    if (!exam) return;
    txtExam->SetText(exam->Name);
    txtExamID->SetText(exam->ResultCode);
    // Save is opened although the exam is not in the grid yet. Pressing it too early is caught by
    // CheckScheduleSave, which refuses an empty list.
    cmdSave->SetEnabled(true);
    dtSchedDate->SetFocus();
    cmdAddGrid->SetEnabled(true);
}

// --- The exam grid -------------------------------------------------------------------

void frmScheduling::cmdAddGrid_Click()
{
    if (PendingRequest) {
        // A pending request books its one exam.
        cmdAddGrid->SetEnabled(false);
        cmdSave->SetEnabled(true);
        txtExam->SetLocked(true);
        txtExamID->SetLocked(true);
        cmdExam->SetEnabled(false);
        cmdClose->SetEnabled(false);
    }
    // The date is judged against the server's day, not the workstation's. entryMode_ tells a new
    // exam from one that grdExams_DblClick brought back for editing.
    const AddOutcome outcome =
        exams_.Add(entryMode_, txtExamID->Text(), txtExam->Text(), dtSchedDate->DateTime().date(),
                   dtSchedTime->DateTime().time(), StoredProcs::GetServerDate().date());
    // Only Written goes on to redraw the grid. The other outcomes return with the exam boxes as
    // they were, so the entry can be corrected, except AlreadyAdded, which empties them for the
    // next exam.
    switch (outcome) {
    case AddOutcome::NeedExam:
        inform(QStringLiteral("Please Search an exam."));
        return;
    case AddOutcome::InvalidDate:
        inform(QStringLiteral("Invalid Date/Time."));
        return;
    case AddOutcome::AlreadyAdded:
        inform(QStringLiteral("Exam is already added to grid."));
        txtExamID->SetText(QString());
        txtExam->SetText(QString());
        return;
    case AddOutcome::GridFull:
        inform(QStringLiteral("The exam grid is full: save these exams first."));
        return;
    case AddOutcome::Written:
        break;
    }
    ShowExamRows();
    // An edit covers one entry. Without this the next exam would be handed over as an edit too.
    entryMode_ = EntryMode::Add;
    txtExamID->SetText(QString());
    txtExam->SetText(QString());
}

// Brings an exam of the grid back into the entry fields. Nothing changes in exams_ until
// cmdAddGrid_Click writes the entry.
void frmScheduling::grdExams_DblClick()
{
    txtExamID->SetText(QString());
    txtExam->SetText(QString());
    const int row = grdExams->Row();
    // The heading and the blank rows below the last exam have no entry. With two exams only rows 1
    // and 2 pass, and they map to entries 0 and 1.
    if (row < 1 || row > static_cast<int>(exams_.Rows().size())) return;
    const worklist::ScheduleExam &exam = exams_.Rows()[static_cast<size_t>(row - 1)];
    entryMode_ = EntryMode::Edit;
    txtExamID->SetText(exam.examId);
    txtExam->SetText(exam.examName);
    // The date is kept as text, so this format must match the one in which the exam list writes
    // it.
    dtSchedDate->SetValue(
        platform::WallClock(QDate::fromString(exam.examDate, QStringLiteral("MM/dd/yyyy"))));
    const QTime time = worklist::ScheduleTimeOf(exam.examTime);
    // An unreadable time leaves the time picker unchanged, so it should not be taken for the
    // exam's time.
    if (time.isValid()) dtSchedTime->SetValue(platform::WallClock(dtSchedTime->DateTime().date(), time));
}

// --- Saving and resetting --------------------------------------------------------------

void frmScheduling::cmdSave_Click()
{
    // The prompt comes before everything else because actingEmployee below reads the employee it
    // authorises. A refusal ends the save with all entries kept.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const worklist::SchedulePatient patient{txtHospNum->Text(), txtIDNum->Text(), txtDoctorID->Text()};
    // Checked before the database is touched. Each refusal returns with the fields and the grid
    // unchanged, so the user can add what is missing.
    switch (worklist::CheckScheduleSave(patient, exams_.Rows())) {
    case worklist::SaveRefusal::NoExams:
        inform(QStringLiteral("There is no exam to schedule. Please add an exam to the grid."));
        return;
    case worklist::SaveRefusal::NoPatient:
        inform(QStringLiteral("Please search the patient first."));
        return;
    case worklist::SaveRefusal::None:
        break;
    }
    try {
        worklist::SaveSchedules(common::Db(), patient, exams_.Rows(), actingEmployee(),
                                Prog.CurrentRevenueID);
    } catch (const DbError &e) {
        // The entries stay. Nothing of the patient's bookings was kept, or,
        // when the server could not tell, they may all be: then Save stays
        // disabled, as a second one would book them again.
        if (e.Number() == ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
        MsgBox(DbErrorText(e), vbCritical, common::ProgramTitle);
        return;
    }
    inform(QStringLiteral("Record Successfully Saved."));
    // Reloads the list so that it can show the new bookings. It also clears the entry fields,
    // which is why it comes only after the save has succeeded.
    cmdGo_Click();
    ClearPatientFields();
    cmdSave->SetEnabled(false);
    // The request has been booked, so from here on the window no longer counts as serving one.
    PendingRequest = false;
}

// Abandons the entry but does not close the window: the patient, the doctor and the unsaved exams
// are cleared, and the focus returns to the patient number.
void frmScheduling::cmdClose_Click()
{
    cmdSave->SetEnabled(false);
    cmdAddGrid->SetEnabled(false);
    ClearPatientFields();
    if (txtIDNum->isEnabled()) txtIDNum->SetFocus();
}

// --- The list ---------------------------------------------------------------------------

void frmScheduling::cmdGo_Click()
{
    // Loading the list also drops whatever is being entered, exams in the grid included.
    ClearPatientFields();
    Recordset rs;
    try {
        rs = common::Open(worklist::sql::GetSchedule(Prog.CurrentRevenueID,
                                                     worklist::ScheduleDateText(dtStart->DateTime().date()),
                                                     worklist::ScheduleDateText(dtEnd->DateTime().date())));
    } catch (const DbError &e) {
        // On an error the previous list stays on screen, and listSection_ still names the section
        // it belongs to.
        MsgBox(DbErrorText(e), vbOKOnly);
        return;
    }
    // The section may be changed by optDepartment_Click without a reload. cmdRevoke_Click
    // therefore cancels with the section the list was loaded for, not the one selected since.
    listSection_ = Prog.CurrentRevenueID;
    grdSchedule->Clear();
    grdSchedule->SetDataSource(rs);
    SetScheduleWidths();
    const bool rows = rs.RecordCount() > 0;
    grdSchedule->SetEnabled(rows);
    cmdViewReport->SetEnabled(rows);
    // A fresh list has no chosen booking. Both buttons open again only when grdSchedule_Click
    // accepts a row.
    cmdProcess->SetEnabled(false);
    cmdRevoke->SetEnabled(false);
    rs.Close();
}

void frmScheduling::grdSchedule_Click()
{
    const int row = grdSchedule->Row();
    // An empty grid may have fewer columns than a loaded one, so the column count is checked
    // before the cells are read.
    if (row < 1 || grdSchedule->Cols() <= worklist::ScheduleColumn::IdNum) return;
    // A row without a hospital number or patient number cannot be processed, so clicking it does
    // not open the buttons.
    if (grdSchedule->TextMatrix(row, worklist::ScheduleColumn::HospNum).isEmpty() ||
        grdSchedule->TextMatrix(row, worklist::ScheduleColumn::IdNum).isEmpty())
        return;
    cmdProcess->SetEnabled(true);
    cmdRevoke->SetEnabled(true);
    cmdVerify->SetEnabled(false);
}

void frmScheduling::grdSchedule_DblClick()
{
    // MouseRow is the row under the pointer, while Row is the one selected. A double click on the
    // heading would otherwise process the booking selected before.
    if (grdSchedule->MouseRow() < 1) return;
    if (cmdProcess->isEnabled()) cmdProcess_Click();
}

void frmScheduling::cmdRevoke_Click()
{
    const int row = grdSchedule->Row();
    // The sequence number identifies the booking. It stays empty when no row is selected or the
    // grid lacks the column, so both cases end in the same message.
    const QString sequence =
        row >= 1 && grdSchedule->Cols() > worklist::ScheduleColumn::SequenceNum
            ? grdSchedule->TextMatrix(row, worklist::ScheduleColumn::SequenceNum).trimmed()
            : QString();
    if (sequence.isEmpty()) {
        inform(QStringLiteral("Please select a schedule to cancel."));
        return;
    }
    // The list may be older than a charge or a cancellation of the booking
    // at another workstation; the statement then changes nothing.
    if (common::Run(worklist::sql::CancelSchedule(sequence, listSection_)) == 0) {
        inform(QStringLiteral("This booking was charged or cancelled at another workstation after the list "
                              "was loaded. Nothing was changed."));
        cmdGo_Click();
        return;
    }
    inform(QStringLiteral("Record Successfully Cancelled."));
    // The list is reloaded after a success as after a booking found changed, so it shows what the
    // server now holds.
    cmdGo_Click();
}

void frmScheduling::cmdViewReport_Click()
{
    const QString path = ProgramFolder() + QStringLiteral("\\Reports\\Report_Schedule.rpt");
    // Without the report file the click has no effect and shows no message.
    if (!ModFunc::FileExists(path)) return;
    // The section and the dates are read at the click, so the report follows the pickers even if
    // the list has not been reloaded since they were changed.
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"), path, QStringLiteral("SCHEDULE"), false,
                               {Prog.CurrentRevenueID, worklist::ScheduleDateText(dtStart->DateTime().date()),
                                worklist::ScheduleDateText(dtEnd->DateTime().date()), Prog.HospitalName,
                                Prog.HospitalAddress});
}

void frmScheduling::cmdProcess_Click()
{
    const int row = grdSchedule->Row();
    if (row < 1) return;
    const worklist::ScheduleLine line = worklist::LineOf(*grdSchedule, row);
    if (line.idNum.isEmpty()) return;
    // Set before the transfer starts, so the section is already in place for whatever the transfer
    // opens.
    Prog.PendingRequestRevenueID = Prog.CurrentRevenueID;
    // The window is not unloaded here. The transfer receives this function and decides if and when
    // to call it.
    auto close = [this] { Unload(); };
    try {
        // The form of the number decides the route: an admission number goes to the in-patient
        // transfer and everything else to the out-patient one. OpenSchedulingForRequest uses the
        // same test.
        if (worklist::IsAdmissionNumber(line.idNum))
            worklist::TransferScheduleToInPatient(line, close);
        else
            worklist::TransferScheduleToOutPatient(line, close);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

// --- Tabs and departments ---------------------------------------------------------------

void frmScheduling::SSTab1_Click()
{
    // Only tab 1, which holds the entry fields, needs preparing. With a pending request its
    // patient is fixed and the mode is left alone.
    if (PendingRequest || SSTab1->Tab() != 1) return;
    if (txtIDNum->isEnabled() && txtIDNum->isVisible()) txtIDNum->SetFocus();
    entryMode_ = EntryMode::Add;
}

// The button's Tag holds the section to select, and the setup is then loaded for the section now
// current. The list is not reloaded, so it keeps showing the earlier section until cmdGo_Click
// runs.
void frmScheduling::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

// --- The request windows' "Schedule Exam" --------------------------------------------------

namespace worklist {

// Opens the window with the values of a request already filled in. PendingRequest is set before
// the window is shown because Form_Load reads it to lock the fields. The exam is only placed in
// the entry boxes: it still has to be added to the grid before it can be saved.
void OpenSchedulingForRequest(const requests::ScheduleHandOver &h)
{
    frmScheduling &w = frmScheduling::Default();
    // Only the in-patient window books a pending request.
    w.PendingRequest = IsAdmissionNumber(h.idNum);
    w.txtLastname->SetText(h.lastName);
    w.txtFirstName->SetText(h.firstName);
    w.txtHospNum->SetText(h.hospNum);
    w.txtIDNum->SetText(h.idNum);
    w.txtMiddleName->SetText(h.middleName);
    w.txtAge->SetText(h.age);
    w.txtDoctorID->SetText(h.doctorId);
    w.txtDoctor->SetText(h.doctor);
    w.txtAddress->SetText(h.address);
    w.txtExam->SetText(h.exam);
    w.txtExamID->SetText(h.examId);
    // Modal, so the caller continues only after the window is closed, and by then Form_Unload has
    // reset the pending request.
    w.Show(vbModal);
}

} // namespace worklist
