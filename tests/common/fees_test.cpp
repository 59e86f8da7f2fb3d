// Fee and rate look-ups and the patient classification they take the rate
// class from.

#include "support/program_fixture.h"

#include "common/classification.h"
#include "common/fees.h"

using common::Prog;
using platform::Currency;

namespace {

// Look-ups that take no section argument use Prog.CurrentRevenueID. XR is the starting point here,
// and several tests switch it midway to show that the answer follows it.
class PricingTest : public ProgramTest {
protected:
    PricingTest() { Prog.CurrentRevenueID = "XR"; }
};

TEST_F(PricingTest, RateClassPicksColumnsAToNAndAnythingElseReadsA)
{
    // Fee of class k is 100 + k; professional fee 200 + k; HMO reader's fee 300 + k.
    QStringList columns, values;
    // Gives each of the 56 columns its own value, so a wrong column shows at once. For class C, k
    // is 2: ReaderFeeC 102, ProfFeeC 202, HMOReaderFeeC 302 and HMORateC 402.25.
    for (char c = 'A'; c <= 'N'; ++c) {
        const int k = c - 'A';
        columns << QString("ReaderFee%1").arg(c) << QString("ProfFee%1").arg(c)
                << QString("HMOReaderFee%1").arg(c) << QString("HMORate%1").arg(c);
        values << QString::number(100 + k) << QString::number(200 + k) << QString::number(300 + k)
               << QString("%1.25").arg(400 + k);
    }
    // Names and values are matched by position alone, so both lists must be appended in the same
    // order above.
    exec(QString("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, %1) VALUES ('XR', 'X1', %2)")
             .arg(columns.join(", "), values.join(", ")));

    for (char c = 'A'; c <= 'N'; ++c) {
        const QString rateClass(QChar::fromLatin1(c));
        const int k = c - 'A';
        // With false and 0 the reader's fee comes from ReaderFee; with true and 1, two lines down,
        // it comes from HMOReaderFee.
        EXPECT_EQ(ModFunc::GetReaderFeeByClass("X1", rateClass, false, 0), Currency::fromUnits(100 + k)) << c;
        EXPECT_EQ(ModFunc::GetProfFeeByClass("X1", rateClass), Currency::fromUnits(200 + k)) << c;
        EXPECT_EQ(ModFunc::GetReaderFeeByClass("X1", rateClass, true, 1), Currency::fromUnits(300 + k)) << c;
        // Raw currency counts ten-thousandths, so 402.25 for class C is 402 * 10000 + 2500 =
        // 4022500.
        EXPECT_EQ(ModFunc::GetHMORateByClass("X1", rateClass), Currency::fromRaw((400 + k) * 10000 + 2500))
            << c;
    }
    // O lies one past the last column, and c would give 102 if case were ignored. Each of the four
    // reads ReaderFeeA, which is 100.
    for (const char *other : {"O", "", "c", "AB"})
        EXPECT_EQ(ModFunc::GetReaderFeeByClass("X1", other, false, 0), Currency::fromUnits(100)) << other;

    exec("UPDATE RADIOLOGY..tbBillExamListing SET ReaderFeeC = NULL");
    EXPECT_EQ(ModFunc::GetReaderFeeByClass("X1", "C", false, 0), Currency{}); // not the class-A fee
    // No row for the item gives zero. The same holds below once the section is CT, as X1 is listed
    // under XR only.
    EXPECT_EQ(ModFunc::GetProfFeeByClass("X2", "A"), Currency{});
    Prog.CurrentRevenueID = "CT";
    EXPECT_EQ(ModFunc::GetProfFeeByClass("X1", "A"), Currency{});
}

TEST_F(PricingTest, ExamMasterRatesFollowTheSectionCode)
{
    // X1 exists in all three exam masters with different rates, so the figure returned tells which
    // table was read.
    exec("INSERT INTO BUILD_FILE..tbCoXrayExam (XrayExamID, ICURate, HMOICURate, RateI, HMORateB) "
         "VALUES ('X1', 1000.5, 1500.25, 700, 88)");
    exec("INSERT INTO BUILD_FILE..tbCoNucExam (NucExamID, ICURate, HMOICURate, RateI) VALUES ('X1', 10, 20, "
         "30)");
    exec("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherSectionID, ICURate) VALUES ('X1', "
         "'MR', 5)");

    // The third argument outranks the column name: "P" reads HMOICURate, 1500.25, although ICURate
    // was asked for. A lower-case p does not count and gives 1000.5.
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamICURate("X1", "ICURate", "P"), 1500.25);
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamICURate("X1", "ICURate", "p"), 1000.5);
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamRateI("X1", "RateI"), 700);
    Prog.CurrentRevenueID = "NU";
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamICURate("X1", {}, ""), 10);
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamRateI("X1", {}), 30);
    // MR is answered from tbCoOtherRevenue, where the row has to carry the section in
    // OtherSectionID. An item without a row, X9, reads 0.
    Prog.CurrentRevenueID = "MR";
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamICURate("X1", {}, ""), 5);
    EXPECT_DOUBLE_EQ(StoredProcs::GetExamICURate("X9", {}, ""), 0);

    Prog.CurrentRevenueID = "XR";
    // This test adds no tbBillExamListing row, so the 88 can come only from HMORateB in the exam
    // master.
    Prog.ClientCode = "VAD"; // this site's HMO rate comes from the exam master
    EXPECT_EQ(ModFunc::GetHMORateByClass("X1", "B"), Currency::fromUnits(88));
}

