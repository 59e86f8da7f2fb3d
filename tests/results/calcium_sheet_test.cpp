// The calcium scoring sheet shows the request's patient and request header;
// the options follow the stored sex and civil status.
#include "periphery_fixture.h"

#include "results/frmcalciumscoring.h"

namespace {
// Adds nothing to PeripheryTest, whose exec the second test uses to change the stored patient
// before the sheet is opened.
class CalciumSheet : public PeripheryTest {};
} // namespace

TEST_F(CalciumSheet, TheOptionsFollowTheStoredValues)
{
    using results::CalciumCivilOption;
    using results::CalciumSexOption;
    // Nothing stored, or only blanks, falls back to option 1. A stored value that is no valid
    // option gives nullopt instead, so "6", "-1" and "S" are not taken for Single.
    EXPECT_EQ(CalciumCivilOption(""), 1);
    EXPECT_EQ(CalciumCivilOption("  "), 1);
    EXPECT_EQ(CalciumCivilOption("0"), 0);
    EXPECT_EQ(CalciumCivilOption("2"), 2);
    EXPECT_EQ(CalciumCivilOption("5"), 5);
    EXPECT_EQ(CalciumCivilOption("6"), std::nullopt);
    EXPECT_EQ(CalciumCivilOption("-1"), std::nullopt);
    EXPECT_EQ(CalciumCivilOption("S"), std::nullopt);
    // The letter is matched by case: "M" gives 0 and "F" gives 1, the indexes of optSex, while "m"
    // gives no option.
    EXPECT_EQ(CalciumSexOption("M"), 0);
    EXPECT_EQ(CalciumSexOption("F"), 1);
    EXPECT_EQ(CalciumSexOption("m"), std::nullopt);
}

TEST_F(CalciumSheet, TheHeaderIsTheRequestsAndItsPatients)
{
    exec("UPDATE PATIENT_DATA..tbMaster SET Sex = 'F', CivilStatus = '2', BirthDate = '1980-05-01' WHERE "
         "HospNum = 'H1'");
    auto &w = frmCalciumScoring::Default();
    // Set before Show, which fills the header from this request and its patient. The birth date
    // stored as 1980-05-01 comes out month first, as 05/01/1980.
    w.RequestNum = "R1";
    w.Show();
    EXPECT_EQ(w.Caption(), "Calcium Scoring");
    EXPECT_EQ(w.txtSname->Text(), "SANTOS");
    EXPECT_EQ(w.txtTransNo->Text(), "R1");
    EXPECT_EQ(w.txtAdmNo->Text(), "100001");
    EXPECT_EQ(w.txtTransDate->Text(), "12/08/2026");
    EXPECT_EQ(w.txtBirth->Text(), "05/01/1980");
    EXPECT_TRUE(w.optSex(1)->Value());
    EXPECT_TRUE(w.optCivil(2)->Value());
    EXPECT_EQ(w.Label10(3)->Caption(), "  Left Main");
    EXPECT_EQ(w.tabResult->TabCaption(0), "Result Figures");
    w.Unload();

    // Nothing stored: empty birth date and age, Single, no sex.
    exec("UPDATE PATIENT_DATA..tbMaster SET Sex = NULL, CivilStatus = NULL, BirthDate = NULL WHERE HospNum = "
         "'H1'");
    auto &again = frmCalciumScoring::Default();
    // R2 is opened after H1's values were cleared, so neither the F nor the civil status 2 shown
    // for R1 may linger.
    again.RequestNum = "R2";
    again.Show();
    EXPECT_EQ(again.txtBirth->Text(), "");
    EXPECT_EQ(again.txtAge->Text(), "");
    EXPECT_FALSE(again.optSex(0)->Value());
    EXPECT_FALSE(again.optSex(1)->Value());
    EXPECT_TRUE(again.optCivil(1)->Value());
    again.Unload();
}
