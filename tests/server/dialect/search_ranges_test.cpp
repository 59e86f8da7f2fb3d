// Searches on a text column under the server's collation go through the
// column's index: a prefix LIKE as a range, = and ranges as they are. The
// index's order and the range's bounds must agree with the collation (case
// and trailing blanks ignored) exactly: each case runs on an indexed table
// with the catalogue, and on the same rows in a table without index or catalogue
// (today's general path), and both must give the same rows.
#include "fixture.h"

#include "platform/database/database.h"

namespace dialect_test {
namespace {

class SearchRanges : public DialectFixture {
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        for (const char *table : {"tbNames", "tbNamesPlain"})
            exec(QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, Name TEXT COLLATE RADCI, "
                                "Code TEXT COLLATE RADCI, Qty INTEGER)")
                     .arg(QLatin1String(table)));
        exec("CREATE INDEX ixNamesName ON tbNames (Name)");
        exec("CREATE INDEX ixNamesCode ON tbNames (Code)");
        // Letter case, trailing and inner blanks, tabs, the characters next to
        // the letters in ASCII (@ [ ` { ~), wildcards as data, apostrophes,
        // letters beyond ASCII (two whose case folding is an ASCII letter),
        // digits as codes, empty and blank texts, NULL.
        const char *const names[] = {"abc", "ABC", "abc ", "abc  ", "Abcd", "abc d", "abc\t", "ab", "abd",
                                     "ABD", "ab c", "AB@", "ab@x", "ab[", "ab`", "ab{", "ab~", "abc~", "ab_c",
                                     "ab%c", "O'Brien", "O'BRIEN ", "o'neil", "O`Brien", "Peña", "PEÑA",
                                     "Pena", "\u017Fan", "San", "SANTOS", "Santos  ", "santo", "\u212Aelly",
                                     "Kelly", "kELLY ", "", " ", "  x", "x", "Z", "000123OPD", "0001",
                                     "00012", "1", "H000001", "h000001 ", "H0000010", "H00001",
                                     // The department server's order: punctuation before the digits
                                     // (a9 against a:), a digit before the letters, the last letter
                                     // of the order, a full-width letter (the collator's A, the
                                     // LIKE's own letter), a combining mark and a zero-width space
                                     // after a prefix, a Georgian letter.
                                     "a9x", "a:x", "a-1", "A_1", "zzz", "ZZ9", "zz\u0301", "\uFF21\uFF22",
                                     "ab\u0301c", "ab\u200Bc", "a9\u10D0"};
        int id = 0;
        for (const char *name : names) {
            ++id;
            const QString value = QString::fromUtf8(name).replace(QLatin1Char('\''), QStringLiteral("''"));
            for (const char *table : {"tbNames", "tbNamesPlain"})
                exec(QStringLiteral("INSERT INTO %1 VALUES (%2, '%3', '%3', %2)")
                         .arg(QLatin1String(table))
                         .arg(id)
                         .arg(value));
        }
        for (const char *table : {"tbNames", "tbNamesPlain"})
            exec(QStringLiteral("INSERT INTO %1 VALUES (100, NULL, NULL, NULL)").arg(QLatin1String(table)));
        catalogue = server::dialect::Catalogue::learn(db);
    }

    // The rows of the indexed table (with the catalogue) and of the plain one
    // (general path) for one condition.
    std::pair<QString, QString> bothWays(const QString &condition)
    {
        const QString select = QStringLiteral("SELECT Id FROM Radiology..%1 WHERE %2 ORDER BY Id");
        const QString indexed = run(select.arg(QStringLiteral("tbNames"), condition));
        const auto known = std::move(catalogue);
        const QString plain = run(select.arg(QStringLiteral("tbNamesPlain"), condition));
        catalogue = known;
        return {indexed, plain};
    }

    QString translated(const QString &tsql)
    {
        return server::dialect::translateUncached(tsql, catalogue.get()).at(0).sql;
    }

    QString plan(const QString &sql)
    {
        QStringList lines;
        sqlite3_stmt *stmt = nullptr;
        const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        while (sqlite3_step(stmt) == SQLITE_ROW)
            lines << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        sqlite3_finalize(stmt);
        return lines.join(QStringLiteral(" | "));
    }
};

struct Search {
    const char *name;
    const char *condition;
    bool throughIndex; // a search on the index, not a scan of the table
};