TEST_F(PricingTest, SupplyWardAndSpecialRates)
{
    exec("INSERT INTO INVENTORY..tbInvSocialize (LocationID, ItemID, RoomClassID, SellingPriceIn, "
         "SellingPriceOut) "
         "VALUES ('117', '55', 'A', 12.5, 15.75)");
    // The third argument decides the price: 12345 reads SellingPriceIn, 12.5 or raw 125000, while
    // the OPD prefix reads SellingPriceOut, 15.75 or raw 157500.
    EXPECT_EQ(ModFunc::GetSocializedPrice(QVariant("55"), "117", "12345", "A"), Currency::fromRaw(125000));
    EXPECT_EQ(ModFunc::GetSocializedPrice(QVariant("55"), "117", "OPD123", "A"), Currency::fromRaw(157500));
    EXPECT_EQ(ModFunc::GetSocializedPrice(QVariant("56"), "117", "OPD123", "A"), Currency{});

    exec("INSERT INTO STATION..tbNurseCommunicationFile (idnum, ItemID, Revenueid, RecordStatus, Amount) "
         "VALUES "
         "('100', 'X1', 'XR', '', 450), ('101', 'X1', 'XR', 'X', 450)");
    // Blanks around the patient number are ignored. The row of 101 has the same amount but
    // RecordStatus X, so it is passed over and the result is zero.
    EXPECT_EQ(ModFunc::GetNurseCommunicationAmount(" 100 ", "X1", "XR"), Currency::fromUnits(450));
    EXPECT_EQ(ModFunc::GetNurseCommunicationAmount("101", "X1", "XR"), Currency{});

    exec("INSERT INTO RADIOLOGY..tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) VALUES ('X1', 'XR', "
         "'H1', 999.5)");
    EXPECT_DOUBLE_EQ(StoredProcs::GetSpecialHMORate("X1", "H1"), 999.5);
    EXPECT_DOUBLE_EQ(StoredProcs::GetSpecialHMORate("X1", "H2"), 0);
}

