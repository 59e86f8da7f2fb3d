// The searches of a section's requests by the start of a last name, newest
// first: the embedded server reads a name of three plain letters or more
// typed from the section's index of the names' first three letters
// (ix<table>SectionNameStart), where it walked the section's every request
// newest first, and every section's from each code's part of it, the codes'
// rows merged. Each search is run as the program sends it, of the X-ray
// section and of every section, on a department
// holding a common start of a name (more requests of "SANTOS" than the
// searches look up by name), names of that start in three letter cases,
// one with an accented third letter, names shorter than three letters, an
// apostrophe stored both ways, names changed after they were written,
// readers' fees charged beside the exams, the same start in another
// section, a code written in small letters and a line with no code; its rows are compared with the rows a
// plain search of the name's start lists, and its plan with whether the index serves it.
//
// The requests master file, which lists a section's requests in name order,
// reads a name typed with an apostrophe in each form it may be stored in
// apart, each in that order.
//
// The inventory: every procedure that lists a section's requests by a name
// typed has its row below, with the case that runs it.

#include "common/session.h"
#include "server/connection/embedded_connection.h"

#include "support/native_department.h"
#include "support/source_tree.h"
#include "support/sqlite_plan_watch.h"
#include "support/worklist_by_name.h"
#include "worklist/worklist_query.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace name_start_test {

// Requests of the X-ray section, numbered NS00001.. as they come, their
// dates hours apart over three months with several at one moment, one in
// seventeen cancelled, one in five with its result; then a few renamed.
const char *const Requests[] = {
    "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 2400) "
    "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, TransDate, "
    "LastName, FirstName, swfin) "
    "SELECT printf('NS%05d', n), 'XR', printf('HNS%05d', n), printf('NS%05dOPD', n), 'XR001', 'Chest PA', "
    "strftime('%Y-%m-%d %H:%M:%S.000', '2026-09-01', '+' || ((n * 7) % 2000) || ' hours'), "
    "CASE n % 3 WHEN 0 THEN 'Santos' WHEN 1 THEN 'SANTOS' ELSE 'santos' END, 'ANA', "
    "CASE WHEN n % 17 = 0 THEN 'C' END FROM k",
    // Other names of the start, and names near it.
    "WITH RECURSIVE k(n) AS (SELECT 2401 UNION ALL SELECT n + 1 FROM k WHERE n < 2900) "
    "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, TransDate, "
    "LastName, FirstName) "
    "SELECT printf('NS%05d', n), 'XR', printf('HNS%05d', n), printf('NS%05dOPD', n), 'XR001', 'Chest PA', "
    "strftime('%Y-%m-%d %H:%M:%S.000', '2026-09-01', '+' || ((n * 11) % 2100) || ' hours'), "
    "CASE n % 10 WHEN 0 THEN 'SAÑO' WHEN 1 THEN 'SA' WHEN 2 THEN 'SAN' WHEN 3 THEN 'O''BRIEN' "
    "WHEN 4 THEN 'O`BRIEN' WHEN 5 THEN 'SANCHEZ' WHEN 6 THEN 'San Juan' ELSE 'SANCHEZ' END, 'BEN' FROM k",
    // The same start in the CT section, newer than any X-ray request.
    "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 200) "
    "INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, TransDate, "
    "LastName, FirstName) "
    "SELECT printf('NC%05d', n), 'CT', printf('HNC%05d', n), printf('NC%05dOPD', n), 'CT001', 'Head', "
    "strftime('%Y-%m-%d %H:%M:%S.000', '2026-12-01', '+' || n || ' hours'), 'SANTOS', 'CARLO' FROM k",
    // Readers' fees charged beside the X-ray exams of "SANTOS", in the
    // X-ray table (listed by the X-ray cancellation with the exams) and in
    // the CT table (not listed by it).
    "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 60) "
    "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, TransDate, "
    "LastName, FirstName, issupply) "
    "SELECT printf('NF%05d', n), 'MD', printf('HNF%05d', n), printf('NF%05dOPD', n), 'D001', 'Reader''s "
    "fee', "
    "strftime('%Y-%m-%d %H:%M:%S.000', '2026-12-01', '+' || n || ' hours'), "
    "CASE WHEN n % 2 = 0 THEN 'SANTOS' ELSE 'Sanchez' END, 'ANA', '1' FROM k",
    "INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, RevenueID, HospNum, Code, Description, TransDate, "
    "LastName, "
    "issupply) VALUES ('NG00001', 'MD', 'HNG00001', 'D001', 'Reader''s fee', '2026-12-05 08:00:00.000', "
    "'SANTOS', '1')",
    "INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, ResultDate, RadCode) "
    "SELECT RequestNum, RevenueID, HospNum, IdNum, Code, TransDate, 'D001' FROM RADIOLOGY.tbXRRequest "
    "WHERE RequestNum LIKE 'NS%' AND CAST(substr(RequestNum, 3) AS INTEGER) % 5 = 0",
    // Verified results of a few of the names stored with an apostrophe, in
    // both forms.
    "INSERT INTO RADIOLOGY.tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, ResultDate, "
    "VerifyDate, "
    "RadCode) SELECT RequestNum, RevenueID, HospNum, IdNum, Code, TransDate, TransDate, 'D002' FROM "
    "RADIOLOGY.tbXRRequest WHERE RequestNum LIKE 'NS%' AND CAST(substr(RequestNum, 3) AS INTEGER) % 20 IN "
    "(3, 4)",
    // Renamed after they were written: found by their new names only.
    "UPDATE RADIOLOGY.tbXRRequest SET LastName = 'ZUBIRI' WHERE RequestNum IN ('NS00002', 'NS00004', "
    "'NS00008')",
    "UPDATE RADIOLOGY.tbXRRequest SET LastName = 'SANDOVAL' WHERE RequestNum IN ('NS02407', 'NS02417')",
    // The section's code written in small letters (one code to the
    // server's collation: listed once), and a line written with no code at
    // all, both newer than any other.
    "UPDATE RADIOLOGY.tbXRRequest SET RevenueID = 'xr', TransDate = '2026-12-24 09:00:00.000' "
    "WHERE RequestNum = 'NS00301'",
    "INSERT INTO RADIOLOGY.tbMRIRequest (RequestNum, HospNum, IdNum, Code, Description, TransDate, LastName, "
    "FirstName) VALUES ('NM00001', 'HNM00001', 'NM00001OPD', 'MR001', 'Knee', '2026-12-24 10:00:00.000', "
    "'Sanchez', 'LUZ')",
};

