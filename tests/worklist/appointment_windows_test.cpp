// The ultrasound appointments: the list as the main window opens it (today's
// appointments, Present), the search and Revoke with its gate, and the
// entry window's New and Save, as a clerk uses them.
#include "schedule_fixture.h"

#include "worklist/appointment_rules.h"
#include "worklist/frmappointment.h"
#include "worklist/frmeditappointment.h"

#include "support/dying_vfs.h"

#include <sqlite3.h> // the disk's error codes

using common::Prog;

namespace {

class AppointmentTest : public ScheduleTest {
protected:
    AppointmentTest()
    {
        Prog.CurrentRevenueID = "US";
        book("O'NEIL, SEAN", 0, "09:30 AM");
        book("RAMOS, LIZA", 0, "02:00 PM");
        book("GARCIA, BEN", 1, "10:00 AM");
    }
    void book(const QString &name, int days, const QString &time)
    {
        exec(
            QStringLiteral("INSERT INTO RADIOLOGY..tbUltraAppointment (PatientName, [Procedure], Doctor, "
                           "AppointmentDate, Time, ContactNo, Recordedby, RevenueID, Status) VALUES (%1, "
                           "'Whole Abdomen', 'D001', DATEADD(day, %2, CONVERT(varchar(10), GETDATE(), 120)), "
                           "'%3', '0917', 'E001', 'US', '')")
                .arg(platform::SqlLiteral(name))
                .arg(days)
                .arg(time));
    }
    QStringList names(frmEditAppointment &w)
    {
        QStringList list;
        for (int i = 1; i <= w.lstAppointment->Count(); ++i)
            list << w.lstAppointment->SubItem(i, 1);
        return list;
    }
    int itemOf(frmEditAppointment &w, const QString &name)
    {
        for (int i = 1; i <= w.lstAppointment->Count(); ++i)
            if (w.lstAppointment->SubItem(i, 1) == name) return i;
        return 0;
    }
    QString statusOf(const QString &name)
    {
        return scalar("SELECT ISNULL(Status, '') FROM RADIOLOGY..tbUltraAppointment WHERE PatientName = " +
                      platform::SqlLiteral(name));
    }
};

TEST_F(AppointmentTest, TheMainWindowsListShowsTodaysAppointmentsAndMarksOnePresent)
{
    dialogs.OnShow<frmEditAppointment>([&](frmEditAppointment &w) {
        EXPECT_EQ(names(w), (QStringList{"O'NEIL, SEAN", "RAMOS, LIZA"}));
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_FALSE(w.cmdEdit->isVisibleTo(&w));
        EXPECT_TRUE(w.cmdPresent->isVisibleTo(&w));
        EXPECT_EQ(w.lstAppointment->SubItem(1, 4), today().toString("MM/dd/yyyy"));
        // Nothing selected: nothing is marked.
        dialogs.Answer("Please select an appointment.");
        ui::Click(w.cmdPresent);
        w.lstAppointment->SetSelected(itemOf(w, "RAMOS, LIZA"), true);
        dialogs.Answer("Are you sure this Patient is present?", platform::vbCancel);
        ui::Click(w.cmdPresent);
        EXPECT_EQ(statusOf("RAMOS, LIZA"), "");
        dialogs.Answer("Are you sure this Patient is present?", platform::vbOK);
        ui::Click(w.cmdPresent); // closes the list
    });
    worklist::ShowAppointmentList();
    EXPECT_EQ(statusOf("RAMOS, LIZA"), "P");
    EXPECT_EQ(statusOf("O'NEIL, SEAN"), "");
    EXPECT_TRUE(rows::loginRemarks(*db, "E001").contains("Click Present; "));
}

TEST_F(AppointmentTest, RevokeAsksAndThenListsTheSearch)
{
    worklist::AppointmentMode = "EDIT";
    frmEditAppointment &w = ui::Open<frmEditAppointment>();
    EXPECT_EQ(names(w).size(), 3); // every booked appointment of the section
    EXPECT_EQ(w.lstAppointment->ColumnCount(), 8);
    // A name with an apostrophe is searched as typed.
    ui::Type(w.txtName, "O'N");
    ui::Click(w.Command1);
    EXPECT_EQ(names(w), QStringList{"O'NEIL, SEAN"});
    w.txtName->SetText(QString());
    ui::Type(w.txtName, "GAR");
    ui::Click(w.Command1);
    ASSERT_EQ(names(w), QStringList{"GARCIA, BEN"});
    EXPECT_EQ(w.lstAppointment->SubItem(1, 7), "E001");
    w.lstAppointment->SetSelected(1, true);
    dialogs.Answer("Are you sure you want to revoke appointment?", platform::vbOK);
    dialogs.Answer("Appointment has been revoked.");
    ui::Click(w.cmdRevoke);
    EXPECT_EQ(statusOf("GARCIA, BEN"), "R");
    EXPECT_EQ(names(w), QStringList{});
    EXPECT_TRUE(w.IsLoaded());
}

TEST_F(AppointmentTest, SaveAddsTheAppointmentWithItsDateAndKeepsTheDateForTheNext)
{
    frmAppointment &w = ui::Open<frmAppointment>();
    EXPECT_FALSE(w.cmdSave->isEnabled());
    ui::Click(w.cmdNew);
    EXPECT_TRUE(w.cmdSave->isEnabled());
    w.dtpDate->SetValue(QDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    w.txtTime->SetText("10:30 AM");
    ui::Type(w.txtPatientName, "dela cruz, juan");
    EXPECT_EQ(w.txtPatientName->Text(), "DELA CRUZ, JUAN");
    ui::Type(w.txtProcedure, "thyroid");
    ui::Type(w.txtDoctor, "d001");
    ui::Type(w.txtContact, "0918");
    dialogs.Answer("New Record has been added");
    ui::Click(w.cmdSave);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM RADIOLOGY..tbUltraAppointment WHERE PatientName = 'DELA CRUZ, JUAN' "
               "AND [Procedure] = 'THYROID' AND Doctor = 'D001' AND Time = '10:30 AM' AND ContactNo = '0918' "
               "AND Recordedby = 'E001' AND RevenueID = 'US' AND AppointmentDate = '2026-12-20'"),
        "1");
    EXPECT_EQ(w.txtPatientName->Text(), "");
    EXPECT_EQ(w.dtpDate->DateTime().date(), QDate(2026, 12, 20));
    // A name of blanks is no name: nothing is added.
    ui::Type(w.txtPatientName, "   ");
    dialogs.Answer("Incomplete Record. Please Enter Patient Name");
    ui::Click(w.cmdSave);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbUltraAppointment"), "4");
}

