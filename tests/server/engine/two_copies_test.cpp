// Two copies of the program starting on one data folder (each user and
// runtime folder may run a copy of its own): the start that checks the
// folder after a run that did not end properly, or converts an older
// release's files, has the folder to itself while it does; the other copy's
// start waits for it, saying so, and then goes by what it finds. The first
// copy is held at its first step until the second is seen waiting, so the
// two meet at the same point on every run.

#include "support/child_process.h"
#include "support/folder_files.h"
#include "support/server_fixture.h"

#include "server/engine/folder_hold.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace two_copies {

using platform::DbError;
using servertest::childSays;
using servertest::ChildTest;
using servertest::testOptions;

constexpr const char *FirstStart = "RAD_FIRST_START_FOLDER";
constexpr const char *SecondStart = "RAD_SECOND_START_FOLDER";

// A copy of the program starting on the folder (its schema beside it): it
// says each step its start tells ("step: ..."), then "opened" and saves a
// patient named `who`, or "refused: " and the words it was refused with,
// then "done". Held at its first step, it says "held" there and goes on
// once its input is closed.
void startOn(const QString &data, const char *who, bool holdAtFirstStep)
{
    ASSERT_FALSE(data.isEmpty());
    auto options = testOptions(QFileInfo(data).dir().filePath(QStringLiteral("schema")));
    bool held = !holdAtFirstStep;
    options.tellStep = [&held](const QString &step) {
        childSays(qPrintable(QStringLiteral("step: ") + step));
        if (held) return;
        held = true;
        childSays("held");
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
        }
    };
    try {
        server::EmbeddedConnection db(data, options);
        db.Open();
        childSays("opened");
        db.Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name) VALUES ('%1')").arg(QLatin1String(who)));
    } catch (const DbError &e) {
        childSays(qPrintable(QStringLiteral("refused: ") + e.Description()));
    }
    childSays("done");
}

// The steps a copy told, but how far a check had come.
QStringList stepsOf(const ChildTest &copy)
{
    QStringList steps;
    for (const QString &line : copy.output().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("step: ")) && !line.contains(QLatin1String("% checked")))
            steps << line.mid(6);
    return steps;
}

// What came of a copy's start: "opened", or the words it was refused with.
QString outcomeOf(const ChildTest &copy)
{
    for (const QString &line : copy.output().split(QLatin1Char('\n'))) {
        if (line == QLatin1String("opened")) return line;
        if (line.startsWith(QLatin1String("refused: "))) return line.mid(9);
    }
    return QStringLiteral("(nothing)");
}

QString schemaOf(const QString &data)
{
    return QFileInfo(data).dir().filePath(QStringLiteral("schema"));
}

// A data folder of this release with a patient, made and closed in order.
void makeFolder(const QString &data, const QString &schema)
{
    auto files = servertest::baseSchema();
    files[QStringLiteral("RADIOLOGY/003_counted.sql")] =
        QStringLiteral("CREATE TABLE tbCounted (Number INTEGER NOT NULL UNIQUE, Note TEXT);\n");
    servertest::writeFiles(schema, files);
    server::EmbeddedConnection db(data, testOptions(schema));
    db.Open();
    db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPatient (Name) VALUES ('Santos, Ana')"));
}

void fillCounted(const QString &data, int from, int to)
{
    server::EmbeddedConnection db(data, testOptions(schemaOf(data)));
    db.Open();
    QString batch;
    for (int number = from; number <= to; ++number)
        batch += QStringLiteral("INSERT INTO RADIOLOGY..tbCounted (Number) VALUES (%1);\n").arg(number);
    db.Execute(batch);
}

// server.db put back from a backup taken at 38 rows, beside the log of the
// newer file (138 rows, each then noted).
void restoreUnderANewerLog(const QString &data)
{
    makeFolder(data, schemaOf(data));
    fillCounted(data, 1, 38);
    const QString file = QDir(data).filePath(QStringLiteral("server.db"));
    const QString backup = data + QStringLiteral(".backup");
    ASSERT_TRUE(QFile::copy(file, backup));
    fillCounted(data, 39, 138);
    servertest::writeLeavingTheLog(data, "UPDATE tbCounted SET Note = 'checked'");
    ASSERT_GT(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::copy(backup, file));
}