// A search by the start of a name, as the program sends it, and the rows a
// plain search of the same start lists (the view's rows whose name is LIKE
// the start, in the list's order), compared by the columns named. The
// cancellation's searches read the index of the requests with no result
// yet, the others that of every request.
struct Search {
    const char *name;
    const char *call;     // %1 the text typed
    const char *expected; // %1 the name's condition
    QStringList compared;
    const char *startsIndex = "SectionNameStart";
};

const Search Searches[] = {
    {"request search",
     "RADIOLOGY..spRadio_SearchRequest '1','XR','%1'",
     "SELECT TOP 500 RequestNum FROM RADIOLOGY..tbRadiologyRequestRows WHERE RevenueID = 'XR' "
     "AND ISNULL(swfin, '') <> 'C' AND (%1) ORDER BY TransDate DESC, RequestNum",
     {"RequestNum"}},
    {"cancellation's search",
     "RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','%1'",
     "SELECT TOP 500 q.RequestNum FROM RADIOLOGY..tbRadiologyRequestRows q WHERE ISNULL(q.swfin, '') <> 'C' "
     "AND (q.RevenueID = 'XR' OR (q.issupply = '1' AND q.SectionForm = 'XRAY')) AND (%1) "
     "AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadiologyResults r WHERE r.RequestNum = q.RequestNum "
     "AND r.SectionForm = q.SectionForm) ORDER BY q.TransDate DESC, q.RequestNum",
     {"RequestNum"},
     "CancellableNameStart"},
    {"request search of every section",
     "RADIOLOGY..spRadio_SearchRequest '1','','%1'",
     "SELECT TOP 500 RequestNum FROM RADIOLOGY..tbRadiologyRequestRows WHERE ISNULL(swfin, '') <> 'C' "
     "AND (%1) ORDER BY TransDate DESC, RequestNum",
     {"RequestNum"}},
    {"cancellation's search of every section",
     "RADIOLOGY..spRadio_SearchRequestCancel_New '1','','%1'",
     "SELECT TOP 500 q.RequestNum FROM RADIOLOGY..tbRadiologyRequestRows q WHERE ISNULL(q.swfin, '') <> 'C' "
     "AND (%1) AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadiologyResults r WHERE r.RequestNum = "
     "q.RequestNum "
     "AND r.SectionForm = q.SectionForm) ORDER BY q.TransDate DESC, q.RequestNum",
     {"RequestNum"},
     "CancellableNameStart"},
    {"previous patients",
     "Radiology.dbo.Radio_SearchPreviousPatient 'XR', 'O', '1', '%1'",
     "SELECT TOP 100 HospNum, IdNum FROM RADIOLOGY..tbRadiologyRequestPatients WHERE RevenueID = 'XR' "
     "AND (HospNum = '%2' OR IdNum = '%2' OR %1) ORDER BY TransDate DESC, RequestNum",
     {"HospNum", "IdNum"}},
};