void PrintTo(const Search &s, std::ostream *os)
{
    *os << s.name;
}

class SearchCases : public SearchRanges, public ::testing::WithParamInterface<Search> {};

TEST_P(SearchCases, SameRowsWithAndWithoutTheIndex)
{
    const Search &c = GetParam();
    const QString condition = QString::fromUtf8(c.condition);
    const auto [indexed, plain] = bothWays(condition);
    EXPECT_EQ(indexed.toStdString(), plain.toStdString()) << c.condition;
    const QString sql = translated(QStringLiteral("SELECT Id FROM Radiology..tbNames WHERE ") + condition);
    const QString how = plan(sql);
    EXPECT_EQ(how.contains(QLatin1String("SEARCH")), c.throughIndex) << sql.toStdString() << "\n"
                                                                     << how.toStdString();
}

const Search kSearches[] = {
    // Prefixes: a range in the collation's order, the LIKE kept as the filter.
    {"prefix_lower", "Name LIKE 'abc%'", true},
    {"prefix_upper", "Name LIKE 'ABC%'", true},
    {"prefix_mixed", "Name LIKE 'aBc%'", true},
    {"prefix_ending_in_blank", "Name LIKE 'abc %'", true},
    {"prefix_of_blanks", "Name LIKE ' %'", true},
    {"prefix_before_upper_letters", "Name LIKE 'ab@%'", true},
    {"prefix_ending_in_tilde", "Name LIKE 'ab~%'", true},
    {"prefix_bracket_close", "Name LIKE 'ab]%'", true},
    {"prefix_apostrophe", "Name LIKE 'O''B%'", true},
    {"prefix_backtick", "Name LIKE 'O`%'", true},
    {"prefix_s_matches_long_s", "Name LIKE 'SA%'", true},
    {"prefix_k_matches_kelvin_sign", "Name LIKE 'ke%'", true},
    {"prefix_digits", "Code LIKE '0001%'", true},
    {"prefix_hospital_number", "Code LIKE 'h00001%'", true},
    {"prefix_whole_value", "Name LIKE 'Santos%'", true},
    {"empty_prefix_every_text", "Name LIKE '%'", true},
    {"prefix_in_or", "Name LIKE 'san%' OR Code LIKE '000%'", true},
    {"prefix_ending_in_a_digit", "Name LIKE 'a9%'", true},
    {"prefix_ending_in_a_colon", "Name LIKE 'a:%'", true},
    {"prefix_ending_in_punctuation", "Name LIKE 'a-%'", true},
    {"prefix_of_the_last_letters", "Name LIKE 'zz%'", true},
    {"prefix_before_a_mark", "Name LIKE 'ab%'", true},
    {"equal_full_width", "Name = 'ab'", true},
    {"not_before_prefix", "NOT Name LIKE 'abc%'", false},
    // Today's path: wildcards inside, classes, escapes, letters beyond
    // ASCII, negation.
    {"wildcard_inside", "Name LIKE 'a_c%'", false},
    {"percent_inside", "Name LIKE 'ab%c%'", false},
    {"class", "Name LIKE '[a-c]b%'", false},
    {"escaped_wildcard", "Name LIKE 'ab!_%' ESCAPE '!'", false},
    {"beyond_ascii", "Name LIKE 'Peñ%'", false},
    {"not_like", "Name NOT LIKE 'abc%'", false},
    {"no_trailing_percent", "Name LIKE 'abc'", false},
    // Comparisons: the column's own collation, so its index serves them.
    {"equal_mixed_case", "Name = 'ABC'", true},
    {"equal_trailing_blanks", "Name = 'abc   '", true},
    {"equal_empty", "Name = ''", true},
    {"equal_beyond_ascii", "Name = 'peña'", true},
    {"literal_first", "'SANTOS' = Name", true},
    {"range", "Name >= 'ab' AND Name < 'ABD'", true},
    {"range_with_blanks", "Name > 'abc ' AND Name <= 'ABCD'", true},
    {"between", "Code BETWEEN '0001' AND '1'", true},
    {"in_list", "Code IN ('h000001', '0001 ')", true},
};

