// The worklist's search of every date by a name typed on the department
// server: the newest 100 pending and drafted requests of the name, the
// window's own statement. A name of three plain letters or more is also
// read by its first three (the dialect names them where an index of the
// section's requests holds them: postgres.cpp, indexes.sql), so that the
// server walks the section's requests of that start newest first and stops
// at the list's last row, each request kept looked up among the results by
// its number; it read every request of the name through the name's range
// and hashed the section's every result to join them (at a million
// patients, "SANTOS": 450 ms).
//
// The department is made here: X-ray requests over three years, a common
// name in three letter cases among names of its start, its requests half
// with a result, names stored with an apostrophe in both forms, one with a
// letter beyond ASCII whose lower case is a plain one, a name with a blank,
// an accented one; the same start in the CT section. The statement's rows
// are compared with the same statement's with the name tested on each
// request (no range of it, no start: the rows a plain search lists).

#include "server/connection/pg_connection.h"
#include "server/pg/session.h"
#include "support/pg_test.h"
#include "support/plan_watch.h"
#include "support/worklist_by_name.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

namespace name_start_plans_test {

// 24,000 X-ray requests numbered NP00001.., an hour apart, newest last, one
// in seventeen cancelled; two in three with a result, half of those
// verified (the triggers keep each request's status). One in twenty
// of the names is "SANTOS" (in three letter cases), one in ten another name
// of its start; the rest spread over 400 names. Then a few names of their
// own, and the same start in the CT section.
const char *const Department[] = {
    "INSERT INTO \"RADIOLOGY\".tbxrrequest (requestnum, revenueid, hospnum, idnum, code, description, "
    "transdate, lastname, firstname, swfin) "
    "SELECT format('NP%s', lpad(n::text, 5, '0')), 'XR', format('HNP%s', n), format('NP%sOPD', n), 'XR001', "
    "'Chest PA', timestamp '2024-01-01' + n * interval '1 hour', "
    "CASE WHEN n % 20 = 0 THEN (ARRAY['Santos', 'SANTOS', 'santos'])[n % 3 + 1] "
    "WHEN n % 10 = 1 THEN (ARRAY['SANCHEZ', 'SAN JUAN', 'SANDOVAL'])[n % 3 + 1] "
    "ELSE format('N%sNAME', n % 400) END, 'ANA', CASE WHEN n % 17 = 0 THEN 'C' END "
    "FROM generate_series(1, 24000) n",
    "INSERT INTO \"RADIOLOGY\".tbxrresult (requestnum, revenueid, hospnum, idnum, itemcode, resultdate, "
    "verifydate, radcode) "
    "SELECT requestnum, revenueid, hospnum, idnum, code, transdate, "
    "CASE WHEN substr(requestnum, 3)::int % 3 = 1 THEN transdate END, 'D001' "
    "FROM \"RADIOLOGY\".tbxrrequest WHERE left(requestnum, 2) = 'NP' AND substr(requestnum, 3)::int % 3 <> 0",
    // Names of their own among the newest: an apostrophe stored as typed
    // and as a backtick, a Kelvin sign (its lower case is k), a blank in
    // the first three, an accented third letter.
    "UPDATE \"RADIOLOGY\".tbxrrequest SET lastname = (ARRAY['O''BRIEN', 'O`BRIEN', E'\\u212AIM', 'KIM', "
    "'DE LA CRUZ', 'SAÑO'])[substr(requestnum, 3)::int % 6 + 1] "
    "WHERE left(requestnum, 2) = 'NP' AND substr(requestnum, 3)::int > 23000 AND substr(requestnum, 3)::int "
    "% 7 = 3",
    "INSERT INTO \"RADIOLOGY\".tbctrequest (requestnum, revenueid, hospnum, idnum, code, description, "
    "transdate, lastname, firstname) "
    "SELECT format('NC%s', lpad(n::text, 5, '0')), 'CT', format('HNC%s', n), format('NC%sOPD', n), 'CT001', "
    "'Head', timestamp '2026-09-01' + n * interval '1 hour' + interval '30 minutes', 'SANTOS', 'CARLO' "
    "FROM generate_series(1, 200) n",
    "ANALYZE",
};

// The worklist's search of every date by the last name as the search box
// splits it.
QString worklistByName(const QString &lastName)
{
    worklist::SearchPieces name;
    name.lastName = lastName;
    return XrayWorklistOfEveryDateBy(name);
}

// The nodes of a plan, depth first.
void eachNode(const QJsonObject &node, const std::function<void(const QJsonObject &)> &visit)
{
    visit(node);
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
        eachNode(child.toObject(), visit);
}

// The part of a plan that lists the X-ray requests' first rows: the limit
// above the scan of the X-ray table (each section's first rows are read
// under a limit of their own, then put together).
QJsonObject xrayPart(const QJsonObject &plan)
{
    QJsonObject part;
    eachNode(plan, [&](const QJsonObject &node) {
        if (node.value(QLatin1String("Node Type")).toString() != QLatin1String("Limit")) return;
        bool xray = false;
        eachNode(node, [&](const QJsonObject &n) {
            xray = xray || n.value(QLatin1String("Relation Name")).toString() == QLatin1String("tbxrrequest");
        });
        if (xray) part = node; // the innermost such limit comes last
    });
    return part;
}

class NameStartPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = new pgtest::Database(pgtest::Template::Schema);
        {
            server::pg::Link link(database->settings());
            for (const char *sql : Department)
                link.exec(QString::fromUtf8(sql));
        }
        db = std::make_shared<server::PgConnection>(database->settings());
        db->Open();
    }
    static void TearDownTestSuite()
    {
        db.reset();
        delete database;
    }

    // The request numbers a statement lists, in its order.
    static QStringList numbers(const QString &statement)
    {
        QStringList listed;
        for (platform::Recordset rs = db->Execute(statement); !rs.Eof(); rs.MoveNext())
            listed << rs.Text(QStringLiteral("RequestNum")).trimmed() + QLatin1Char('|') +
                          rs.Text(QStringLiteral("Status")).trimmed();
        return listed;
    }

    static inline pgtest::Database *database = nullptr;
    static inline std::shared_ptr<server::PgConnection> db;
};