// The texts typed, the name's condition of the plain search, and whether
// the index of the names' first letters serves the search: three letters
// (in any letter case) are the start itself; a longer start of a common
// name (more than 2,000 requests) is read through it; a start of a few
// requests through the name's own index; a start of fewer than three plain
// letters, or with a letter beyond them, as before. An apostrophe is one of
// the marks a start may hold, and each form it is stored in is read apart.
struct Typed {
    const char *text;
    const char *condition;
    bool byStart;
};
const Typed Texts[] = {
    {"SAN", "LastName LIKE 'SAN%'", true},
    {"san", "LastName LIKE 'SAN%'", true},
    {"SANTOS", "LastName LIKE 'SANTOS%'", true},
    {"SANCHEZ", "LastName LIKE 'SANCHEZ%'", false},
    {"SANDOVAL", "LastName LIKE 'SANDOVAL%'", false},
    {"SA", "LastName LIKE 'SA%'", false},
    {"SAÑ", "LastName LIKE 'SAÑ%'", false},
    {"O''B", "(LastName LIKE 'O''B%' OR LastName LIKE 'O`B%')", true},
    {"SANTOSX", "LastName LIKE 'SANTOSX%'", false},
};

using Rows = std::vector<QStringList>;

Rows rowsOf(const QString &sql, const QStringList &columns)
{
    platform::Recordset rs = common::Open(sql);
    Rows rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList row;
        for (const QString &c : columns)
            row << rs.Text(rs.FieldIndex(c)).trimmed();
        rows.push_back(row);
    }
    return rows;
}

class NameStart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        home_ = new QTemporaryDir;
        db_ = NativeDepartment(home_->filePath(QStringLiteral("radiology")),
                               {std::begin(Requests), std::end(Requests)});
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        delete home_;
    }
    void SetUp() override
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db_, QStringLiteral("2001")));
    }
    void TearDown() override { common::SetUserSession({}); }

    // The rows `call` lists (by the columns named) and the plans of the
    // statements the server ran for it, " | " between a plan's lines.
    static std::pair<Rows, QString> rowsAndPlans(const QString &call, const QStringList &columns)
    {
        SqlitePlanWatch watch(*db_);
        Rows rows = rowsOf(call, columns);
        QStringList plans;
        for (const QString &statement : watch.statements())
            plans << sqliteplans::text(sqliteplans::planOf(db_->session()->handle(), statement));
        return {std::move(rows), plans.join(QStringLiteral(" || "))};
    }
    // Whether a plan sorts the rows read from an index of `index` (an index
    // whose name ends so) before its list is cut: its search of that index
    // followed by a sort, or by look-ups and then a sort.
    static bool sortsRowsOf(const QString &plans, const char *index)
    {
        return plans.contains(
            QRegularExpression(QStringLiteral("%1 \\([^|]*\\|(?: SEARCH [^|]*\\|)* USE TEMP "
                                              "B-TREE FOR ORDER BY")
                                   .arg(QLatin1String(index))));
    }

    static inline QTemporaryDir *home_ = nullptr;
    static inline std::shared_ptr<server::EmbeddedConnection> db_;
};

