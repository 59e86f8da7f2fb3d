// The demo department's patients of the request windows play the roles the
// demo README gives them: ward requests and schedules to take over, rate
// classes, accounts and special patients, mark-up set-ups, and requests
// already saved through the server.
#include "procs_fixture.h"

namespace {

// The cases share the demo rows as loaded, and their expected values are those rows. A case that
// writes must therefore roll back, as WardRequestSentForPayment does.
class RoadDemo : public procstest::DemoSuite<> {};

struct RoleCase {
    const char *role;
    const char *sql;
    // The whole result as text, with bars between columns and semicolons between rows: "2|2320" is
    // one row holding a count of 2 and a sum of 2320.
    const char *expected;
};

// Some roles rest on a contrast: emergency admission 100007 answers 1, plain admission 100001
// answers 0. CashBasisForXRay has to read 0 from a stored flag, because isnull() turns a NULL one
// into 1. AssessmentCounter's 1520 is also the number WardRequestSentForPayment works with, so the
// two must change together.
const RoleCase roleCases[] = {
    {"RateClassO",
     "SELECT r.RoomClassID FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
     "p.RoomID WHERE p.IDNum = '100031'",
     "O"},
    {"IcuAdmission",
     "SELECT r.stationID FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
     "p.RoomID WHERE p.IDNum = '100061'",
     "ICU"},
    {"CashBasisForXRay",
     "select isnull(p2.OkeyXRay, 1) As Okey from patient_data..tbpatient2 p2 where p2.idnum = '100003'", "0"},
    {"HmoAdmission", "RADIOLOGY..Radiology_CheckIfHMO '100004'", "P"},
    {"SpecialHmoRegistration", "select Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('000005OPD') as HMO",
     "H0002"},
    {"CompanyRegistration", "RADIOLOGY..Radiology_CheckIfHMO '000007OPD'", "C"},
    {"BusinessClass", "select RADIOLOGY.dbo.fn_GetBusinessClass('000008OPD')[class]", "AA"},
    {"EmergencyAdmission", "select RADIOLOGY.dbo.fn_CheckIfERPatient('100007')", "1"},
    {"PlainAdmissionNoEmergency", "select RADIOLOGY.dbo.fn_CheckIfERPatient('100001')", "0"},
    {"FoundationRegistration", "Laboratory..Lab_CheckMerovin '000010OPD'", "1"},
    {"FundCompany", "Billing..sp_Pars_CheckCompany '000007OPD'", "000007OPD|C0001"},
    {"ClearedInXRay", "Radiology..Radio_CheckClearance '100014','XR'", "True"},
    {"HistoryOfAWardPatient",
     "SELECT COUNT(*) FROM PATIENT_DATA..tbPatientHistory WHERE IDNum IN ('100009', '000011OPD')", "2"},
    {"AssessmentCounter", "SELECT AssessmentNum FROM BILLING..tbAssessmentNum", "1520"},
    {"PaidReceiptNotCharged",
     "SELECT COUNT(*), SUM(Amount) FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR100305' "
     "AND RecordStatus = '1' AND Posted = '0'",
     "2|2320"},
    {"ExamPricedAtNothing", "SELECT RateA, RateO FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR010'",
     "0|0"},
    {"DoctorDepartments",
     "SELECT COUNT(*) FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID IN ('MD', 'RD', 'SN', 'RS')", "4"},
    {"MarkUpOptionOfEverySection", "SELECT COUNT(*) FROM RADIOLOGY..tbRadioMarkUpOptions", "7"},
    {"StatMarkUpOfXRay",
     "SELECT Markup, MarkUpOperator, BeyondRegHrsFrom, BeyondRegHrsTo FROM RADIOLOGY..tbRadioSetup "
     "WHERE Department = 'XR'",
     "0.5|*|17:00:00|08:00:00"},
    {"NoStatMarkUpInMammography", "SELECT Markup FROM RADIOLOGY..tbRadioSetup WHERE Department = 'MM'", "0"},
    {"SuppliesOfTheContrastCt", "SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'CT002'",
     "2"},
};

class Roles : public RoadDemo, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(Roles, PlayedByTheNamedPatient)
{
    EXPECT_EQ(rows(QString::fromLatin1(GetParam().sql)), QString::fromLatin1(GetParam().expected));
}

// The role becomes the last part of the test's name, so a failure says which role the demo rows no
// longer play. Role names must be unique for that.
INSTANTIATE_TEST_SUITE_P(Demo, Roles, ::testing::ValuesIn(roleCases),
                         [](const auto &info) { return std::string(info.param.role); });

// Text() counts fields from 0, so 1, 3 and 27 below are grid columns 2 (Code), 4 (Price) and 28
// (StatFlag of the in-patient grid).
TEST_F(RoadDemo, WardRequestsAndSchedulesComeToTheWindows)
{
    // A STAT request from the emergency room, at the admission's room class.
    const auto stat =
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100009','0','XR',''"));
    ASSERT_EQ(stat.RecordCount(), 1);
    EXPECT_EQ(stat.Text(1), QStringLiteral("XR002"));
    EXPECT_EQ(stat.Text(27), QStringLiteral("Y"));
    EXPECT_EQ(stat[QStringLiteral("RequestNum")], QStringLiteral("NR8001"));
    // One request of two exams of a registration.
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '000013OPD','0','US',''"))
            .RecordCount(),
        2);
    // The ward's own price.
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '000014OPD','0','CT',''"))
            .Text(3),
        QStringLiteral("4200.00"));
    const auto booked =
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000015OPD','0','US'"));
    ASSERT_EQ(booked.RecordCount(), 1);
    EXPECT_EQ(booked[QStringLiteral("isportable")], QStringLiteral("True"));
    // WardRequestSentForPayment marks these same two bookings as charged, and its update must
    // report 2 as well.
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '100013','0','XR'"))
                  .RecordCount(),
              2);
}

