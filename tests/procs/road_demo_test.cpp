// The demo department's patients of the request windows play the roles the
// demo README gives them: ward requests and schedules to take over, rate
// classes, accounts and special patients, mark-up set-ups, and requests
// already saved through the server.
#include "procs_fixture.h"

#include <QTemporaryDir>

namespace {

// Runs queries and stored procedures against a demo database and compares what comes back, as text
// or field by field, with fixed values. The suite's set-up opens one connection on a database in a
// temporary folder, and the tests of that suite share it through static members. Single-result
// checks sit in a table that feeds one parameterised test; checks needing several fields or
// statements have tests of their own. Since nothing is reset between tests, a statement that
// changed rows would be seen by those that follow.
class RoadDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        // The folder must exist first, as the database is kept in a subfolder of it.
        db = new platform::EmbeddedConnection(dir->path() + QStringLiteral("/data"), procstest::procsOptions(true));
        db->Open();
    }
    static void TearDownTestSuite()
    {
        // The connection goes before the folder: QTemporaryDir removes its directory when
        // destroyed, and the database inside must no longer be in use by then.
        delete db;
        delete dir;
    }
    // Flattens a whole result into one string, with '|' between columns and ';' between rows, so
    // two rows of two columns read "XR|385;MD|38.5". Row order counts, so a query returning
    // several rows needs an ORDER BY.
    static QString rows(const QString &sql) { return procstest::allText(db->Execute(sql)); }

    static QTemporaryDir *dir;
    static platform::EmbeddedConnection *db;
};

QTemporaryDir *RoadDemo::dir = nullptr;
platform::EmbeddedConnection *RoadDemo::db = nullptr;

// The role becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores. The expected text has the form that rows() returns.
struct RoleCase {
    const char *role;
    const char *sql;
    const char *expected;
};

// Values are compared as the server's text, not by meaning: a yes is "True" in one case and "1" in
// another. "2|2320" stands for one row with a count of 2 and a sum of 2320.
const RoleCase roleCases[] = {
    {"RateClassO", "SELECT r.RoomClassID FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
                   "p.RoomID WHERE p.IDNum = '100031'", "O"},
    {"IcuAdmission", "SELECT r.stationID FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = "
                     "p.RoomID WHERE p.IDNum = '100061'", "ICU"},
    {"CashBasisForXRay", "select isnull(p2.OkeyXRay, 1) As Okey from patient_data..tbpatient2 p2 where p2.idnum = '100003'",
     "0"},
    {"HmoAdmission", "RADIOLOGY..Radiology_CheckIfHMO '100004'", "P"},
    {"SpecialHmoRegistration", "select Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('000005OPD') as HMO", "H0002"},
    {"CompanyRegistration", "RADIOLOGY..Radiology_CheckIfHMO '000007OPD'", "C"},
    {"BusinessClass", "select RADIOLOGY.dbo.fn_GetBusinessClass('000008OPD')[class]", "AA"},
    {"EmergencyAdmission", "select RADIOLOGY.dbo.fn_CheckIfERPatient('100007')", "1"},
    {"PlainAdmissionNoEmergency", "select RADIOLOGY.dbo.fn_CheckIfERPatient('100001')", "0"},
    {"FoundationRegistration", "Laboratory..Lab_CheckMerovin '000010OPD'", "1"},
    {"FundCompany", "Billing..sp_Pars_CheckCompany '000007OPD'", "000007OPD|C0001"},
    {"ClearedInXRay", "Radiology..Radio_CheckClearance '100014','XR'", "True"},
    {"HistoryOfAWardPatient", "SELECT COUNT(*) FROM PATIENT_DATA..tbPatientHistory WHERE IDNum IN ('100009', '000011OPD')",
     "2"},
    {"AssessmentCounter", "SELECT AssessmentNum FROM BILLING..tbAssessmentNum", "1520"},
    {"PaidReceiptNotCharged", "SELECT COUNT(*), SUM(Amount) FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR100305' "
                              "AND RecordStatus = '1' AND Posted = '0'", "2|2320"},
    {"ExamPricedAtNothing", "SELECT RateA, RateO FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR010'", "0|0"},
    {"DoctorDepartments", "SELECT COUNT(*) FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID IN ('MD', 'RD', 'SN', 'RS')",
     "4"},
    {"MarkUpOptionOfEverySection", "SELECT COUNT(*) FROM RADIOLOGY..tbRadioMarkUpOptions", "7"},
    {"StatMarkUpOfXRay", "SELECT Markup, MarkUpOperator, BeyondRegHrsFrom, BeyondRegHrsTo FROM RADIOLOGY..tbRadioSetup "
                         "WHERE Department = 'XR'", "0.5|*|17:00:00|08:00:00"},
    {"NoStatMarkUpInMammography", "SELECT Markup FROM RADIOLOGY..tbRadioSetup WHERE Department = 'MM'", "0"},
    {"SuppliesOfTheContrastCt", "SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'CT002'", "2"},
};