TEST_F(NameStart, EachSearchListsThePlainSearchsRowsAndReadsTheStartsIndexWhereItServes)
{
    int listed = 0;
    for (const Search &search : Searches)
        for (const Typed &typed : Texts) {
            SCOPED_TRACE(QStringLiteral("%1, \"%2\"")
                             .arg(QLatin1String(search.name), QString::fromUtf8(typed.text))
                             .toStdString());
            const QString call = QString::fromLatin1(search.call).arg(QString::fromUtf8(typed.text));
            const auto [rows, plans] = rowsAndPlans(call, search.compared);
            EXPECT_EQ(plans.contains(QStringLiteral("ixtbXRRequest%1 (RevenueID=? AND <expr>=?)")
                                         .arg(QLatin1String(search.startsIndex))),
                      typed.byStart);
            // Read through it, each start's requests are read in the list's
            // order, not each sorted first: the list stops at its last row.
            if (typed.byStart) {
                EXPECT_FALSE(sortsRowsOf(plans, search.startsIndex));
            }
            const Rows expected = rowsOf(QString::fromLatin1(search.expected)
                                             .replace(QLatin1String("%2"), QString::fromUtf8(typed.text))
                                             .arg(QString::fromUtf8(typed.condition)),
                                         search.compared);
            EXPECT_EQ(rows, expected);
            listed += int(rows.size());
        }
    // Full lists among them, not only empty ones.
    EXPECT_GT(listed, 3000);
}

// The rows the first letters' index holds follow the names written: a
// request renamed away from the start is not found by it, one renamed to
// it or written with it is, and one taken away is gone.
TEST_F(NameStart, TheStartsIndexFollowsTheNamesWritten)
{
    const auto numbers = [](const char *typed) {
        QStringList found;
        for (const QStringList &row : rowsOf(
                 QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','%1'").arg(QLatin1String(typed)),
                 {"RequestNum"}))
            found << row.front();
        found.sort();
        return found;
    };
    EXPECT_EQ(numbers("ZUB"), (QStringList{"NS00002", "NS00004", "NS00008"}));
    server::Session &session = *db_->session();
    session.beginTransaction();
    for (const char *sql :
         {"UPDATE RADIOLOGY.tbXRRequest SET LastName = 'Zuniga' WHERE RequestNum = 'NS00004'",
          "DELETE FROM RADIOLOGY.tbXRRequest WHERE RequestNum = 'NS00002'",
          "INSERT INTO RADIOLOGY.tbXRRequest (RequestNum, RevenueID, HospNum, TransDate, LastName) "
          "VALUES ('NS09999', 'XR', 'HNS09999', '2026-12-01 08:00:00.000', 'zubiri')"})
        session.executeNative(QStringLiteral("RADIOLOGY"), QString::fromLatin1(sql));
    session.commit();
    EXPECT_EQ(numbers("ZUB"), (QStringList{"NS00008", "NS09999"}));
    EXPECT_EQ(numbers("zun"), (QStringList{"NS00004"}));
}

// A department whose section tables hold more codes than the searches of
// every section read one by one (more than 32) is searched under the name
// alone, as before, not code by code through the index of the names'
// first letters: the same rows as the plain search.
TEST_F(NameStart, EverySectionOfManyCodesIsSearchedUnderTheNameAlone)
{
    server::Session &session = *db_->session();
    session.beginTransaction();
    session.executeNative(
        QStringLiteral("RADIOLOGY"),
        QStringLiteral(
            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 40) "
            "INSERT INTO RADIOLOGY.tbCTRequest (RequestNum, RevenueID, HospNum, Code, Description, "
            "TransDate, LastName, issupply) SELECT printf('NK%05d', n), printf('K%02d', n), "
            "printf('HNK%05d', n), 'K', 'Kit', strftime('%Y-%m-%d %H:%M:%S.000', '2026-12-25', '+' || n "
            "|| ' hours'), 'SANTOS', '1' FROM k"));
    for (const Search &search : Searches) {
        if (!QString::fromLatin1(search.call).contains(QLatin1String("'1','','%1'"))) continue;
        SCOPED_TRACE(search.name);
        const auto [rows, plans] =
            rowsAndPlans(QString::fromLatin1(search.call).arg(QLatin1String("SAN")), search.compared);
        EXPECT_FALSE(plans.contains(QLatin1String("SectionNameStart (RevenueID=? AND <expr>=?)")));
        EXPECT_EQ(rows,
                  rowsOf(QString::fromLatin1(search.expected).arg(QLatin1String("LastName LIKE 'SAN%'")),
                         search.compared));
        // The kits, newer than any other request of the name, head the list.
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), QStringList{QStringLiteral("NK00040")});
    }
    session.rollback();
}

