// The demo department answers the start-up and log-in statements.
#include "procs_fixture.h"

#include "platform/cipher/password_cipher.h"
#include "server/engine/server.h"

using procstest::allText;

namespace {

// Checks that the demo department holds the data that the start-up and log-in statements read:
// institution, settings, sections, log-ins, prices, patients and requests. Most tests send SQL
// over the fixture's connection and compare counts or single values, often counting the rows that
// break a rule and expecting 0. The last test goes below that connection to the embedded server's
// own SQLite tables to check how dates are stored. The tests call no procedure or statement that
// depends on another test's result.
class DemoDepartment : public procstest::DemoSuite<> {};

TEST_F(DemoDepartment, InstitutionRecordAndNumberedSettings)
{
    const auto hospital =
        db->Execute(QStringLiteral("select ClientName, Company,  Address1,  IsAllowWalkInEntry,  "
                                   "isnull(enableRISPrintCSlipCashOnRequest,'0') as "
                                   "enableRISPrintCSlipCashOnRequest, isnull(RISIdleTimeLock,'0') as "
                                   "RISIdleTimeLock, isnull(PDAF,'0') as PDAF  "
                                   "from PATIENT_DATA..tbHospitalInfo"));
    ASSERT_EQ(hospital.RecordCount(), 1);
    EXPECT_FALSE(hospital[QStringLiteral("Company")].isEmpty());
    EXPECT_FALSE(hospital[QStringLiteral("ClientName")].isEmpty());
    // The query turns a missing value into '0', so 15 shows that the setting is really stored.
    EXPECT_EQ(hospital[QStringLiteral("RISIdleTimeLock")], QStringLiteral("15"));

    const auto settings = db->Execute(QStringLiteral(
        "select SettingID,SettingName,SettingValue from radiology..tbrissettings order by SettingID asc"));
    ASSERT_EQ(settings.RecordCount(), 50);
    // The rows come in ascending order, so this is the lowest SettingID; the numbering does not
    // start at 1.
    EXPECT_EQ(settings.Text(0), QStringLiteral("2"));
}

TEST_F(DemoDepartment, EveryActiveSectionHasOneSetupRowAndOptions)
{
    // The condition on b.EmployeeID drops rows without a matching employee, so the outer join acts
    // as an inner one: only sections of the employee's own department come back.
    const auto sections =
        db->Execute(QStringLiteral("Select DISTINCT a.* From Radiology..tbRadiologyRevenues a  left outer "
                                   "join Password..tbPasswordMain b  on a.DeptNum = b.OriginalDepartment  "
                                   "Where Active = '1' and b.EmployeeID = '2001'"));
    // Stops the test on too few sections; with none, the loop below would check nothing and still
    // pass.
    ASSERT_GE(sections.RecordCount(), 7);
    for (const auto &row : sections.Rows()) {
        // A row is a plain list of values, so the column's position is looked up by name first.
        const QString revenue = platform::valueText(row.at(sections.FieldIndex(QStringLiteral("RevenueID"))));
        const auto setup = db->Execute(QStringLiteral("Radiology..Sp_RadioSetup '1', '%1'").arg(revenue));
        ASSERT_EQ(setup.RecordCount(), 1) << revenue.toStdString();
        // An option may be switched off but must be filled in: "0" passes, while an empty value
        // fails.
        for (const char *column : {"Bonzi", "Merlin", "UnifiedSections", "LoginID", "BGImage", "ZeroSupply"})
            EXPECT_FALSE(setup[QString::fromLatin1(column)].isEmpty()) << revenue.toStdString() << column;
        EXPECT_EQ(
            db->Execute(QStringLiteral(
                            "select isNull(DischargeNotice,0) as DischargeNotice, isnull(EnableRadioPF,0) "
                            "as EnableRadioPF from RADIOLOGY..tbRadioOptions where RevenueID = '%1'")
                            .arg(revenue))
                .RecordCount(),
            1);
    }
    // The IT employee's department has no section: the default department applies.
    EXPECT_EQ(rows(QStringLiteral(
                  "Select DISTINCT a.* From Radiology..tbRadiologyRevenues a  left outer join "
                  "Password..tbPasswordMain b  on a.DeptNum = b.OriginalDepartment  Where Active = '1' "
                  "and b.EmployeeID = '9001'")),
              QString());
}

TEST_F(DemoDepartment, DemoLogInsAndRightsDiffer)
{
    // Two log-ins with right 35 and two without, so that a rights check can be seen both to allow
    // and to refuse.
    struct Login {
        const char *code;
        const char *password;
        bool hasRight35;
    };
    for (const Login &l : {Login{"1001", "admin", true}, Login{"2001", "clerk", false},
                           Login{"3001", "radio", true}, Login{"4001", "tech", false}}) {
        const QString code = QString::fromLatin1(l.code);
        // The procedure is given the enciphered password, not the plain one, and a single row back
        // means the log-in was accepted.
        EXPECT_EQ(db->Execute(QStringLiteral("PASSWORD..spPass_CheckLogin '%1', '%2', 'IMG'")
                                  .arg(code, platform::cipher::encipher(QString::fromLatin1(l.password))))
                      .RecordCount(),
                  1)
            << l.code;
        const QString rights = rows(
            QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioUserRights  WHERE EmployeeID = '%1'").arg(code));
        // Splitting at | compares whole entries, so a value such as 135 is not mistaken for 35.
        EXPECT_EQ(rights.split(QLatin1Char('|')).contains(QStringLiteral("35")), l.hasRight35) << l.code;
    }
    // The radiologist is a doctor of the doctor master.
    EXPECT_EQ(rows(QStringLiteral("SELECT DoctorID FROM Build_File..tbcoDoctor D  WHERE userid = '3001'")),
              QStringLiteral("D001"));
}

TEST_F(DemoDepartment, PriceListHasEveryRateClass)
{
    const auto rs =
        db->Execute(QStringLiteral("SELECT * FROM Radiology..tbBillExamListing WHERE ItemID = 'XR001' and "
                                   "RevenueID = 'XR'"));
    ASSERT_EQ(rs.RecordCount(), 1);
    // Starting at 0 means class A must cost more than nothing, and each later class more than the
    // one before it.
    double previous = 0;
    // Fourteen classes in four families make 56 columns, ReaderFeeA to HMORateN. Only ProfFee is
    // also compared from class to class.
    for (char c = 'A'; c <= 'N'; ++c) {
        for (const char *family : {"ReaderFee", "HMOReaderFee", "ProfFee", "HMORate"}) {
            const QString column = QString::fromLatin1(family) + QLatin1Char(c);
            // Asserted first, so a missing column ends the test by name before its value is read.
            ASSERT_GE(rs.FieldIndex(column), 0) << column.toStdString();
            EXPECT_FALSE(rs.IsNull(column)) << column.toStdString();
        }
        // Classes are priced apart: each class reads its own column.
        const double fee = rs[QStringLiteral("ProfFee") + QLatin1Char(c)].toDouble();
        EXPECT_GT(fee, previous) << c;
        previous = fee;
    }
}

TEST_F(DemoDepartment, PatientsRoomsAndRequests)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster")), QStringLiteral("10008"));
    // The doubled quote is SQL's way of writing one apostrophe inside a string, so this also looks
    // for a name that needs such quoting.
    EXPECT_NE(rows(QStringLiteral("SELECT COUNT(*) FROM Patient_Data..tbMaster WHERE LastName = 'O''Neil'")),
              QStringLiteral("0"));
    // Admitted in-patients lie in rooms with a rate class; registrations end in letters.
    EXPECT_NE(rows(QStringLiteral(
                  "select COUNT(*) from patient_data..tbpatient P left outer join BUILD_FILE..tbCoRoom R "
                  "on R.RoomID = P.RoomID Where P.DcrDate IS NULL AND R.RoomClassID <> ''")),
              QStringLiteral("0"));
    // Counts the registrations that break the rule. 000001OPD ends in D and is not counted; a
    // number ending in a digit would be.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT COUNT(*) FROM Patient_Data..tbOutPatient WHERE RIGHT(IDNum, 1) LIKE '[0-9]'")),
              QStringLiteral("0"));
    // The ordered, distinct list must match exactly: a fourth status fails just as a missing one
    // does.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DISTINCT Status FROM RADIOLOGY..tbRadiologyRequests ORDER BY Status")),
        QStringLiteral("V;X;Y"));
    EXPECT_NE(rows(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE swfin = 'C'")),
              QStringLiteral("0"));
}