TEST_F(AppointmentTest, EditCopiesTheSelectedAppointmentIntoTheEntryWindow)
{
    worklist::AppointmentMode = "EDIT";
    frmEditAppointment &w = ui::Open<frmEditAppointment>();
    w.lstAppointment->SetSelected(itemOf(w, "GARCIA, BEN"), true);
    dialogs.OnShow<frmAppointment>([&](frmAppointment &entry) {
        EXPECT_EQ(entry.txtPatientName->Text(), "GARCIA, BEN");
        EXPECT_EQ(entry.txtProcedure->Text(), "Whole Abdomen");
        EXPECT_EQ(entry.dtpDate->DateTime().date(), today().addDays(1));
        EXPECT_EQ(entry.txtTime->Text(), "10:00 AM");
        EXPECT_TRUE(entry.cmdSave->isEnabled());
        entry.Unload();
    });
    ui::Click(w.cmdEdit);
}

} // namespace

namespace {

// The same list on a disk that refuses the sync of the server's log: the
// server started again on the folder once the dying disk is in place.
class AppointmentOnDisk : public AppointmentTest {
protected:
    AppointmentOnDisk()
    {
        servertest::installDyingVfs();
        common::SetUserSession(nullptr);
        session.reset();
        db.reset();
        db = std::make_shared<server::EmbeddedConnection>(dir.path(), EmptyServer());
        db->Open();
        session = std::make_shared<common::FixedUserSession>(db, QStringLiteral("E001"));
        common::SetUserSession(session);
    }
    ~AppointmentOnDisk() override { servertest::stopFailingFileCalls(); }
};

} // namespace

// Revoke runs one procedure, which the server commits by itself, and tells
// a failure through the program's error trap. The disk refusing every sync
// from that commit on, the revocation may be found kept after a restart:
// the clerk is told that whether it was saved is not known, not the disk's
// bare words. The disk writing again, the server settles it: nothing was
// kept.
TEST_F(AppointmentOnDisk, ARevocationWhoseCommitTheDiskLeftOpenIsToldNotKnown)
{
    worklist::AppointmentMode = "EDIT";
    frmEditAppointment &w = ui::Open<frmEditAppointment>();
    ui::Type(w.txtName, "GAR");
    ui::Click(w.Command1);
    ASSERT_EQ(names(w), QStringList{"GARCIA, BEN"});
    w.lstAppointment->SetSelected(1, true);
    dialogs.Answer("Are you sure you want to revoke appointment?", platform::vbOK);
    const QString notKnown = QStringLiteral(
        "There was a problem saving the change (committing: disk I/O error). Whether it was saved is not "
        "known: do not save it again before looking it up once the disk works again. Please contact IT "
        "Department.");
    dialogs.Answer(notKnown);
    servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, 0, SQLITE_IOERR_FSYNC);
    ui::Click(w.cmdRevoke);
    EXPECT_GE(servertest::fileCallsFailed(), 1);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(dialogs.MessageTexts().join("\n").contains("Appointment has been revoked."));
    servertest::stopFailingFileCalls();
    EXPECT_EQ(statusOf("GARCIA, BEN"), "");
}
