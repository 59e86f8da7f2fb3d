// Every program a test starts by its bare name is found from an ordinary
// user's PATH (/usr/local/bin:/usr/bin:/bin): a program Debian installs for
// the administrator (/usr/sbin, /sbin: pgbouncer, lpadmin, cupsd) is started
// through SystemProgram (support/system_program.h), which looks there too.
// A test run from an ordinary account (scripts/test with sudo, not as root)
// otherwise fails where it starts it, with "No such file or directory". The
// places are found by reading the tests' sources for a process started with
// a name written out, never from a list kept by hand.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>

namespace system_programs {

// "<file>:<line> <name>" of each process a text starts by a bare name.
QStringList startedByName(const QString &file, const QString &text)
{
    static const QRegularExpression start(
        QStringLiteral("(?:\\.start|\\bstartDetached|::execute)\\(\\s*(?:QStringLiteral\\()?\"([^\"/]+)\""));
    QStringList found;
    for (auto it = start.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found << QStringLiteral("%1:%2 %3")
                     .arg(file)
                     .arg(text.left(m.capturedStart()).count(QLatin1Char('\n')) + 1)
                     .arg(m.captured(1));
    }
    return found;
}

TEST(SystemPrograms, EveryProgramATestStartsByNameIsOnAnOrdinaryUsersPath)
{
    const QStringList ordinary{QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/bin"),
                               QStringLiteral("/bin")};
    const QString root = sourcetree::Root() + QLatin1Char('/');
    int started = 0;
    for (const QString &path :
         sourcetree::Files(QStringLiteral("tests"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
        for (const QString &place : startedByName(path.mid(root.size()), sourcetree::Text(path))) {
            ++started;
            const QString name = place.section(QLatin1Char(' '), -1);
            EXPECT_FALSE(QStandardPaths::findExecutable(name, ordinary).isEmpty())
                << place.toStdString()
                << ": not on an ordinary user's PATH; start it through SystemProgram "
                   "(support/system_program.h)";
        }
    EXPECT_GT(started, 5) << "the tests' sources were not found";
}

// The finder itself, on texts no test holds.
TEST(SystemPrograms, TheFinderKnowsAProcessStartedByName)
{
    const QString text = QStringLiteral("p.start(QStringLiteral(\"unzip\"), {f});\n"
                                        "p.start(\"lpadmin\", {\"-p\"});\n"
                                        "p.start(SystemProgram(QStringLiteral(\"pgbouncer\")), {ini});\n"
                                        "p.start(QStringLiteral(\"/usr/lib/postgresql/15/bin/psql\"));\n"
                                        "QProcess::execute(\"localedef\", {});\n");
    EXPECT_EQ(startedByName(QStringLiteral("t.cpp"), text),
              (QStringList{QStringLiteral("t.cpp:1 unzip"), QStringLiteral("t.cpp:2 lpadmin"),
                           QStringLiteral("t.cpp:5 localedef")}));
}

} // namespace system_programs
