// The stand-in behind the user-log viewer, with the statements the viewer
// sends: the demo department's log-ins searched by user, days and section,
// the communication module's log, and the check of one listed row.
#include "procs_fixture.h"

#include "setup/statements.h"

#include <QDate>

namespace {

// Searches the demo's log-ins, whose sequence numbers are fixed while their dates move with the
// day the demo was built. The tests therefore take their days from demoDay() and name the expected
// rows by number.
class UserLogProcs : public procstest::DemoProcs {
protected:
    // The demo's log-ins are of the day it was made and the days before.
    QDate demoDay()
    {
        // Row 9460001 is one of the demo day's log-ins. Reading its date instead of the clock's
        // keeps the tests right when the demo was built on an earlier day or midnight passes
        // during the run.
        platform::Recordset rs = db->Execute(QStringLiteral(
            "SELECT LogInDate FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = 9460001"));
        return rs.Value(0).toDateTime().date();
    }
    // Month and day take two digits each, the same shape as the half-typed "12/1_/____" below.
    static QString box(const QDate &day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }
    // The sequence numbers listed, in the list's order.
    QString listed(const QString &search, const QString &from, const QString &to, const QString &department)
    {
        // The rows are not sorted here, so the order the server lists them in is part of what is
        // tested.
        platform::Recordset rs = db->Execute(setup::sql::SearchUserLogs(search, from, to, department));
        QStringList got;
        for (; !rs.Eof(); rs.MoveNext())
            got << rs.Text(QStringLiteral("LogSequence"));
        return got.join(QLatin1Char(' '));
    }
};

TEST_F(UserLogProcs, TheLogIsSearchedByUserDaysAndSection)
{
    const QDate today = demoDay();
    const QString day = box(today), twoDaysBefore = box(today.addDays(-2)),
                  yesterday = box(today.addDays(-1));
    // The later day comes first, and within a day the higher number: 9460002 of the demo day
    // stands before 9460007 of an earlier one, though its number is smaller. An empty department
    // covers every section but not the communication module, whose rows 9460101 to 9460103 appear
    // under COMMU_MOD alone.
    struct Case {
        const char *name;
        QString search, from, to, department, listed;
    } cases[] = {
        {"a user's code, today", "2001", day, day, "XR", "9460002"},
        {"the start of a last name, three days", "DELA", twoDaysBefore, day, "", "9460002 9460007 9460011"},
        {"last name and first name", "SANTOS, M", yesterday, day, "", "9460003 9460008"},
        {"an apostrophe in the name", "O'BRIEN", yesterday, day, "", "9460005 9460009"},
        {"every user of a section", "", day, day, "CT", "9460004"},
        {"every user of every section", "", day, day, "", "9460006 9460005 9460004 9460003 9460002 9460001"},
        {"a user outside the section", "3002", day, day, "XR", ""},
        {"a date half typed leaves that end open", "2001", "12/1_/____", day, "", "9460002 9460007 9460011"},
        {"the days the wrong way round", "2001", day, yesterday, "", ""},
        {"the communication module", "", day, day, "COMMU_MOD", "9460102 9460101"},
        {"the communication module, one user", "2001", yesterday, day, "COMMU_MOD", "9460101 9460103"},
        {"nobody of that name", "ZZZ", twoDaysBefore, day, "", ""},
    };
    for (const Case &c : cases) {
        // All cases fail on the same line, so the trace is what tells which one it was.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed(c.search, c.from, c.to, c.department), c.listed);
    }
}

TEST_F(UserLogProcs, TheColumnsStandWhereTheViewerReadsThem)
{
    const QString day = box(demoDay());
    platform::Recordset log = db->Execute(setup::sql::SearchUserLogs("2001", day, day, "XR"));
    // Stops the test here when the list is empty, since the reads below need a current row.
    ASSERT_FALSE(log.Eof());
    EXPECT_EQ(log.Text(0), "2001");
    EXPECT_EQ(log.Text(1), "JSD");
    EXPECT_EQ(log.Text(2), "Dela Cruz, Juan Santos");
    // Just the time of day is compared, because the date depends on when the demo was built.
    EXPECT_EQ(log.Value(3).toDateTime().time(), QTime(0, 10));
    EXPECT_EQ(log.Value(4).toDateTime().time(), QTime(0, 55));
    // The activities are one text, each entry closed by "; ", the last one included.
    EXPECT_EQ(log.Text(5), "LogIn:Open frmOutPatient Form; Click Save; Exit frmOutPatient Form; ");
    // The communication log: the user's name in the fifth place, what was
    // done in the sixth.
    platform::Recordset commu = db->Execute(setup::sql::SearchUserLogs("4001", day, day, "COMMU_MOD"));
    ASSERT_FALSE(commu.Eof());
    EXPECT_EQ(commu.Text(0), "4001");
    EXPECT_EQ(commu.Text(3), "O'Brien, Kevin Ross");
    EXPECT_EQ(commu.Text(5), "Read request message of 2W;");
    // An empty list still names its columns.
    platform::Recordset none = db->Execute(setup::sql::SearchUserLogs("ZZZ", day, day, ""));
    EXPECT_TRUE(none.Eof());
    // value() gives an empty text for a place that does not exist, so a missing column fails the
    // comparison instead of breaking the run.
    EXPECT_EQ(none.FieldNames().value(5), QStringLiteral("Activities"));
}

TEST_F(UserLogProcs, TheRowCheckFindsTheListedUser)
{
    const QString day = box(demoDay());
    // The user id and the code must belong together: JSD with 2001 is found, MLS with 2001 is not.
    // The department chooses the log as in the search: empty for every section, COMMU_MOD for the
    // communication log.
    struct Case {
        const char *name, *user, *code, *department;
        bool found;
    } cases[] = {
        {"the listed row", "JSD", "2001", "XR", true},
        {"every section", "JSD", "2001", "", true},
        {"another user id", "MLS", "2001", "", false},
        {"a code and another person's user id", "ACR", "9001", "", false},
        {"the communication log", "KRO", "4001", "COMMU_MOD", true},
        {"not in the communication log", "TUN", "1001", "COMMU_MOD", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::Recordset rs =
            db->Execute(setup::sql::CheckUserLogRow(c.user, day, day, c.code, c.department));
        // Finding means that at least one row came back; its content is not looked at.
        EXPECT_EQ(!rs.Eof(), c.found);
    }
}

} // namespace
