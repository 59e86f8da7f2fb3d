// Every search that matches a name a clerk typed against a stored one goes
// through the name search (platform/database/name_search.h), which finds a
// name whichever form of the apostrophe it stores: as typed, or as the
// backtick the entry windows turn it into. The searches are found by
// reading the sources, never from a list kept by hand:
// - a function of server/procs, src/ (the platform aside) or components/
//   that calls the name search (SqlNameStarts, SqlNameContains, SqlNameIs,
//   NameForms, or a wrapper of them named below) is a name search;
// - a function whose string literals match a name column with LIKE
//   ("LastName LIKE", "a.Name LIKE", "BorrowedBy LIKE") is one too, unless
//   the match is a pick list's placeholder ("LastName LIKE '##%'"), which
//   the pick list fills through the name search (InsertSearchText); so is
//   one that compares a name part with a value ("LastName = %2", or
//   "LastName = " and a value joined to it), as the look-ups that take a
//   whole surname do (or an update that sets one);
// - a function whose literals match a column given as a placeholder
//   ("%1 LIKE") may be one: it is listed below with what the column is.
// Each is listed in the table below with the test that shows the search
// finding both forms, or why it is no search of a person's name; a search
// that matches a name without the name search, a search the table does not
// list, and a row whose search is gone each fail.

#include "support/source_tree.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

