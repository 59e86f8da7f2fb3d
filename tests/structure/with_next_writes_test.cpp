// Every write a procedure sends with the statement after it
// (ProcedureContext::executeWithNext) has its row in with_next_writes.txt
// beside this file, naming the tests in which the server refuses that
// write and the refusal reaches the caller before anything tells of
// success. The writes are found by reading the procedures' sources, so a
// new one without its row fails here, as does a row left behind, or one
// naming a test that does not exist or refuses no write.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace with_next_writes {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);

TEST(WithNextWrites, EveryWriteSentWithTheNextStatementIsListedWithATestThatRefusesIt)
{
    static const QRegularExpression sends(QStringLiteral("\\bexecuteWithNext\\s*\\("));
    QStringList writers;
    for (const QString &path : sourcetree::Files(QStringLiteral("server"), {QStringLiteral("*.cpp")}))
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctions(path))
            if (sends.match(sourcetree::CodeOf(f.body)).hasMatch() &&
                !f.name.endsWith(QLatin1String("::executeWithNext")))
                writers << path.mid(SourceRoot.size() + 1) + QLatin1Char(' ') + f.name;
    ASSERT_GE(writers.size(), 5) << "the writes sent with the next statement were not found";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/with_next_writes.txt"));
    static const QHash<QString, QString> texts = sourcetree::TestTexts();
    static const QRegularExpression named(QStringLiteral("^([^\\[]+)(?:\\[([^\\]]+)\\])?$"));
    QStringList missing;
    for (const QString &writer : writers) {
        if (!rows.contains(writer)) {
            missing << writer + QStringLiteral(" | <the write; where its refusal is told> | ");
            continue;
        }
        QStringList tests;
        for (const QString &test : rows[writer].tests.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch m = named.match(test);
            const QString name = m.captured(1), row = m.captured(2);
            tests << name;
            const QString text = texts.value(name);
            // The test makes the server refuse a write, and the row named is
            // one of its table's.
            EXPECT_TRUE(text.contains(QLatin1String("refuse(")))
                << writer.toStdString() << ": " << name.toStdString() << " refuses no write";
            if (!row.isEmpty()) {
                EXPECT_TRUE(text.contains(QLatin1Char('"') + row + QLatin1Char('"')))
                    << writer.toStdString() << ": " << name.toStdString() << " has no row "
                    << row.toStdString();
            }
        }
        sourcetree::ExpectNamedTests(writer, tests.join(QStringLiteral(", ")),
                                     "refuses the write and reads what the caller was told");
    }
    EXPECT_TRUE(missing.isEmpty()) << "writes sent with the next statement without their row in "
                                      "tests/structure/with_next_writes.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(writers.contains(it.key())) << "a row of no write: " << it.key().toStdString();
}

} // namespace with_next_writes
