// Every test of a race has its row in races.txt beside this file: a test
// that cuts a connection, restarts a server, kills a process, lets two
// threads, sessions or processes meet, or waits for something another one
// does (a sleep, a look made again and again). Each decides its race
// itself: it waits for the event it depends on, never for a time, never
// for a thread to be scheduled first ("event: ..."); or what it checks
// holds in any order ("any order: ..."); or it measures a time the program
// keeps, with a margin far past any load ("timed: ..."). A test found that
// races nothing (a statement hook that makes a failure) says why ("none:
// ..."). The other rows are the tests' CTest label "race"
// (tests/race_tests.cmake reads this file): scripts/race-check runs them
// many times on two cores under load.
//
// The tests are found by reading the tests' sources: a test whose own text,
// whose fixture (its set-up, its helpers) or whose file's helpers it calls
// hold one of the marks below. A new one without its row fails here, as
// does a row left behind. A test of a race that is no "timed" one waits
// through the helpers that wait for an event (testwait::Eventually,
// ui::WaitFor, ChildTest::waitFor, ...), with no bound shorter than the
// guard against a hang, and sleeps nowhere.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>

namespace races {

using sourcetree::Root;
using sourcetree::Text;

// What makes a test one of a race: a thread or a process of its own, a wait
// or a sleep, a server cut, ended or restarted, two workstations made to
// meet.
const QRegularExpression &raceMarks()
{
    static const QRegularExpression marks(QStringLiteral(
        // Threads and processes.
        "\\bstd::(?:j?thread|async)\\b|\\bQThread\\b(?!::u?m?sleep)|\\bfork\\s*\\(|\\bkill\\s*\\(|"
        "\\bSIGKILL\\b|"
        "\\bChildTest\\b|"
        // Sleeps and waits.
        "\\bsleep_for\\b|\\bsleep_until\\b|\\bQThread::u?m?sleep\\b|(?<![\\w.>])u?sleep\\s*\\(|\\bqWait(?:"
        "For)?\\b|"
        "\\bWaitFor\\s*\\(|\\bWaitUntil\\s*\\(|\\bEventually\\s*\\(|\\bsteady_clock\\b|\\bQDeadlineTimer\\b|"
        "\\bQElapsedTimer\\b|"
        "\\bwaitFor(?:Started|Finished|ReadyRead|BytesWritten|Connected|Disconnected|NewConnection|"
        "Encrypted)\\s*\\((?!\\s*-1\\s*\\))|"
        // A server cut, ended or restarted; two workstations made to meet.
        "\\brestartCluster\\b|scripts/"
        "pg-cluster|\\bcluster(?:->|\\.)restart\\s*\\(|\\bcutAtCommit\\b|\\brefuseConnections\\b|"
        "pg_terminate_backend|pg_sleep|\\bRunAtOnce\\b|\\bRunBetween\\b|\\bProcedureWatch\\b"));
    return marks;
}

// A hook between a connection's statements, where another workstation may
// act: a mark of the test's own doing (a fixture's set-up that records the
// statements sent meets nobody).
const QRegularExpression &hookMark()
{
    static const QRegularExpression hook(QStringLiteral("\\bSetStatementHook\\s*\\(\\s*\\["));
    return hook;
}

// A wait for time in a test's own code: a sleep, a deadline of its own.
const QRegularExpression &timeWaits()
{
    static const QRegularExpression waits(QStringLiteral(
        "\\bsleep_for\\b|\\bsleep_until\\b|\\bQThread::u?m?sleep\\b|(?<![\\w.>])u?sleep\\s*\\(|"
        "\\bqWait\\b|\\bsteady_clock\\b|\\bQDeadlineTimer\\b|\\bQElapsedTimer\\b"));
    return waits;
}

// The names a text calls ("save(", "relay->cutAtCommit(": "save",
// "cutAtCommit"), not those of another namespace or class ("ui::Click(").
QSet<QString> callsIn(const QString &code)
{
    static const QRegularExpression call(QStringLiteral("(?<![\\w:~])(\\w+)\\s*\\("));
    QSet<QString> names;
    for (auto it = call.globalMatch(code); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// The index of the bracket closing the one opening at `open`.
qsizetype closing(const QString &code, qsizetype open)
{
    const QChar in = code.at(open), out = in == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char('}');
    int depth = 0;
    for (qsizetype i = open; i < code.size(); ++i) {
        if (code.at(i) == QLatin1Char('"') || code.at(i) == QLatin1Char('\'')) {
            i = sourcetree::LiteralEnd(code, i);
            continue;
        }
        if (code.at(i) == in) ++depth;
        if (code.at(i) == out && --depth == 0) return i;
    }
    return code.size() - 1;
}

// Bounds given to the waits of a text that are neither the guard against a
// hang nor nothing (a look that does not wait): "WaitFor(..., 5000)".
QStringList shortBounds(const QString &code)
{
    static const QRegularExpression wait(QStringLiteral("\\b(?:WaitFor|WaitUntil|waitFor|wait_for)\\s*\\("));
    QStringList found;
    for (auto it = wait.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype open = m.capturedEnd() - 1, close = closing(code, open);
        // The last argument at the call's own level.
        int depth = 0;
        qsizetype lastComma = -1;
        for (qsizetype i = open + 1; i < close; ++i) {
            const QChar c = code.at(i);
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                i = sourcetree::LiteralEnd(code, i);
            else if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                ++depth;
            else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                --depth;
            else if (c == QLatin1Char(',') && depth == 0)
                lastComma = i;
        }
        if (lastComma < 0) continue;
        const QString bound = code.mid(lastComma + 1, close - lastComma - 1).trimmed();
        static const QRegularExpression nothing(QStringLiteral("^(?:std::chrono::\\w+\\()?0\\)?$"));
        if (!bound.contains(QLatin1String("HangGuard")) && !nothing.match(bound).hasMatch() &&
            bound.contains(QRegularExpression(QStringLiteral("\\d"))))
            found << code.mid(m.capturedStart(), close - m.capturedStart() + 1).simplified().left(100);
    }
    return found;
}

struct Test {
    QString name, file, fixture, body;
};

// The sources of the tests (the support code with them), each as its code.
struct Sources {
    // Each function by the class it belongs to ("" for none), as
    // sourcetree::QualifiedFunctionsIn names it, with its file.
    struct Function {
        QString file, owner, name, body;
    };
    std::vector<Function> functions;
    QHash<QString, QStringList> bases; // a class's bases, by its name
    std::vector<Test> tests;
};

// Takes in one file's code: its functions, its classes' bases and, unless
// it is support code, its tests.
void readFile(Sources &s, const QString &file, const QString &code)
{
    static const QRegularExpression classHead(
        QStringLiteral("\\b(?:class|struct)\\s+(\\w+)\\s*(?:final\\s*)?:\\s*([^{;()]*)\\{"));
    static const QRegularExpression baseName(QStringLiteral("(\\w+)\\s*(?:<[^>]*>)?\\s*$"));
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)\\s*\\{"));
    for (const sourcetree::Function &f : sourcetree::QualifiedFunctionsIn(code)) {
        const QStringList parts = f.name.split(QStringLiteral("::"));
        s.functions.push_back(
            {file, parts.size() > 1 ? parts[parts.size() - 2] : QString(), parts.last(), f.body});
    }
    for (auto it = classHead.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        for (const QString &base : m.captured(2).split(QLatin1Char(','))) {
            QString b = base;
            b.remove(QRegularExpression(QStringLiteral("\\b(?:public|protected|private|virtual)\\b")));
            const QString name = baseName.match(b.trimmed()).captured(1);
            if (!name.isEmpty()) s.bases[m.captured(1)] << name;
        }
    }
    if (file.startsWith(QLatin1String("tests/support/"))) return;
    for (auto it = test.globalMatch(code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype open = m.capturedEnd() - 1;
        s.tests.push_back({m.captured(2) + QLatin1Char('.') + m.captured(3), file,
                           m.captured(1).isEmpty() ? QString() : m.captured(2),
                           code.mid(open, closing(code, open) - open + 1)});
    }
}

Sources readSources()
{
    Sources s;
    const QString root = Root();
    QStringList files = sourcetree::Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")});
    files << sourcetree::Files(QStringLiteral("tests"), {QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString file = path.mid(root.size() + 1);
        // This test's own marks are no race.
        if (file.startsWith(QLatin1String("tests/structure/"))) continue;
        readFile(s, file, sourcetree::CodeOf(Text(path), sourcetree::Literal::Keep));
    }
    return s;
}

// A test of a race, with why: its marks, and the helpers through which.
struct Found {
    QString file, why;
    QStringList timeWaits, shortBounds;
};

QMap<QString, Found> racesInSources(const Sources &s)
{
    QMap<QString, Found> found;
    QHash<QString, QList<qsizetype>> byFile, byOwner;
    for (size_t i = 0; i < s.functions.size(); ++i) {
        byFile[s.functions[i].file] << qsizetype(i);
        if (!s.functions[i].owner.isEmpty()) byOwner[s.functions[i].owner] << qsizetype(i);
    }
    for (const Test &t : s.tests) {
        if (t.name.section(QLatin1Char('.'), 1).startsWith(QLatin1String("DISABLED_"))) continue;
        // The fixture and the classes it stands on.
        QSet<QString> chain;
        std::function<void(const QString &)> climb = [&](const QString &c) {
            if (c.isEmpty() || chain.contains(c)) return;
            chain.insert(c);
            for (const QString &b : s.bases.value(c))
                climb(b);
        };
        climb(t.fixture);
        // What the test may reach: its file's functions and its fixture's.
        struct InScope {
            QString name, body;
            bool lifecycle; // the fixture's set-up, tear-down, constructor or destructor
            bool helper;    // what a call of its name may reach
        };
        std::vector<InScope> scope;
        QList<qsizetype> candidates = byFile.value(t.file);
        for (const QString &c : chain)
            candidates << byOwner.value(c);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const qsizetype i : candidates) {
            const Sources::Function &f = s.functions[size_t(i)];
            const bool ofFixture = chain.contains(f.owner);
            if (f.name.startsWith(QLatin1String("TEST"))) continue;
            const bool ofLifecycle =
                f.name == QLatin1String("SetUp") || f.name == QLatin1String("TearDown") ||
                f.name == QLatin1String("SetUpTestSuite") || f.name == QLatin1String("TearDownTestSuite") ||
                f.name == f.owner || f.name == QLatin1Char('~') + f.owner;
            scope.push_back({f.name, f.body, ofFixture && ofLifecycle, ofFixture || !ofLifecycle});
        }
        // The helpers reached from some of the scope's functions, through
        // the names they call. (A lifecycle function of a class the fixture
        // does not stand on is no helper of this test.)
        const auto reach = [&](QList<size_t> toVisit) {
            std::vector<bool> reached(scope.size(), false);
            while (!toVisit.isEmpty()) {
                const size_t i = toVisit.takeLast();
                if (reached[i]) continue;
                reached[i] = true;
                const QSet<QString> calls = callsIn(scope[i].body);
                for (size_t j = 0; j < scope.size(); ++j)
                    if (!reached[j] && calls.contains(scope[j].name) && scope[j].helper) toVisit << j;
            }
            return reached;
        };
        QList<size_t> called, lifecycle;
        const QSet<QString> calls = callsIn(t.body);
        for (size_t i = 0; i < scope.size(); ++i) {
            if (calls.contains(scope[i].name) && scope[i].helper) called << i;
            if (scope[i].lifecycle) lifecycle << i;
        }
        const std::vector<bool> byTheTest = reach(called), byTheFixture = reach(lifecycle);
        const auto markOf = [](const QString &body, bool ownDoing) {
            QRegularExpressionMatch m = raceMarks().match(body);
            if (!m.hasMatch() && ownDoing) m = hookMark().match(body);
            return m.hasMatch() ? m.captured(0) : QString();
        };
        QStringList why;
        if (const QString mark = markOf(t.body, true); !mark.isEmpty()) why << mark;
        QStringList through; // the texts the test runs, its own and its helpers'
        through << t.body;
        for (size_t i = 0; i < scope.size(); ++i) {
            if (!byTheTest[i] && !byTheFixture[i]) continue;
            through << scope[i].body;
            if (const QString mark = markOf(scope[i].body, byTheTest[i]); !mark.isEmpty())
                why << scope[i].name + QStringLiteral(" -> ") + mark;
        }
        if (why.isEmpty()) continue;
        Found &r = found[t.name];
        r.file = t.file;
        r.why = why.join(QStringLiteral(", "));
        for (const QString &text : through) {
            for (auto it = timeWaits().globalMatch(text); it.hasNext();)
                r.timeWaits << it.next().captured(0);
            r.shortBounds << shortBounds(text);
        }
        r.timeWaits.removeDuplicates();
    }
    return found;
}

TEST(Races, EveryTestOfARaceHasItsRowAndDecidesTheRaceItself)
{
    const QMap<QString, Found> found = racesInSources(readSources());
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/races.txt"));
    // The relay's cut, the lost commit's fixture, a child process, two
    // threads at once: found, or the reading of the sources went wrong.
    for (const char *known : {"PharmacyOnDepartmentServer.APharmacySaveCutAtItsCommitIsStoredOnce",
                              "PgLostCommitResultsWard.AResultIsWithdrawnOnceWhateverTheEndOfItsLostCommit",
                              "SaveAtomicity.AProgramKilledAmidASaveLeavesNothing",
                              "CounterProcs.TwoWritersNeverDrawTheSameNumber"})
        EXPECT_TRUE(found.contains(QString::fromLatin1(known))) << known << " was not found";
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | event: | ") + it->file + QStringLiteral("  (") +
                           it->why + QLatin1Char(')');
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const bool timed = row.how.startsWith(QLatin1String("timed: "));
        EXPECT_TRUE(row.how.startsWith(QLatin1String("event: ")) ||
                    row.how.startsWith(QLatin1String("any order: ")) || timed ||
                    row.how.startsWith(QLatin1String("none: ")))
            << it.key().toStdString()
            << ": \"event: ...\", \"any order: ...\", \"timed: ...\" or \"none: <why>\", not "
            << row.how.toStdString();
        EXPECT_EQ(row.tests, it->file) << it.key().toStdString() << ": the row names another file";
        // A time of its own decides nothing but in a test of the program's
        // own time-out or of a wait it measures.
        if (!timed) {
            EXPECT_TRUE(it->timeWaits.isEmpty())
                << it.key().toStdString() << " waits for time (" << it->timeWaits.join(", ").toStdString()
                << "): wait for the event (support/eventually.h), or call it \"timed: ...\" and say why";
        }
        EXPECT_TRUE(it->shortBounds.isEmpty())
            << it.key().toStdString() << " bounds a wait short of the guard against a hang:\n  "
            << it->shortBounds.join(QStringLiteral("\n  ")).toStdString();
    }
    EXPECT_TRUE(missing.isEmpty()) << "tests of races without their row in tests/structure/races.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no test of a race: " << it.key().toStdString();
}

// The reading itself, on a small source: a test is found through its own
// marks, a helper of its file it calls, or its fixture's set-up; a test
// that calls none is not, nor is a helper's mark the test does not reach,
// nor a fixture's statement hook that only notes what is sent.
TEST(Races, ATestIsFoundThroughItsHelpersAndItsFixture)
{
    Sources s;
    const QString code = sourcetree::CodeOf(QStringLiteral(R"cpp(
void hold() { std::this_thread::sleep_for(std::chrono::seconds(1)); }
void helps() { hold(); }
void quiet() {}
struct Cut : ::testing::Test { void SetUp() override { relay.cutAtCommit(x, "m"); } };
struct Derived : Cut {};
TEST(A, Own) { std::thread t([] {}); t.join(); }
TEST(A, Helped) { helps(); }
TEST(A, Quiet) { quiet(); other.hold; }
TEST_F(Derived, ByItsFixture) { ui::Click(w); }
TEST(A, DISABLED_Child) { helps(); }
TEST(A, Bounded) { ASSERT_TRUE(ui::WaitFor([&] { return f(1); }, 5000)); }
struct Recorded : ::testing::Test { void SetUp() override { db.SetStatementHook([&](const QString &s) { sent << s; }); } };
TEST_F(Recorded, Plain) { save(); }
TEST(A, Meets) { db.SetStatementHook([&](const QString &) { other(); }); save(); }
)cpp"),
                                            sourcetree::Literal::Keep);
    readFile(s, QStringLiteral("tests/x/x_test.cpp"), code);
    const QMap<QString, Found> found = racesInSources(s);
    EXPECT_EQ(found.keys(),
              (QStringList{"A.Bounded", "A.Helped", "A.Meets", "A.Own", "Derived.ByItsFixture"}));
    EXPECT_EQ(found.value("A.Helped").timeWaits, QStringList{"sleep_for"});
    EXPECT_TRUE(found.value("A.Own").timeWaits.isEmpty());
    EXPECT_EQ(found.value("A.Bounded").shortBounds.size(), 1);
    EXPECT_TRUE(found.value("Derived.ByItsFixture").why.contains("cutAtCommit"));
}

} // namespace races