namespace name_search_inventory {

// A search's verdict in the inventory: the tests that show it find both
// forms of the apostrophe (a name search), or why it is none ("not a name:
// ...").
struct Row {
    const char *where; // "<file>::<function>"
    const char *verdict;
};

// The guard tests run on the embedded server and on PostgreSQL (the server
// suites run twice; the window tests are registered on both). "TODO-guard"
// marks a name search whose test is still to come.
const Row Inventory[] = {
    // The film loans and folders.
    {"server/procs/release_procs.cpp::borrowedFilmStatus",
     "LoanStatusNames.ANameIsFoundWhicheverFormOfTheApostropheWasStored"},
    {"server/procs/film_loan_procs.cpp::listFileNum", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    // Patients' lists.
    {"server/procs/unit_small_procs.cpp::checkAdmittedER",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/cashlist_procs.cpp::cashListOfGroup",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/cashlist_procs.cpp::cashPatientsBySurname",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/cashlist_procs.cpp::cashPaidAssessmentLines",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/walkin_procs.cpp::listWalkIn", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/nursing_procs.cpp::nameCondition", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/cash_fees_procs.cpp::searchDailyCensusPF",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/schedule_procs.cpp::opdRequestPrinting",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/timer_procs.cpp::searchAppointment",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/lookup3b_procs.cpp::requestMaster", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/lookup3b_procs.cpp::requestCondition", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/lookup3b_procs.cpp::registeredOpd", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/lookup3b_procs.cpp::cashAssessmentInfo", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/receivable_procs.cpp::billedPatients", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/result_periphery_procs.cpp::resultMaster", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/picker_procs.cpp::searchPreviousPatient", "OddRows.ThePatientPickListsFindEach"},
    {"server/procs/proc_support.cpp::nameCondition", "OddRows.ThePatientPickListsFindEach"},
    // The same search, each form of the name read apart where the embedded
    // server reads it in the list's order, merged by the searches.
    {"server/procs/proc_support.cpp::requestNameConditions",
     "NameStart.EachSearchListsThePlainSearchsRowsAndReadsTheStartsIndexWhereItServes"},
    {"server/procs/lookup3b_procs.cpp::searchRequests",
     "NameStart.EachSearchListsThePlainSearchsRowsAndReadsTheStartsIndexWhereItServes"},
    {"src/assessment/statements_status.cpp::AssessmentStatusList", "OddRows.AssessmentStatusFindsEachByName"},
    {"src/worklist/board_statements.cpp::RequestStatusSearch",
     "OddRows.ATypedLastNameFindsItsPatientWhateverItsApostrophe"},
    {"src/worklist/statements.cpp::filters", "OddRows.ATypedLastNameFindsItsPatientWhateverItsApostrophe"},
    // Doctors, technologists and users.
    {"server/procs/lookup3a_procs.cpp::nameStarts", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/lookup3a_procs.cpp::answerPeople", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/lookup3a_procs.cpp::searchRadiologists",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/lookup3b_procs.cpp::selectRadTech", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/results_procs.cpp::selectPeople", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/results_procs.cpp::selectNucMed", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/startup_procs.cpp::searchRadioUsers",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"server/procs/userlogs_procs.cpp::searchedEmployees",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"src/lookups/statements.cpp::CodeSearchDoctorCount",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"components/galvet.cpp::clsRadioEmployee::SearchCount",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    // Look-ups that take a whole surname for exactly one record.
    {"src/lookups/statements.cpp::CodeSearchDoctor", "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    {"components/galvet.cpp::clsFileNumSearch::recordStatement",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    // The pick lists' placeholders ("LastName LIKE '##%'"), filled here.
    {"src/lookups/lookup_pattern.cpp::InsertSearchText",
     "OddRows.EverySearchOfATypedNameFindsBothApostrophes"},
    // Matches of something else.
    {"server/procs/counter_procs.cpp::stampNumbers", "not a name: a slip or request number's stamp"},
    {"server/procs/walkin_procs.cpp::updateWalkIn", "not a name: sets a corrected name, matches none"},
    {"src/setup/statements_sections.cpp::UpdateDefaultRadiologist",
     "not a name: sets the default radiologist's name, matches none"},
    {"src/lookups/statements.cpp::CodeSearchExamCount", "not a name: an exam code column"},
    {"src/lookups/statements.cpp::CodeSearchExamList", "not a name: an exam code column"},
    {"src/setup/statements_sections.cpp::RevenueCodeSearch", "not a name: an exam's item name"},
    {"src/unitrequests/statements_small.cpp::PackageRequests",
     "not a name: nothing typed (a constant pattern)"},
    {"components/druglist_window.cpp::frmListDrugs::fill", "not a name: a drug's item name"},
    {"components/galvet.cpp::clsRadioSection::SearchCount", "not a name: a section's name"},
};

using sourcetree::Function;

// What the scan finds in one function.
struct Found {
    bool usesNameSearch = false;
    QStringList plainNameMatches; // "LastName LIKE %1"
    bool columnPlaceholder = false;
    bool overForms = false; // the match is written for each form NameForms gives
};

Found scan(const QString &body)
{
    static const QRegularExpression helper(QStringLiteral(
        "\\b(SqlNameStarts|SqlNameContains|SqlNameIs|NameForms|nameStarts|requestNameConditions?)\\s*\\("));
    static const QRegularExpression nameLike(
        QStringLiteral("([\\w.\\[\\]]*(?:name|borrowedby|returnedby))\\]?\\s+like\\s+(\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nameIs(
        QStringLiteral("[\\w.\\[\\]]*(?:lastname|firstname|middlename)\\]?\\s*=(?:\\s*%\\d+)?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral("^'#+\\d*%'"));
    static const QRegularExpression columnLike(QStringLiteral("%\\d+\\s+like\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    Found f;
    f.usesNameSearch = helper.match(body).hasMatch();
    f.overForms = body.contains(QLatin1String("NameForms("));
    const QString sql = sourcetree::Literals(body);
    for (auto it = nameLike.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!placeholder.match(m.captured(2)).hasMatch()) f.plainNameMatches << m.captured(0);
    }
    for (auto it = nameIs.globalMatch(sql); it.hasNext();)
        f.plainNameMatches << it.next().captured(0);
    f.columnPlaceholder = columnLike.match(sql).hasMatch();
    return f;
}

bool isName(const char *verdict)
{
    return !QString::fromLatin1(verdict).startsWith(QLatin1String("not a name"));
}

TEST(NameSearchInventory, EverySearchOfATypedNameGoesThroughTheNameSearch)
{
    std::map<QString, const char *> listed;
    for (const Row &row : Inventory)
        listed[QString::fromLatin1(row.where)] = row.verdict;
    QSet<QString> seen;
    QStringList unlisted, plain, withoutSearch;
    // The folders in the order of their names, as their files are listed.
    for (const sourcetree::PlacedFunction &function : sourcetree::FunctionsIn(
             {QStringLiteral("components"), QStringLiteral("server/procs"), QStringLiteral("src")},
             {QStringLiteral("*.cpp")})) {
        const QString &where = function.where;
        if (where.startsWith(QLatin1String("src/platform/"))) continue;
        const Found f = scan(function.body);
        if (!f.usesNameSearch && f.plainNameMatches.isEmpty() && !f.columnPlaceholder) continue;
        seen.insert(where);
        const auto row = listed.find(where);
        if (row == listed.end()) {
            unlisted << where + QStringLiteral(" (") +
                            (f.plainNameMatches.isEmpty() ? QStringLiteral("a column given as %N")
                                                          : f.plainNameMatches.join(QStringLiteral(", "))) +
                            QLatin1Char(')');
            continue;
        }
        if (!isName(row->second)) continue;
        // A name matched without the name search misses the other form;
        // so does a plain match beside it, unless it is written once for
        // each of the name's forms (NameForms).
        if (!f.usesNameSearch) withoutSearch << where;
        if (!f.overForms)
            for (const QString &match : f.plainNameMatches)
                plain << where + QStringLiteral(": ") + match;
    }
    QStringList gone, noSuchTest;
    for (const auto &[where, verdict] : listed) {
        if (!seen.contains(where)) gone << where;
        if (isName(verdict) && !QString::fromLatin1(verdict).startsWith(QLatin1String("TODO-guard")) &&
            !sourcetree::TestNames().contains(QString::fromLatin1(verdict)))
            noSuchTest << where + QStringLiteral(": ") + QString::fromLatin1(verdict);
    }
    EXPECT_EQ(noSuchTest, QStringList{}) << "rows naming a test that does not exist";
    EXPECT_EQ(unlisted, QStringList{}) << "searches to list (a name search, or why it is none)";
    EXPECT_EQ(withoutSearch, QStringList{}) << "name searches that do not use the name search";
    EXPECT_EQ(plain, QStringList{}) << "names matched by a plain LIKE";
    EXPECT_EQ(gone, QStringList{}) << "rows whose search is gone";
}

// The scan itself: each kind of match it must see.
TEST(NameSearchInventory, TheScanSeesEachKindOfMatch)
{
    struct Case {
        const char *name, *body;
        bool search, plain, column;
    } cases[] = {
        {"a plain prefix", "{\n    sql = QStringLiteral(\" AND m.LastName LIKE %1\").arg(x);\n}", false, true,
         false},
        {"split over two literals", "{\n    sql = QStringLiteral(\"WHERE p.FirstName \"\n \"LIKE %3\");\n}",
         false, true, false},
        {"a borrower", "{\n    s = QStringLiteral(\"l.BorrowedBy LIKE %1\");\n}", false, true, false},
        {"a pick list's placeholder", "{\n    q = QStringLiteral(\"Lastname LIKE '##%'\");\n}", false, false,
         false},
        {"a column given as a placeholder", "{\n    q = QStringLiteral(\" AND %1 LIKE %2\");\n}", false,
         false, true},
        {"the name search", "{\n    q = platform::SqlNameStarts(QStringLiteral(\"LastName\"), t);\n}", true,
         false, false},
        {"a code", "{\n    q = QStringLiteral(\"ItemID LIKE %1\");\n}", false, false, false},
        {"a whole surname", "{\n    q = QStringLiteral(\"WHERE p.ID = %1 OR p.LastName = %1\");\n}", false,
         true, false},
        {"a whole surname joined to its literal",
         "{\n    q = QStringLiteral(\"WHERE m.LastName = \") + SqlLiteral(t);\n}", false, true, false},
        {"a whole surname by the name search",
         "{\n    q = platform::SqlNameIs(QStringLiteral(\"m.LastName\"), code);\n}", true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Found f = scan(QString::fromLatin1(c.body));
        EXPECT_EQ(f.usesNameSearch, c.search);
        EXPECT_EQ(!f.plainNameMatches.isEmpty(), c.plain);
        EXPECT_EQ(f.columnPlaceholder, c.column);
    }
    const std::vector<Function> functions = sourcetree::Functions(QStringLiteral(
        "namespace {\n\nQString one(int a,\n           int b)\n{\n    return {};\n}\n\n} // namespace\n\n"
        "void Window::two()\n{\n    if (x) {\n    }\n}\n"));
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[0].name, "one");
    EXPECT_EQ(functions[1].name, "Window::two");
}

} // namespace name_search_inventory