TEST_F(PricingTest, RoomClassOfInAndOutPatients)
{
    // R2 has a station but no class, and R4 spells its station in lower case; both matter once
    // setting 24 is on.
    exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, stationID) VALUES "
         "('R1', 'C', '2F'), ('R2', NULL, 'ICU'), ('R3', 'D', 'NUR'), ('R4', 'B', 'icu')");
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, RoomID) VALUES ('100', 'R1'), ('200', 'R2'), ('300', "
         "'R3'), "
         "('400', 'R4')");
    EXPECT_EQ(ModFunc::GetRoomClass("100"), "C");
    EXPECT_EQ(ModFunc::GetRoomClass("200"), ""); // in-patient without a class: not "A"
    EXPECT_EQ(ModFunc::GetRoomClass("OPD7"), "A");
    // From here an ICU patient reads class G, so 200 changes from empty to G. The lower-case icu
    // of patient 400 is not taken for the ICU station, and class B stays.
    Prog.RisSetting24 = true;
    EXPECT_EQ(ModFunc::GetRoomClass("200"), "G");
    EXPECT_EQ(ModFunc::GetRoomClass("300"), "D"); // NUR is no class G
    EXPECT_EQ(ModFunc::GetRoomClass("400"), "B");

    // The answer is the text "True" or "False", not a bool. NUR counts as well as ICU here,
    // although it gives no class G above; an unknown patient reads "False".
    EXPECT_EQ(StoredProcs::IsICUStation("200"), "True");
    EXPECT_EQ(StoredProcs::IsICUStation("300"), "True");
    EXPECT_EQ(StoredProcs::IsICUStation("400"), "False");
    EXPECT_EQ(StoredProcs::IsICUStation("999"), "False");
}

TEST_F(PricingTest, PatientQuestionsAnsweredByTheServer)
{
    // Captured by reference below, so the function is registered once and returns whatever answer
    // the loop has just set.
    QVariant erAnswer;
    db->embeddedServer()->procedures().addFunction(
        "fn_CheckIfERPatient", 1, [&](server::ProcedureContext &, const QVariantList &) { return erAnswer; });
    // Null and empty answers count as an emergency patient; a zero, with or without blanks around
    // it, is what makes the result false.
    struct Case {
        QVariant answer;
        bool expected;
    } cases[] = {{QVariant(), true},
                 {QVariant(""), true},
                 {QVariant("0"), false},
                 {QVariant(" 0 "), false},
                 {QVariant("1"), true}};
    for (const Case &c : cases) {
        erAnswer = c.answer;
        EXPECT_EQ(StoredProcs::IsERPatient("OPD1"), c.expected) << c.answer.toString().toStdString();
    }

    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, RateType) VALUES ('OPD1', 'A'), ('OPD2', 'C')");
    // Rate type A is not a charge rate, C is, and a patient without a row, OPD9, is treated as one
    // too.
    EXPECT_FALSE(ModFunc::IsOPDChargeRate("OPD1"));
    EXPECT_TRUE(ModFunc::IsOPDChargeRate("OPD2"));
    EXPECT_TRUE(ModFunc::IsOPDChargeRate("OPD9"));

    exec("INSERT INTO RADIOLOGY..tbBillExamListing (RevenueID, ItemID, isFreeItem) VALUES ('XR', 'F1', '1'), "
         "('XR', 'F2', NULL)");
    EXPECT_TRUE(StoredProcs::IsFreeItem("XR", "F1"));
    EXPECT_FALSE(StoredProcs::IsFreeItem("XR", "F2"));
    EXPECT_FALSE(StoredProcs::IsFoundationPatient("100"));

    // A foundation-sponsored patient is looked up only while the check is on.
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, Merovin) VALUES ('OPD3', 1)");
    EXPECT_FALSE(StoredProcs::IsFoundationPatient("OPD3"));
    common::Prog.FoundationCheckEnabled = true;
    // The padded number still finds its row. OPD2 has a row without the mark and OPD9 has no row;
    // both give false.
    EXPECT_TRUE(StoredProcs::IsFoundationPatient(" OPD3 "));
    EXPECT_FALSE(StoredProcs::IsFoundationPatient("OPD2"));
    EXPECT_FALSE(StoredProcs::IsFoundationPatient("OPD9"));
}

TEST_F(PricingTest, HmoClassFailureIsReportedAsNoClass)
{
    db->embeddedServer()->procedures().addProcedure(
        "RADIOLOGY..Radiology_CheckIfHMO",
        [](server::ProcedureContext &ctx, const QVariantList &) { ctx.raise("no patient table"); });
    // Has to be queued before the call that opens the box. Its text joins the routine's name and
    // the server's own message, and the caller just gets an empty class.
    dialogs.Answer("Check_IfHMO no patient table");
    EXPECT_EQ(StoredProcs::GetHMOClass("100"), "");
}

} // namespace