INSTANTIATE_TEST_SUITE_P(Dialect, SearchCases, ::testing::ValuesIn(kSearches),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SearchRanges, APrefixMatchesTheTextsStartingWithItWhateverTheirCase)
{
    // On the table without index or catalogue: the LIKE alone decides.
    const auto known = std::move(catalogue);
    const std::pair<const char *, const char *> cases[] = {
        {"Name LIKE 'abc%'", "1;2;3;4;5;6;7;18"},
        {"Name LIKE 'abc %'", "3;4;6"},
        {"Name LIKE 'san%'", "28;29;30;31;32"}, // the long s folds to s
        {"Name LIKE 'KE%'", "33;34;35"},        // the Kelvin sign folds to k
        {"Name LIKE 'pe%'", "25;26;27"},
        {"Name LIKE 'O''B%'", "21;22"},
        {"Name LIKE 'ab[%'", "14"},
        {"Code LIKE 'h00001%'", "48"},
        {"Code LIKE 'h000001%'", "45;46;47"},
        {"Name LIKE 'SANTOS   %'", ""},
        {"Name LIKE 'a9%'", "49;59"},
        {"Name LIKE 'zz%'", "53;54;55"},
        {"Name LIKE 'ab%'", "1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;57;58"},
    };
    for (const auto &[condition, ids] : cases)
        EXPECT_EQ(run(QStringLiteral("SELECT Id FROM Radiology..tbNamesPlain WHERE %1 ORDER BY Id")
                          .arg(QLatin1String(condition)))
                      .toStdString(),
                  ids)
            << condition;
    EXPECT_EQ(run("SELECT COUNT(*) FROM Radiology..tbNamesPlain WHERE Name LIKE '%'"), "59");
    catalogue = known;
}

TEST_F(SearchRanges, PrefixIsWrittenAsARangeInTheCollationsOrder)
{
    EXPECT_EQ(translated("SELECT Id FROM Radiology..tbNames WHERE Name LIKE 'San%'").toStdString(),
              "SELECT Id FROM tbNames WHERE (Name >= 'San' AND Name < 'SaO' AND Name LIKE 'San%')");
    // The bound is the next character in the collation's order: after a
    // digit comes A, not the colon (which sorts before the digits); a
    // prefix of the last letters has none.
    EXPECT_EQ(translated("SELECT Id FROM Radiology..tbNames WHERE Name LIKE 'a9%'").toStdString(),
              "SELECT Id FROM tbNames WHERE (Name >= 'a9' AND Name < 'aA' AND Name LIKE 'a9%')");
    EXPECT_EQ(translated("SELECT Id FROM Radiology..tbNames WHERE Name LIKE 'a-%'").toStdString(),
              "SELECT Id FROM tbNames WHERE (Name >= 'a-' AND Name < 'a,' AND Name LIKE 'a-%')");
    EXPECT_EQ(translated("SELECT Id FROM Radiology..tbNames WHERE Name LIKE 'zZ%'").toStdString(),
              "SELECT Id FROM tbNames WHERE (Name >= 'zZ' AND Name LIKE 'zZ%')");
    // Without the catalogue, or on a column of another type, the LIKE stays.
    EXPECT_EQ(server::dialect::translateUncached("SELECT Id FROM Radiology..tbNames WHERE Name LIKE 'San%'")
                  .at(0)
                  .sql.toStdString(),
              "SELECT Id FROM tbNames WHERE Name LIKE 'San%'");
    EXPECT_EQ(translated("SELECT Id FROM Radiology..tbNames WHERE Qty LIKE '1%'").toStdString(),
              "SELECT Id FROM tbNames WHERE Qty LIKE '1%'");
    EXPECT_EQ(run("SELECT COUNT(*) FROM Radiology..tbNames WHERE Qty LIKE '1%'"), "11");
}

