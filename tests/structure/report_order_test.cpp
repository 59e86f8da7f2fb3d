// Every report query whose rows print as lines (a report or subreport with a
// details section, its rows from its unnamed query) names the order they
// print in, and report_order.txt beside this file lists it: the query's own
// ORDER BY, or the report's groups and sorts. Without one the lines come in
// whatever order the server's plan gives, which differs between the
// embedded server and the department server and between one plan and the
// next (a new index). A query that gives one row, or whose order is a stored
// procedure's, says so in its row, with the reason. The reports are found by
// reading the files under runtime/Reports, never from a list kept by hand;
// a file that imports a family prints in the family's order, and the
// family's row stands for it. A detail query without its row, a row whose
// order is not the query's, a row of no detail query, a query of no order
// whose row gives no reason, and a row naming a test that does not exist
// each fail.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace report_order {

const QString Reports = QStringLiteral("runtime/Reports");

// The order a report's lines print in, as its row names it: the last ORDER
// BY of its query (the outer one: an inner one orders only what a TOP takes)
// to the query's end, then its sorted groups and its sorts, "; " between
// them; "EXEC" for a stored procedure's rows with neither; "" for none.
QString orderOf(const QString &query, const QStringList &lines)
{
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression group(QStringLiteral("^\\s*group\\s+(\\S+)(.*?)\\s=\\s"));
    static const QRegularExpression sort(QStringLiteral("^\\s*sort\\b(.*?)=\\s*(.*)$"));
    static const QRegularExpression exec(QStringLiteral("^\\s*EXEC\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList parts;
    qsizetype last = -1;
    for (auto it = orderBy.globalMatch(query); it.hasNext();)
        last = it.next().capturedStart();
    if (last >= 0) parts << query.mid(last).simplified();
    for (const QString &line : lines) {
        if (const QRegularExpressionMatch g = group.match(line);
            g.hasMatch() && !g.captured(2).contains(QLatin1String("unsorted")))
            parts << (QStringLiteral("group ") + g.captured(1) + g.captured(2)).simplified();
        if (const QRegularExpressionMatch s = sort.match(line); s.hasMatch())
            parts
                << (QStringLiteral("sort ") + s.captured(1) + QLatin1Char(' ') + s.captured(2)).simplified();
    }
    if (parts.isEmpty() && exec.match(query).hasMatch()) return QStringLiteral("EXEC");
    return parts.join(QStringLiteral("; "));
}

// The detail queries of a report file's text and the order of each, by
// "<file>" for the report and "<file> subreport <name>" for a subreport.
QMap<QString, QString> detailQueries(const QString &file, const QString &text)
{
    struct Block {
        QStringList lines;
    };
    QMap<QString, Block> blocks;
    QStringList open{file};
    static const QRegularExpression begin(QStringLiteral("^\\s*begin subreport\\s+(\\S+)"));
    static const QRegularExpression end(QStringLiteral("^\\s*end subreport\\b"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch b = begin.match(line); b.hasMatch()) {
            open << file + QStringLiteral(" subreport ") + b.captured(1);
            continue;
        }
        if (end.match(line).hasMatch() && open.size() > 1) {
            open.removeLast();
            continue;
        }
        blocks[open.last()].lines << line;
    }
    static const QRegularExpression imports(QStringLiteral("^import report\\s"));
    static const QRegularExpression details(QStringLiteral("^\\s*section details\\b"));
    static const QRegularExpression queryStart(QStringLiteral("^\\s*query\\s*$"));
    static const QRegularExpression queryEnd(QStringLiteral("^\\s*end\\s*$"));
    QMap<QString, QString> found;
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        const QStringList &lines = it->lines;
        bool printsLines = false, family = false;
        QStringList query, rest;
        bool inQuery = false;
        for (const QString &line : lines) {
            if (inQuery) {
                if (queryEnd.match(line).hasMatch())
                    inQuery = false;
                else
                    query << line;
                continue;
            }
            if (queryStart.match(line).hasMatch() && query.isEmpty()) {
                inQuery = true;
                continue;
            }
            printsLines = printsLines || details.match(line).hasMatch();
            family = family || imports.match(line).hasMatch();
            rest << line;
        }
        if (family || !printsLines || query.isEmpty()) continue;
        found.insert(it.key(), orderOf(query.join(QLatin1Char('\n')), rest));
    }
    return found;
}

QMap<QString, QString> allDetailQueries()
{
    QMap<QString, QString> all;
    const QString root = sourcetree::Root() + QLatin1Char('/') + Reports + QLatin1Char('/');
    for (const QString &path : sourcetree::Files(Reports, {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}))
        all.insert(detailQueries(path.mid(root.size()), sourcetree::Text(path)));
    return all;
}

TEST(ReportOrder, EveryDetailQueryNamesTheOrderItsLinesPrintIn)
{
    const QMap<QString, QString> found = allDetailQueries();
    ASSERT_GT(found.size(), 30) << "the report files were not found";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/report_order.txt"));
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const std::string place = it.key().toStdString();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + (it->isEmpty() ? QStringLiteral("none: ") : *it) +
                           QStringLiteral(" | -");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        if (it->isEmpty() || *it == QLatin1String("EXEC")) {
            // No order of its own: its row says why its lines need none.
            const QString kind = it->isEmpty() ? QStringLiteral("none: ") : QStringLiteral("EXEC: ");
            EXPECT_TRUE(row.how.startsWith(kind) && row.how.size() > kind.size() + 10)
                << place << " names no order for its lines: order them, or say in its row (\""
                << kind.toStdString() << "<why>\") why they need none";
        } else {
            EXPECT_EQ(row.how, *it) << place << ": the row's order is not the report's";
        }
        if (row.tests != QLatin1String("-"))
            sourcetree::ExpectNamedTests(it.key(), row.tests, "prints its lines in their order");
    }
    EXPECT_TRUE(missing.isEmpty())
        << "detail queries without their row in tests/structure/report_order.txt:\n"
        << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no detail query: " << it.key().toStdString();
}

