// Every look-up of a report query by request number names the section too,
// and report_sections.txt beside this file lists each: each section numbers
// its requests on its own, so a number may stand for a CT request and an
// X-ray one at once, and a look-up by the number alone names the other
// section's patient, exam or result (or a row for each). A look-up is a
// condition that sets a row's request number equal to another row's or to
// a parameter ("x.RequestNum = r.RequestNum", "q.RequestNum = {?RequestNum}")
// or takes it from a subquery ("RequestNum IN (SELECT ..."); it names the
// section when its condition also sets the two rows' section (RevenueID or
// SectionForm) equal, or the row's section to a parameter. The queries are
// found by reading the files under runtime/Reports, never from a list kept
// by hand. A look-up without its row, a row whose section is not the
// query's, a row of no look-up, a look-up without the section whose row
// gives no reason, and a row naming a test that does not exist each fail.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

namespace report_sections {

const QString Reports = QStringLiteral("runtime/Reports");

// The query blocks of a report file's text (named or not, the report's and
// its subreports'), comment lines left out, each on one line.
QStringList queries(const QString &text)
{
    static const QRegularExpression queryStart(QStringLiteral("^\\s*query\\b"));
    static const QRegularExpression queryEnd(QStringLiteral("^\\s*end\\s*$"));
    static const QRegularExpression comment(QStringLiteral("^\\s*(#|--)"));
    QStringList found, open;
    bool inQuery = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!inQuery) {
            inQuery = queryStart.match(line).hasMatch();
            continue;
        }
        if (queryEnd.match(line).hasMatch()) {
            found << open.join(QLatin1Char(' ')).simplified();
            open.clear();
            inQuery = false;
        } else if (!comment.match(line).hasMatch()) {
            open << line;
        }
    }
    return found;
}