// A copy of the program, in a process of its own, that renames the patient
// and is killed at work: its log and its mark stay in the folder.
void killedAtWork(const QString &data)
{
    makeFolder(data, schemaOf(data));
    const pid_t copy = ::fork();
    if (copy == 0) {
        server::EmbeddedConnection db(data, testOptions(schemaOf(data)));
        db.Open();
        db.Execute(QStringLiteral("UPDATE RADIOLOGY..tbPatient SET Name = 'Killed' WHERE PatientID = 1"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(QFileInfo(QDir(data).filePath(QStringLiteral("server.db-wal"))).size(), 0);
}

// The folder as an older release kept it.
void ofAnOlderRelease(const QString &data)
{
    servertest::writeFiles(schemaOf(data), servertest::baseSchema());
    servertest::writeSeparateFiles(data, servertest::baseSchema());
}

QString namesIn(const QString &data)
{
    server::EmbeddedConnection db(data, testOptions(schemaOf(data)));
    db.Open();
    return servertest::allText(
        db.Execute(QStringLiteral("SELECT Name FROM RADIOLOGY..tbPatient ORDER BY Name")));
}

constexpr const char *Checking = "Checking the data folder after a run that did not end properly...";
constexpr const char *Converting = "Converting the data folder of an older release to one database file...";
constexpr const char *Disagrees = "server.db does not agree with its write-ahead log server.db-wal";

QString waitingFor(const char *step)
{
    const QString doing = QString::fromLatin1(step);
    return QStringLiteral("Waiting for another copy of the program, which is ") + doing.left(1).toLower() +
           doing.mid(1);
}

TEST(ChildProcess, DISABLED_StartsFirstAndHoldsAtItsFirstStep)
{
    startOn(servertest::childValue(FirstStart), "first", true);
}

TEST(ChildProcess, DISABLED_StartsSecond)
{
    startOn(servertest::childValue(SecondStart), "second", false);
}

// The second copy starts while the first is at its first step (checking or
// converting the folder): it waits for the first, saying what it waits for,
// and then decides from the folder as the first left it. A file put back
// under a newer log is refused by both and left as it was (the second never
// works on the log that is not the file's own); a log left by a copy killed
// at work is checked once, by the first; an older release's files are
// converted once, by the first, and both copies work on the one file made
// of them.
TEST(TwoCopies, TheSecondStartWaitsForTheFirstsCheckOrConversionAndGoesByWhatItLeft)
{
    struct Case {
        const char *name;
        std::function<void(const QString &data)> make;
        const char *firstStep;
        // Whether the second checks the folder too, once the first is done.
        bool secondChecks;
        // What either start says it found: "opened" or words of its refusal.
        const char *outcome;
        // The patients of the folder after both (none: it is refused).
        const char *names;
    };
    const Case cases[] = {
        {"server.db put back from a backup under a newer log", restoreUnderANewerLog, Checking, true,
         Disagrees, nullptr},
        {"a log left by a copy killed at work", killedAtWork, Checking, false, "opened",
         "first;Killed;second"},
        {"an older release's files", ofAnOlderRelease, Converting, false, "opened",
         "first;Santos, Ana;second"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        c.make(data);
        const auto before = servertest::bytesOf(data);
        {
            ChildTest first(QStringLiteral("ChildProcess.DISABLED_StartsFirstAndHoldsAtItsFirstStep"),
                            QString::fromLatin1(FirstStart), data);
            ASSERT_TRUE(first.waitFor(QStringLiteral("held"))) << first.output().toStdString();
            ChildTest second(QStringLiteral("ChildProcess.DISABLED_StartsSecond"),
                             QString::fromLatin1(SecondStart), data);
            const QString waiting = waitingFor(c.firstStep);
            EXPECT_TRUE(second.waitFor(QStringLiteral("step: ") + waiting)) << second.output().toStdString();
            first.process().closeWriteChannel();
            ASSERT_TRUE(first.waitFor(QStringLiteral("done"))) << first.output().toStdString();
            ASSERT_TRUE(second.waitFor(QStringLiteral("done"))) << second.output().toStdString();

            EXPECT_EQ(stepsOf(first).value(0).toStdString(), c.firstStep);
            EXPECT_EQ(stepsOf(second).value(0).toStdString(), waiting.toStdString());
            EXPECT_EQ(stepsOf(second).contains(QString::fromLatin1(Checking)), c.secondChecks)
                << stepsOf(second).join(QLatin1Char('\n')).toStdString();
            for (const ChildTest *copy : {&first, &second})
                EXPECT_TRUE(outcomeOf(*copy).contains(QString::fromLatin1(c.outcome)))
                    << outcomeOf(*copy).toStdString();
        }
        EXPECT_FALSE(QFile::exists(server::FolderHold::fileIn(data)));
        if (!c.names) {
            EXPECT_TRUE(servertest::bytesOf(data) == before);
            continue;
        }
        EXPECT_EQ(namesIn(data).toStdString(), c.names);
        // Converted once: each older file set aside once, none left beside.
        const QDir aside(QDir(data).filePath(QStringLiteral("separate-database-files")));
        EXPECT_EQ(aside.entryList({QStringLiteral("*.db")}, QDir::Files).size(),
                  c.firstStep == Converting ? server::databaseNames().size() : 0)
            << aside.entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(aside.entryList({QStringLiteral("*.db.2*")}, QDir::Files).isEmpty());
        EXPECT_EQ(QDir(data).entryList({QStringLiteral("*.db")}, QDir::Files),
                  QStringList{QStringLiteral("server.db")});
    }
}

} // namespace two_copies
