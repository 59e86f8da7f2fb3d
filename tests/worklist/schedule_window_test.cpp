// Patient scheduling as the clerk uses it: find the patient, add exams to the
// grid, put one back to change it, save; list the bookings, cancel one,
// print the list, and process a booking into the in-patient or out-patient
// request window. Each refusal leaves the database as it was.
#include "schedule_fixture.h"

#include "worklist/frmscheduling.h"
#include "worklist/schedule_rules.h"

#include "common/request_grid.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/side_panels.h"

using common::Prog;
using namespace worklist;

namespace {

class SchedulingTest : public ScheduleTest {
protected:
    frmScheduling &open()
    {
        frmScheduling &w = ui::Open<frmScheduling>();
        EXPECT_EQ(w.SSTab1->Tab(), 1); // "Add New"
        return w;
    }
    // The clerk types an exam code and Enter, then Add to Grid.
    void addExam(frmScheduling &w, const QString &code)
    {
        ui::Type(w.txtExamID, code);
        ui::Press(w.txtExamID, platform::vbKeyReturn);
        ui::Click(w.cmdAddGrid);
    }
    void findPatient(frmScheduling &w, const QString &number)
    {
        ui::Type(w.txtIDNum, number);
        ui::Press(w.txtIDNum, platform::vbKeyReturn);
    }
    int bookings(const QString &where = QStringLiteral("1 = 1"))
    {
        return scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioSchedule WHERE " + where).toInt();
    }
    // The list's line of a booked exam (0 when it is not listed).
    int listedLine(frmScheduling &w, const QString &code)
    {
        for (int r = 1; r < w.grdSchedule->Rows(); ++r)
            if (w.grdSchedule->TextMatrix(r, ScheduleColumn::ExamId) == code) return r;
        return 0;
    }
};

TEST_F(SchedulingTest, BooksThePatientsExamsInOneSaveAndListsThem)
{
    frmScheduling &w = open();
    findPatient(w, "000011opd"); // typed letters are capitals
    EXPECT_EQ(w.txtIDNum->Text(), "000011OPD");
    EXPECT_EQ(w.txtLastname->Text(), "O'NEIL");
    EXPECT_EQ(w.txtHospNum->Text(), "H11");
    addExam(w, "XR001");
    EXPECT_EQ(w.grdExams->TextMatrix(1, 0), "XR001");
    EXPECT_EQ(w.grdExams->TextMatrix(1, 1), "Chest PA");
    EXPECT_EQ(w.grdExams->TextMatrix(1, 2), ScheduleDateText(today()));
    addExam(w, "XR002");
    EXPECT_EQ(w.grdExams->TextMatrix(2, 0), "XR002");
    // The same exam twice is refused and the exam boxes emptied.
    dialogs.Answer("Exam is already added to grid.");
    addExam(w, "XR001");
    EXPECT_EQ(w.txtExamID->Text(), "");
    EXPECT_EQ(w.grdExams->TextMatrix(3, 0), "");

    dialogs.Answer("Record Successfully Saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(bookings("IDNum = '000011OPD' AND HospNum = 'H11' AND RefNum = 'REFNNUM' AND UserID = 'E001' "
                       "AND RevenueID = 'XR' AND ISNULL(Status, '') = ''"),
              2);
    // The entry side is cleared, Save off until the next exam is found.
    EXPECT_EQ(w.txtIDNum->Text(), "");
    EXPECT_EQ(w.grdExams->TextMatrix(1, 0), "");
    EXPECT_FALSE(w.cmdSave->isEnabled());
    // The list shows today's bookings with the patient by position.
    const int line = listedLine(w, "XR002");
    ASSERT_GT(line, 0);
    EXPECT_EQ(w.grdSchedule->TextMatrix(line, ScheduleColumn::HospNum), "H11");
    EXPECT_EQ(w.grdSchedule->TextMatrix(line, ScheduleColumn::IdNum), "000011OPD");
    EXPECT_EQ(w.grdSchedule->TextMatrix(line, ScheduleColumn::Surname), "O'NEIL");
    EXPECT_EQ(w.grdSchedule->TextMatrix(line, ScheduleColumn::LastName), "O'NEIL");
    EXPECT_FALSE(w.grdSchedule->TextMatrix(line, ScheduleColumn::SequenceNum).isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(SchedulingTest, AddToGridAndSaveRefuseWhatIsMissing)
{
    frmScheduling &w = open();
    // No exam found yet.
    dialogs.Answer("Please Search an exam.");
    ui::Click(w.cmdAddGrid);
    // A day gone by; today is accepted whatever the time.
    ui::Type(w.txtExamID, "XR001");
    ui::Press(w.txtExamID, platform::vbKeyReturn);
    w.dtSchedDate->SetValue(QDateTime(today().addDays(-1), QTime(0, 0)));
    dialogs.Answer("Invalid Date/Time.");
    ui::Click(w.cmdAddGrid);
    EXPECT_EQ(w.grdExams->TextMatrix(1, 0), "");
    w.dtSchedDate->SetValue(QDateTime(today(), QTime(0, 0)));
    w.dtSchedTime->SetValue(QDateTime(today(), QTime(0, 1)));
    ui::Click(w.cmdAddGrid);
    EXPECT_EQ(w.grdExams->TextMatrix(1, 0), "XR001");
    // Exams without a patient are not saved.
    dialogs.Answer("Please search the patient first.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(bookings(), 0);
    // Nor a patient without exams: no "Record Successfully Saved." for nothing.
    ui::Click(w.cmdClose); // Reset
    findPatient(w, "000011OPD");
    ui::Type(w.txtExamID, "XR002");
    ui::Press(w.txtExamID, platform::vbKeyReturn);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    dialogs.Answer("There is no exam to schedule.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(bookings(), 0);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(SchedulingTest, ARowPutBackIsRewrittenByItsCodeAndANewCodeGoesBelow)
{
    frmScheduling &w = open();
    addExam(w, "XR001");
    ui::DoubleClickCell(w.grdExams, 1, 0);
    EXPECT_EQ(w.Mode(), EntryMode::Edit);
    EXPECT_EQ(w.txtExamID->Text(), "XR001");
    EXPECT_EQ(w.txtExam->Text(), "Chest PA");
    w.dtSchedDate->SetValue(QDateTime(today().addDays(3), QTime(0, 0)));
    ui::Click(w.cmdAddGrid);
    EXPECT_EQ(w.Mode(), EntryMode::Add);
    EXPECT_EQ(w.grdExams->TextMatrix(1, 2), ScheduleDateText(today().addDays(3)));
    EXPECT_EQ(w.grdExams->TextMatrix(2, 0), "");
}

TEST(ScheduleRules, TheGridHoldsNineteenExamsAndRefusesTheTwentieth)
{
    ScheduleExams exams;
    const QDate day(2026, 12, 12);
    for (int i = 1; i <= ScheduleExamRows; ++i)
        ASSERT_EQ(exams.Add(EntryMode::Add, QStringLiteral("X%1").arg(i), "Exam", day, QTime(9, 0), day),
                  AddOutcome::Written);
    EXPECT_EQ(exams.Add(EntryMode::Add, "X20", "Exam", day, QTime(9, 0), day), AddOutcome::GridFull);
    // A row of the full grid can still be changed.
    EXPECT_EQ(exams.Add(EntryMode::Edit, "X3", "Exam", day.addDays(1), QTime(10, 0), day),
              AddOutcome::Written);
    EXPECT_EQ(exams.LastRow(), 3);
    EXPECT_EQ(exams.Rows()[2].examTime, "10:00:00 AM");
}

TEST(ScheduleRules, AnAdmissionEndsInADigit)
{
    const struct {
        const char *idNum;
        bool admission;
    } cases[] = {{"100009", true}, {"000011OPD", false}, {"TEMP", false}, {"", false}, {"2026A1", true}};
    for (const auto &c : cases)
        EXPECT_EQ(IsAdmissionNumber(c.idNum), c.admission) << c.idNum;
}

TEST_F(SchedulingTest, ASaveThatFailsKeepsNoneOfThePatientsBookings)
{
    // The second booking is refused by the server: the first goes with it.
    const std::vector<ScheduleExam> exams = {{"XR001", "Chest PA", "12/12/2026", "09:00:00 AM"},
                                             {"XR002", "Skull AP/LAT", "13/45/2026", "09:00:00 AM"}};
    EXPECT_THROW(SaveSchedules(*db, {"H9", "100009", "D001"}, exams, "E001", "XR"), platform::DbError);
    EXPECT_EQ(bookings(), 0);
}

TEST_F(SchedulingTest, CancelExamCancelsTheListedBookingInTheListsSection)
{
    rows::addSchedule(*db, "100009", "XR", "XR001");
    rows::addSchedule(*db, "100009", "XR", "XR002");
    exec("UPDATE RADIOLOGY..tbRadioSchedule SET HospNum = 'H9', ExamDate = CONVERT(varchar(10), GETDATE(), "
         "120)");
    frmScheduling &w = open();
    w.SSTab1->SetTab(0);
    const int line = listedLine(w, "XR002");
    ASSERT_GT(line, 0);
    EXPECT_FALSE(w.cmdRevoke->isEnabled());
    ui::ClickCell(w.grdSchedule, line, 2);
    ASSERT_TRUE(w.cmdRevoke->isEnabled());
    // Another department chosen since the list was loaded.
    Prog.CurrentRevenueID = "US";
    dialogs.Answer("Record Successfully Cancelled."); // no question first
    ui::Click(w.cmdRevoke);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadioSchedule WHERE ItemID = 'XR002'"), "C");
    EXPECT_EQ(scalar("SELECT ISNULL(Status, '') FROM RADIOLOGY..tbRadioSchedule WHERE ItemID = 'XR001'"), "");
    EXPECT_FALSE(w.cmdRevoke->isEnabled());
}

TEST_F(SchedulingTest, PrintGridShowsTheListedBookings)
{
    rows::addSchedule(*db, "100009", "XR", "XR002");
    exec("UPDATE RADIOLOGY..tbRadioSchedule SET HospNum = 'H9', ExamTime = '09:30:00 AM', "
         "ExamDate = CONVERT(varchar(10), GETDATE(), 120)");
    frmScheduling &w = open();
    w.SSTab1->SetTab(0);
    ui::Click(w.cmdViewReport);
    ASSERT_EQ(shownCaptions, QStringList{"SCHEDULE"});
    const QString text = shownText();
    EXPECT_TRUE(text.contains("SCHEDULED EXAMINATIONS")) << text.toStdString();
    EXPECT_TRUE(text.contains("Larkmoor Valley's Hospital"));
    EXPECT_TRUE(text.contains("SANTOS, Ana"));
    EXPECT_TRUE(text.contains("Skull AP/LAT"));
    EXPECT_TRUE(text.contains("09:30:00 AM"));
    EXPECT_TRUE(text.contains("Exams booked: 1"));
}

TEST_F(SchedulingTest, ProcessHandsAnAdmissionsBookingToTheInPatientWindow)
{
    rows::addSchedule(*db, "100009", "XR", "XR001", "D001", "1");
    exec("UPDATE RADIOLOGY..tbRadioSchedule SET HospNum = 'H9', ExamDate = CONVERT(varchar(10), GETDATE(), "
         "120)");
    frmScheduling &w = open();
    w.SSTab1->SetTab(0);
    bool shown = false;
    dialogs.OnShow<frmInPatient>([&](frmInPatient &in) {
        shown = true;
        EXPECT_FALSE(frmScheduling::Default().IsLoaded()); // closed before the request window shows
        EXPECT_TRUE(in.Opening.SchedRequest);
        EXPECT_EQ(in.Opening.RequestingNurse, "XR001");
        EXPECT_EQ(in.Opening.ItemID, "");
        EXPECT_EQ(in.txtHospNo->Text(), "H9");
        EXPECT_EQ(in.txtAdmNo->Text(), "100009");
        EXPECT_EQ(in.txtSname->Text(), "SANTOS");
        EXPECT_EQ(in.txtFname->Text(), "Ana");
        EXPECT_EQ(in.txtDoctorID->Text(), "D001");
        EXPECT_EQ(in.lblItemID->Caption(), "");
        EXPECT_EQ(in.chkPortable->Value(), 1); // the booking's portable mark, read by the window
        EXPECT_FALSE(in.txtAdmNo->isEnabled());
        in.Unload();
    });
    ui::ClickCell(w.grdSchedule, 1, 2);
    ui::Click(w.cmdProcess);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Prog.PendingRequestRevenueID, "XR");
    // Handing over changes no booking.
    EXPECT_EQ(scalar("SELECT ISNULL(Status, '') FROM RADIOLOGY..tbRadioSchedule"), "");
}

TEST_F(SchedulingTest, ProcessHandsARegistrationsBookingToTheOutPatientWindowWithItsExams)
{
    rows::addSchedule(*db, "000011OPD", "XR", "XR002");
    exec("UPDATE RADIOLOGY..tbRadioSchedule SET HospNum = 'H11', ExamDate = CONVERT(varchar(10), GETDATE(), "
         "120)");
    exec("UPDATE PATIENT_DATA..tbMaster SET HouseStreet = '12 Acacia St', Barangay = 'San Roque', Town = "
         "'Alder' "
         "WHERE HospNum = 'H11'");
    frmScheduling &w = open();
    w.SSTab1->SetTab(0);
    bool shown = false;
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &out) {
        shown = true;
        EXPECT_TRUE(out.Opening.SchedRequest);
        EXPECT_FALSE(out.Opening.CashRequest);
        EXPECT_FALSE(out.Opening.NursingRequest);
        EXPECT_EQ(out.Opening.Account, "");
        EXPECT_EQ(out.Opening.RequestingNurse, "XR002");
        EXPECT_EQ(out.txtOPDNo->Text(), "000011OPD");
        EXPECT_EQ(out.txtRoomNo->Text(), "OPD");
        EXPECT_EQ(out.txtSname->Text(), "O'NEIL");
        EXPECT_EQ(out.txtAddress->Text(), "12 Acacia St San Roque Alder");
        // The window brought the booked exam into its grid itself.
        EXPECT_EQ(out.grdTable->TextMatrix(1, common::OutPatientColumns().code), "XR002");
        out.Unload();
    });
    ui::DoubleClickCell(w.grdSchedule, 1, 2); // a double click processes too
    EXPECT_TRUE(shown);
}

TEST_F(SchedulingTest, ALineWithoutAStayNumberIsNotProcessed)
{
    rows::addSchedule(*db, "", "XR", "XR001");
    exec("UPDATE RADIOLOGY..tbRadioSchedule SET HospNum = 'H9', ExamDate = CONVERT(varchar(10), GETDATE(), "
         "120)");
    frmScheduling &w = open();
    w.SSTab1->SetTab(0);
    ui::ClickCell(w.grdSchedule, 1, 2);
    EXPECT_FALSE(w.cmdProcess->isEnabled());
    w.cmdProcess_Click(); // nothing opens
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(SchedulingTest, TheInPatientsScheduleExamBooksItsOneExamAsAPendingRequest)
{
    dialogs.OnShow<frmScheduling>([&](frmScheduling &w) {
        EXPECT_TRUE(w.PendingRequest);
        EXPECT_EQ(w.txtIDNum->Text(), "100009");
        EXPECT_EQ(w.txtExamID->Text(), "XR001");
        EXPECT_FALSE(w.txtIDNum->isEnabled());
        EXPECT_FALSE(w.cmdClose->isEnabled());
        EXPECT_FALSE(w.SSTab1->TabEnabled(0));
        ui::Click(w.cmdAddGrid);
        // One exam: the exam boxes are locked after the first Add to Grid.
        EXPECT_FALSE(w.cmdAddGrid->isEnabled());
        EXPECT_TRUE(w.txtExamID->Locked());
        dialogs.Answer("Record Successfully Saved.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.PendingRequest);
        w.Unload();
    });
    OpenSchedulingForRequest({"SANTOS", "Ana", "H9", "100009", "", "46", "D001", "REYES, Jose M",
                              "1 Main, Poblacion, Alder", "Chest PA", "XR001"});
    EXPECT_EQ(bookings("IDNum = '100009' AND HospNum = 'H9' AND ItemID = 'XR001' AND DoctorID = 'D001'"), 1);

    // A pending request closed without saving ends with the window.
    dialogs.OnShow<frmScheduling>([&](frmScheduling &w) {
        EXPECT_TRUE(w.PendingRequest);
        w.Unload();
    });
    OpenSchedulingForRequest(
        {"SANTOS", "Ana", "H9", "100009", "", "46", "D001", "", "", "Chest PA", "XR001"});
    EXPECT_FALSE(frmScheduling::Default().PendingRequest);
    EXPECT_TRUE(ui::Open<frmScheduling>().txtIDNum->isEnabled());
    frmScheduling::Default().Unload();

    // The out-patient window's opens it plain.
    dialogs.OnShow<frmScheduling>([&](frmScheduling &w) {
        EXPECT_FALSE(w.PendingRequest);
        EXPECT_TRUE(w.txtIDNum->isEnabled());
        w.Unload();
    });
    OpenSchedulingForRequest(
        {"O'NEIL", "Ben", "H11", "000011OPD", "", "30", "", "", "", "Chest PA", "XR001"});
}

} // namespace