TEST_F(SearchRanges, ColumnsArePlacedThroughAliasesViewsAndDerivedTables)
{
    exec("CREATE VIEW vwNames AS SELECT Id, Name, Qty FROM tbNames");
    catalogue = server::dialect::Catalogue::learn(db);
    const char *const placed[] = {
        "SELECT n.Id FROM Radiology..tbNames n WHERE n.Name LIKE 'ab%'",
        "SELECT tbNames.Id FROM Radiology.dbo.tbNames WHERE tbNames.Name LIKE 'ab%'",
        "SELECT Id FROM Radiology..vwNames WHERE Name LIKE 'ab%'",
        "SELECT x.Id FROM (SELECT Id, Name AS Person FROM Radiology..tbNames) x WHERE x.Person LIKE 'ab%'",
        "SELECT x.Id FROM (SELECT * FROM Radiology..tbNames) x WHERE x.Name LIKE 'ab%'",
        "SELECT Id FROM Radiology..tbNames n WHERE EXISTS (SELECT 1 FROM Build_File..tbCoDoctor d WHERE "
        "n.Name LIKE 'ab%')",
    };
    for (const char *tsql : placed)
        EXPECT_TRUE(translated(tsql).contains(QLatin1String(">= 'ab'"))) << tsql;
    // Not placed for certain: the general path.
    const char *const unplaced[] = {
        // two tables have the column
        "SELECT n.Id FROM Radiology..tbNames n JOIN Radiology..tbNamesPlain p ON p.Id = n.Id WHERE Name LIKE "
        "'ab%'",
        // a column the derived table computes
        "SELECT x.Id FROM (SELECT Id, UPPER(Name) AS Name FROM Radiology..tbNames) x WHERE x.Name LIKE 'AB%'",
        // a table the catalogue does not hold
        "SELECT Id FROM #names WHERE Name LIKE 'ab%'",
    };
    for (const char *tsql : unplaced)
        EXPECT_FALSE(translated(tsql).contains(QLatin1String(">= 'ab'"))) << tsql;
}

TEST_F(SearchRanges, TextsJoinAsTextsWithTheNullRuleKept)
{
    // Both sides known texts: SQLite's concatenation, NULL when either is.
    EXPECT_EQ(translated("SELECT Name + ', ' + Code FROM Radiology..tbNames").toStdString(),
              "SELECT (Name || ', ') || Code FROM tbNames");
    EXPECT_EQ(
        run("SELECT Name + '|' + Code, Name + NULL FROM Radiology..tbNames WHERE Id IN (1, 100) ORDER BY "
            "Id"),
        "abc|abc|NULL;NULL|NULL");
    // A number column, or a value of unknown kind, keeps the typed path.
    EXPECT_TRUE(translated("SELECT Name + Qty FROM Radiology..tbNames").contains(QLatin1String("tsql_add")));
    EXPECT_TRUE(translated("SELECT Code + @v FROM Radiology..tbNames").contains(QLatin1String("tsql_add")));
    EXPECT_EQ(run("SELECT Code + Qty FROM Radiology..tbNames WHERE Id = 44"), "45");
}

TEST_F(SearchRanges, FixedChoicesAreDecidedSoTheSearchLeftUsesItsIndex)
{
    const QString list = QStringLiteral("SELECT Id FROM Radiology..tbNames WHERE ('%1' = '0' OR Qty > 0) AND "
                                        "(('%2' = '0' AND Name LIKE 'ab%') "
                                        "OR ('%2' = '1' AND Code LIKE '000%')) ORDER BY Id");
    for (const char *current : {"0", "1"})
        for (const char *type : {"0", "1"}) {
            SCOPED_TRACE(std::string(current) + type);
            const QString tsql = list.arg(QLatin1String(current), QLatin1String(type));
            const QString sql = translated(tsql);
            EXPECT_FALSE(sql.contains(QLatin1String(" OR "))) << sql.toStdString();
            EXPECT_TRUE(plan(sql).contains(QLatin1String("SEARCH"))) << plan(sql).toStdString();
            const QString indexed = run(tsql);
            const auto known = std::move(catalogue);
            EXPECT_EQ(indexed, run(tsql));
            catalogue = known;
        }
    // Literals compare as the server compares them; dates are left to run time.
    EXPECT_EQ(translated("SELECT 1 WHERE 'abc' = 'ABC  ' AND 'a' < 'B'").toStdString(), "SELECT 1 WHERE 1");
    EXPECT_EQ(translated("SELECT 1 WHERE 'x' = 'y' OR 'x' <> 'X'").toStdString(), "SELECT 1 WHERE 0");
    EXPECT_TRUE(translated("SELECT 1 WHERE '2026-12-01 00:00:00.000' = '12/1/2026'")
                    .contains(QLatin1String("tsql_cmp")));
    EXPECT_EQ(run("SELECT CASE WHEN '1' = '1' THEN 'yes' ELSE 'no' END, 1 WHERE 'a' BETWEEN 'A' AND 'b'"),
              "yes|1");
}

} // namespace
} // namespace dialect_test