// The condition a look-up at [from, to) of `query` belongs to: the terms
// joined to it by AND/OR at its own depth of parentheses, from the ON,
// WHERE or HAVING before it (or the parenthesis it is in) to the next
// clause (or the parenthesis closing it).
QString conditionOf(const QString &query, qsizetype from, qsizetype to)
{
    static const QRegularExpression clauseBefore(QStringLiteral("(?:^|\\W)(?:ON|WHERE|HAVING)\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clauseAfter(
        QStringLiteral("\\s*(?:JOIN|LEFT|RIGHT|INNER|CROSS|FULL|WHERE|GROUP|ORDER|UNION|HAVING)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto wordAt = [&query](qsizetype i) {
        return i >= 0 && i < query.size() &&
               (query.at(i).isLetterOrNumber() || query.at(i) == QLatin1Char('_'));
    };
    qsizetype start = from;
    for (int depth = 0; start > 0; --start) {
        const QChar c = query.at(start - 1);
        if (c == QLatin1Char(')')) ++depth;
        if (c == QLatin1Char('(') && depth-- == 0) break;
        if (depth == 0 && !wordAt(start) &&
            clauseBefore.match(query.mid(qMax<qsizetype>(0, start - 8), qMin<qsizetype>(start, 8)))
                .hasMatch())
            break;
    }
    qsizetype end = to;
    for (int depth = 0; end < query.size(); ++end) {
        const QChar c = query.at(end);
        if (c == QLatin1Char('(')) ++depth;
        if (c == QLatin1Char(')') && depth-- == 0) break;
        if (depth == 0 && !wordAt(end - 1) &&
            clauseAfter
                .match(query, end, QRegularExpression::NormalMatch,
                       QRegularExpression::AnchorAtOffsetMatchOption)
                .hasMatch())
            break;
    }
    return query.mid(start, end - start).simplified();
}

// The section condition of a look-up's condition, as written, or "": the
// two rows' sections set equal, or (for a look-up by a parameter) the row's
// section set to a parameter.
QString sectionOf(const QString &condition, const QString &left, const QString &right)
{
    static const QRegularExpression sectionEqual(
        QStringLiteral(
            "(?:\\b(\\w+)\\.)?\\b(?:RevenueID|SectionForm)\\s*=\\s*(?:(?:\\b(\\w+)\\.)?\\b(?:RevenueID|"
            "SectionForm)\\b|(\\{\\?[^}]*\\}))"),
        QRegularExpression::CaseInsensitiveOption);
    const bool byParameter = right.startsWith(QLatin1Char('{'));
    const auto same = [](const QString &x, const QString &y) {
        return x.compare(y, Qt::CaseInsensitive) == 0;
    };
    for (auto it = sectionEqual.globalMatch(condition); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString a = m.captured(1), b = m.captured(2);
        const bool parameter = m.hasCaptured(3);
        if (byParameter
                ? parameter && same(a, left)
                : !parameter && ((same(a, left) && same(b, right)) || (same(a, right) && same(b, left))))
            return m.captured(0).simplified();
    }
    return {};
}

// The look-ups of a report file's text by request number: "<predicate>"
// with the section condition each takes ("" for none).
QList<std::pair<QString, QString>> lookUps(const QString &text)
{
    static const QRegularExpression byNumber(
        QStringLiteral(
            "(?:\\b(\\w+)\\.)?\\bRequestNum\\s*=\\s*(?:(?:\\b(\\w+)\\.)?\\bRequestNum\\b|(\\{\\?[^}]*\\}))|"
            "(?:\\b\\w+\\.)?\\bRequestNum\\s+IN\\s*\\(\\s*SELECT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QList<std::pair<QString, QString>> found;
    for (const QString &query : queries(text))
        for (auto it = byNumber.globalMatch(query); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString right = m.hasCaptured(3) ? m.captured(3) : m.captured(2);
            const bool subquery = m.captured(0).contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
            const QString condition = conditionOf(query, m.capturedStart(), m.capturedEnd());
            found.append({m.captured(0).simplified(),
                          subquery ? QString() : sectionOf(condition, m.captured(1), right)});
        }
    return found;
}

// Every look-up of the report files, by "<file>: <predicate>", with the
// section each takes; one look-up written alike more than once in a file
// stands for all: their sections, "; " between them ("?" when some take
// none and others one).
QMap<QString, QString> allLookUps()
{
    QMap<QString, QStringList> sections;
    const QString root = sourcetree::Root() + QLatin1Char('/') + Reports + QLatin1Char('/');
    for (const QString &path : sourcetree::Files(Reports, {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}))
        for (const auto &[predicate, section] : lookUps(sourcetree::Text(path))) {
            QStringList &taken = sections[path.mid(root.size()) + QStringLiteral(": ") + predicate];
            if (!taken.contains(section)) taken << section;
        }
    QMap<QString, QString> all;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        it->sort();
        all.insert(it.key(), it->size() > 1 && it->contains(QString()) ? QStringLiteral("?")
                                                                       : it->join(QStringLiteral("; ")));
    }
    return all;
}

TEST(ReportSections, EveryLookUpByRequestNumberNamesTheSection)
{
    const QMap<QString, QString> found = allLookUps();
    ASSERT_GT(found.size(), 10) << "the report files were not found";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/report_sections.txt"));
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        const std::string place = it.key().toStdString();
        EXPECT_NE(*it, QLatin1String("?"))
            << place << ": written more than once, with the section in some places and not in others";
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") + (it->isEmpty() ? QStringLiteral("none: ") : *it) +
                           QStringLiteral(" | -");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        if (it->isEmpty()) {
            EXPECT_TRUE(row.how.startsWith(QLatin1String("none: ")) && row.how.size() > 16)
                << place << " looks a row up by request number alone: name its section there, or say "
                << "in its row (\"none: <why>\") why the number alone is the row's";
        } else {
            EXPECT_EQ(row.how, *it) << place << ": the row's section is not the query's";
        }
        if (row.tests != QLatin1String("-"))
            sourcetree::ExpectNamedTests(it.key(), row.tests, "looks its rows up in their own section");
    }
    EXPECT_TRUE(missing.isEmpty()) << "look-ups by request number without their row in "
                                      "tests/structure/report_sections.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no look-up: " << it.key().toStdString();
}

// The finder itself, on texts no report file holds.
TEST(ReportSections, TheFinderKnowsWhetherALookUpNamesTheSection)
{
    const struct {
        const char *what, *text, *predicate, *section;
    } cases[] = {
        {"a join by the number alone",
         "query\n  SELECT 1 FROM t r\n  JOIN u x ON x.RequestNum = r.RequestNum\n  WHERE r.RevenueID = "
         "'XR'\nend\n",
         "x.RequestNum = r.RequestNum", ""},
        {"a join with the section",
         "query\n  SELECT 1 FROM t r\n  JOIN u x ON x.RequestNum = r.RequestNum\n   AND r.SectionForm = "
         "x.SectionForm\nend\n",
         "x.RequestNum = r.RequestNum", "r.SectionForm = x.SectionForm"},
        {"the section of another pair of rows",
         "query\n  SELECT 1 FROM t r JOIN u x ON x.RequestNum = r.RequestNum AND x.RevenueID = "
         "s.RevenueID\nend\n",
         "x.RequestNum = r.RequestNum", ""},
        {"a subquery's own condition",
         "query\n  SELECT (SELECT TOP 1 x.A FROM u x WHERE x.RequestNum = r.RequestNum AND x.RevenueID = "
         "r.RevenueID) FROM t r\nend\n",
         "x.RequestNum = r.RequestNum", "x.RevenueID = r.RevenueID"},
        {"the section outside the subquery",
         "query\n  SELECT 1 FROM t r WHERE EXISTS (SELECT 1 FROM u x WHERE x.RequestNum = r.RequestNum) AND "
         "x.RevenueID = r.RevenueID\nend\n",
         "x.RequestNum = r.RequestNum", ""},
        {"a parameter with the section's",
         "query\n  SELECT 1 FROM t q WHERE q.RequestNum = {?RequestNum} AND q.Revenueid = "
         "{?RevenueID}\nend\n",
         "q.RequestNum = {?RequestNum}", "q.Revenueid = {?RevenueID}"},
        {"a parameter alone", "query x\n  SELECT 1 FROM t n WHERE n.RequestNum = {?N}\nend\n",
         "n.RequestNum = {?N}", ""},
        {"a number from a subquery",
         "query\n  SELECT 1 FROM t q WHERE q.RequestNum IN (SELECT RequestNum FROM u WHERE RevenueID = "
         "q.RevenueID)\nend\n",
         "q.RequestNum IN (SELECT", ""},
        {"a comment line", "query\n  # x.RequestNum = r.RequestNum\n  SELECT 1\nend\n", nullptr, nullptr},
        {"outside a query", "field = {x.RequestNum = r.RequestNum}\n", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = lookUps(QString::fromLatin1(c.text));
        if (!c.predicate) {
            EXPECT_TRUE(found.isEmpty());
            continue;
        }
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found.front().first, QString::fromLatin1(c.predicate));
        EXPECT_EQ(found.front().second, QString::fromLatin1(c.section));
    }
}

} // namespace report_sections