// The finder itself, on texts no report file holds.
TEST(ReportOrder, TheFinderKnowsTheOrderOfADetailQuery)
{
    const struct {
        const char *what, *text, *order;
    } cases[] = {
        {"no order", "query\n  SELECT a FROM t\nend\nsection details\n  field = {a}\n", ""},
        {"the query's", "query\n  SELECT a FROM t\n   ORDER BY a,\n     b\nend\nsection details\n",
         "ORDER BY a, b"},
        {"the outer ORDER BY",
         "query\n  SELECT * FROM (SELECT TOP 5 a FROM t ORDER BY b) x ORDER BY x.a\nend\nsection details\n",
         "ORDER BY x.a"},
        {"groups and sorts",
         "query\n  SELECT a FROM t\nend\ngroup G = {a}\ngroup H unsorted = {b}\nsort descending = {c}\n"
         "section details\n",
         "group G; sort descending {c}"},
        {"a procedure's", "query\n  EXEC {sp} {?x}\nend\nsection details\n", "EXEC"},
        {"a named query only", "query one\n  SELECT a FROM t\nend\nsection details\n", nullptr},
        {"no details", "query\n  SELECT a FROM t\nend\nsection report-header\n", nullptr},
        {"a family's", "query\n  SELECT a FROM t\nend\nimport report families/X.rpt\nsection details\n",
         nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QMap<QString, QString> found =
            detailQueries(QStringLiteral("X.rpt"), QString::fromLatin1(c.text));
        if (!c.order) {
            EXPECT_TRUE(found.isEmpty());
        } else {
            ASSERT_EQ(found.keys(), QStringList{QStringLiteral("X.rpt")});
            EXPECT_EQ(found.first(), QString::fromLatin1(c.order));
        }
    }
    const QMap<QString, QString> sub =
        detailQueries(QStringLiteral("X.rpt"),
                      QStringLiteral("query\n  SELECT 1\nend\nsection report-header\nbegin subreport S\n"
                                     "  query\n    SELECT a FROM t\n  end\n  section details\n"
                                     "end subreport\n"));
    EXPECT_EQ(sub, (QMap<QString, QString>{{QStringLiteral("X.rpt subreport S"), QString()}}));
}

} // namespace report_order
