// The fn_ functions the program calls inside its SQL text give the same
// answers on the department server (server/pg/fn.sql) as on the embedded
// one (server/procs), for the same rows and the same statements.

#include "platform/database/database.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/pg_test.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The rows both servers hold, written through each one's connection.
const char *const Rows[] = {
    "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Firstname, Lastname) VALUES ('D1', 'Ana', ' Cruz ')",
    "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Firstname, Lastname) VALUES ('D2', NULL, NULL)",
    "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, FirstName, LastName) VALUES ('E1', 'Ben', 'Reyes')",
    "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, HMOClass) VALUES ('HMO1', 'A')",
    "INSERT INTO BUILD_FILE..tbCoCompany (AccountNum, HMOClass) VALUES ('CO2', NULL)",
    "INSERT INTO RADIOLOGY..tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) VALUES ('X1', 'XR', "
    "'HMO1', 10)",
    "INSERT INTO PATIENT_DATA..tbPatient (IDNum, AccountNum, AdmissionType, ERNum, DcrDate) "
    "VALUES ('100', 'HMO1', 'ER', NULL, '12/1/2026')",
    "INSERT INTO PATIENT_DATA..tbPatient (IDNum, AccountNum, AdmissionType, ERNum) VALUES ('101', 'CO2', "
    "'IN', '')",
    "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, AccountNum, ERNum, BusinessClass) "
    "VALUES ('200', NULL, 'ER7', ' AA ')",
    "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, AccountNum, ERNum, BusinessClass) "
    "VALUES ('201', 'HMO1', NULL, NULL)",
};

// One case of the comparison. There is no expected value in it: OnBothServers takes the embedded
// server's answer as the expectation, so a case shows that the two servers agree, not that the
// answer is right.
struct Call {
    // Becomes the last part of the test's name. GoogleTest wants it unique within the table and
    // made of letters, digits and underscores.
    const char *name;
    // Sent unchanged to both servers. It has to give some text, as an empty answer fails the case.
    // That is why a possible NULL is wrapped in ISNULL, and why the brackets are there: an empty
    // string shows as "[]", while NULL makes the whole sum NULL and shows as "null".
    const char *sql;
};