TEST_F(RoadDemo, SavedRequestsArePendingWithTheirCharges)
{
    // The cast makes the range test numeric; compared as text, '9' would rank above '10000000'. It
    // needs the request numbers it reaches to be numeric.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT IdNum, ItemID, Status, issupply FROM RADIOLOGY..tbRadiologyRequests WHERE "
            "IdNum IN ('100002', '000006OPD') AND CAST(RequestNum AS INT) >= 10000000 ORDER BY RequestNum")),
        QStringLiteral("100002|XR001|X|0;100002|D001|X|1;000006OPD|US002|X|0"));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT RevenueID, Amount FROM BILLING..tbBillDailyBill WHERE IDNum = '100002' "
                            "ORDER BY ChargeID")),
        QStringLiteral("XR|385;MD|38.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RevenueID, Amount FROM BILLING..tbBillOPDailyOut WHERE IDNum = "
                                  "'000006OPD'")),
              QStringLiteral("US|1200"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientEmailAddresses")),
              QStringLiteral("1"));
}

struct ClientStatementCase {
    const char *name;
    const char *sql;
    // Covers every selected column. MarkUpOption selects *, so CT|500|+ also fixes the number and
    // order of that table's columns: adding one there changes the result.
    const char *expected;
};

// Statements the request windows send as they stand, on the demo rows.
const ClientStatementCase clientStatementCases[] = {
    {"WardReason",
     "Select Top 1 IsNull(Remarks,'') Remarks,reason From Station..tbNurseCommunicationFile Where RevenueID "
     "= 'XR' and "
     "IDNum = '100009' AND RequestNum = 'NR8001'",
     "For STAT reading, please.|Chest pain, rule out effusion"},
    {"CashBasisFlag",
     "select top 100 p.idnum, p.hospnum  ,isnull(p2.OkeyXRay, 1) As Okey from patient_data..tbpatient p left "
     "join "
     "patient_data..tbpatient2 p2 on p.idnum = p2.idnum left join station..tbnursedischargenotice n on "
     "n.idnum = p.idnum "
     "where p.idnum = '100003'",
     "100003|H000025|0"},
    {"MarkUpOption", "SELECT * FROM RADIOLOGY..tbRadioMarkUpOptions WHERE DepartmentID = 'CT'", "CT|500|+"},
    {"OpenQuantity",
     "Select IsNull(OpenQuantity,'0') OpenQuantity, Classification from Radiology..tbBillExamListing where "
     "RevenueID = "
     "'CT' and ItemID = 'CT004'",
     "1|A"},
    {"EmailCharge",
     "Select isnull(isEmailCharge,'0') as isEmailCharge from radiology..tbbillexamlisting where revenueid "
     "='XR'  and "
     "itemid ='XR001'",
     "1"},
    {"FoundationRegistration",
     "Select isnull(Merovin,0) as Merovin  From Patient_Data..tbOutPatient  Where Idnum = "
     "'000010OPD'",
     "1"},
    {"RateClassO",
     "SELECT RateO, HMORateO FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' and ItemID = 'XR001'",
     "1001|1051.05"},
};

class ClientStatements : public RoadDemo, public ::testing::WithParamInterface<ClientStatementCase> {};

