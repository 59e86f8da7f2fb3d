// The request windows on the demo department, as the clerk meets them: the
// ward requests and schedules the demo holds come into the windows with
// their lines, doctors and marks; the mammography section's "Schedule Exam"
// books the patient's exam in the scheduling window.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "support/ui.h"
#include "worklist/frmscheduling.h"

namespace {

class RequestDemoTest : public StartupTest {
protected:
    QString itemOf(const QString &requestNum)
    {
        auto rs = db->Execute(QStringLiteral("SELECT ItemID FROM STATION..tbNurseCommunicationFile WHERE "
                                             "RequestNum = '%1'")
                                  .arg(requestNum));
        return rs.Eof() ? QString() : rs.Text(0);
    }
};

TEST_F(RequestDemoTest, TheDemoWardRequestsOpenInBothWindows)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    // A STAT X-ray from the emergency room, for an admission.
    const QString statItem = itemOf("NR8001");
    ASSERT_FALSE(statItem.isEmpty());
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), statItem);
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.statFlag), "Y");
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.lineRequestRef), "NR8001");
        EXPECT_FALSE(w.txtSname->Text().isEmpty());
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
        w.Unload();
    });
    requests::OpenInPatientForWardRequest({"100009", statItem, "Nurse", ""});

    // A portable request of an out-patient.
    const QString portableItem = itemOf("NR8102");
    ASSERT_FALSE(portableItem.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(1, common::OutPatientColumns().code), portableItem);
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.txtOPDNo->Text(), "000012OPD");
        w.Unload();
    });
    requests::OpenOutPatientForWardRequest({"000012OPD", portableItem, "Nurse", ""});
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The demo books exams one by one in mammography (MM) alone. The clerk opens
// an out-patient's request window ("OUTPATIENT (ER,HMO) (F5)") on the first
// section, where "Schedule Exam" is not offered; a mammography typed on the
// first line switches the window to MM, which offers it; clicked, the
// scheduling window comes with the patient and the exam, and Enter on the
// exam, "Add to Grid" and "Save" book it under MM. An X-ray typed on the
// next line switches to X-ray, which does not offer it.
TEST_F(RequestDemoTest, TheMammographySectionsScheduleExamBooksThePatientsExam)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    pickVisit(QStringLiteral("000002OPD"));
    bool booked = false;
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        // A line typed as the clerk types it: the department and Enter, the
        // code and Enter, then Enter through the rest of the line.
        const auto typeLine = [&](int row, const QString &department, const QString &code) {
            ui::ClickCell(w.grdTable, row, c.department);
            w.txtEntry->SetText(QString());
            ui::Type(w.txtEntry, department);
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            ASSERT_EQ(w.grdTable->Col(), c.code) << "the department was refused";
            w.txtEntry->SetText(QString());
            ui::Type(w.txtEntry, code);
            ui::Press(w.txtEntry, platform::vbKeyReturn);
            for (int step = 0; step < 60 && w.grdTable->Row() == row; ++step)
                ui::Press(w.cmbType->isVisible() ? static_cast<QWidget *>(w.cmbType.get())
                                                 : static_cast<QWidget *>(w.txtEntry.get()),
                          platform::vbKeyReturn);
            ASSERT_EQ(w.grdTable->Row(), row + 1) << "Enter never left line " << row;
        };
        ASSERT_EQ(w.txtOPDNo->Text(), QStringLiteral("000002OPD"));
        ASSERT_NE(common::Prog.CurrentRevenueID, QStringLiteral("MM"));
        EXPECT_FALSE(w.ScheduleExam->isVisible());
        typeLine(1, QStringLiteral("MM"), QStringLiteral("MM001"));
        ASSERT_EQ(w.grdTable->TextMatrix(1, c.code), QStringLiteral("MM001"));
        ASSERT_EQ(common::Prog.CurrentRevenueID, QStringLiteral("MM"));
        EXPECT_TRUE(w.ScheduleExam->isVisible());

        dialogs.OnShow<frmScheduling>([&](frmScheduling &s) {
            EXPECT_EQ(s.txtIDNum->Text(), QStringLiteral("000002OPD"));
            EXPECT_FALSE(s.txtLastname->Text().isEmpty());
            EXPECT_EQ(s.txtExamID->Text(), QStringLiteral("MM001"));
            EXPECT_EQ(s.txtExam->Text(), QStringLiteral("Mammography Bilateral"));
            ui::Press(s.txtExamID, platform::vbKeyReturn);
            ui::Click(s.cmdAddGrid);
            EXPECT_EQ(s.grdExams->TextMatrix(1, 0), QStringLiteral("MM001"));
            dialogs.Answer("Record Successfully Saved.");
            ui::Click(s.cmdSave);
            booked = true;
            s.close(); // its close box
        });
        ui::Click(w.ScheduleExam);

        typeLine(2, QStringLiteral("XR"), QStringLiteral("XR003"));
        ASSERT_EQ(common::Prog.CurrentRevenueID, QStringLiteral("XR"));
        EXPECT_FALSE(w.ScheduleExam->isVisible());
        w.Unload();
    });
    main.cmdCharge->Click();
    EXPECT_TRUE(booked) << "the scheduling window did not open";
    auto rs = db->Execute(QStringLiteral(
        "SELECT COUNT(*) FROM RADIOLOGY..tbRadioSchedule WHERE IDNum = '000002OPD' AND RevenueID = 'MM' "
        "AND ItemID = 'MM001' AND ISNULL(Status, '') = ''"));
    EXPECT_EQ(rs.Text(0), QStringLiteral("1"));
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