// A name longer than its start, common in the section: the X-ray requests
// of its first three letters are walked newest first through the index of
// the section's code, the three and the date, in the list's order (no sort
// of them), each kept looked up among the results by its number (no hash
// of the results), until the list is full.
TEST_F(NameStartPlans, TheWorklistsSearchByANameWalksItsStartsRequestsNewestFirst)
{
    PlanWatch watch(db->session()->link());
    const QStringList listed = numbers(worklistByName(QStringLiteral("SANTOS")));
    ASSERT_EQ(listed.size(), 100); // a full list: the walk stops at its last row
    QJsonObject part;
    for (const PlanWatch::Plan &plan : watch.plans())
        if (const QJsonObject found = xrayPart(plan.explained.value(QLatin1String("Plan")).toObject());
            !found.isEmpty())
            part = found;
    ASSERT_FALSE(part.isEmpty());
    QStringList walked, sortedOrHashed;
    eachNode(part, [&](const QJsonObject &node) {
        const QString type = node.value(QLatin1String("Node Type")).toString();
        if (node.value(QLatin1String("Relation Name")).toString() == QLatin1String("tbxrrequest"))
            walked << type + QLatin1Char(' ') + node.value(QLatin1String("Index Name")).toString() +
                          QLatin1Char(' ') + node.value(QLatin1String("Scan Direction")).toString();
        if (type == QLatin1String("Sort") || type == QLatin1String("Incremental Sort") ||
            type == QLatin1String("Hash"))
            sortedOrHashed << type;
    });
    const QString plan = QString::fromUtf8(QJsonDocument(part).toJson(QJsonDocument::Compact));
    EXPECT_EQ(walked, QStringList{QStringLiteral("Index Scan tbxrrequestnamestart Forward")})
        << plan.toStdString();
    EXPECT_EQ(sortedOrHashed, QStringList()) << plan.toStdString();
    // Nor is either table read whole elsewhere in the plan (the
    // registrations' table, empty here, may be).
    for (const QString &fault : watch.faults())
        EXPECT_FALSE(PlanWatch::tableOf(fault).startsWith(QLatin1String("tbxr")))
            << fault.left(200).toStdString();
}

// Each name typed lists what the same statement lists with the name tested
// on each request: three letters in either case, a common name, a name of
// none among its start's requests, an apostrophe typed either way (each
// finding both stored forms), a Kelvin sign's name by its plain letters, a
// start with a blank, a start of two letters and an accented one (which
// name no start).
TEST_F(NameStartPlans, EachNameListsThePlainSearchsRows)
{
    int full = 0;
    for (const char *typed :
         {"SAN", "san", "SANTOS", "SANTOSX", "O`B", "O'BRIEN", "KIM", "DE LA", "SA", "SAÑ"}) {
        SCOPED_TRACE(typed);
        const QString statement = worklistByName(QString::fromUtf8(typed));
        ASSERT_TRUE(statement.contains(QLatin1String("LastName like"))) << statement.toStdString();
        const QStringList listed = numbers(statement);
        EXPECT_EQ(listed, numbers(QString(statement).replace(QLatin1String("LastName like"),
                                                             QLatin1String("LastName + '' like"))));
        if (listed.size() == 100) ++full;
    }
    // Full lists among them, not only short ones.
    EXPECT_GE(full, 3);
}

} // namespace name_start_plans_test
