// Every condition of the program's statements that compares a text column
// whose NULL stands for a text with a text (ISNULL(r.swfin, '') <> 'C') has
// its row in null_replaced.txt beside this file: the department server
// plans such a condition from the column's statistics only where the
// translation writes it on the column itself (server/dialect/
// replaced_nulls.cpp), and the row says, condition by condition, whether
// it does. The conditions are found by reading the statements of the
// sources and report files; each is translated for the department server
// as its place has it (in a CASE where a WHEN comes before it), with the
// column of the kind the schema declares, and its row must say what that
// translation did: "on its column" where no ISNULL is left, or why it is
// left. A file without its row, a row of no file, a condition the row does
// not list or lists wrongly, and a row naming a test that does not exist
// each fail.

#include "support/source_tree.h"

#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QMap>
#include <QRegularExpression>

namespace null_replaced {

using server::dialect::Catalogue;
using server::dialect::ColumnKind;

// The kind the schema files declare a column of that name with: text under
// the server's collation where any table declares it so (the conditions on
// such a name read those tables), else its one other kind.
QHash<QString, ColumnKind> declaredKinds()
{
    static const QRegularExpression declared(
        QStringLiteral("^\\s+\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s+([A-Za-z]+)(\\s+COLLATE\\s+RADCI)?"),
        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QHash<QString, ColumnKind> kinds;
    for (const QString &path : sourcetree::Files(QStringLiteral("server/schema"), {QStringLiteral("*.sql")}))
        for (auto it = declared.globalMatch(sourcetree::Text(path)); it.hasNext();) {
            const auto m = it.next();
            const QString column = m.captured(1).toLower();
            const QString type = m.captured(2).toUpper();
            ColumnKind kind = ColumnKind::Other;
            if (!m.captured(3).isEmpty())
                kind = ColumnKind::Collated;
            else if (type == QLatin1String("DATETIME"))
                kind = ColumnKind::DateTime;
            else if (type == QLatin1String("MONEY"))
                kind = ColumnKind::Money;
            else if (type == QLatin1String("TEXT"))
                kind = ColumnKind::Text;
            if (!kinds.contains(column) || kind == ColumnKind::Collated) kinds[column] = kind;
        }
    return kinds;
}

// What the department server's translation does with the condition, as
// its place has it: "on its column", or why it is left.
QString verdict(const QString &condition, const QString &column, bool inCase, ColumnKind kind)
{
    if (inCase) return QStringLiteral("in a CASE");
    // A column the code names as it builds the statement: each statement
    // built is listed where its column is named.
    if (column.startsWith(QLatin1Char('%'))) return QStringLiteral("its column filled in");
    if (kind == ColumnKind::DateTime) return QStringLiteral("a date-time column");
    if (kind != ColumnKind::Collated) return QStringLiteral("not a text column");
    const auto catalogue =
        Catalogue::fromColumns({{QStringLiteral("RADIOLOGY"), QStringLiteral("tbPlace"), column, kind}});
    static const QRegularExpression alias(QStringLiteral("ISNULL\\(\\s*\\w+\\."),
                                          QRegularExpression::CaseInsensitiveOption);
    QString plain = condition;
    plain.replace(alias, QStringLiteral("ISNULL("));
    const auto batch =
        server::dialect::translateUncached(QStringLiteral("SELECT 1 FROM tbPlace WHERE ") + plain,
                                           catalogue.get(), server::dialect::Target::PostgreSQL);
    const QString sql = batch.front().sql;
    return sql.contains(QLatin1String("coalesce("), Qt::CaseInsensitive) ||
                   sql.contains(QLatin1String("isnull("), Qt::CaseInsensitive)
               ? QStringLiteral("left by the writer")
               : QStringLiteral("on its column");
}

TEST(NullReplacedConditions, EachIsListedWithWhatTheDepartmentServersTranslationMakesOfIt)
{
    static const QRegularExpression isnullCompared(
        QStringLiteral(
            "ISNULL\\(\\s*(?:[A-Za-z_][A-Za-z0-9_]*\\.)?([A-Za-z_][A-Za-z0-9_]*|%\\d)\\s*,\\s*'[^']*'\\s*\\)"
            "\\s*(?:=|<>|!=)\\s*'[^']*'"),
        QRegularExpression::CaseInsensitiveOption);
    // A WHEN before it whose THEN has not come: part of a CASE's condition.
    static const QRegularExpression whenBefore(
        QStringLiteral("\\bWHEN\\b(?:(?!\\b(?:THEN|END|SELECT|FROM|WHERE)\\b).)*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QHash<QString, ColumnKind> kinds = declaredKinds();
    ASSERT_FALSE(kinds.isEmpty()) << "the schema's columns were not found";

    // file -> its conditions, each with what the translation makes of it.
    QMap<QString, QStringList> found;
    QStringList files;
    for (const char *folder : {"src", "components", "server", "tools"})
        files << sourcetree::Files(QLatin1String(folder), {QStringLiteral("*.cpp")});
    files << sourcetree::Files(QStringLiteral("runtime/Reports"), {QStringLiteral("*.rpt")});
    for (const QString &path : files) {
        const QString file = path.mid(sourcetree::Root().size() + 1);
        // The writer itself, which names the form in its comments only.
        if (file.startsWith(QLatin1String("server/dialect/"))) continue;
        const QString text = sourcetree::Text(path);
        // A statement's text: the literals of the code, one after another.
        const QString statements =
            path.endsWith(QLatin1String(".rpt"))
                ? text
                : sourcetree::Literals(sourcetree::CodeOf(text, sourcetree::Literal::Keep));
        for (auto it = isnullCompared.globalMatch(statements); it.hasNext();) {
            const auto m = it.next();
            const QString condition = m.captured(0).replace(blanks, QStringLiteral(" "));
            const QString column = m.captured(1);
            const bool inCase = whenBefore
                                    .match(statements.mid(std::max<qsizetype>(0, m.capturedStart() - 400),
                                                          std::min<qsizetype>(400, m.capturedStart())))
                                    .hasMatch();
            found[file] << condition + QStringLiteral(" (") +
                               verdict(condition, column, inCase,
                                       kinds.value(column.toLower(), ColumnKind::Unknown)) +
                               QLatin1Char(')');
        }
    }
    ASSERT_GE(found.size(), 20) << "the conditions were not found in the statements";

    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/null_replaced.txt"));
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const QString listed = it.value().join(QStringLiteral("; "));
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + listed + QStringLiteral(" | <tests>");
            continue;
        }
        EXPECT_EQ(rows[it.key()].how.toStdString(), listed.toStdString())
            << it.key().toStdString() << ": the row does not list its conditions as the translation has them";
        sourcetree::ExpectNamedTests(it.key(), rows[it.key()].tests,
                                     "keep the rows and show the plan of its conditions");
    }
    EXPECT_TRUE(missing.isEmpty()) << "files without their row in tests/structure/null_replaced.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no file: " << it.key().toStdString();
}

} // namespace null_replaced