// The requests master file by a name typed with an apostrophe (all, and the
// verified alone) lists what a plain list of the name in both its stored
// forms lists, in the file's name order; on the embedded server each form
// is read apart in that order, through the section's name index, and the
// requests of a form are not sorted before the list is cut.
TEST_F(NameStart, TheRequestsMasterFileReadsEachFormOfANameApart)
{
    const struct {
        const char *typed, *condition;
    } names[] = {
        {"O''B", "(LastName LIKE 'O''B%' OR LastName LIKE 'O`B%')"},
        {"o`b", "(LastName LIKE 'O''B%' OR LastName LIKE 'O`B%')"},
        {"O''BRIEN", "(LastName LIKE 'O''BRIEN%' OR LastName LIKE 'O`BRIEN%')"},
        {"SANTOS", "LastName LIKE 'SANTOS%'"},
        {"SAN", "LastName LIKE 'SAN%'"},
    };
    int listed = 0;
    for (const auto &name : names)
        for (const QString &verified : {QStringLiteral("0"), QStringLiteral("1")}) {
            SCOPED_TRACE(
                QStringLiteral("\"%1\", verified %2").arg(QLatin1String(name.typed), verified).toStdString());
            const auto [rows, plans] =
                rowsAndPlans(QStringLiteral("RADIOLOGY..spRadio_RequestMaster_New 'XR','%1','','%2',''")
                                 .arg(QLatin1String(name.typed), verified),
                             {"RequestNum"});
            EXPECT_FALSE(sortsRowsOf(plans, "SectionName"));
            EXPECT_FALSE(sortsRowsOf(plans, "SectionNameStart"));
            const Rows expected = rowsOf(
                QStringLiteral(
                    "SELECT TOP 500 RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE RevenueID = 'XR' "
                    "AND ISNULL(swfin, '') <> 'C' AND %1%2 ORDER BY LastName, FirstName, TransDate DESC, "
                    "RequestNum")
                    .arg(QLatin1String(name.condition), verified == QLatin1String("1")
                                                            ? QStringLiteral(" AND VerifyDate IS NOT NULL")
                                                            : QString()),
                {"RequestNum"});
            EXPECT_EQ(rows, expected);
            listed += int(rows.size());
        }
    // Full lists among them, the verified too.
    EXPECT_GT(listed, 1000);
}

// The worklist's search by a name typed in its search box, of every date:
// the newest 100 pending and drafted requests of the name, the window's own
// statement. A name of three plain letters or more typed reads the
// section's requests of its first three newest first, testing the name in
// the index, and stops at the list's last row (a name of none among them
// walks them all); the rows are those of the
// same statement with the name tested on each request (no index of the
// name), as many and of the same moments, the same requests above the last
// moment listed (requests of one moment are listed in no order of theirs).
TEST_F(NameStart, TheWorklistsSearchOfEveryDateReadsANamesStartNewestFirst)
{
    // Whether the start's index is read, and in the list's order (a name
    // typed with an apostrophe is searched in both its stored forms, one
    // start of the index, typed in either).
    const struct {
        const char *typed;
        bool byStart, inOrder;
    } texts[] = {{"SAN", true, true}, {"san", true, true}, {"SANTOS", true, true},  {"SANTOSX", true, true},
                 {"O'B", true, true}, {"o`b", true, true}, {"O'BRIEN", true, true}, {"SA", false, false}};
    int listed = 0;
    for (const auto &t : texts) {
        SCOPED_TRACE(t.typed);
        const QString statement =
            XrayWorklistOfEveryDateBy(worklist::SplitSearchText(QString::fromLatin1(t.typed)));
        ASSERT_TRUE(statement.contains(QLatin1String("LastName LIKE"), Qt::CaseInsensitive))
            << statement.toStdString();
        const QStringList columns = {QStringLiteral("Trans Date"), QStringLiteral("RequestNum"),
                                     QStringLiteral("Status")};
        const auto [rows, plans] = rowsAndPlans(statement, columns);
        EXPECT_EQ(plans.contains(QLatin1String("ixtbXRRequestSectionNameStart (RevenueID=? AND <expr>=?)")),
                  t.byStart)
            << plans.toStdString();
        if (t.inOrder) {
            EXPECT_FALSE(plans.contains(QLatin1String("TEMP B-TREE"))) << plans.toStdString();
        }
        Rows expected = rowsOf(
            QString(statement).replace(QLatin1String("LastName LIKE"), QLatin1String("LastName + '' LIKE")),
            columns);
        ASSERT_EQ(rows.size(), expected.size());
        const auto momentsAndAbove = [](Rows list) {
            QStringList moments, above;
            for (const QStringList &row : list)
                moments << row[0];
            for (const QStringList &row : list)
                if (row[0] != moments.back()) above << row[1] + QLatin1Char('|') + row[2];
            above.sort();
            return moments.join(u',') + QLatin1Char('\n') + above.join(u',');
        };
        if (!rows.empty()) {
            EXPECT_EQ(momentsAndAbove(rows), momentsAndAbove(expected));
        }
        listed += int(rows.size());
    }
    EXPECT_GT(listed, 200);
}