// The arguments differ from the stored rows on purpose in places: ' d1 ' has spaces and a small
// letter where the row has 'D1'. The first two ages lie on either side of one birthday, 12/14 and
// 12/15/2026 for a birth on 12/15/1990.
const Call Calls[] = {
    {"DoctorsName", "Select Radiology.dbo.fn_GetDoctorsName(' d1 ') AS v"},
    {"DoctorWithoutNames", "Select ISNULL('[' + Radiology.dbo.fn_GetDoctorsName('D2') + ']', 'null') AS v"},
    {"NoSuchDoctor", "Select ISNULL(Radiology.dbo.fn_GetDoctorsName('D9'), 'null') AS v"},
    {"EmployeeName", "select PASSWORD.dbo.fn_GetEmployeeName('e1') AS v"},
    {"EmployeeNameUnderPatientData", "select Patient_Data.dbo.fn_GetEmployeeName('E1') AS v"},
    {"NoSuchEmployee", "select ISNULL(RADIOLOGY.dbo.fn_GetEmployeeName('E9'), 'null') AS v"},
    {"HmoClassOfAdmission", "Select Radiology.dbo.fn_RadIsHMObyClass('100') AS v"},
    {"HmoClassNone", "Select ISNULL('[' + Radiology.dbo.fn_RadIsHMObyClass('101') + ']', 'null') AS v"},
    {"HmoClassOfNobody", "Select ISNULL('[' + Radiology.dbo.fn_RadIsHMObyClass('999') + ']', 'null') AS v"},
    {"SpecialHmo", "select Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('201') AS v"},
    {"NotSpecialHmo",
     "select ISNULL('[' + Radiology.dbo.fn_Radio_CheckIfSpecialHMO ('101') + ']', 'null') AS v"},
    {"ErByAdmissionType", "Select Radiology.dbo.fn_CheckIfERPatient('100') AS v"},
    {"ErByErNumber", "Select Radiology.dbo.fn_CheckIfERPatient('200') AS v"},
    {"NotEr", "Select Radiology.dbo.fn_CheckIfERPatient('101') AS v"},
    {"BusinessClass", "select RADIOLOGY.dbo.fn_GetBusinessClass('200') AS v"},
    {"NoBusinessClass", "select ISNULL('[' + RADIOLOGY.dbo.fn_GetBusinessClass('201') + ']', 'null') AS v"},
    {"NoRegistration", "select ISNULL(RADIOLOGY.dbo.fn_GetBusinessClass('999'), 'null') AS v"},
    {"AgeFromTexts", "select Laboratory.dbo.fn_LabComputeAge('12/15/1990', '12/14/2026') AS v"},
    {"AgeOnTheBirthday", "select Laboratory.dbo.fn_LabComputeAge('12/15/1990', '12/15/2026') AS v"},
    {"AgeOfAStoredDate",
     "select Laboratory.dbo.fn_LabComputeAge(convert(varchar, DcrDate, 101), '6/1/2030') AS v "
     "FROM PATIENT_DATA..tbPatient WHERE IDNum = '100'"},
    // The texts the worklist gives it: the birth date month first, the day
    // of the request as the server prints a date-time.
    {"AgeFromTheWorklistsTexts",
     "select Laboratory.dbo.fn_LabComputeAge('02/01/2000', 'Jan 15 2026 10:05AM') AS v"},
    {"AgeOfATextThatIsNoDate",
     "select ISNULL(Laboratory.dbo.fn_LabComputeAge('2/30/2000', '12/15/2026'), -1) AS v"},
    // No birth date is no age (not the 126 years of 1 January 1900).
    {"AgeWithoutABirthDate", "select ISNULL(Laboratory.dbo.fn_LabComputeAge(NULL, '12/15/2026'), -1) AS v"},
    {"AgeWithAnEmptyBirthDate", "select ISNULL(Laboratory.dbo.fn_LabComputeAge('', '12/15/2026'), -1) AS v"},
    {"Split", "select code, ltrim(rtrim(strName)) AS piece from laboratory.dbo.fn_LabSplit('a, b,c,', ',')"},
    {"SplitNothing", "select code, strName from laboratory.dbo.fn_LabSplit('', ',')"},
};

// Every row of a recordset in its text forms: "a|b;c|d".
QString allText(platform::Recordset rs)
{
    // Stays empty for a closed recordset and for one without rows, so both give "". One row with a
    // single empty cell gives "" too. Separators inside a cell are not escaped.
    QStringList rows;
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs.Text(i);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

// Holds one pair of servers for a whole suite, since starting them for each test would repeat all
// the setup. Tests share the rows, so one that adds rows must take them away again.
class BothServers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new QTemporaryDir;
        server::ServerOptions options;
        // With demo data the embedded server would hold rows that the loop below does not give the
        // department server, and the two would no longer answer from the same data.
        options.loadDemoData = false;
        options.durable = false;
        embedded_ = new server::EmbeddedConnection(folder_->path() + QStringLiteral("/data"), options);
        embedded_->Open();
        database_ = new pgtest::Database(pgtest::Template::Schema);
        department_ = new server::PgConnection(database_->settings());
        department_->Open();
        // Each row goes to both servers in the same text, so a row added to the table reaches both
        // without further work.
        for (const char *row : Rows) {
            embedded_->Execute(QString::fromUtf8(row));
            department_->Execute(QString::fromUtf8(row));
        }
    }
    static void TearDownTestSuite()
    {
        // Reverse order of creation: each connection goes before what it stands on, the
        // department's before its database and the embedded one before the folder that holds its
        // files.
        delete department_;
        delete database_;
        delete embedded_;
        delete folder_;
    }

    // Static because SetUpTestSuite runs before any test object exists. The four are owned here
    // and deleted in TearDownTestSuite.
    static inline QTemporaryDir *folder_ = nullptr;
    static inline server::EmbeddedConnection *embedded_ = nullptr;
    static inline pgtest::Database *database_ = nullptr;
    static inline server::PgConnection *department_ = nullptr;
};

