// The hand-over of a list row into the request windows, as the list calls
// it: the header as the row gives it, sex and doctor as the row has them,
// and the in-patient's exam priced by numbered setting 51.
#include "nursing_fixture.h"

#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace requests;

namespace {

// These tests build the list row by hand and pass it straight to the openers, so the ward-request
// list is never shown. The checks run in the callback given to OnShow, and each callback ends with
// abandon so that the window is closed before the next case.
class NursingHandOver : public NursingListTest {
protected:
    // Hides the fixture's rowOf, which looks up a grid row. Sex and doctor are left unset here, so
    // a test that depends on them fills them in through row.header.
    static WardRow rowOf(const QString &idNum, const QString &item)
    {
        WardRow row;
        row.idNum = idNum;
        row.itemId = item;
        row.requestingNurse = QStringLiteral("N042");
        row.remarks = QStringLiteral("bring the chart");
        WardHeader h;
        // A stay is looked up in both tables, so the same helper serves in-patient 100009 and
        // out-patient 000011OPD.
        h.hospNum =
            scalar(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1' UNION ALL "
                                  "SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '%1'")
                       .arg(idNum));
        h.lastName = "DELA PAZ";
        h.firstName = "Rosa";
        h.middleName = "";
        h.house = "12 Mabini St.";
        // Left empty on purpose: the address check expects two blanks between "12 Mabini St." and
        // "Naga" where this part would stand.
        h.barangay = "";
        h.town = "Naga";
        h.birthDate = "1970-03-04";
        h.age = "56";
        h.admDate = "2026-12-01 08:00:00";
        h.room = "2W-01";
        h.roomClass = "B";
        h.civilStatus = "Married";
        row.header = h;
        return row;
    }
    void abandon(frmRequestWindow &w)
    {
        // The answer has to be queued before the click, because the question comes up while the
        // click is being handled.
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    }
};

TEST_F(NursingHandOver, SexIsMaleOnlyForACapitalM)
{
    struct Case {
        const char *sex;
        int option;
        const char *gender;
    };
    // A small "m" and an empty sex both select option 1, Female, just as "F" does.
    for (const Case &c :
         {Case{"M", 0, "Male"}, Case{"m", 1, "Female"}, Case{"", 1, "Female"}, Case{"F", 1, "Female"}}) {
        SCOPED_TRACE(c.sex);
        WardRow row = rowOf("100009", "XR002");
        row.header->sex = c.sex;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            EXPECT_TRUE(w.optSex(c.option)->Value());
            EXPECT_EQ(w.txtGender->Text(), c.gender);
            EXPECT_EQ(w.txtSname->Text(), "DELA PAZ");
            EXPECT_EQ(w.txtBirth->Text(), "03/04/1970");
            EXPECT_EQ(w.txtAdmDate->Text(), "12/01/2026");
            EXPECT_EQ(w.txtCivil->Text(), "Married");
            EXPECT_EQ(w.Opening.RoomClassID, "B");
            // The nurse and the remarks come from the row itself, not from its header; the remarks
            // arrive twice, in Opening and in the reason box.
            EXPECT_EQ(w.Opening.RequestingNurse, "N042");
            EXPECT_EQ(w.Opening.NursingRemarks, "bring the chart");
            EXPECT_EQ(w.txtPReason->Text(), "bring the chart");
            abandon(w);
        });
        // The callback holds c and row by reference, so it must run before this pass of the loop
        // ends.
        OpenInPatientForWardRequest(row);
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingHandOver, NumberedSetting51DecidesWhetherTheWardsExamIsPriced)
{
    struct Case {
        const char *setting;
        bool saveEnabled;
    };
    for (const Case &c : {Case{"0", true}, Case{"1", true}, Case{"2", false}}) {
        SCOPED_TRACE(c.setting);
        // Set before the window opens. With "0" and "1" Save and Print stay enabled; with "2" both
        // are disabled.
        Prog.RisSetting51 = c.setting;
        dialogs.OnShow<frmInPatient>([&](frmInPatient &w) {
            EXPECT_EQ(w.cmdSave->isEnabled(), c.saveEnabled);
            EXPECT_EQ(w.cmdPrint->isEnabled(), c.saveEnabled);
            abandon(w);
        });
        OpenInPatientForWardRequest(rowOf("100009", "XR002"));
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(NursingHandOver, AnOutPatientsDoctorIsTheRowsOrElseTheAttendingDoctor)
{
    struct Case {
        const char *name, *doctorId, *doctorName;
        QString expectedId, expectedName;
    };
    // Read from the database rather than written out, so the test follows the demo data; a NULL
    // doctor becomes an empty code.
    const QString attending =
        scalar("SELECT ISNULL(DoctorID1, '') FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000011OPD'");
    const Case cases[] = {{"the row's doctor", "D004", "Dr. From The Row", "D004", "Dr. From The Row"},
                          {"a code with no name keeps no name", "D004", "", "D004", ""},
                          {"no code: the attending doctor", "", "", attending, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WardRow row = rowOf("000011OPD", "XR001");
        row.header->doctorId = c.doctorId;
        row.header->doctorName = c.doctorName;
        dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
            EXPECT_EQ(w.txtDoctorID->Text(), c.expectedId);
            // Only the fallback case takes this branch: the attending doctor's name is not known
            // here, so it merely has to be filled in. The other cases compare exactly, including
            // code D004 with an empty name, which must not be looked up.
            if (!c.expectedId.isEmpty() && QString(c.doctorId).isEmpty())
                EXPECT_FALSE(w.txtDoctor->Text().isEmpty());
            else
                EXPECT_EQ(w.txtDoctor->Text(), c.expectedName);
            // The row's room, 2W-01, is not used for an out-patient.
            EXPECT_EQ(w.txtRoomNo->Text(), "OPD");
            // Single blanks between the parts, an empty one included.
            EXPECT_EQ(w.txtAddress->Text(), "12 Mabini St.  Naga");
            // The age is the header's 56; the sex was left unset and so reads as Female.
            EXPECT_EQ(w.txtAgeSex->Text(), "56/Female");
            EXPECT_EQ(w.Opening.HospNum, row.header->hospNum);
            EXPECT_FALSE(w.Opening.CashRequest);
            EXPECT_TRUE(w.Opening.Account.isEmpty());
            abandon(w);
        });
        OpenOutPatientForWardRequest(row);
    }
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
