// The PostgreSQL text the writer gives where its exact form matters: names
// and schemas, $k parameters, field names as written, searches on the folded
// text, and what it refuses by name. (The rows both engines give are proven
// by the table of cases in tests/server/backends.)
#include "fixture.h"

#include "platform/database/database.h"

#include <QRegularExpression>

namespace dialect_test {
namespace {

using server::dialect::Target;

struct TextCase {
    const char *name;
    const char *tsql;
    const char *postgres; // the first statement's text
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class PostgresText : public DialectFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PostgresText, IsWrittenSo)
{
    const TextCase &c = GetParam();
    const auto batch =
        server::dialect::translateUncached(QString::fromUtf8(c.tsql), catalogue.get(), Target::PostgreSQL);
    ASSERT_FALSE(batch.empty());
    EXPECT_EQ(batch.front().sql.toStdString(), std::string(c.postgres)) << c.tsql;
}

const TextCase kTexts[] = {
    {"schema_per_database_and_field_names_as_written",
     "select RequestNum, A.LastName, [HospNum] from Radiology..tbRequests A, Build_File.dbo.tbCoDoctor D "
     "where A.DoctorID = D.DoctorID",
     "SELECT RequestNum AS \"RequestNum\", A.LastName AS \"LastName\", \"hospnum\" AS \"HospNum\" FROM "
     "\"RADIOLOGY\".tbRequests A, \"BUILD_FILE\".tbCoDoctor D WHERE A.DoctorID = D.DoctorID"},
    {"aliases_keep_their_case_outside_and_fold_inside",
     "select d.Total [Grand Total], 'x' = 1 from (select count(*) Total from tbRequests) d order by "
     "[grand total]",
     "SELECT d.Total AS \"Grand Total\", 1 AS \"x\" FROM (SELECT count(*) AS \"total\" FROM tbRequests) d "
     "ORDER BY \"Grand Total\" NULLS FIRST"},
    {"variables_are_numbered_parameters",
     "select HospNum from tbRequests where RequestNum = @Req or DoctorID = @doc or HospNum = @REQ",
     "SELECT HospNum AS \"HospNum\" FROM tbRequests WHERE RequestNum = rad.trimmed($1) or DoctorID = "
     "rad.trimmed($2) or HospNum = rad.trimmed($1)"},
    {"names_postgresql_reserves", "select Limit, [Only] from Build_File.dbo.tbLimits",
     "SELECT \"limit\" AS \"Limit\", \"only\" AS \"Only\" FROM \"BUILD_FILE\".tbLimits"},
    {"top_is_limit", "select top 3 RequestNum from tbRequests order by RequestNum desc",
     "SELECT RequestNum AS \"RequestNum\" FROM tbRequests ORDER BY \"RequestNum\" desc NULLS LAST LIMIT 3"},
    {"top_with_ties_fetches_the_ties", "select top 1 with ties Qty from tbRequests order by Qty",
     "SELECT Qty AS \"Qty\" FROM tbRequests ORDER BY \"Qty\" NULLS FIRST FETCH FIRST (1) ROWS WITH TIES"},
    {"like_on_folded_text_and_blanks_trimmed",
     "select RequestNum from tbRequests where LastName like 'San%' and HospNum = 'H1   '",
     "SELECT RequestNum AS \"RequestNum\" FROM tbRequests WHERE (LastName >= 'San' AND LastName < 'sao' AND "
     "CASE rad.fold(LastName) COLLATE \"C\" like rad.fold('San%') WHEN true THEN true WHEN false THEN false "
     "END) and HospNum = 'H1'"},
    // A name joined to nothing (kept from the embedded server's name index)
    // is folded itself, with no range: tested where an index holds it.
    {"like_name_joined_to_nothing_folds_the_name",
     "select RequestNum from tbRequests r where r.LastName + '' like 'San%' and FirstName + '' like 'A%'",
     "SELECT RequestNum AS \"RequestNum\" FROM tbRequests r WHERE rad.fold(r.LastName) COLLATE \"C\" like "
     "rad.fold('San%') and rad.fold(FirstName) COLLATE \"C\" like rad.fold('A%')"},
    // Nothing typed: no text is folded, NULL stays NULL.
    {"like_anything_is_a_test_for_null",
     "select RequestNum from tbRequests where LastName like '%' and not (FirstName like '%%') and Qty like "
     "'%' and HospNum not like '%'",
     "SELECT RequestNum AS \"RequestNum\" FROM tbRequests WHERE ((LastName) IS NOT NULL OR NULL) and not "
     "(((FirstName) IS NOT NULL OR NULL)) and ((Qty) IS NOT NULL OR NULL) and rad.fold(HospNum) COLLATE "
     "\"C\" not like rad.fold('%')"},
    // An age in years between two dates is written out; other parts, and
    // a date given as text, go through the function.
    {"datediff_in_years_of_two_dates_written_out",
     "select datediff(year, TransDate, getdate()) Age, datediff(month, TransDate, getdate()) M, datediff(yy, "
     "'1/1/2020', TransDate) T from tbRequests",
     "SELECT (extract(year FROM rad.getdate()) - extract(year FROM TransDate))::bigint AS \"Age\", "
     "rad.datediff('month', TransDate, rad.getdate()) AS \"M\", rad.datediff('yy', '1/1/2020', TransDate) AS "
     "\"T\" FROM tbRequests"},
    // The range is left out where the character after the prefix's last
    // would not sort right after it under the ICU collation (z, 9), and for
    // NOT LIKE.
    {"like_prefix_without_a_range",
     "select 1 from tbRequests where LastName like 'Diaz%' or LastName not like 'San%' or FirstName like "
     "'D%'",
     "SELECT 1 FROM tbRequests WHERE rad.fold(LastName) COLLATE \"C\" like rad.fold('Diaz%') or "
     "rad.fold(LastName) COLLATE \"C\" not like rad.fold('San%') or (FirstName >= 'D' AND FirstName < 'e' "
     "AND CASE rad.fold(FirstName) COLLATE \"C\" like rad.fold('D%') WHEN true THEN true WHEN false THEN "
     "false END)"},
    // A prefix holding punctuation or a wildcard is the range of its plain
    // start before it (each text it matches starts so, in any case); one
    // without a plain start is searched as it is.
    {"like_prefix_with_punctuation_ranges_its_plain_start",
     "select 1 from tbRequests where LastName like 'O''B%' or LastName like 'De-la%' or LastName like "
     "'S_N%' or LastName like '''B%'",
     "SELECT 1 FROM tbRequests WHERE (LastName >= 'O' AND LastName < 'p' AND CASE rad.fold(LastName) "
     "COLLATE \"C\" like rad.fold('O''B%') WHEN true THEN true WHEN false THEN false END) or (LastName >= "
     "'De' AND LastName < 'df' AND CASE rad.fold(LastName) COLLATE \"C\" like rad.fold('De-la%') WHEN true "
     "THEN true WHEN false THEN false END) or (LastName >= 'S' AND LastName < 't' AND CASE "
     "rad.fold(LastName) COLLATE \"C\" like rad.fold('S_N%') WHEN true THEN true WHEN false THEN false "
     "END) or rad.fold(LastName) COLLATE \"C\" like rad.fold('''B%')"},
    // A CASE of texts compared with a text: the comparison written out (the
    // CASE's own blanks trimmed), not left to a function call on each row.
    {"case_of_texts_compared_in_place",
     "select 1 from tbRequests where '1 ' = (case when Qty > 1 then case when isStat = 1 then '1' else '0' "
     "end "
     "else 'x ' end) or isnull(Status, 'X') = 'x'",
     "SELECT 1 FROM tbRequests WHERE '1' COLLATE rad.radci = rtrim((CASE when Qty > 1 then CASE when isStat "
     "= 1 "
     "then '1' else '0' END else 'x ' END), ' ') or (Status IS NULL OR Status = 'x' OR (Status COLLATE \"C\" "
     "LIKE '% ' AND rtrim(Status, ' ') = 'x'))"},
    // A text column whose NULL stands for a text, compared in a condition:
    // on the column itself, so that the server counts the rows from the
    // column's statistics. A NULL counts as the replacement compared (a
    // known truth, or the server's comparison of two texts it works out
    // once); a value ending in a blank is compared trimmed.
    {"null_replaced_compared_on_the_column",
     "select 1 from tbRequests r join Build_File..tbCoDoctor d on d.DoctorID = r.DoctorID and "
     "isnull(d.Radiologist, '') <> 'Y' where isnull(r.Status, 'A  ') = 'a' and isnull(HospNum, 'N') != 'c' "
     "and isnull(r.LastName, 'x-y') = 'X-Y'",
     "SELECT 1 FROM tbRequests r join \"BUILD_FILE\".tbCoDoctor d on d.DoctorID = r.DoctorID and "
     "(d.Radiologist IS NULL OR d.Radiologist <> 'Y' AND (d.Radiologist COLLATE \"C\" NOT LIKE '% ' OR "
     "rtrim(d.Radiologist, ' ') <> 'Y')) WHERE (r.Status IS NULL OR r.Status = 'a' OR (r.Status COLLATE "
     "\"C\" LIKE '% ' AND rtrim(r.Status, ' ') = 'a')) and (HospNum IS NULL OR HospNum <> 'c' AND "
     "(HospNum COLLATE \"C\" NOT LIKE '% ' OR rtrim(HospNum, ' ') <> 'c')) and ((r.LastName = 'X-Y' OR "
     "(r.LastName COLLATE \"C\" LIKE '% ' AND rtrim(r.LastName, ' ') = 'X-Y')) OR (r.LastName IS NULL "
     "AND 'x-y' COLLATE rad.radci = 'X-Y'))"},
    // Under a NOT a NULL that does not match would count: ruled out by name
    // (one that matches counts already).
    {"null_replaced_under_not",
     "select 1 from tbRequests where not isnull(Status, 'N') = 'x' or not (HospNum = 'H1' and "
     "isnull(LastName, '') <> '') or not isnull(DoctorID, '') = ''",
     "SELECT 1 FROM tbRequests WHERE not (Status IS NOT NULL AND (Status = 'x' OR (Status COLLATE \"C\" "
     "LIKE '% ' AND rtrim(Status, ' ') = 'x'))) or not (HospNum = 'H1' and (LastName IS NOT NULL AND "
     "(LastName <> '' AND (LastName COLLATE \"C\" NOT LIKE '% ' OR rtrim(LastName, ' ') <> '')))) or not "
     "(DoctorID IS NULL OR DoctorID = '' OR (DoctorID COLLATE \"C\" LIKE '% ' AND rtrim(DoctorID, ' ') = "
     "''))"},
    // Left as the server compares: a CASE, a value, a number or a date-time
    // column, an ISNULL inside an expression or of an expression, a text
    // not the statement's own, another comparison, the ISNULL on the right.
    {"null_replaced_left_where_not_a_plain_condition",
     "select case when isnull(Status, 'A') = 'A' then 1 end from tbRequests where isnull(Qty, '') = '' "
     "and isnull(TransDate, '') = '' and rtrim(isnull(Status, '')) = '' and isnull(Status + '', '') = '' "
     "and isnull(Status, '') = @s and isnull(Status, HospNum) = 'A' and isnull(Status, '') < 'B' and "
     "'A' = isnull(Status, 'A')",
     "SELECT CASE when rad.tsql_cmp(coalesce(Status, 'A'), 'A') = 0 then 1 END FROM tbRequests WHERE "
     "rad.tsql_cmp(rad.isnull(Qty, ''), '') = 0 and rad.tsql_cmp(rad.isnull(TransDate, ''), '1900-01-01 "
     "00:00:00.000') = 0 and rtrim(rtrim(coalesce(Status, '')), ' ') COLLATE rad.radci = '' and "
     "rad.tsql_cmp(coalesce(Status || '', ''), '') = 0 and rad.tsql_cmp(coalesce(Status, ''), "
     "rad.trimmed($1)) = 0 and rad.tsql_cmp(coalesce(Status, HospNum), 'A') = 0 and "
     "rad.tsql_cmp(coalesce(Status, ''), 'B') < 0 and rad.tsql_cmp('A', coalesce(Status, 'A')) = 0"},
    {"today_window_worked_out_once",
     "select count(*) from tbRequests where TransDate between convert(varchar(10), getdate(), 101) and "
     "convert(varchar(10), getdate(), 101) + ' 23:59:59.99'",
     "SELECT count(*) FROM tbRequests WHERE TransDate between (SELECT "
     "rad.tsql_to_datetime(rad.tsql_to_text(rad.getdate(), 10, 101), -1, 0)) and (SELECT "
     "rad.tsql_to_datetime(rad.tsql_to_text(rad.getdate(), 10, 101) || ' 23:59:59.99', -1, 0))"},
    {"like_class_as_an_expression", "select 1 from tbRequests where LastName not like '[c-d]ru_%'",
     "SELECT 1 FROM tbRequests WHERE rad.fold(LastName) COLLATE \"C\" !~ '^[c-d]ru..*$'"},
    {"identity_and_isnull", "select @@identity, scope_identity(), isnull(FirstName, '') from tbRequests",
     "SELECT rad.scope_identity(), rad.scope_identity(), coalesce(FirstName, '') FROM tbRequests"},
    {"money_in_arithmetic_calls_the_money_functions", "select Amount + Amount * 2 from tbRequests",
     "SELECT rad.tsql_money_add(Amount, rad.tsql_money_mul(Amount, 2)) FROM tbRequests"},
    {"temporary_table_made_and_filled", "select RequestNum into #Picked from tbRequests",
     "CREATE TEMPORARY TABLE \"#picked\" AS SELECT RequestNum AS \"requestnum\" FROM tbRequests"},
    {"temporary_table_declared",
     "create table #t (ID int identity(1,1) primary key, Name varchar(20) not null, Fee money, Seen "
     "datetime)",
     "CREATE TEMPORARY TABLE \"#t\" (ID bigint GENERATED BY DEFAULT AS IDENTITY primary key, Name text "
     "COLLATE "
     "rad.radci not NULL, Fee rad.money, Seen timestamp(3) without time zone)"},
    {"settled_conditions_are_booleans", "select 1 from tbRequests where '#2' = '0' or 'a' = 'A '",
     "SELECT 1 FROM tbRequests WHERE TRUE"},
    // Today's date as a column of every row: worked out once for the
    // statement (the server folds no call of the clock).
    {"clock_column_worked_out_once",
     "select RequestNum, convert(varchar(15), getdate(), 101) [Today], getdate() from tbRequests",
     "SELECT RequestNum AS \"RequestNum\", (SELECT rad.tsql_to_text(rad.getdate(), 15, 101)) AS \"Today\", "
     "(SELECT rad.getdate()) FROM tbRequests"},
    {"clock_without_a_table_as_it_stands", "select convert(varchar(15), getdate(), 101)",
     "SELECT rad.tsql_to_text(rad.getdate(), 15, 101)"},
    // A string function's text against a text: the comparison written out
    // (one comparison under the collation, where the function makes two);
    // against a column, the column's collation decides.
    {"string_function_compared_as_text",
     "select 1 from tbRequests where rtrim(LastName) <> '' and upper(FirstName) = 'ANA ' and "
     "ltrim(HospNum) > Status",
     "SELECT 1 FROM tbRequests WHERE rtrim(rtrim(LastName), ' ') COLLATE rad.radci <> '' and "
     "rtrim(upper(FirstName), ' ') COLLATE rad.radci = 'ANA' and ltrim(HospNum) > Status"},
    // The age of two dates given as their texts, from the dates; a text cut
    // shorter than a date than might be written keeps to the text.
    {"age_of_dates_written_as_texts",
     "select Laboratory.dbo.fn_LabComputeAge(convert(varchar, TransDate, 101), convert(varchar, TransDate, "
     "100)), Laboratory.dbo.fn_LabComputeAge(convert(varchar(10), TransDate, 101), '12/1/2026') from "
     "tbRequests",
     "SELECT \"LABORATORY\".fn_LabComputeAge((TransDate)::timestamp, (TransDate)::timestamp), "
     "\"LABORATORY\".fn_LabComputeAge(left(to_char((TransDate)::timestamp, 'MM/DD/YYYY'), 10), "
     "'12/1/2026') FROM tbRequests"},
    // Colons taken out of a date-time's text by PostgreSQL's own replace; a
    // search for letters goes through the function, which ignores their case.
    {"replace_in_a_dates_text",
     "select replace(convert(varchar, TransDate, 8), ':', ''), replace(convert(varchar, TransDate, 100), "
     "'a', '') from tbRequests",
     "SELECT replace(left(to_char((TransDate)::timestamp, 'HH24:MI:SS'), 30), ':', ''), "
     "rad.replace(left((to_char((TransDate)::timestamp, 'Mon ') || lpad(to_char((TransDate)::timestamp, "
     "'FMDD'), 2) || to_char((TransDate)::timestamp, ' YYYY ') || lpad(to_char((TransDate)::timestamp, "
     "'FMHH12'), 2) || to_char((TransDate)::timestamp, ':MIAM')), 30), 'a', '') FROM tbRequests"},
    {"delete_join_by_row_address",
     "delete from A from tbRequests A join Build_File..tbCoDoctor D on A.DoctorID = D.DoctorID where "
     "D.Radiologist = 'N'",
     "DELETE FROM tbRequests WHERE ctid IN (SELECT \"a\".ctid FROM tbRequests A join "
     "\"BUILD_FILE\".tbCoDoctor D on "
     "A.DoctorID = D.DoctorID WHERE D.Radiologist = 'N')"},
};

INSTANTIATE_TEST_SUITE_P(Dialect, PostgresText, ::testing::ValuesIn(kTexts),
                         [](const auto &info) { return std::string(info.param.name); });

// What PostgreSQL cannot say as the server means it is refused by name,
// never run as something else.
TEST_F(DialectFixture, PostgresWriterRefusesByName)
{
    const struct {
        const char *tsql;
        const char *named;
    } refused[] = {
        {"select @@rowcount", "@@ROWCOUNT"},
        {"select top 1 with ties RequestNum from tbRequests", "WITH TIES"},
        {"select 1 from tbRequests where LastName like '[a-c]%' escape '!'", "ESCAPE"},
        {"create table #t (ID uniqueidentifier)", "uniqueidentifier"},
    };
    for (const auto &r : refused) {
        try {
            server::dialect::translateUncached(QString::fromUtf8(r.tsql), catalogue.get(),
                                               Target::PostgreSQL);
            ADD_FAILURE() << "not refused: " << r.tsql;
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.Number(), server::dialect::kNotOnPostgreSQL) << r.tsql;
            EXPECT_TRUE(e.Description().contains(QLatin1String(r.named))) << e.Description().toStdString();
        }
        // The same text still runs on the embedded server.
        EXPECT_NO_THROW(server::dialect::translateUncached(QString::fromUtf8(r.tsql), catalogue.get()));
    }
}

// One text, two engines: the cache keeps a translation for each.
TEST_F(DialectFixture, CacheKeepsEachEnginesText)
{
    const QString tsql = QStringLiteral("select RequestNum from Radiology..tbRequests where HospNum = @h");
    const auto sqlite = server::dialect::translate(tsql, catalogue.get());
    const auto postgres = server::dialect::translate(tsql, catalogue.get(), Target::PostgreSQL);
    EXPECT_EQ(sqlite->front().sql.toStdString(), "SELECT RequestNum FROM tbRequests WHERE HospNum = @h");
    EXPECT_EQ(postgres->front().sql.toStdString(),
              "SELECT RequestNum AS \"RequestNum\" FROM \"RADIOLOGY\".tbRequests WHERE HospNum = "
              "rad.trimmed($1)");
    EXPECT_EQ(server::dialect::translate(tsql, catalogue.get())->front().sql, sqlite->front().sql);
}

// A window's search of a name by its start also names the start's first
// three characters where an index of the column holds them (the
// catalogue's mark), so that the server may read a section's newest
// requests of those three; a procedure's search (which chooses its own
// reading), a column no such index holds, a start the three plain
// characters do not begin and one with an apostrophe (searched in each of
// its stored forms) are written as before. A choice of values of a column a derived table works
// out is written as a truth of its own (counted as one row in two), a
// table's column as it is.
TEST(PostgresNameStart, IsNamedOnlyWhereAnIndexHoldsItInAWindowsStatement)
{
    using server::dialect::Author;
    using server::dialect::ColumnKind;
    std::vector<server::dialect::Catalogue::ColumnRow> rows;
    for (const char *column : {"RequestNum", "RevenueID", "LastName", "Status"})
        rows.push_back({"RADIOLOGY", "tbRequests", column, ColumnKind::Collated, QString()});
    rows.push_back({"RADIOLOGY", "tbRequests", "TransDate", ColumnKind::DateTime, QString()});
    rows[2].startIndexed = true;
    rows.push_back({"PATIENT_DATA", "tbMaster", "LastName", ColumnKind::Collated, QString()});
    const auto catalogue = server::dialect::Catalogue::fromColumns(rows);
    const auto list = [](const char *where, const char *choice) {
        return QStringLiteral(
                   "select top 100 * from (select RequestNum, TransDate, case when Status = 'V' then "
                   "'V' else 'X' end as State from Radiology..tbRequests A where %1) x where %2 order "
                   "by TransDate desc")
            .arg(QString::fromUtf8(where), QString::fromUtf8(choice));
    };
    const struct {
        const char *name;
        QString tsql;
        Author author;
        QStringList starts; // the three characters' conditions written
        bool halfCounted;   // the status choice written as a truth of its own
    } cases[] = {
        {"a name typed",
         list("A.LastName like 'Santos%'", "State in ('X', '')"),
         Author::Client,
         {"SUBSTRING(A.LastName, 1, 3) = 'SAN'"},
         true},
        {"three letters",
         list("LastName like 'san%'", "1=1"),
         Author::Client,
         {"SUBSTRING(LastName, 1, 3) = 'SAN'"},
         false},
        {"a blank among the three",
         list("LastName like 'De la%'", "1=1"),
         Author::Client,
         {"SUBSTRING(LastName, 1, 3) = 'DE '"},
         false},
        {"both forms of an apostrophe",
         list("(LastName like 'O''B%' or LastName like 'O`B%')", "1=1"),
         Author::Client,
         {},
         false},
        {"a procedure's search",
         list("A.LastName like 'Santos%'", "State in ('X', '')"),
         Author::Procedure,
         {},
         true},
        {"a status of the table's own",
         list("A.LastName like 'Sa%' and A.Status in ('X', '')", "1=1"),
         Author::Client,
         {},
         false},
        {"a column no index holds",
         QStringLiteral("select LastName from Patient_Data..tbMaster where LastName like 'Santos%'"),
         Author::Client,
         {},
         false},
        {"starts that are no plain three",
         list("A.LastName like 'S_NTOS%' or A.LastName like 'SAÑO%' or A.LastName not like 'SANTOS%' or "
              "A.LastName like '%SAN%'",
              "1=1"),
         Author::Client,
         {},
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto batch =
            server::dialect::translateUncached(c.tsql, catalogue.get(), Target::PostgreSQL, c.author);
        ASSERT_FALSE(batch.empty());
        const QString &sql = batch.front().sql;
        EXPECT_EQ(sql.count(QLatin1String("SUBSTRING(")), c.starts.size()) << sql.toStdString();
        for (const QString &start : c.starts)
            EXPECT_TRUE(sql.contains(start)) << sql.toStdString();
        EXPECT_EQ(sql.contains(QRegularExpression(
                      QStringLiteral("CASE [^ ]*state IN \\('X', ''\\) WHEN true THEN true "
                                     "WHEN false THEN false END"),
                      QRegularExpression::CaseInsensitiveOption)),
                  c.halfCounted)
            << sql.toStdString();
    }
}

} // namespace
} // namespace dialect_test