// A suite of its own, so GoogleTest runs the inherited setup again for it and its cases do not see
// what the plain BothServers tests did.
class SameAnswer : public BothServers, public ::testing::WithParamInterface<Call> {};

TEST_F(BothServers, AgeWithoutABirthDateIsNone)
{
    const QString sql =
        QStringLiteral("select ISNULL(Laboratory.dbo.fn_LabComputeAge(NULL, '12/15/2026'), -1) AS v");
    // Checked against a fixed text on each server, unlike the table's case of the same statement,
    // which would pass if both gave the same wrong age.
    EXPECT_EQ(allText(embedded_->Execute(sql)), QStringLiteral("-1"));
    EXPECT_EQ(allText(department_->Execute(sql)), QStringLiteral("-1"));
}

// The worklist's age of a request's patient: two stored date-times given as
// their texts, the birth date month first and the day of the request as the
// server prints a date-time. The day before the birthday, on it, and with no
// birth date.
TEST_F(BothServers, AgeOfTwoStoredDatesGivenAsTheirTexts)
{
    for (platform::Connection *db :
         {static_cast<platform::Connection *>(embedded_), static_cast<platform::Connection *>(department_)}) {
        db->Execute(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbPatient (IDNum, AdmDate, DcrDate) VALUES ('300', '3/15/1990 10:30', "
            "'3/14/2026 11:59 PM'), ('301', '3/15/1990', '3/15/2026 12:05 AM'), ('302', NULL, '3/15/2026')"));
        // Style 101 drops the time of birth and gives '03/15/1990'; style 100 gives 'Mar 14 2026
        // 11:59PM'. The ORDER BY fixes the row order that the text comparison relies on.
        const QString sql = QStringLiteral(
            "select IDNum, ISNULL(Laboratory.dbo.fn_LabComputeAge(convert(varchar, AdmDate, 101), "
            "convert(varchar, DcrDate, 100)), -1) AS v FROM PATIENT_DATA..tbPatient WHERE IDNum IN ('300', "
            "'301', '302') ORDER BY IDNum");
        // Patient 300 is one minute short of the 36th birthday, so 35; 301 is five minutes into
        // it, so 36.
        EXPECT_EQ(allText(db->Execute(sql)), QStringLiteral("300|35;301|36;302|-1"))
            << db->DataSource().toStdString();
        // Reached even when the check above fails, because EXPECT does not leave the test as
        // ASSERT would.
        db->Execute(
            QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum IN ('300', '301', '302')"));
    }
}

// A session of another tool, in another date order, reads the texts month
// first too, and keeps its own order afterwards.
TEST_F(BothServers, DatesReadMonthFirstInASessionOfAnotherOrder)
{
    server::pg::Link link(database_->settings());
    // In this order a plain cast would read '02/01/2000' as 2 January.
    link.exec(QStringLiteral("SET DateStyle = 'ISO, DMY'"));
    const auto rows = link.exec(QStringLiteral("SELECT rad.fn_date('02/01/2000')::text, "
                                               "\"LABORATORY\".fn_labcomputeage('02/01/2000', '01/15/2026'), "
                                               "current_setting('DateStyle')"))
                          .rows;
    // ASSERT, because the lines below index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("2000-02-01 00:00:00"));
    // From 1 February 2000 to 15 January 2026 the 26th birthday is still ahead, so 25. A birth
    // read as 2 January would give 26.
    EXPECT_EQ(rows[0][1].toLongLong(), 25);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("ISO, DMY"));
}

TEST_P(SameAnswer, OnBothServers)
{
    const QString sql = QString::fromUtf8(GetParam().sql);
    const QString embedded = allText(embedded_->Execute(sql));
    // Without this, two empty answers would count as equal.
    EXPECT_FALSE(embedded.isEmpty()) << "the case proves nothing: no answer on the embedded server";
    EXPECT_EQ(allText(department_->Execute(sql)), embedded) << qPrintable(sql);
}

INSTANTIATE_TEST_SUITE_P(Functions, SameAnswer, ::testing::ValuesIn(Calls),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