// Every procedure that lists a section's requests (from the request views)
// by a name typed has its row here, with the case above that runs it and
// compares its rows and its plan, or why it is none: found by reading the
// procedures, a function whose body reads a request view or table and
// searches a name (the name search, or the condition of a name's start).
TEST(NameStartInventory, EveryListOfASectionsRequestsByANameTypedHasItsRow)
{
    const std::map<QString, QString> rows = {
        // The request search, the cancellation's search and the file
        // number's (which reads its mode '1' as a film's number).
        {QStringLiteral("server/procs/lookup3b_procs.cpp::searchRequests"),
         QStringLiteral("EachSearchListsThePlainSearchsRowsAndReadsTheStartsIndexWhereItServes")},
        {QStringLiteral("server/procs/picker_procs.cpp::searchPreviousPatient"),
         QStringLiteral("EachSearchListsThePlainSearchsRowsAndReadsTheStartsIndexWhereItServes")},
        {QStringLiteral("server/procs/lookup3b_procs.cpp::requestMaster"),
         QStringLiteral("TheRequestsMasterFileReadsEachFormOfANameApart")},
        // The windows' own statements: the worklist's search box (its
        // conditions, under the list's statement).
        {QStringLiteral("src/worklist/statements.cpp::filters"),
         QStringLiteral("TheWorklistsSearchOfEveryDateReadsANamesStartNewestFirst")},
        {QStringLiteral("src/worklist/board_statements.cpp::RequestStatusSearch"),
         QStringLiteral("not a list of every date: the status board's requests of the days chosen, read "
                        "through the section's date index, the name tested on each")},
        // Not a list of their own.
        {QStringLiteral("server/procs/proc_support.cpp::nameCondition"),
         QStringLiteral("not a list: the condition the searches above write, counted in the requests")},
        {QStringLiteral("server/procs/release_procs.cpp::borrowedFilmStatus"),
         QStringLiteral("not a list of requests: the section's film loans, each one's request looked up by "
                        "its number")},
    };
    static const QRegularExpression names(QStringLiteral(
        "\\b(SqlNameStarts|SqlNameContains|SqlNameIs|NameForms|requestNameConditions?)\\s*\\("));
    QStringList found, listed;
    // A procedure's function reads the requests itself; a window's
    // statements file builds a list's conditions apart from its FROM, so
    // that any function of a file that reads the requests counts.
    for (const sourcetree::PlacedFunction &function : sourcetree::FunctionsIn(
             {QStringLiteral("server/procs"), QStringLiteral("src")}, {QStringLiteral("*.cpp")})) {
        const QString file = function.where.section(QStringLiteral("::"), 0, 0);
        const QString readFrom = file.startsWith(QLatin1String("src/"))
                                     ? sourcetree::Text(QStringLiteral(RAD_SOURCE_DIR "/") + file)
                                     : function.body;
        if (readFrom.contains(QLatin1String("tbRadiologyRequest")) && names.match(function.body).hasMatch())
            found << function.where;
    }
    for (const auto &row : rows)
        listed << row.first;
    found.sort();
    EXPECT_EQ(found, listed) << "a list of a section's requests by a name typed without its row: found "
                             << found.join(QStringLiteral(", ")).toStdString();
    const QString tests =
        sourcetree::Text(QStringLiteral(RAD_SOURCE_DIR "/tests/server/engine/name_start_test.cpp"));
    for (const auto &[where, test] : rows)
        if (!test.startsWith(QLatin1String("not "))) {
            EXPECT_TRUE(tests.contains(QStringLiteral("TEST_F(NameStart, %1)").arg(test)))
                << where.toStdString();
        }
}

} // namespace name_start_test
