// The mark-up statements of the request charges: their texts, every value
// quoted, and each run against the server.
#include "charges/statements.h"

#include "support/program_fixture.h"

namespace sql = charges::sql;

namespace {

// Checks the statement builders twice: first their exact text without a server, then each one
// executed on the test database. The text test catches a changed word, blank or quote, and the run
// catches a wrong table or column name.
TEST(MarkUpStatementText, IsTheStatementTheServerKnows)
{
    // Texts compare exactly, including the mixed upper and lower case of the keywords. Two rows
    // carry the edge cases: the blanks around NR0001 are trimmed, and the quote in X'R is doubled
    // so that it stays inside the literal.
    const std::pair<QString, QString> cases[] = {
        {sql::SectionSetupRow("XR"), "Radiology..Sp_RadioSetup '1', 'XR'"},
        {sql::MarkUpOption("XR"), "SELECT * FROM RADIOLOGY..tbRadioMarkUpOptions WHERE DepartmentID = 'XR'"},
        {sql::ServerTime(), "select getdate() as Time"},
        {sql::ServerDate(), "Select getdate() as Date"},
        {sql::ServerTimeOfDay(), "select convert(varchar,getdate(),108) as Time"},
        {sql::FixedHolidays(), "Select * from Build_File..tbcoHolidays where isFixed = '1' And Status = '1'"},
        {sql::WardCommunication(" NR0001 "),
         "Select * from Station..tbNurseCommunicationFile where requestnum = 'NR0001'"},
        {sql::MarkUpOption("X'R"),
         "SELECT * FROM RADIOLOGY..tbRadioMarkUpOptions WHERE DepartmentID = 'X''R'"},
    };
    for (const auto &[statement, text] : cases)
        EXPECT_EQ(statement, text);
}

class MarkUpStatementsRun : public ProgramTest {};

TEST_F(MarkUpStatementsRun, EveryStatementRunsOnTheServer)
{
    for (const QString &statement :
         {sql::SectionSetupRow("XR"), sql::MarkUpOption("XR"), sql::ServerTime(), sql::ServerDate(),
          sql::ServerTimeOfDay(), sql::FixedHolidays(), sql::WardCommunication("NR0001")}) {
        // Names the statement in a failure, since all of them pass through the same checks.
        SCOPED_TRACE(statement.toStdString());
        platform::Recordset rs;
        EXPECT_NO_THROW(rs = db->Execute(statement));
        // Only an open recordset is required; the tables may well be empty.
        EXPECT_TRUE(rs.IsOpen());
    }
    // The time of day as the time check reads it.
    EXPECT_TRUE(QTime::fromString(db->Execute(sql::ServerTimeOfDay()).Text(0), "hh:mm:ss").isValid());
}

} // namespace
