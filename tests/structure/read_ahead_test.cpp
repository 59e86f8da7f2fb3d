// Every group of reads a window sends to the department server together
// (platform::ReadAhead) has its row in read_ahead.txt beside this file,
// naming the tests that show its guards: a statement between drops the
// answers not taken, a read that fails fails only when the window runs it,
// another workstation's committed writes are read, and the real log-in takes
// the answers. The groups are found by reading the sources, so a new one
// without its row fails here, as does a row left behind, or one naming a
// test that does not exist.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace read_ahead {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

TEST(ReadAheadGroups, EveryGroupOfReadsSentTogetherIsListedWithTheTestsOfItsGuards)
{
    static const QRegularExpression sends(QStringLiteral("\\bReadAhead\\s*\\("));
    QStringList groups;
    for (const QString &path : sourcetree::Files(QStringLiteral("src"), {QStringLiteral("*.cpp")})) {
        // The mechanism itself, not a group.
        if (path.contains(QLatin1String("/src/platform/"))) continue;
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path))
            if (sends.match(sourcetree::CodeOf(f.body)).hasMatch())
                groups << path.mid(SourceRoot.size() + 1) + QLatin1Char(' ') + f.name;
    }
    ASSERT_GE(groups.size(), 5) << "the groups of reads sent together were not found";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/read_ahead.txt"));
    QStringList missing;
    for (const QString &group : groups) {
        if (!rows.contains(group)) {
            missing << group + QStringLiteral(" | <the reads; what runs between them> | ");
            continue;
        }
        sourcetree::ExpectNamedTests(group, rows[group].tests,
                                     "drop the answers at a statement between, fail a read only when run, "
                                     "and take them in the real window");
        // The guards of the mechanism, and a test of the real window.
        for (const char *guard : {"PgReadAhead.AStatementBetweenDropsTheAnswersNotTaken",
                                  "PgReadAhead.AReadThatFailsFailsOnlyWhenTheWindowRunsIt"})
            EXPECT_TRUE(rows[group].tests.contains(QLatin1String(guard)))
                << group.toStdString() << " does not name " << guard;
        EXPECT_TRUE(
            rows[group].tests.split(QStringLiteral(", ")).filter(QStringLiteral("PgReadAhead.")).size() <
            rows[group].tests.split(QStringLiteral(", ")).size())
            << group.toStdString() << " names no test of its window";
    }
    EXPECT_TRUE(missing.isEmpty()) << "groups of reads sent together without their row in "
                                      "tests/structure/read_ahead.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(groups.contains(it.key())) << "a row of no group: " << it.key().toStdString();
}

} // namespace read_ahead
