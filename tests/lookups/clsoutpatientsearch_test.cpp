// The registered out-patient look-up and its list.

#include "fixture.h"

#include "lookups/clsoutpatientsearch.h"
#include "lookups/frmregisteredopd.h"

namespace {

class OutpatientTest : public LookupsTest {
protected:
    OutpatientTest()
    {
        addPatient("H1", "DELA CRUZ", "Ana");
        addPatient("H2", "DELGADO", "Ben");
        exec("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = '' WHERE HospNum = 'H1'");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, RegDate) VALUES "
             "('000123OPD', 'H1', '2024-03-03 14:05:00'), ('000124OPD', 'H2', GETDATE())");
    }
};

TEST_F(OutpatientTest, ExactNumberIsFoundWithoutTheList)
{
    lookups::clsOutpatientSearch search;
    ASSERT_TRUE(search.ValidatePatient("000123OPD"));
    EXPECT_EQ(search.HospitalNumber, "H1");
    EXPECT_EQ(search.AdmDate, "03/03/2024");
    EXPECT_EQ(search.AdmTime, "02:05PM");
    EXPECT_EQ(search.DcrDate, "");
    EXPECT_EQ(search.BillingDate, "");
    EXPECT_EQ(search.CivilStatus, "1"); // empty reads "1"
    EXPECT_TRUE(dialogs.ShownModal().isEmpty());
}

TEST_F(OutpatientTest, ListPicksByNameAndEscKeepsTheRegistrationFoundBefore)
{
    lookups::clsOutpatientSearch search;
    dialogs.OnShow<frmRegisteredOPD>([](frmRegisteredOPD &w) {
        EXPECT_EQ(w.grdTable->Rows(), 2); // current registrations only: DELGADO
        ui::Click(w.chkCurrent);          // all registrations, at once
        ASSERT_EQ(w.grdTable->Rows(), 3);
        ui::Type(w.txtSearch, "dela");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Rows(), 2);
        EXPECT_EQ(w.grdTable->TextMatrix(1, 2), "DELA CRUZ");
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    ASSERT_TRUE(search.ValidatePatient(""));
    EXPECT_EQ(search.Idnumber, "000123OPD");
    EXPECT_EQ(search.LastName, "DELA CRUZ");

    dialogs.OnShow<frmRegisteredOPD>([](frmRegisteredOPD &w) {
        EXPECT_FALSE(w.Valid); // a fresh showing holds no earlier pick
        ui::Press(w.txtSearch, platform::vbKeyEscape);
    });
    EXPECT_FALSE(search.ValidatePatient("0001"));
    EXPECT_EQ(search.Idnumber, "000123OPD");
    EXPECT_EQ(search.LastName, "DELA CRUZ");
}

// A registration picked from the list but gone when it is read again (another
// workstation removed it meanwhile) is no registration: the look-up fails and
// the properties still describe the registration found before.
TEST_F(OutpatientTest, PickNotFoundAgainIsNoRegistration)
{
    lookups::clsOutpatientSearch search;
    ASSERT_TRUE(search.ValidatePatient("000124OPD"));
    dialogs.OnShow<frmRegisteredOPD>([this](frmRegisteredOPD &w) {
        ASSERT_EQ(w.grdTable->Rows(), 2); // DELGADO
        exec("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '000124OPD'");
        ui::Press(w.grdTable, platform::vbKeyReturn);
    });
    EXPECT_FALSE(search.ValidatePatient(""));
    EXPECT_EQ(search.Idnumber, "000124OPD");
    EXPECT_EQ(search.HospitalNumber, "H2");
}

} // namespace