// The windows' CONVERT styles give the server's text for every date of the
// demo department.
TEST_F(DemoDepartment, DatesConvertToTheServersText)
{
    // Style 101 writes month/day/year with leading zeros. 03/05/1980 fits the pattern, while
    // 3/5/1980 or a text with a time after it would be counted.
    EXPECT_EQ(
        rows(QStringLiteral(
            "SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE Birthdate IS NOT NULL "
            "AND convert(varchar, Birthdate, 101) NOT LIKE '[01][0-9]/[0-3][0-9]/[12][0-9][0-9][0-9]'")),
        QStringLiteral("0"));
}

// Every date-time of the demo department is held in the embedded server's
// one stored form (SQLite keeps them as text).
TEST_F(DemoDepartment, DatesAreInTheStoredForm)
{
    // The cast gives null for any other kind of connection, and the assertion then ends the test
    // before the pointer is used.
    auto *embedded = dynamic_cast<server::EmbeddedConnection *>(db.get());
    ASSERT_NE(embedded, nullptr) << "reads the embedded server's own tables";
    auto *session = embedded->session();
    // Every table of every database, in the server's one file.
    auto tables = session->prepareNative(QStringLiteral(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (tables->step()) {
        const QString table = tables->value(0).toString();
        // Columns are chosen by declared type, so DATE and DATETIME are both found. arg() replaces
        // only a % followed by a number, which leaves the % signs around DATE as they are.
        auto columns = session->prepareNative(
            QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE type LIKE '%DATE%'").arg(table));
        while (columns->step()) {
            const QString column = columns->value(0).toString();
            // GLOB must match the whole value: 2026-12-01 08:30:00.000 passes, while 2026-12-01
            // alone or a time without milliseconds is counted. The typeof test also catches dates
            // stored as numbers; NULL is allowed.
            auto bad = session->prepareNative(
                QStringLiteral(
                    "SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" IS NOT NULL AND NOT (typeof(\"%2\") = "
                    "'text' AND \"%2\" GLOB "
                    "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] "
                    "[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]')")
                    .arg(table, column));
            // A COUNT query returns a row even when nothing matches, so failing to step means the
            // query itself did not run.
            ASSERT_TRUE(bad->step());
            EXPECT_EQ(bad->value(0).toLongLong(), 0) << qPrintable(table + '.' + column);
        }
    }
}

} // namespace