TEST_P(ClientStatements, AnsweredByTheDemo)
{
    EXPECT_EQ(rows(QString::fromLatin1(GetParam().sql)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Demo, ClientStatements, ::testing::ValuesIn(clientStatementCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Selects * but looks the values up by name, so added or reordered columns don't disturb this
// case, unlike the text comparisons above.
TEST_F(RoadDemo, StatCheckReadsTheWardCommunication)
{
    const auto rs = db->Execute(
        QStringLiteral("Select * from Station..tbNurseCommunicationFile where requestnum = 'NR8001'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs[QStringLiteral("Stat")], QStringLiteral("Y"));
    EXPECT_EQ(rs[QStringLiteral("stationID")], QStringLiteral("ER"));
}

// Sending ward request NR8001 of admission 100009 to the cashier, as the
// request window's statements do it, in one transaction (rolled back here so
// the other cases see the demo as loaded).
TEST_F(RoadDemo, WardRequestSentForPayment)
{
    // The writes up to RollbackTrans() belong to this transaction. The checks in between use
    // EXPECT and not ASSERT: a failed ASSERT would leave the test before the rollback, with the
    // transaction still open.
    db->BeginTrans();
    // The counter holds the next number to use. It is raised from 1520 to 1521, and the request
    // takes the value before the step, prefixed with the section: XR1520.
    db->Execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")),
              QStringLiteral("1521"));
    // The reference must be unused before a line is written under it, or the line would join
    // another request's.
    EXPECT_EQ(rows(QStringLiteral(
                  "select count(*) [RecCount] from BILLING..tbCashAssessment where refnum = 'XR1520'")),
              QStringLiteral("0"));
    // Arguments go by position, so the blank ones have to stay. Adjacent string literals are
    // joined, which makes 'PATIENT, WARD' a single argument with its comma inside the quotes.
    db->Execute(QStringLiteral("RADIOLOGY..spRadio_AssessmentEntry '2','PATIENT, "
                               "WARD','12/01/2026','XR','XR002','1','832.00','2001','XR1520', "
                               "'100009', 'H000097', 'D004', 'DOCTOR','XR','','','','','','','','Chest "
                               "pain','','0','0','','','0','0',''"));
    long affected = 0;
    // The WHERE names the old number while the SET replaces it, so running this again would find
    // nothing. Status X takes the request off the pending list, and the new number ties the ward
    // row to its assessment.
    db->Execute(QStringLiteral(
                    "Update Station..tbNurseCommunicationFile Set RequestNum = 'XR1520',RECORDSTATUS = 'X', "
                    "Revoke_UserID = '2001'  Where IDNum = '100009' and ItemID = 'XR002' and RequestNum = "
                    "'NR8001'"),
                &affected);
    EXPECT_EQ(affected, 1);
    // The logbook keeps its own copy of the request number and still holds NR8001, so the same
    // change is made there; otherwise the two tables would carry different numbers for one
    // request.
    db->Execute(
        QStringLiteral(
            "Update Station..tbNurseLogBook Set RequestNum = 'XR1520', ProcessBy =  '2001',RECORDSTATUS "
            "= 'X'  Where IDNum = '100009' and ItemID = 'XR002' and RequestNum = 'NR8001'"),
        &affected);
    EXPECT_EQ(affected, 1);
    db->Execute(QStringLiteral(
        "BUILD_FILE..spBuild_LogUserUpdate '2001','XRAY','ASSESSMENT ENTRY; HOSPNUM:H000097'"));
    // Read on the same connection, the uncommitted status already counts: the request that the
    // admission had as its one XR line is gone from the list.
    EXPECT_EQ(
        db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100009','0','XR',''"))
            .RecordCount(),
        0);
    // The schedule of 100013 charged; the e-mail addresses of a patient
    // replaced.
    db->Execute(QStringLiteral(
                    "Update Radiology..tbRadioSchedule Set Status = 'X' Where IDNum = '100013' and RevenueID "
                    "= 'XR'"),
                &affected);
    EXPECT_EQ(affected, 2);
    db->Execute(QStringLiteral("Delete From Radiology..tbRISPatientEmailAddresses Where HospNum = 'H000013'"),
                &affected);
    EXPECT_EQ(affected, 1);
    db->RollbackTrans();
    // Back at 1520, the counter shows that the rollback took effect, so the AssessmentCounter role
    // holds whichever test runs first.
    EXPECT_EQ(rows(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")),
              QStringLiteral("1520"));
}

} // namespace
