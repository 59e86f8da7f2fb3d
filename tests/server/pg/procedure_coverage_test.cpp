// Every stored procedure the program's windows and reports call has run on
// the department server in a test: a procedure only ever tried on the
// embedded server fails the first clerk who reaches it on PostgreSQL. The
// suites on PostgreSQL note what they ran (support/pg_calls.h);
// tests/CMakeLists.txt runs this test after them.

#include "server/engine/registry.h"
#include "server/procs/all.h"
#include "support/pg_calls.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// The program's own text: its windows' statements and its report files.
QStringList programTexts()
{
    QStringList texts;
    const struct {
        const char *folder;
        QStringList patterns;
    } places[] = {{RAD_SOURCE_DIR "/src", {QStringLiteral("*.cpp"), QStringLiteral("*.h")}},
                  {RAD_SOURCE_DIR "/runtime", {QStringLiteral("*.rpt")}}};
    for (const auto &place : places)
        for (QDirIterator it(QString::fromUtf8(place.folder), place.patterns, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(file.readAll());
        }
    return texts;
}

// The registered procedures that the program's text calls by name.
QStringList proceduresTheProgramCalls()
{
    server::engine::Registry registry;
    server::registerAllProcedures(registry);
    const QStringList texts = programTexts();
    QStringList called;
    for (const QString &name : registry.procedureNames()) {
        const QRegularExpression word(
            QStringLiteral("\\b%1\\b")
                .arg(QRegularExpression::escape(server::engine::Registry::splitName(name).second)),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString &text : texts)
            if (text.contains(word)) {
                called << name;
                break;
            }
    }
    return called;
}

TEST(PgProcedureCoverage, EveryProcedureTheProgramCallsRanOnTheDepartmentServer)
{
    const QStringList called = proceduresTheProgramCalls();
    // The program's text is read: calls in the statements files and in a
    // window's own code.
    for (const char *name : {"STATION..Nurse_AppendNurseLogBook", "RADIOLOGY..spRadio_SaveResult",
                             "RADIOLOGY..spRadio_SelectQA"})
        EXPECT_TRUE(called.contains(QString::fromLatin1(name))) << name;

    const pgcalls::Notes notes = pgcalls::read();
    ASSERT_FALSE(notes.suites.isEmpty())
        << "No suite has noted on PostgreSQL in " << pgcalls::folder().toStdString()
        << " since its program was built: run the tests on the department server first (ctest -L pg).";
    QStringList never;
    for (const QString &name : called)
        if (!notes.procedures.contains(name)) never << name;
    EXPECT_EQ(never, QStringList()) << "the program calls these, and no test ran them on PostgreSQL ("
                                    << notes.suites.size() << " suites' notes read, " << notes.stale.size()
                                    << " older than their programs left out)";
}

} // namespace
