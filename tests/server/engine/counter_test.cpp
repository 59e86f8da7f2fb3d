// Numbers the server issues are never issued twice, even to two copies of the
// program drawing at the same moment.
#include "support/child_process.h"
#include "support/server_fixture.h"

#include "server/engine/server.h"

#include <set>

using servertest::testOptions;
using servertest::writeFiles;

namespace {

// Each child draws this many numbers from each of the two procedures, so two children take 600 of
// each kind.
constexpr int DrawsPerProcess = 300;

const char *const FolderVariable = "RAD_TEST_COUNTER_FOLDER";

// Called in each child on its own embedded server, because the procedures are lambdas living in
// that process; what the children share is the data folder.
void registerDrawingProcedures(server::Server &srv)
{
    // One draws from the server counter; the other takes the highest number
    // so far plus one, which is safe only because a procedure runs atomically.
    srv.procedures().addProcedure(QStringLiteral("RADIOLOGY..spTest_Next"),
                                  [](server::ProcedureContext &ctx, const QVariantList &) {
                                      server::ResultSet r;
                                      r.fields = {servertest::namedField(QStringLiteral("Number"))};
                                      // The counter starts at 1000, which the parent test checks
                                      // as the smallest number drawn.
                                      r.rows.push_back({ctx.nextNumber(QStringLiteral("Request"), 1000)});
                                      ctx.returnResult(std::move(r));
                                  });
    srv.procedures().addProcedure(
        QStringLiteral("RADIOLOGY..spTest_MaxPlusOne"),
        [](server::ProcedureContext &ctx, const QVariantList &) {
            // ISNULL turns the NULL that MAX gives on an empty table into 0, so the first draw is
            // 1.
            const auto r = ctx.queryOne(QStringLiteral("SELECT ISNULL(MAX(Number), 0) + 1 FROM tbDrawn"));
            const qlonglong n = r.rows.at(0).at(0).toLongLong();
            // The number must be stored within the same procedure call, or the next draw, in
            // either process, would read the same maximum and return it again.
            ctx.query(QStringLiteral("INSERT INTO tbDrawn (Number) VALUES (%1)").arg(n));
            server::ResultSet out;
            out.fields = {servertest::namedField(QStringLiteral("Number"))};
            out.rows.push_back({n});
            ctx.returnResult(std::move(out));
        });
}

// Run as a child process by the test below: draws numbers and prints them.
TEST(ServerCounterChild, DISABLED_Draw)
{
    const QString folder = servertest::childValue(FolderVariable);
    ASSERT_FALSE(folder.isEmpty());
    server::EmbeddedConnection db(folder + QStringLiteral("/data"),
                                  testOptions(folder + QStringLiteral("/schema")));
    db.Open();
    registerDrawingProcedures(*db.embeddedServer());
    for (int i = 0; i < DrawsPerProcess; ++i) {
        const QString a = db.Execute(QStringLiteral("RADIOLOGY..spTest_Next")).Text(0);
        const QString b = db.Execute(QStringLiteral("EXEC RADIOLOGY..spTest_MaxPlusOne")).Text(0);
        // The leading N lets the parent pick these lines out of the test runner's own output.
        std::printf("N %s %s\n", qPrintable(a), qPrintable(b));
    }
    std::fflush(stdout);
}

TEST(ServerCounter, TwoProcessesNeverShareANumber)
{
    QTemporaryDir dir;
    writeFiles(dir.path() + QStringLiteral("/schema"), servertest::baseSchema());
    // Opened once and not kept, before any child starts, so the children do not race to create the
    // folder.
    server::Server::open(dir.path() + QStringLiteral("/data"),
                         testOptions(dir.path() + QStringLiteral("/schema")));

    // Both children are created before either is waited for, so that their draws can overlap.
    std::vector<std::unique_ptr<servertest::ChildTest>> children;
    for (int i = 0; i < 2; ++i)
        children.push_back(
            std::make_unique<servertest::ChildTest>(QStringLiteral("ServerCounterChild.DISABLED_Draw"),
                                                    QString::fromLatin1(FolderVariable), dir.path()));
    // A set drops duplicates, so a number issued twice shows as a size below 600.
    std::set<qlonglong> counter, maxPlusOne;
    for (auto &child : children) {
        QProcess *p = &child->process();
        ASSERT_TRUE(p->waitForFinished(-1));
        // The streamed reads run only when the check fails, so on success the output is still
        // there to parse below.
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString()
                                    << p->readAllStandardOutput().toStdString();
        const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            if (!line.startsWith(QLatin1String("N "))) continue;
            const QStringList parts = line.split(QLatin1Char(' '));
            counter.insert(parts.at(1).toLongLong());
            maxPlusOne.insert(parts.at(2).toLongLong());
        }
    }
    EXPECT_EQ(counter.size(), size_t(2 * DrawsPerProcess));
    EXPECT_EQ(*counter.begin(), 1000);
    // With 600 distinct numbers, a lowest of 1000 and a highest of 1599, the counter also left no
    // gaps.
    EXPECT_EQ(*counter.rbegin(), 1000 + 2 * DrawsPerProcess - 1);
    EXPECT_EQ(maxPlusOne.size(), size_t(2 * DrawsPerProcess));
}

} // namespace
