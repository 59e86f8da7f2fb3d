// The system's T-SQL against a small fixture: one row per dialect feature and
// per trap the client relies on.
#include "fixture.h"

#include "platform/database/database.h"

namespace dialect_test {
namespace {

// Runs T-SQL batches through the fixture and compares the flattened result with a text kept beside
// the batch. Each entry of kCases becomes a test of its own: the instantiation at the end copies
// the entries into the parameter generator, gtest hands one to DialectCases, and the test body
// passes its batch to run() and checks what comes back. A new dialect feature therefore needs only
// a new entry, with no new test code. The struct holds bare pointers, so its texts must outlive
// the tests; the string literals used here do.
struct Case {
    // Becomes the last part of the gtest name, so it may hold only ASCII letters, digits and
    // underscores, and no two entries may share one; gtest aborts at registration otherwise. It is
    // also what PrintTo writes for a failing entry.
    const char *name;
    // A whole batch, not just one query: update_from_join changes rows and then selects them, so
    // that a change which returns no rows of its own can still be checked. Statements may follow
    // each other with or without a semicolon, and both forms are tested. Long batches are split
    // into adjacent literals, which the compiler joins with nothing between them, so the blank at
    // a break has to stand inside one of the quotes or two words run together.
    const char *tsql;
    // The result flattened to text: columns are parted by "|", rows by ";", and a null reads NULL.
    // Rows of a second select in the batch follow after the same ";", as in money_to_text_styles,
    // where two rows of three columns are followed by one row of one column. Numbers appear
    // without trailing zeros, so the money product 18.4172 * 1.1562 = 21.29396664, rounded to
    // 21.2940, is written 21.294. Numbers converted to varchar in the batch keep their zeros, as
    // 1.5000 does.
    const char *expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as Case.
// Without it gtest would dump the struct as raw bytes, which are pointer values that say nothing
// about the entry and can change from run to run. Only the name is written here; the batch itself
// is added to the failure message by the test body.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds GetParam() without bringing in another testing::Test. TestWithParam
// would derive from Test a second time, beside the one a fixture class already has, and the
// conversion to Test would become ambiguous. The class needs no body: run() comes from
// DialectFixture and the entry from the interface.
class DialectCases : public DialectFixture, public ::testing::WithParamInterface<Case> {};

// gtest builds a new fixture object for each entry, and the expected texts rely on each batch
// meeting the same starting rows. delete_without_from removes R4 and counts 3 requests, yet the
// later delete_from_join still expects R2;R4. Batches also create tables such as tbCopy and tbNew,
// which would already exist on a repeated run if they were kept. Sharing one database between the
// entries would make results depend on their order and on the test filter.
TEST_P(DialectCases, GivesTheServersResult)
{
    // A reference is enough, since gtest keeps the parameter alive until the test is over.
    // GetParam() may be called only inside a parameterized test, so a plain TEST_F on this class
    // could not use it.
    const Case &c = GetParam();
    // Declared before the try block so that the comparison can stand after it. It is read only
    // when run() has returned normally, because the handler leaves the test.
    QString actual;
    // A refused batch is reported here with the error's own description and statement text. Left
    // uncaught, it would reach gtest as an exception of a type it may not be able to describe.
    // Only DbError is handled; anything else thrown still goes to gtest and counts as a failure
    // there, without these details.
    try {
        // The batch has to be decoded as UTF-8, because like_server_rules matches 'Peña' against
        // 'PEÑ%'. Read as Latin-1, each accented letter would turn into two characters that no
        // longer differ only by case, and the match would fail. Results also depend on the clock:
        // the entry getdate expects 2026-12-01 14:05:09.123, so the fixture must hold the time
        // there, and today_window counts R2 and R3 because both fall on that day.
        actual = run(QString::fromUtf8(c.tsql));
    } catch (const platform::DbError &e) {
        // FAIL returns from the test function at once, so no second failure is added by comparing
        // an empty result. It works here because the body returns void; in a helper that returns a
        // value it would not compile. The statement goes on a line of its own, since batches can
        // be long.
        FAIL() << e.Description().toStdString() << "\n" << e.Sql().toStdString();
    }
    // The comparison is exact, unlike equality inside the server's SQL, which ignores case and
    // trailing blanks. Blanks in the expected text therefore count: update_from_left_join wants "N
    // " with the blank stored in the data, and style 100 pads a one-digit day or hour, as in "Dec
    // 2 2026  8:00AM". Row order counts as well, so a batch returning several rows should carry an
    // order by. The batch is streamed because the printed parameter shows only the name.
    EXPECT_EQ(actual.toStdString(), std::string(c.expected)) << c.tsql;
}

const Case kCases[] = {
    // Names
    {"three_part_names_any_case", "select RequestNum from radiology..tbrequests where RequestNum = 'R1'",
     "R1"},
    {"dbo_owner", "SELECT LastName FROM Build_File.dbo.tbCoDoctor WHERE DoctorID = 'D1'", "Lim"},
    {"upper_dbo_owner", "SELECT LastName FROM BUILD_FILE.DBO.TBCODOCTOR WHERE DOCTORID = 'D2'", "Tan"},
    {"bracketed_names",
     "Select [LastName] [Doc Name] From [Build_File]..[tbCoDoctor] Where [DoctorID] = 'D1'", "Lim"},
    {"glued_alias_after_call",
     "select isnull(Qty,0)Onhand from RADIOLOGY..tbRequests where RequestNum = 'R3'", "0"},
    {"glued_bracket_alias", "Select LastName[Emp] FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D1'", "Lim"},
    {"alias_equals_expr",
     "select Age=Qty * 2, 'Label' = HospNum from Radiology..tbRequests where RequestNum='R2'", "4|H2"},
    {"two_space_column_dot", "select A. RequestNum from Radiology..tbRequests A where A.RequestNum = 'R4'",
     "R4"},
    // Equality under the server's collation
    {"case_insensitive_equality", "select count(*) from Radiology..tbRequests where LastName = 'CRUZ'", "2"},
    {"trailing_blanks_ignored", "select count(*) from Radiology..tbRequests where HospNum = 'H1   '", "2"},
    {"trailing_blank_in_data", "select DoctorID from Build_File..tbCoDoctor where Radiologist = 'n'", "D2"},
    {"literal_vs_literal_case", "select case when 'abc' = 'ABC ' then 1 else 0 end", "1"},
    {"isnull_result_compares_ci", "select count(*) from Radiology..tbRequests where isnull(Status,'x') = 'X'",
     "2"},
    {"expression_vs_text_compares_as_server",
     "select case when isnull(Qty, '') = '' then 'empty' else 'set' end, case when isnull(Qty,'0') = '1' "
     "then 1 else 0 end"
     " from Radiology..tbRequests where RequestNum in ('R1','R3') order by RequestNum",
     "set|1;empty|0"},
    {"in_list_ci", "select count(*) from Radiology..tbRequests where IsNull(Status,'X') in ('v', '')", "2"},
    // NULL traps
    {"isnull_on_null",
     "select ISNULL(FirstName, '(none)') from Radiology..tbRequests where RequestNum = 'R3'", "(none)"},
    {"plus_with_null_is_null",
     "select LastName + ', ' + FirstName from Radiology..tbRequests where RequestNum = 'R3'", "NULL"},
    {"plus_concatenates",
     "select LastName + ', ' + FirstName + ' ' + left(FirstName,1) + '.' from Radiology..tbRequests where "
     "RequestNum='R1'",
     "Cruz, Ana A."},
    {"plus_adds_numbers", "select Qty + 1, 2 + 3 * 4 from Radiology..tbRequests where RequestNum = 'R2'",
     "3|14"},
    {"division",
     "select 7 / 2, Qty / 2, 7 % Qty, Amount / Qty, -7 / Qty from Radiology..tbRequests where RequestNum = "
     "'R4'",
     "3|2|3|308.6419|-1"},
    {"plus_text_digits_and_number", "select '5' + 1, 1 + '5', max(Qty) + 1 from Radiology..tbRequests",
     "6|6|5"},
    {"plus_date_and_days", "select convert(varchar(10), getdate() + 1, 101)", "12/02/2026"},
    {"upper_of_concatenation",
     "Select UPPER(Lastname + ', ' + Firstname + ' ' + Middlename) [Emp] FROM Build_File..tbCoDoctor WHERE "
     "DoctorID = 'D1'",
     "LIM, JOSE PEREZ"},
    // Dates
    {"date_literal_us_form",
     "select count(*) from Radiology..tbRequests where TransDate >= '12/1/2026' and TransDate < '12/2/2026'",
     "2"},
    {"date_literal_between_with_time",
     "select count(*) from Radiology..tbRequests A where A.transdate between '12/1/2026' AND '12/1/2026  "
     "23:59:59.99'",
     "2"},
    {"date_literal_iso_and_compact",
     "select count(*) from Radiology..tbRequests where TransDate > '2026-12-01T00:00:00.000' and TransDate "
     "<= '20261202 08:00'",
     "2"},
    {"date_literal_am_pm",
     "select RequestNum from Radiology..tbRequests where TransDate = '12/1/2026 2:30 PM'", "R3"},
    {"date_equality_midnight", "select RequestNum from Radiology..tbRequests where TransDate = '12/01/2026'",
     "R2"},
    {"convert_date_range_on_column",
     "select count(*) from Radiology..tbRequests A where convert(date,A.Transdate,101) >= '12/1/2026' and "
     "convert(date,A.Transdate,101) <= '12/1/2026'",
     "2"},
    {"convert_date_between_on_column",
     "select count(*) from Radiology..tbRequests A where convert(date, A.TransDate) between '11/30/2026' and "
     "'12/1/2026'",
     "3"},
    {"date_minus_days",
     "select convert(varchar, TransDate - 1, 101), convert(varchar, getdate() - 2, 101), Qty - 1, '5' - 2 "
     "from Radiology..tbRequests where RequestNum = 'R2'",
     "11/30/2026|11/29/2026|1|3"},
    {"today_window",
     "select count(*) from Radiology..tbRequests where TransDate between convert(varchar(10), getdate(), "
     "101) and convert(varchar(10), getdate(), 101) + ' 23:59:59.99'",
     "2"},
    {"getdate", "SELECT getdate() as serverdate", "2026-12-01 14:05:09.123"},
    {"convert_styles",
     "select convert(varchar(10),getdate(),101), convert(varchar,getdate(),103), "
     "convert(varchar,getdate(),108),"
     " convert(varchar,getdate(),110), convert(varchar,getdate(),112), convert(varchar(19),getdate(),120)",
     "12/01/2026|01/12/2026|14:05:09|12-01-2026|20261201|2026-12-01 14:05:09"},
    {"convert_style_100_and_more",
     "select convert(varchar,TransDate,100), convert(varchar(50),TransDate,0), "
     "convert(varchar,TransDate,102),"
     " convert(varchar,TransDate,111), convert(varchar,TransDate,113), convert(varchar,TransDate,121)"
     " from Radiology..tbRequests where RequestNum = 'R4'",
     "Dec  2 2026  8:00AM|Dec  2 2026  8:00AM|2026.12.02|2026/12/02|02 Dec 2026 08:00:00:000|2026-12-02 "
     "08:00:00.000"},
    {"sorting_key_from_styles",
     "select convert(varchar,A.transdate,12) + replace(convert(varchar,A.transdate,8),':','') from "
     "Radiology..tbRequests A where RequestNum='R3'",
     "261201143000"},
    {"convert_to_datetime_day_first", "select convert(varchar, convert(datetime, '25/12/2026', 103), 101)",
     "12/25/2026"},
    {"datediff_counts_boundaries",
     "select datediff(year, '12/31/2026', '1/1/2027'), datediff(day, '12/1/2026 23:59', '12/2/2026 00:01'),"
     " datediff(month, '1/31/2026', '2/1/2026'), datediff(hour, '12/1/2026 1:59', '12/1/2026 2:00'),"
     " datediff(week, '12/5/2026', '12/6/2026'), datediff(dd, '12/2/2026', '12/1/2026')",
     "1|1|1|1|1|-1"},
    {"dateadd_and_datepart",
     "select convert(varchar, dateadd(month, 1, '1/31/2026'), 101), convert(varchar, dateadd(dd, -1, "
     "'3/1/2024'), 101),"
     " datepart(dw, '12/6/2026'), datepart(hour, TransDate), year(TransDate), month(TransDate), "
     "day(TransDate)"
     " from Radiology..tbRequests where RequestNum='R3'",
     "02/28/2026|02/29/2024|1|14|2026|12|1"},
    {"date_literal_forms_read_us_english",
     "select count(*) from Radiology..tbRequests where TransDate >= '12/01/2026 12:00AM' and TransDate < "
     "'2026/12/02 08:00:00'",
     "2"},
    {"date_literal_on_the_left",
     "select RequestNum from Radiology..tbRequests where '12/1/2026 2:30 PM' = TransDate", "R3"},
    {"date_variable_compared_as_date",
     "declare @d varchar(30) set @d = '12/1/2026 2:30 PM' select RequestNum from Radiology..tbRequests where "
     "TransDate = @d",
     "R3"},
    {"date_not_between",
     "select RequestNum from Radiology..tbRequests where TransDate not between '12/1/2026' and '12/1/2026 "
     "23:59:59' order by 1",
     "R1;R4"},
    {"date_column_of_derived_table",
     "select count(*) from (select TransDate D from Radiology..tbRequests) x where x.D >= '12/1/2026'", "3"},
    {"text_column_keeps_text_comparison",
     "select count(*) from Radiology..tbRequests where LastName = '12/1/2026' or Status = '2026-12-01'", "0"},
    {"convert_styles_of_stored_value",
     "select convert(varchar, TransDate, 8), convert(varchar(8), TransDate, 12), convert(varchar, TransDate, "
     "103), convert(varchar(10), TransDate, 101), convert(varchar, TransDate, 120), convert(varchar(16), "
     "TransDate, 120), convert(varchar, TransDate, 110), convert(varchar(11), TransDate, 100) from "
     "Radiology..tbRequests where RequestNum = 'R3'",
     "14:30:00|261201|01/12/2026|12/01/2026|2026-12-01 14:30:00|2026-12-01 14:30|12-01-2026|Dec  1 2026"},
    {"date_literals_in_list",
     "select RequestNum from Radiology..tbRequests where TransDate in ('20261201', '12/1/2026 2:30 PM', "
     "'2026-12-02T08:00:00') order by 1",
     "R2;R3;R4"},
    {"date_literals_not_in_list",
     "select RequestNum from Radiology..tbRequests where TransDate not in ('20261201', '11/30/2026 11:59:59 "
     "PM') order by 1",
     "R3;R4"},
    {"date_literals_in_list_of_date_expression",
     "select RequestNum from Radiology..tbRequests where dateadd(day, 1, TransDate) in ('12/2/2026', "
     "'Dec 3 2026 8:00AM') order by 1",
     "R2;R4"},
    {"date_literals_in_list_of_derived_column",
     "select x.N from (select RequestNum N, TransDate D from Radiology..tbRequests) x where x.D in "
     "('12/1/2026', '2026-12-02 08:00') order by 1",
     "R2;R4"},
    {"date_literals_either_side_of_date_expression",
     "select RequestNum from Radiology..tbRequests where dateadd(day, 1, TransDate) >= '12/3/2026' or "
     "'12/2/2026' = dateadd(day, 1, TransDate) order by 1",
     "R2;R4"},
    {"date_literals_between_on_date_expression",
     "select RequestNum from Radiology..tbRequests where dateadd(day, 1, TransDate) between '12/2/2026' and "
     "'12/2/2026 23:59' order by 1",
     "R2;R3"},
    // Money: four decimals, exact in every operation
    {"money_cast_sum_is_exact",
     "select case when cast(0.1 as money) + cast(0.2 as money) = 0.3 then 1 else 0 end", "1"},
    {"money_column_plus_number_compares_exactly",
     "select RequestNum from Radiology..tbRequests where Amount + 0.2 = 0.3", "R3"},
    {"money_column_times_int", "select RequestNum from Radiology..tbRequests where Amount * 3 = 0.3", "R3"},
    {"money_negated_stays_money", "select RequestNum from Radiology..tbRequests where -Amount + 0.3 = 0.2",
     "R3"},
    {"money_difference_of_columns",
     "select case when A.Amount - B.Amount = 0.1 then 1 else 0 end from Radiology..tbRequests A, "
     "Radiology..tbRequests B where A.RequestNum = 'R2' and B.RequestNum = 'R3'",
     "1"},
    {"money_product_rounds_to_four_decimals", "select cast(18.4172 as money) * cast(1.1562 as money)",
     "21.294"},
    {"money_division_cuts_to_four_decimals",
     "select cast(1 as money) / 3 * 3, cast(1.00 as money) / cast(18.4172 as money)", "0.9999|0.0542"},
    {"money_cast_rounds_half_away",
     "select cast(1.23455 as money), cast(-1.23455 as money), cast('$1,234.5' as money)",
     "1.2346|-1.2346|1234.5"},
    {"money_sum_compares_exactly",
     "select case when sum(Amount) = 0.3 then 1 else 0 end from Radiology..tbRequests where RequestNum in "
     "('R2','R3')",
     "1"},
    {"money_to_text_styles",
     "update Radiology..tbRequests set Amount = 150 where RequestNum = 'R1' "
     "select convert(varchar, Amount), convert(varchar, Amount, 2), cast(Amount as varchar(10)) from "
     "Radiology..tbRequests where RequestNum in ('R1', 'R4') order by RequestNum;"
     "select convert(varchar, cast(1234567.891 as money), 1)",
     "150.00|150.0000|150.00;1234.57|1234.5678|1234.57;1,234,567.89"},
    // Money with a decimal is a decimal, at the precision and scale the
    // server gives it, computed exactly
    {"money_times_decimal_keeps_every_decimal",
     "select cast(1.2345 as money) * 0.5, cast(100 as money) * 0.12345, Amount * 1.5 from "
     "Radiology..tbRequests where RequestNum = 'R4'",
     "0.61725|12.345|1851.8517"},
    {"money_plus_or_minus_decimal_keeps_the_decimals_scale",
     "select cast(1 as money) + 0.00005, cast(2 as money) - 0.00001, 0.5 - Amount from Radiology..tbRequests "
     "where RequestNum = 'R3'",
     "1.00005|1.99999|0.4"},
    {"money_divided_by_decimal", "select cast(1 as money) / 1.28, cast(10 as money) / 0.3",
     "0.78125|33.333333"},
    {"money_with_decimal_prints_at_its_scale",
     "select convert(varchar, cast(1 as money) + 0.5), convert(varchar, cast(1.2345 as money) * 0.5), "
     "convert(varchar, cast(1 as money) / 1.28), cast(Amount * 2.0 as varchar(10)) from "
     "Radiology..tbRequests "
     "where RequestNum = 'R2'",
     "1.5000|0.61725|0.78125000|0.40000"},
    {"money_and_decimals_chained_stay_exact",
     "select case when cast(1 as money) * 0.1 * 0.1 * 3 = 0.03 then 1 else 0 end, case when Amount * 0.1 + "
     "0.2 * Amount = 0.03 then 1 else 0 end from Radiology..tbRequests where RequestNum = 'R3'",
     "1|1"},
    {"money_average_is_money",
     "select avg(Amount), convert(varchar, avg(Amount), 2), avg(distinct Amount) from Radiology..tbRequests "
     "where RequestNum in ('R1', 'R2', 'R3')",
     "50.1333|50.1333|50.1333"},
    {"money_sum_of_subqueries_compares_exactly",
     "select case when (select Amount from Radiology..tbRequests where RequestNum = 'R2') + (select Amount "
     "from Radiology..tbRequests where RequestNum = 'R3') = 0.3 then 1 else 0 end",
     "1"},
    {"money_sum_of_variables_compares_exactly",
     "declare @a money, @b money "
     "set @a = (select Amount from Radiology..tbRequests where RequestNum = 'R2') "
     "select @b = Amount from Radiology..tbRequests where RequestNum = 'R3' "
     "select case when @a + @b = 0.3 then 1 else 0 end, case when @a + (select Amount from "
     "Radiology..tbRequests where RequestNum = 'R3') = 0.3 then 1 else 0 end",
     "1|1"},
    {"money_average_compares_exactly",
     "select case when avg(Amount) = 0.15 then 1 else 0 end from Radiology..tbRequests where RequestNum in "
     "('R2','R3')",
     "1"},
    // Names in brackets or double quotes are names
    {"double_quoted_column", "select \"LastName\" from Radiology..tbRequests where \"RequestNum\" = 'R1'",
     "Cruz"},
    // TOP
    {"top_with_order_by", "select top 2 RequestNum from Radiology..tbRequests order by TransDate desc",
     "R4;R3"},
    {"top_in_parentheses", "select top (1) RequestNum from Radiology..tbRequests order by RequestNum", "R1"},
    {"top_in_subquery",
     "select RequestNum from Radiology..tbRequests where TransDate = (select top 1 TransDate from "
     "Radiology..tbRequests order by TransDate)",
     "R1"},
    {"top_in_derived_table",
     "select count(*) from (select top 3 * from Radiology..tbRequests order by RequestNum) X", "3"},
    {"top_in_each_union_part",
     "select top 1 RequestNum from Radiology..tbRequests where HospNum='H1' UNION ALL select top 1 "
     "RequestNum from Radiology..tbRequests where HospNum = 'H3'",
     "R1;R4"},
    {"union_all_in_derived_table",
     "select count(*) from (select RequestNum from Radiology..tbRequests union all select DoctorID from "
     "Build_File..tbCoDoctor) A",
     "6"},
    {"top_percent", "select top 50 percent RequestNum from Radiology..tbRequests order by RequestNum",
     "R1;R2"},
    {"order_by_bracketed_alias_outside",
     "select * from (select LastName [Patient Name], RequestNum from Radiology..tbRequests where Qty is not "
     "null) A ORDER BY [Patient Name] Desc, RequestNum",
     "Santos|R4;Reyes|R2;Cruz|R1"},
    {"order_by_derived_column_ignores_case",
     "select [Name] from (select 'b' as [Name] union all select 'A' union all select 'C') x order by [Name]",
     "A;b;C"},
    {"worklist_shape",
     "select * from ( select  top 50  case when isnull(A.Status,'') <> '' then A.Status else 'X' end as "
     "[Status], "
     "convert(varchar,A.transdate,12) + replace(convert(varchar,A.transdate,8),':','') As "
     "[SortingTransDate], "
     "A.Hospnum [Hosp #],  A.LastName + ', ' + A.FirstName  as [Patient Name],  "
     "convert(varchar,A.TransDate,100) as [Transaction Date], "
     "Age=datediff(year, '1/1/1990', A.TransDate), B.LastName [Doctor], A.transdate As [Trans Date] "
     " from RADIOLOGY..tbRequests A WITH(NOLOCK)  left join BUILD_FILE..tbCoDoctor B ON A.DoctorID = B. "
     "DoctorID  where 1=1  "
     " and A.transdate between '12/1/2026' AND '12/1/2026  23:59:59.99' and A.HospNum in ('H1','h2') )x "
     "WHERE  [Status] in( 'X','V','','')",
     "V|261201000000|H2|Reyes, Ben|Dec  1 2026 12:00AM|36|Tan|2026-12-01 00:00:00.000;"
     "X|261201143000|H1|NULL|Dec  1 2026  2:30PM|36|Lim|2026-12-01 14:30:00.000"},
    // Hints, comments, keywords
    {"nolock_hint", "select count(*) from RADIOLOGY..tbRequests A WITH(NOLOCK) where A.isStat = 1", "2"},
    {"bare_nolock_hint", "select count(*) from RADIOLOGY..tbRequests (nolock)", "4"},
    {"quotes_and_comment_marks_in_strings",
     "select 'a--b', 'it''s', N'/*x*/', [a]]b] from (select 1 as [a]]b]) t", "a--b|it's|/*x*/|1"},
    {"comments",
     "select /* block */ RequestNum -- to the end\n from Radiology..tbRequests where RequestNum = 'R2'",
     "R2"},
    {"bit_from_text", "select count(*) from Radiology..tbRequests where isStat = '1'", "2"},
    // Functions
    {"len_ignores_trailing_blanks", "select len('ab  '), len(''), len(NULL)", "2|0|NULL"},
    {"string_functions",
     "select left('abcdef', 2), right('abcdef', 2), substring('abcdef', 2, 3), substring('abc', 0, 2),"
     " charindex('C', 'abcabc'), charindex('c', 'abcabc', 4), replace('aXbx', 'x', '-'), ltrim(rtrim('  a  "
     "')), space(2) + 'x'",
     "ab|ef|bcd|a|3|6|a-b-|a|  x"},
    {"lower_and_upper",
     "select lower(LastName), upper(FirstName), lower(Status) from Radiology..tbRequests where RequestNum = "
     "'R3'",
     "cruz|NULL|NULL"},
    {"numbers",
     "select round(2.675, 2), round(1234.5678, -2), round(7, 0), ROUND(2.5, 0), str(3.14159, 6, 2), "
     "isnumeric('12.5'), isnumeric('x')",
     "2.68|1200|7|3|  3.14|1|0"},
    {"count_distinct", "select count(distinct HospNum) from Radiology..tbRequests", "3"},
    {"exact_money_sum", "select sum(Amount) from Radiology..tbRequests where RequestNum in ('R2','R3')",
     "0.3"},
    {"cast_and_convert_types",
     "select cast('12' as int) + 1, convert(money, '1.23456'), cast(1.5 as numeric(12,2)), convert(bit, "
     "'true'), cast(Qty as varchar) + 'x'"
     " from Radiology..tbRequests where RequestNum = 'R4'",
     "13|1.2346|1.5|1|4x"},
    {"case_expression_concat",
     "select case when isnull(Status,'') <> '' then 'ONGOING' else 'NEW' end + '!' from "
     "Radiology..tbRequests where RequestNum = 'R3'",
     "NEW!"},
    {"like_server_rules",
     "select case when 'Peña' like 'PEÑ%' then 1 else 0 end, case when 'abc' like 'a[a-c]c' then 1 else 0 "
     "end,"
     " case when 'abc' like '[^a]%' then 1 else 0 end, case when '50%' like '50!%' escape '!' then 1 else 0 "
     "end,"
     " case when 'aXb' like 'a_b' then 1 else 0 end, case when 'abcbd' like '%b_' then 1 else 0 end",
     "1|1|0|1|1|1"},
    {"like_with_concatenated_pattern",
     "select count(*) from Radiology..tbRequests where LastName like '%' + 'ru' + '%'", "2"},
    {"three_part_function_becomes_plain", "select Radiology.dbo.len('abc ') as L", "3"},
    {"joins_across_databases",
     "Select A.RequestNum, B.LastName From Radiology..tbRequests A INNER JOIN BUILD_FILE..tbCoDoctor B ON "
     "A.DoctorID = B.DoctorID Where A.HospNum = 'h1' order by 1",
     "R1|Lim;R3|Lim"},
    // Batches, control flow and changes
    {"if_not_exists_insert",
     "IF NOT EXISTS(SELECT 1 FROM  build_file..tbCoDoctor WHERE DoctorID='D9' )  BEGIN  INSERT INTO "
     "build_file..tbCoDoctor (DoctorID,LastName)  VALUES('D9','New' ) End  "
     "select LastName from Build_File..tbCoDoctor where DoctorID = 'd9'",
     "New"},
    {"if_exists_else",
     "IF EXISTS (select top 1 isnull(Qty,0) + 1 from Radiology..tbRequests where RequestNum = 'none') Begin "
     "select 'yes' End Else Begin select 'no' End",
     "no"},
    {"insert_with_subquery_value",
     "Insert Build_File..tbCoDoctor(DoctorID,LastName) Values((select top 1 isnull(Qty,0) + 1 from "
     "Radiology..tbRequests order by Qty desc),'Five');"
     "select LastName from Build_File..tbCoDoctor where DoctorID = '5'",
     "Five"},
    {"several_statements_without_separator",
     "update Radiology..tbRequests set Status = 'Y' where RequestNum = 'R3' select Status from "
     "Radiology..tbRequests where RequestNum = 'R3'",
     "Y"},
    {"delete_without_from",
     "DELETE Radiology..tbRequests WHERE RequestNum = 'R4'  select count(*) from Radiology..tbRequests", "3"},
    {"update_from_join_with_alias",
     "UPDATE A SET Status = B.Radiologist FROM Radiology..tbRequests A INNER JOIN Build_File..tbCoDoctor B "
     "ON A.DoctorID = B.DoctorID WHERE A.HospNum = 'H1';"
     "select RequestNum, Status from Radiology..tbRequests where HospNum = 'H1' order by 1",
     "R1|Y;R3|Y"},
    {"update_from_left_join",
     "UPDATE A SET A.Status = isnull(B.Radiologist, '-') FROM Radiology..tbRequests A LEFT JOIN "
     "Build_File..tbCoDoctor B ON A.DoctorID = B.DoctorID;"
     "select RequestNum, Status from Radiology..tbRequests order by 1",
     "R1|Y;R2|N ;R3|Y;R4|-"},
    {"delete_from_join",
     "DELETE A FROM Radiology..tbRequests A JOIN Build_File..tbCoDoctor B ON A.DoctorID = B.DoctorID WHERE "
     "B.Radiologist = 'Y';"
     "select RequestNum from Radiology..tbRequests order by 1",
     "R2;R4"},
    {"select_into",
     "select RequestNum into Radiology..tbCopy from Radiology..tbRequests where Qty > 1 select count(*) from "
     "Radiology..tbCopy",
     "2"},
    {"create_table_in_named_database",
     "create table Build_File..tbNew (Code varchar(5) not null, Amount money) insert into "
     "BUILD_FILE.dbo.tbNew values ('x', 1.5) select Code, Amount from build_file..tbnew",
     "x|1.5"},
    {"declare_set_and_use", "declare @n int, @name varchar(10) set @n = 2 select @n * 3", "6"},
    // Another database's table, stored under a longer name in the server's
    // file, is known by its own name wherever the statement names it.
    {"other_database_table_by_its_own_name",
     "select tbCoDoctor.LastName from Build_File..tbCoDoctor where tbCoDoctor.DoctorID = 'D1'", "Lim"},
    {"other_database_join_by_table_names",
     "select tbRequests.RequestNum, tbCoDoctor.LastName from Radiology..tbRequests inner join "
     "Build_File..tbCoDoctor on tbCoDoctor.DoctorID = tbRequests.DoctorID where tbRequests.RequestNum = 'R2'",
     "R2|Tan"},
    {"update_other_database_by_its_own_name",
     "update Build_File..tbCoDoctor set LastName = 'Lin' where tbCoDoctor.DoctorID = 'D1' "
     "select LastName from Build_File..tbCoDoctor where DoctorID = 'D1'",
     "Lin"},
    {"update_other_database_from_join",
     "update Build_File..tbCoDoctor set Radiologist = 'X' from Build_File..tbCoDoctor inner join "
     "Radiology..tbRequests on tbRequests.DoctorID = tbCoDoctor.DoctorID where tbRequests.RequestNum = 'R2' "
     "select DoctorID from Build_File..tbCoDoctor where Radiologist = 'X'",
     "D2"},
    {"delete_other_database_from_join",
     "delete Build_File..tbCoDoctor from Build_File..tbCoDoctor inner join Radiology..tbRequests on "
     "tbRequests.DoctorID = tbCoDoctor.DoctorID where tbRequests.RequestNum = 'R2' "
     "select DoctorID from Build_File..tbCoDoctor",
     "D1"},
    {"drop_other_database_table",
     "select * into Build_File..tbGone from Build_File..tbCoDoctor drop table Build_File..tbGone "
     "select count(*) from Build_File..tbCoDoctor",
     "2"},
    {"delete_other_database_by_its_own_name",
     "delete from Build_File..tbCoDoctor where tbCoDoctor.DoctorID = 'D2' select count(*) from "
     "build_file..tbcodoctor",
     "1"},
};

INSTANTIATE_TEST_SUITE_P(Tsql, DialectCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case> &info) {
                             // By default gtest would number the entries, and inserting one in the
                             // middle of the table would then rename all that follow. Taking the
                             // name from the entry keeps filters and test reports stable when the
                             // table is reordered. The result must be a std::string, so the text
                             // is copied out of the literal.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace dialect_test
