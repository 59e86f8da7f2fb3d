// The ways into the request windows other than the main window's: a ward's
// request and a schedule, as the ward-request list and the scheduling window
// hand them over; and the out-patient department switch from inside.
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "support/program_fixture.h"

#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "support/request_rows.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "components/galvet.h"

using common::Prog;
using namespace requests;

namespace {

class OpenersTest : public ProgramTest {
protected:
    OpenersTest()
    {
        Prog.CurrentRevenueID = "XR";
        Prog.CurrentEmployeeCode = "E001";
        rows::openLogin(*db, "E001");
        rows::addSectionSetup(*db, "XR");
        // An UPDATE changes only rows that already exist, so this has to follow addSectionSetup.
        // The range crosses midnight: its start, 17:00, is later in the day than its end, 08:00.
        db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET BeyondRegHrsFrom = '17:00:00', BeyondRegHrsTo = "
                    "'08:00:00' WHERE Department = 'XR'");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        addExam("XR", "XR001", "Chest PA", 350);
        addExam("XR", "XR002", "Skull AP/LAT", 420);
        addPatient("H9", "SANTOS", "Ana");
        addPatient("H11", "DIAZ", "Ben");
        rows::addDoctor(*db, "D001", "REYES", "Jose", "M");
        rows::addDoctor(*db, "D002", "LIM", "Carla", "");
        rows::addAdmission(*db, "100009", "H9", "201", "C");
        rows::addVisit(*db, "000011OPD", "H11");
    }
};

TEST_F(OpenersTest, EveryPendingWardItemOrTheOneOpenedBySetting31)
{
    rows::addWardRequest(*db, {"100009", "XR", "XR001", "NR1"});
    rows::WardRequest second{"100009", "XR", "XR002", "NR2"};
    second.requestDate = "2026-12-10 09:00:00";
    rows::addWardRequest(*db, second);
    for (bool every : {false, true}) {
        SCOPED_TRACE(every);
        Prog.RisSetting31 = every;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            EXPECT_EQ(w.grdTable->TextMatrix(1, c.code), every ? "XR001" : "XR002");
            // Row 0 is the heading, so two pending requests give 3 rows and a single one gives 2.
            EXPECT_EQ(w.grdTable->Rows(), every ? 3 : 2);
            EXPECT_TRUE(w.cmdSendPayment->isVisibleTo(&w)); // the list's own rule
            EXPECT_EQ(w.Opening.RoomClassID, "C");
            w.Unload();
        });
        // The hand-over names XR002 although XR001 was added first, so the code in row 1 shows
        // whether the setting brought every item or just the named one.
        OpenInPatientForWardRequest({"100009", "XR002", "Nurse Joy", "", true});
    }
}

TEST_F(OpenersTest, AnInPatientScheduleBringsItsDoctorAndPortableMarkButNoLines)
{
    rows::addSchedule(*db, "100009", "XR", "XR001", "D002", "1");
    dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
        EXPECT_EQ(w.grdTable->TextMatrix(1, common::InPatientColumns().code), "");
        EXPECT_EQ(w.chkPortable->Value(), 1);
        EXPECT_EQ(w.txtDoctorID->Text(), "D002");
        EXPECT_TRUE(w.txtDoctor->Text().startsWith("LIM"));
        EXPECT_EQ(w.lblItemID->Caption(), "XR001");
        EXPECT_EQ(w.txtSname->Text(), "SANTOS");
        EXPECT_TRUE(w.Opening.SchedRequest);
        w.Unload();
    });
    OpenInPatientForSchedule({"100009", "XR001", "Dr. Lim", "D002"});
    // The schedule mark must not outlive the window, or the next opening would start as a
    // schedule.
    EXPECT_FALSE(frmInPatient::Default().Opening.SchedRequest);
}

TEST_F(OpenersTest, AWardRowWithoutADoctorTakesTheVisitsAttendingDoctor)
{
    exec("UPDATE PATIENT_DATA..tbOutPatient SET DoctorID1 = 'D002' WHERE IDNum = '000011OPD'");
    rows::WardRequest ward{"000011OPD", "XR", "XR001", "NR5"};
    // Blanked explicitly, so that D002 can come only from the visit row updated above.
    ward.doctor = "";
    rows::addWardRequest(*db, ward);
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        EXPECT_EQ(w.txtDoctorID->Text(), "D002");
        EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
        w.Unload();
    });
    OpenOutPatientForWardRequest({"000011OPD", "XR001", "Nurse Joy", ""});
}

TEST_F(OpenersTest, ADepartmentSwitchAsksBeforeDroppingTypedLines)
{
    rows::addSectionSetup(*db, "US");
    Galvet::clsOutpatientSearch visit;
    ASSERT_TRUE(visit.FillUpProperty("000011OPD"));
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        const int code = common::OutPatientColumns().code;
        w.optDepartment(1)->Tag = "US";
        // The question is asked because the grid holds a line; this puts one there without going
        // through exam entry.
        w.grdTable->SetTextMatrix(1, code, "XR001");

        dialogs.Answer("The exams entered will be cleared. Switch to US?", platform::vbNo);
        // Answering No must leave both the typed line and the shared department code as they were.
        w.optDepartment_Click(1);
        EXPECT_EQ(w.grdTable->TextMatrix(1, code), "XR001");
        EXPECT_EQ(Prog.CurrentRevenueID, "XR");

        dialogs.Answer("The exams entered will be cleared. Switch to US?", platform::vbYes);
        // Answering Yes clears the line and moves Prog.CurrentRevenueID from XR to US.
        w.optDepartment_Click(1);
        EXPECT_EQ(w.grdTable->TextMatrix(1, code), "");
        EXPECT_EQ(Prog.CurrentRevenueID, "US");
        EXPECT_TRUE(w.Caption().endsWith(" REQUESTS STATUS"));
        w.Unload();
    });
    OpenOutPatient(visit);
}

} // namespace
