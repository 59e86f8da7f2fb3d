// A statement's first rows over a view of queries put together by UNION
// ALL are written over each query on PostgreSQL only where every row of the
// statement comes of one row of the view: elsewhere the rows put together
// would not be the statement's (a distinct or grouped row of several
// sections' rows, a row of the other table kept once per section by a
// right join, a first row chosen inside before the statement's filter).
// The rows both ways give on the server are compared in
// tests/server/pg/list_rows_test.cpp.
#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"

#include <gtest/gtest.h>

namespace dialect_test {
namespace {

using server::dialect::Catalogue;

TEST(UnionAllParts, AreTheViewsQueriesOnlyWhenPutTogetherByUnionAllAlone)
{
    const struct {
        const char *definition;
        std::vector<QString> parts;
    } cases[] = {
        {" SELECT q.a, r.b\n   FROM (t1 q LEFT JOIN r1 r ON ((r.k = q.k)))\nUNION ALL\n SELECT q.a, "
         "NULL::text "
         "AS b\n   FROM t2 q;",
         {"SELECT q.a, r.b\n   FROM (t1 q LEFT JOIN r1 r ON ((r.k = q.k)))",
          "SELECT q.a, NULL::text AS b\n   FROM t2 q"}},
        // The words inside texts, quoted names and parentheses are no joint.
        {"SELECT 'x UNION y' AS \"UNION\" FROM t1 WHERE k IN (SELECT k FROM t3 UNION SELECT k FROM t4) UNION "
         "ALL "
         "SELECT 'it''s' AS a FROM t2",
         {"SELECT 'x UNION y' AS \"UNION\" FROM t1 WHERE k IN (SELECT k FROM t3 UNION SELECT k FROM t4)",
          "SELECT 'it''s' AS a FROM t2"}},
        // Nor are the words of a comment, as the server reads it (comments
        // nest); a view written with comments keeps them in its definition.
        {"SELECT a FROM t1 -- UNION ALL SELECT a FROM t2\n", {}},
        {"SELECT a FROM t1 /* x /* y */ UNION ALL SELECT a FROM t2 */", {}},
        {"SELECT a FROM t1 /* the first */ UNION ALL\n-- the second\nSELECT a FROM t2",
         {"SELECT a FROM t1 /* the first */", "-- the second\nSELECT a FROM t2"}},
        {"SELECT a FROM t1", {}},
        {"SELECT a FROM t1 UNION SELECT a FROM t2", {}},
        {"SELECT a FROM t1 UNION ALL SELECT a FROM t2 UNION SELECT a FROM t3", {}},
        {"SELECT a FROM t1 UNION ALL SELECT a FROM t2 EXCEPT SELECT a FROM t3", {}},
        {"SELECT a FROM t1 UNION ALL SELECT a FROM t2 ORDER BY a", {}},
        {"SELECT a FROM t1 UNION ALL SELECT a FROM t2 LIMIT 5", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Catalogue::unionAllParts(QString::fromUtf8(c.definition)), c.parts) << c.definition;
}

// The view V of two queries, a table T beside it.
std::shared_ptr<const Catalogue> twoSections()
{
    std::vector<Catalogue::ColumnRow> rows;
    for (const char *column : {"RequestNum", "TransDate", "Status", "HospNum"})
        rows.push_back({"RADIOLOGY", "V", column, server::dialect::ColumnKind::Other, QString()});
    rows.front().viewDefinition = QStringLiteral(
        "SELECT q.requestnum, q.transdate, r.status, q.hospnum FROM (t1 q LEFT JOIN r1 r ON "
        "((r.requestnum = q.requestnum))) UNION ALL SELECT q.requestnum, q.transdate, r.status, "
        "q.hospnum FROM (t2 q LEFT JOIN r2 r ON ((r.requestnum = q.requestnum)))");
    for (const char *column : {"HospNum", "Name"})
        rows.push_back({"RADIOLOGY", "T", column, server::dialect::ColumnKind::Other, QString()});
    return Catalogue::fromColumns(rows);
}

TEST(TopOfEachPart, IsWrittenOnlyWhereEachRowComesOfOneRowOfTheView)
{
    const auto catalogue = twoSections();
    const struct {
        const char *tsql;
        bool eachPart;
    } cases[] = {
        {"SELECT TOP 5 * FROM (SELECT A.RequestNum, A.TransDate [Trans Date] FROM RADIOLOGY..V A WHERE "
         "A.HospNum = 'H1') x WHERE 1=1 ORDER BY [Trans Date] DESC",
         true},
        {"SELECT TOP 5 A.RequestNum, A.TransDate, t.Name FROM RADIOLOGY..V A LEFT JOIN T t ON t.HospNum = "
         "A.HospNum WHERE A.Status = 'V' ORDER BY A.TransDate, RequestNum",
         true},
        {"SELECT TOP 5 A.RequestNum, A.TransDate FROM V A INNER JOIN T t ON t.HospNum = A.HospNum ORDER BY "
         "TransDate DESC",
         true},
        // A table of another query's FROM clause (the printed worklist's).
        {"SELECT t.RequestNum FROM (SELECT TOP 5 A.RequestNum, A.TransDate FROM V A ORDER BY A.TransDate "
         "DESC) t "
         "ORDER BY t.RequestNum",
         true},
        // The view named without an alias: its queries are known by its name.
        {"SELECT TOP 5 RequestNum, TransDate, Status FROM RADIOLOGY..V WHERE ISNULL(Status, '') <> 'C' AND "
         "Status = 'X' ORDER BY TransDate DESC, RequestNum",
         true},
        {"SELECT TOP 5 V.RequestNum, V.TransDate FROM V WHERE V.HospNum = 'H1' ORDER BY V.TransDate DESC",
         true},
        // Not the first rows of an order over the view's rows one by one.
        {"SELECT A.RequestNum FROM V A ORDER BY A.RequestNum", false},
        {"SELECT TOP 5 A.RequestNum FROM V A", false},
        {"SELECT DISTINCT TOP 5 A.HospNum FROM V A ORDER BY A.HospNum", false},
        {"SELECT TOP 5 A.HospNum, COUNT(*) N FROM V A GROUP BY A.HospNum ORDER BY A.HospNum", false},
        {"SELECT TOP 5 MAX(A.TransDate) Latest FROM V A ORDER BY Latest", false},
        {"SELECT TOP 5 * FROM (SELECT DISTINCT A.HospNum FROM V A) x ORDER BY HospNum", false},
        {"SELECT TOP 5 * FROM (SELECT TOP 10 A.HospNum FROM V A ORDER BY A.TransDate) x ORDER BY HospNum",
         false},
        {"SELECT TOP 5 t.Name, A.RequestNum FROM T t LEFT JOIN V A ON A.HospNum = t.HospNum ORDER BY Name",
         false},
        {"SELECT TOP 5 A.RequestNum FROM V A RIGHT JOIN T t ON A.HospNum = t.HospNum ORDER BY RequestNum",
         false},
        {"SELECT TOP 5 PERCENT A.RequestNum FROM V A ORDER BY A.RequestNum", false},
        {"SELECT TOP 5 WITH TIES A.RequestNum FROM V A ORDER BY A.RequestNum", false},
        // An order the rows put together cannot be ordered by again.
        {"SELECT TOP 5 A.RequestNum FROM V A ORDER BY A.TransDate", false},
        {"SELECT TOP 5 A.RequestNum FROM V A ORDER BY CONVERT(varchar(23), A.TransDate, 121)", false},
        {"SELECT TOP 5 A.RequestNum, A.TransDate, A.TransDate FROM V A ORDER BY TransDate", false},
        // A query each row of another runs.
        {"SELECT t.Name, (SELECT TOP 1 A.RequestNum FROM V A WHERE A.HospNum = t.HospNum ORDER BY "
         "RequestNum) R "
         "FROM T t",
         false},
        // Variables given the first row's values.
        {"SELECT TOP 1 @n = A.RequestNum FROM V A ORDER BY A.RequestNum", false},
        // A table of one query.
        {"SELECT TOP 5 t.Name FROM T t ORDER BY t.Name", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tsql);
        const auto batch = server::dialect::translateUncached(QString::fromUtf8(c.tsql), catalogue.get(),
                                                              server::dialect::Target::PostgreSQL);
        ASSERT_EQ(batch.size(), 1u);
        const QString &sql = batch.front().sql;
        EXPECT_EQ(sql.contains(QLatin1String("AS rad_top")), c.eachPart) << sql.toStdString();
        if (c.eachPart) {
            // Each query in the view's place, under the statement's own order and limit.
            EXPECT_EQ(sql.count(QLatin1String("LIMIT 5")), 3) << sql.toStdString();
            EXPECT_TRUE(sql.contains(QLatin1String("FROM (t1 q LEFT JOIN r1 r"))) << sql.toStdString();
            EXPECT_TRUE(sql.contains(QLatin1String("FROM (t2 q LEFT JOIN r2 r"))) << sql.toStdString();
            EXPECT_FALSE(sql.contains(QLatin1String(".V "), Qt::CaseInsensitive)) << sql.toStdString();
        }
    }
}

} // namespace
} // namespace dialect_test
