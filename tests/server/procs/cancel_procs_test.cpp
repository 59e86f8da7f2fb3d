// The cancellation's stand-ins on the demo department's slips to cancel:
// the slip's header and lines, and the reversal of each kind of line, with
// the refusal of a line already cancelled. Each test reverses lines of its
// own, so the suite's order does not matter.
#include "procs_fixture.h"

namespace {

// Runs the cancellation's stored procedures against the demo department and checks what they leave
// in the billing and request tables. Both helpers send one statement through the shared
// connection: exec lets a server error fail the test, while refused turns it into true. A reversal
// goes through exec first and is then sent again through refused with the same arguments, so the
// order of the calls carries the meaning: the first must succeed for the second to be a repeat.
class CancelProcs : public procstest::DemoSuite<> {
protected:
    static void exec(const QString &tsql) { db->Execute(tsql); }
    static bool refused(const QString &tsql)
    {
        // Only a DbError counts as a refusal. Which error it was is not looked at, so a statement
        // is worth passing here only after the same text has once succeeded.
        try {
            db->Execute(tsql);
        } catch (const platform::DbError &) {
            return true;
        }
        return false;
    }
};

TEST_F(CancelProcs, TheSlipsHeaderAndLines)
{
    platform::Recordset header = db->Execute("RADIOLOGY..spRadio_LoadRequest_New 'C3101X',''");
    ASSERT_FALSE(header.Eof());
    EXPECT_EQ(header.Text("LastName") + "|" + header.Text("IdNum") + "|" + header.Text("RequestNum") + "|" +
                  header.Text("RoomID") + "|" + header.Text("OpenLateCharge") + "|" +
                  header.Text("CivilStatus"),
              "Cruz|100015|8310001|215|0|5");
    // An open account reads 01/01/1900.
    EXPECT_TRUE(header.Text("BillingDate").contains("1900")) << header.Text("BillingDate").toStdString();
    // Columns are joined by a bar and rows by a semicolon: two exams, a doctor's fee under MD and
    // a supply under CX. Only the supply fills the last two columns.
    EXPECT_EQ(rows("RADIOLOGY..spRadio_LoadRequest_ByRefNum_New 'C3101X'"),
              "XR001|Chest PA|385|1|XR|8310001||;XR008|Abdomen Supine/Upright|450|1|XR|8310002||;"
              "D004|DR. Garcia, Elena Ramos|500|1|MD|8310003||;100203|Syringe|60|2|CX|8310004|117|CS");
    // Request numbers travel as one bar-separated string; two numbers give two records.
    platform::Recordset picked = db->Execute("RADIOLOGY..spRadio_LoadRequest_Byitem '2','8310012|8310011'");
    EXPECT_EQ(picked.RecordCount(), 2);
    // With a list, the header's first row is 8310012, the first number listed and not the lowest.
    platform::Recordset second = db->Execute("RADIOLOGY..spRadio_LoadRequest_New 'C3102X','8310012|8310011'");
    EXPECT_EQ(second.Text("RequestNum"), "8310012");
}

TEST_F(CancelProcs, AnOutPatientsExamAndFeeAreReversedOnce)
{
    exec("RADIOLOGY..spRadio_OutCancellation3 "
         "'2','8310012','000003OPD','XR004','650.00','C3102X','1001','XR'");
    // The reason is an argument of this call alone, so the CancelReason checked below depends on
    // it.
    exec("Radiology..spRadio_SaveRevokeCharges_New  'XR','8310012','1001','Not done'");
    EXPECT_EQ(
        rows(
            "SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C3102X' AND ItemID = 'XR004'"),
        "0");
    EXPECT_EQ(rows("SELECT swfin, CancelledBy, CancelReason FROM RADIOLOGY..tbXRRequest WHERE RequestNum = "
                   "'8310012'"),
              "C|1001|Not done");
    EXPECT_TRUE(refused("RADIOLOGY..spRadio_OutCancellation3 "
                        "'2','8310012','000003OPD','XR004','650.00','C3102X','1001','XR'"));

    // A doctor's fee takes two calls, one for the bill and one for the request. The amount goes in
    // as -150.00, whereas the exam's went in as a positive 650.00; either way the sum must come to
    // 0.
    exec("RADIOLOGY..spRadio_DoctorCharge1 'O','C3102X','000003OPD','D001','-150.00','1001','H000009',''");
    exec("RADIOLOGY..spRadio_CancelRequestOnly 'XR','8310013'");
    EXPECT_EQ(rows("SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C3102X' AND DoctorID = "
                   "'D001'"),
              "0");
    EXPECT_EQ(rows("SELECT swfin FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8310013'"), "C");
    EXPECT_TRUE(
        refused("RADIOLOGY..spRadio_DoctorCharge1 'O','C3102X','000003OPD','D001','-150.00','1001','H000009',"
                "''"));
    EXPECT_TRUE(refused("RADIOLOGY..spRadio_CancelRequestOnly 'XR','8310013'"));
}

TEST_F(CancelProcs, ACompanyPaymentIsCancelledByItsCancellingLine)
{
    exec("INSERT INTO BILLING..tbCompanyPayment (IDNum, HospNum, CompanyID, Amount, RefNum, DrCr, RevenueID, "
         "SeqNum, "
         "ItemID) VALUES ('000003OPD', 'H000009', 'C0001', 350, 'C3102X', 'C', 'XR', '7', 'XR001')");
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetSavedPayment '000003OPD','C3102X','XR','XR001'"), "7|C0001");
    // The sequence 7 and company C0001 are those the look-up has just returned, and the amount is
    // the saved 350 with its sign turned. Afterwards the same look-up must find nothing.
    exec("BILLING..sp_PARS_CancelCompanyPayment "
         "'000003OPD','H000009','C0001','-350','C3102X','C','XR','7','1001',"
         "'XR001'");
    EXPECT_EQ(rows("BILLING..sp_PDAF_GetSavedPayment '000003OPD','C3102X','XR','XR001'"), "");
}

} // namespace