// GoogleTest treats this as a suite separate from RoadDemo, so the inherited set-up runs again and
// fills the same static pointers with a fresh folder and connection.
class Roles : public RoadDemo, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(Roles, PlayedByTheNamedPatient)
{
    // The entire result must match, so an extra row or column fails the case too.
    EXPECT_EQ(rows(QString::fromLatin1(GetParam().sql)), QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Demo, Roles, ::testing::ValuesIn(roleCases),
                         [](const auto &info) { return std::string(info.param.role); });

TEST_F(RoadDemo, WardRequestsAndSchedulesComeToTheWindows)
{
    // A STAT request from the emergency room, at the admission's room class.
    const auto stat = db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '100009','0','XR',''"));
    // Asserted rather than expected, so that no field is read from an empty result.
    ASSERT_EQ(stat.RecordCount(), 1);
    EXPECT_EQ(stat.Text(1), QStringLiteral("XR002"));
    // Read by position, unlike RequestNum below: a column added earlier in the procedure's result
    // would shift this one.
    EXPECT_EQ(stat.Text(27), QStringLiteral("Y"));
    EXPECT_EQ(stat[QStringLiteral("RequestNum")], QStringLiteral("NR8001"));
    // One request of two exams of a registration.
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '000013OPD','0','US',''"))
                  .RecordCount(),
              2);
    // The ward's own price.
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_NurseRequestByIdNum_AllSecs '000014OPD','0','CT',''"))
                  .Text(3),
              QStringLiteral("4200.00"));
    const auto booked = db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000015OPD','0','US'"));
    ASSERT_EQ(booked.RecordCount(), 1);
    EXPECT_EQ(booked[QStringLiteral("isportable")], QStringLiteral("True"));
    EXPECT_EQ(db->Execute(QStringLiteral("RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '100013','0','XR'")).RecordCount(),
              2);
}

TEST_F(RoadDemo, SavedRequestsArePendingWithTheirCharges)
{
    // The cast compares request numbers by value, not as text; lower-numbered requests of these
    // two patients stay out of the result.
    EXPECT_EQ(rows(QStringLiteral("SELECT IdNum, ItemID, Status, issupply FROM RADIOLOGY..tbRadiologyRequests WHERE "
                                  "IdNum IN ('100002', '000006OPD') AND CAST(RequestNum AS INT) >= 10000000 ORDER BY RequestNum")),
              QStringLiteral("100002|XR001|X|0;100002|D001|X|1;000006OPD|US002|X|0"));
    // No patient filter here: these must be the table's only charges, so another one saved in the
    // demo data changes the result. The second amount is a tenth of the first, 385 × 0.1 = 38.5.
    EXPECT_EQ(rows(QStringLiteral("SELECT RevenueID, Amount FROM BILLING..tbBillDailyBill ORDER BY ChargeID")),
              QStringLiteral("XR|385;MD|38.5"));
    EXPECT_EQ(rows(QStringLiteral("SELECT RevenueID, Amount FROM BILLING..tbBillOPDailyOut")), QStringLiteral("US|1200"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRISPatientEmailAddresses")), QStringLiteral("1"));
}

} // namespace
