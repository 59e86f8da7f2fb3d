// Workstations reaching the department server through pgbouncer, as a
// hospital may put one in front of it: in session mode each workstation
// keeps a server session of its own and works as on a direct connection; in
// transaction mode the pooler hands a server session from one workstation to
// another between transactions, which the program cannot work with: it is
// found (at the connection, or at the first statement of this workstation's
// missing or already there) and refused in words that say session pooling
// works, and no workstation ever reads through another's statement. Behind
// any pooler no server process is ended: the one a workstation had may serve
// another by then.

#include "server/pg/link.h"
#include "support/commit_cutter.h"
#include "support/pg_test.h"
#include "support/pooler.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using platform::DbError;
using server::pg::Link;

struct PoolerCase {
    const char *name;
    const char *mode;
    int serverConnections;
    bool refused; // the pooler is refused (at some step)
};

void PrintTo(const PoolerCase &c, std::ostream *os)
{
    *os << c.name;
}

constexpr const char *SessionPoolingWorks = "Session pooling works";

// A workstation: its own read (its own exam rows, a text no other
// workstation sends), run often enough to be prepared on its session.
struct Workstation {
    char who;
    std::unique_ptr<Link> link;
    std::optional<QString> refusal;

    void connect(const server::pg::Settings &settings)
    {
        try {
            link = std::make_unique<Link>(settings);
        } catch (const DbError &e) {
            refusal = e.Description();
        }
    }
    // "A|1" for workstation A's row, or the words it was refused in.
    QString read()
    {
        if (!link) return *refusal;
        try {
            const auto rows = link->exec(
                QStringLiteral("SELECT who || '|' || n FROM exams WHERE who = '%1' AND n > $1").arg(who),
                {0});
            return rows.rows.empty() ? QStringLiteral("nothing") : rows.rows.front().front().toString();
        } catch (const DbError &e) {
            refusal = e.Description();
            return *refusal;
        }
    }
};

class Pooled : public ::testing::TestWithParam<PoolerCase> {
protected:
    pgtest::Database db;
};

} // namespace

TEST_P(Pooled, EachWorkstationReadsItsOwnRowsOrIsRefusedInWords)
{
    const PoolerCase &c = GetParam();
    Link(db.settings())
        .execScript(QStringLiteral("CREATE TABLE exams (who text, n int); "
                                   "INSERT INTO exams VALUES ('A', 1), ('B', 2)"));
    const pgtest::Pooler pooler(db.settings(), QLatin1String(c.mode), c.serverConnections);
    Workstation a{'A', {}, {}}, b{'B', {}, {}};
    QStringList answers;
    const auto readBoth = [&] {
        answers << QLatin1String("A:") + a.read() << QLatin1String("B:") + b.read();
    };
    a.connect(pooler.settings());
    answers << QLatin1String("A:") + a.read() << QLatin1String("A:") + a.read();
    // A in a transaction holds its server session while B connects, so that
    // with two server connections B is given the other one.
    const bool holds = c.serverConnections > 1 && a.link;
    if (holds) {
        a.link->begin();
        a.link->exec(QStringLiteral("SELECT 1"));
    }
    b.connect(pooler.settings());
    answers << QLatin1String("B:") + b.read() << QLatin1String("B:") + b.read();
    if (holds) a.link->exec(QStringLiteral("COMMIT"));
    for (int round = 0; round < 3; ++round)
        readBoth();

    // Each answer is the workstation's own row or a refusal in words.
    for (const QString &answer : answers) {
        const QString own = answer.left(1) + QLatin1String(":") + answer.left(1) +
                            (answer.startsWith(QLatin1Char('A')) ? QLatin1String("|1") : QLatin1String("|2"));
        EXPECT_TRUE(answer == own || answer.contains(QLatin1String(SessionPoolingWorks)))
            << c.name << ": " << answer.toStdString();
    }
    if (c.refused) {
        EXPECT_TRUE(a.refusal || b.refusal) << c.name << ": the pooler was not found";
        for (const std::optional<QString> *refusal : {&a.refusal, &b.refusal}) {
            if (!*refusal) continue;
            EXPECT_TRUE((*refusal)->contains(QLatin1String("pool_mode transaction or statement")) &&
                        (*refusal)->contains(QLatin1String("set the pooler's pool_mode to session")))
                << (*refusal)->toStdString();
        }
    } else {
        EXPECT_FALSE(a.refusal) << a.refusal.value_or(QString()).toStdString();
        EXPECT_FALSE(b.refusal) << b.refusal.value_or(QString()).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pgbouncer, Pooled,
    ::testing::Values(PoolerCase{"TransactionModeOneServerConnection", "transaction", 1, true},
                      PoolerCase{"TransactionModeTwoServerConnections", "transaction", 2, true},
                      PoolerCase{"StatementModeOneServerConnection", "statement", 1, true},
                      PoolerCase{"SessionMode", "session", 2, false}),
    [](const ::testing::TestParamInfo<PoolerCase> &info) { return std::string(info.param.name); });

// A save whose commit's answer was lost, behind a session pooler: the server
// process the workstation had is the pooler's again (it may serve another
// workstation by now) and is not ended; the workstation's next statement
// finds the save kept.
TEST(PooledLostCommit, TheOldServerProcessIsLeftToThePoolerAndTheSaveIsFound)
{
    pgtest::Database db;
    Link admin(db.settings());
    admin.execScript(QStringLiteral("CREATE TABLE saved (what text)"));
    const pgtest::Pooler pooler(db.settings(), QStringLiteral("session"), 2);
    CommitCutter relay(pooler.settings());
    Link workstation(relay.settings());
    const int pid = workstation.exec(QStringLiteral("SELECT pg_backend_pid()")).rows.at(0).at(0).toInt();
    relay.cutAtCommit(CommitCutter::Cut::AnswerLost, "the row of the save");
    workstation.begin();
    workstation.exec(QStringLiteral("INSERT INTO saved VALUES ('the row of the save')"));
    try {
        workstation.exec(QStringLiteral("COMMIT"));
        ADD_FAILURE() << "the commit's answer came through the cut";
    } catch (const DbError &e) {
        EXPECT_EQ(e.Number(), platform::ErrCommitEndNotKnown) << e.Description().toStdString();
    }
    EXPECT_EQ(workstation.exec(QStringLiteral("SELECT count(*) FROM saved")).rows.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(
        admin.exec(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = %1").arg(pid)).rows.empty())
        << "the old server process was ended";
}
