// One table of cases, run on both engines: the embedded server's SQLite
// (the dialect fixture) and the department server's PostgreSQL (the same
// tables in the schemas "RADIOLOGY" and "BUILD_FILE" of a fresh database with
// base.sql and functions.sql installed, the T-SQL translated for PostgreSQL
// and run through the link). Each proves a difference the hospital's server
// hides and the program relies on: dates held in one form, bracketed names,
// exact money, comparisons that ignore letter case and trailing blanks, TOP,
// ISNULL, `+` with NULL, identities.
#include "fixture.h"

#include "platform/database/database.h"
#include "platform/vb/currency.h"
#include "server/pg/link.h"
#include "support/pg_test.h"

#include <QFile>

// The server's SQL files are resources of the server library.
static void initServerFiles()
{
    Q_INIT_RESOURCE(server_files);
}

namespace dialect_test {
namespace {

using server::dialect::Statement;
using server::dialect::Target;

struct BackendCase {
    const char *name;
    const char *tsql;
    const char *expected;
    // Where PostgreSQL gives another answer by design (see the case), else null.
    const char *onPostgres = nullptr;
};

void PrintTo(const BackendCase &c, std::ostream *os)
{
    *os << c.name;
}

const BackendCase kBackendCases[] = {
    // Dates held in one form: compared, sorted and printed as dates
    {"date_compared_with_us_text",
     "select RequestNum from Radiology..tbRequests where TransDate >= '12/1/2026' and TransDate < "
     "'12/2/2026' order by TransDate",
     "R2;R3"},
    {"date_compared_with_iso_and_compact_text",
     "select count(*) from Radiology..tbRequests where TransDate between '2026-12-01' and '20261202'", "2"},
    {"date_of_a_column_as_a_range",
     "select RequestNum from Radiology..tbRequests where convert(date, TransDate) = '12/01/2026' order by 1",
     "R2;R3"},
    {"dates_sort_as_dates", "select top 2 RequestNum from Radiology..tbRequests order by TransDate desc",
     "R4;R3"},
    {"convert_styles",
     "select convert(varchar(10), TransDate, 101), convert(varchar(10), TransDate, 103), convert(varchar(8), "
     "TransDate, 108), convert(varchar(8), TransDate, 112), convert(varchar(19), TransDate, 120) from "
     "Radiology..tbRequests where RequestNum = 'R3'",
     "12/01/2026|01/12/2026|14:30:00|20261201|2026-12-01 14:30:00"},
    {"convert_default_style",
     "select convert(varchar(20), TransDate) from Radiology..tbRequests where "
     "RequestNum = 'R1'",
     "Nov 30 2026 11:59PM"},
    {"name_start_negated_and_as_a_value",
     "select RequestNum, case when LastName like 'cr%' then 1 else 0 end from Radiology..tbRequests where "
     "not (LastName like 'cr%') or FirstName like 'an%' order by RequestNum",
     "R1|1;R2|0;R4|0"},
    {"convert_pads_day_and_hour_cuts_and_keeps_null",
     "select convert(varchar(20), A.TransDate), convert(varchar(6), A.TransDate, 100), convert(varchar(4), "
     "A.TransDate, 112), convert(varchar(10), B.TransDate, 101) from Radiology..tbRequests A left join "
     "Radiology..tbRequests B on B.RequestNum = 'none' where A.RequestNum = 'R4'",
     "Dec  2 2026  8:00AM|Dec  2|2026|NULL"},
    {"datediff_counts_boundaries",
     "select datediff(day, A.TransDate, B.TransDate), datediff(hour, A.TransDate, B.TransDate), "
     "datediff(year, '12/31/2026', '1/1/2027'), datediff(month, A.TransDate, B.TransDate) from "
     "Radiology..tbRequests A, Radiology..tbRequests B where A.RequestNum = 'R1' and B.RequestNum = 'R2'",
     "1|1|1|1"},
    // In years, between two dates: the year boundary counts (32 days from
    // Nov 30 is Jan 1, 2027), a missing date gives NULL.
    {"datediff_in_years_of_two_dates",
     "select datediff(year, A.TransDate, dateadd(day, 32, A.TransDate)), datediff(yy, A.TransDate, "
     "A.TransDate), datediff(YEAR, B.TransDate, A.TransDate) from Radiology..tbRequests A left join "
     "Radiology..tbRequests B on B.RequestNum = 'none' where A.RequestNum = 'R1'",
     "1|0|NULL"},
    {"dateadd_keeps_the_last_day_of_a_month",
     "select convert(varchar(10), dateadd(month, 1, '1/31/2026'), 101), convert(varchar(16), dateadd(day, "
     "2, TransDate), 120), convert(varchar(10), dateadd(yy, -1, TransDate), 112) from Radiology..tbRequests "
     "where RequestNum = 'R4'",
     "02/28/2026|2026-12-04 08:00|20251202"},
    {"date_text_with_style_103", "select convert(varchar(10), convert(datetime, '01/12/2026', 103), 101)",
     "12/01/2026"},
    {"date_parts",
     "select year(TransDate), month(TransDate), day(TransDate), datepart(hh, TransDate), datepart(dw, "
     "TransDate) from Radiology..tbRequests where RequestNum = 'R3'",
     "2026|12|1|14|3"},
    // Bracketed and quoted names
    {"date_compared_with_a_variables_text",
     "declare @d varchar(20) set @d = '12/1/2026 2:00 PM' "
     "select RequestNum from Radiology..tbRequests where TransDate >= @d order by RequestNum",
     "R3;R4"},
    {"bracketed_names",
     "Select [LastName] [Doc Name], D.[DoctorID] From [Build_File]..[tbCoDoctor] D Where [DoctorID] = 'D1'",
     "Lim|D1"},
    {"three_part_names_any_case",
     "select R.RequestNum, D.LastName from radiology.dbo.tbRequests R join BUILD_FILE..TBCODOCTOR D on "
     "R.DoctorID = D.DoctorID where R.HospNum = 'H2'",
     "R2|Tan"},
    {"derived_table_columns_by_their_alias",
     "select T.Total, T.[Last Name] from (select count(*) Total, LastName [Last Name] from "
     "Radiology..tbRequests group by LastName) T where T.Total > 1",
     "2|Cruz"},
    // Exact money
    {"money_constants_add_exactly",
     "select case when cast(0.1 as money) + cast(0.2 as money) = 0.3 then 1 else 0 end", "1"},
    {"money_column_sum_is_exact",
     "select case when sum(Amount) = 0.3 then 1 else 0 end from Radiology..tbRequests where RequestNum in "
     "('R2', 'R3')",
     "1"},
    {"money_of_subqueries_adds_exactly",
     "select case when (select Amount from Radiology..tbRequests where RequestNum = 'R2') + (select Amount "
     "from Radiology..tbRequests where RequestNum = 'R3') = 0.3 then 1 else 0 end",
     "1"},
    {"money_of_variables_adds_exactly",
     "declare @a money, @b money "
     "select @a = Amount from Radiology..tbRequests where RequestNum = 'R2' "
     "set @b = (select Amount from Radiology..tbRequests where RequestNum = 'R3') "
     "select case when @a + @b = 0.3 then 1 else 0 end",
     "1"},
    {"money_average_and_products",
     "select avg(Amount), cast(18.4172 as money) * cast(1.1562 as money), cast(1 as money) / 3 * 3 from "
     "Radiology..tbRequests where RequestNum in ('R1', 'R2', 'R3')",
     "50.1333|21.294|0.9999"},
    {"money_times_a_float_column",
     "select Amount * Rate from Radiology..tbRequests R, Radiology..tbRates T where R.RequestNum = 'R4'",
     "154.321"},
    // (As text: the link reads every numeric as money, to four decimals.)
    {"money_with_decimals_keeps_every_decimal",
     "select convert(varchar, cast(1 as money) + 0.5), convert(varchar, cast(1.2345 as money) * 0.5), "
     "convert(varchar, cast(1 as money) / 1.28)",
     "1.5000|0.61725|0.78125000"},
    {"money_to_text",
     "select convert(varchar, Amount), convert(varchar, Amount, 1) from Radiology..tbRequests "
     "where RequestNum = 'R4'",
     "1234.57|1,234.57"},
    // Letter case and trailing blanks
    {"equality_ignores_case", "select count(*) from Radiology..tbRequests where LastName = 'CRUZ'", "2"},
    {"literal_trailing_blanks_ignored", "select count(*) from Radiology..tbRequests where HospNum = 'h1   '",
     "2"},
    {"in_list_ignores_case_and_blanks",
     "select RequestNum from Radiology..tbRequests where Status in ('v ', 'x') order by RequestNum",
     "R1;R2;R4"},
    {"like_prefix_ignores_case",
     "select RequestNum from Radiology..tbRequests where LastName like 'SAN%' or LastName like 'c_u%' order "
     "by RequestNum",
     "R1;R3;R4"},
    {"like_class", "select RequestNum from Radiology..tbRequests where LastName like '[r-s]%' order by 1",
     "R2;R4"},
    // A search with nothing typed matches any text, a number included, but
    // not NULL: NULL as a value too, so that NOT around it leaves R3 out.
    {"like_any_text_leaves_out_null",
     "select RequestNum, case when FirstName like '%' then 1 else 0 end, case when not (FirstName like '%') "
     "then 1 else 0 end, case when Qty like '%%' then 1 else 0 end from Radiology..tbRequests where not "
     "(Status like '%') or Status like '%' order by RequestNum",
     "R1|1|0|1;R2|1|0|1;R4|1|0|1"},
    {"order_by_ignores_case", "select Note from Radiology..tbNotes order by Note, ID", "apple;Banana;cherry"},
    {"distinct_ignores_case", "select count(distinct LastName) from Radiology..tbRequests", "3"},
    // A CASE of texts and an ISNULL compared as texts are: any letter case,
    // trailing blanks of either side ignored, NULL neither equal nor unequal
    // (as the worklist's filters test them)
    {"case_of_texts_compared",
     "select RequestNum, case when (case when Qty > 1 then 'b' end) < 'C ' then 1 else 0 end, case when 'A' "
     "<> (case when isStat = 1 then 'b' else null end) then 1 else 0 end, case when (case when Qty > 1 then "
     "case when isStat = 1 then 'Y' else 'n' end else 'N' end) = 'y ' then 1 else 0 end from "
     "Radiology..tbRequests order by RequestNum",
     "R1|0|1|0;R2|1|0|0;R3|0|0|0;R4|1|1|1"},
    {"case_of_texts_null_is_not_unequal",
     "select count(*) from Radiology..tbRequests where not ((case when Qty > 1 then 'a' end) = 'b')", "2"},
    {"computed_values_compared_with_null",
     "select RequestNum, case when FirstName + '' = 'ANA ' then 1 else 0 end from Radiology..tbRequests "
     "where "
     "not (FirstName + '' = 'x') and not (dateadd(day, 1, case when Qty > 0 then TransDate end) = "
     "'12/3/2026') order by RequestNum",
     "R1|1;R2|0;R4|0"},
    {"isnull_of_a_text_compared",
     "select DoctorID from Build_File..tbCoDoctor where isnull(Radiologist, '') = 'n' or isnull(MiddleName, "
     "'x') = 'X'",
     "D2"},
    // Stored trailing blanks: the embedded server ignores them in = too;
    // PostgreSQL's collation keeps them (the program stores none: its
    // windows trim what is typed).
    {"stored_trailing_blank", "select DoctorID from Build_File..tbCoDoctor where Radiologist = 'n'", "D2",
     ""},
    // TOP, ISNULL, `+` and NULL
    {"top_n", "select top 2 RequestNum from Radiology..tbRequests order by RequestNum desc", "R4;R3"},
    {"null_sorts_first_and_top_picks_by_it",
     "select isnull(Qty, -1) from Radiology..tbRequests order by Qty; select top 1 isnull(Qty, 0) + 1 from "
     "Radiology..tbRequests order by Qty desc",
     "-1;1;2;4;5"},
    {"top_percent", "select top 50 percent RequestNum from Radiology..tbRequests order by RequestNum",
     "R1;R2"},
    {"top_in_a_union_part",
     "select * from (select top 1 RequestNum from Radiology..tbRequests order by RequestNum desc) A union "
     "all "
     "select DoctorID from Build_File..tbCoDoctor where DoctorID = 'd1'",
     "R4;D1"},
    {"isnull_replaces_null",
     "select isnull(FirstName, '(none)'), isnull(Qty, 0) from Radiology..tbRequests where RequestNum = 'R3'",
     "(none)|0"},
    {"isnull_converts_to_the_first_kind",
     "select case when isnull(Qty, '') = '' then 'empty' else 'set' end, isnull(Qty, '7'), isnull(Amount, "
     "''), "
     "convert(varchar(10), isnull(TransDate, ''), 101) from Radiology..tbRequests where RequestNum in ('R1', "
     "'R3') order by RequestNum",
     "set|1|150.1|11/30/2026;empty|7|0.1|12/01/2026"},
    {"plus_with_null_is_null",
     "select LastName + ', ' + FirstName from Radiology..tbRequests where RequestNum in ('R1', 'R3') order "
     "by RequestNum",
     "Cruz, Ana;NULL"},
    {"plus_adds_numbers_and_text_digits",
     "select Qty + 1, '5' + 1 from Radiology..tbRequests where "
     "RequestNum = 'R2'",
     "3|6"},
    {"string_functions",
     "select len('ab  '), charindex('B', 'abcb', 3), replace('aXbx', 'x', '-'), left(LastName, 2), "
     "substring(LastName, 2, 3) from Radiology..tbRequests where RequestNum = 'R4'",
     "2|4|a-b-|Sa|ant"},
    // A letter beyond the Basic Multilingual Plane (𠮷, two UTF-16 units) is
    // one character to every text function, and to LIKE's _, on both.
    {"text_functions_count_a_supplementary_letter_as_one",
     "select len('a𠮷b'), charindex('b', 'a𠮷b'), charindex('b', 'a𠮷bb', 4), "
     "left('a𠮷b', 2), right('a𠮷b', 2), substring('a𠮷b', 2, 1) from "
     "Radiology..tbRequests where RequestNum = 'R4'",
     "3|3|4|a𠮷|𠮷b|𠮷"},
    {"like_underscore_takes_a_supplementary_letter_whole",
     "select count(*) from Radiology..tbRequests where RequestNum = 'R4' and 'a𠮷b' like 'a_b' and "
     "'a𠮷b' not like 'a__b' and 'x𠮷y𠮷b' like '%𠮷_' and "
     "'x𠮷y' like '%_y'",
     "1"},
    // REPLACE ignores letter case beyond ASCII too, on both.
    {"replace_ignores_letter_case_beyond_ascii",
     "select replace('\u00c9cole', '\u00e9', 'e'), replace('\u03a3O\u03a6IA', '\u03c3', 's'), "
     "replace('STRA\u00dfE', '\u00df', 'ss') from Radiology..tbRequests where RequestNum = 'R4'",
     "ecole|sO\u03a6IA|STRAssE"},
    // A capital sigma that ends a word is lower-cased as the final sigma,
    // and CHARINDEX finds either sigma as the capital, on both.
    {"lower_writes_the_final_sigma_and_charindex_finds_either",
     "select lower('\u039f\u0394\u039f\u03a3'), lower('\u03a3\u039f\u03a6\u0399\u0391 "
     "\u039f\u0394\u039f\u03a3."
     "'), charindex('\u03a3', '\u039f\u0394\u039f\u03a3'), charindex('\u03c2', "
     "'\u03a3\u039f\u03a6\u0399\u0391') "
     "from Radiology..tbRequests where RequestNum = 'R4'",
     "\u03bf\u03b4\u03bf\u03c2|\u03c3\u03bf\u03c6\u03b9\u03b1 \u03bf\u03b4\u03bf\u03c2.|4|1"},
    // Odd text searched by its first letters, folded alike on both (Unicode's
    // simple case folding, one letter for one): a capital sigma ending a
    // name is the sigma inside one; the long s is an s; ß is no ss, and its
    // capital is ß; the Turkish İ is itself alone and the dotless ı no i;
    // Georgian capitals (Mtavruli) find the letters written without them,
    // full-width letters their own small forms only, a letter beyond the
    // Basic Multilingual Plane (Deseret) its small form.
    {"like_finds_a_greek_name_ending_in_sigma_by_its_first_letters",
     "insert into Radiology..tbNotes (Note) values ('ΟΔΟΣΑΚΗΣ'), ('ΟΔΟΣ') "
     "select Note from Radiology..tbNotes where Note like 'ΟΔΟΣ%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'οδος%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'οδος' order by ID "
     "select Note from Radiology..tbNotes where Note like 'ΟΔΟ[Σ]%' order by ID "
     "declare @p varchar(20) select @p = 'ΟΔΟΣ%' "
     "select Note from Radiology..tbNotes where Note like @p order by ID",
     "ΟΔΟΣΑΚΗΣ;ΟΔΟΣ;ΟΔΟΣΑΚΗΣ;ΟΔΟΣ;ΟΔΟΣ;ΟΔΟΣΑΚΗΣ;ΟΔΟΣ;ΟΔΟΣΑΚΗΣ;ΟΔΟΣ"},
    {"like_folds_the_long_s_and_keeps_the_sharp_s",
     "insert into Radiology..tbNotes (Note) values ('SANTOS'), ('Straße'), ('STRASSE') "
     "select Note from Radiology..tbNotes where Note like 'ſan%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'STRAẞ%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'strass%' order by ID "
     "declare @p varchar(20) select @p = 'ſan%' "
     "select Note from Radiology..tbNotes where Note like @p order by ID",
     "SANTOS;Straße;STRASSE;SANTOS"},
    {"like_keeps_the_turkish_dotted_and_dotless_i_apart",
     "insert into Radiology..tbNotes (Note) values ('İZMİR'), ('ISPARTA'), ('ığdır') "
     "select Note from Radiology..tbNotes where Note like 'i%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'İ%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'I%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'ı%' order by ID",
     "ISPARTA;İZMİR;ISPARTA;ığdır"},
    {"like_folds_georgian_full_width_and_supplementary_capitals",
     "insert into Radiology..tbNotes (Note) values ('ᲒᲔᲝᲠᲒᲘ'), ('ＳＡＮＴＯＳ'), "
     "('𐐀𐐁') "
     "select Note from Radiology..tbNotes where Note like 'გეო%' order by ID "
     "select Note from Radiology..tbNotes where Note like 'ｓａｎ%' order by ID "
     "select count(*) from Radiology..tbNotes where Note like 'san%' "
     "select Note from Radiology..tbNotes where Note like '𐐨%' order by ID",
     "ᲒᲔᲝᲠᲒᲘ;ＳＡＮＴＯＳ;0;𐐀𐐁"},
    // = and ORDER BY follow the department server's collation on both (ICU's
    // root order, letter case and width ignored): punctuation before the
    // digits, the digits before the letters; a full-width letter is its
    // letter; the dotted İ and the dotless ı are letters of their own after
    // i; the long s an s with a mark, ß after ss; the final sigma a sigma;
    // Georgian capitals (Mtavruli) their letters, after the Greek; a letter
    // beyond the Basic Multilingual Plane (Deseret) its small form; Chinese
    // last. A search by first letters (LIKE, the fold above) answers alike.
    {"odd_text_sorted_alike",
     "insert into Radiology..tbNotes (Note) values ('a1'), ('a-'), ('a_'), ('a~'), ('aB'), ('aＡ'), ('aა'), "
     "('a中'), ('a𐐀'), ('aſ'), ('as'), ('aß'), ('ast'), ('aı'), ('aİ'), ('ai'), ('aς'), ('aσ'), "
     "('aᲒ'), "
     "('aგ'), ('a('), ('a9') "
     "select Note from Radiology..tbNotes where ID >= 4 order by Note, ID",
     "a_;a-;a(;a~;a1;a9;aＡ;aB;ai;aİ;aı;as;aſ;aß;ast;aς;aσ;aა;aᲒ;aგ;a𐐀;a中"},
    {"odd_text_compared_alike",
     "insert into Radiology..tbNotes (Note) values ('a1'), ('a-'), ('a_'), ('aB'), ('aＡ'), ('aა'), ('a中'), "
     "('a𐐀'), ('aſ'), ('as'), ('aß'), ('aı'), ('aİ'), ('ai'), ('aς'), ('aσ'), ('aᲒ'), ('aგ'), "
     "('a9') "
     "select count(*) from Radiology..tbNotes where Note = 'AS' "
     "select count(*) from Radiology..tbNotes where Note = 'ASS' "
     "select count(*) from Radiology..tbNotes where Note = 'aσ' "
     "select count(*) from Radiology..tbNotes where Note = 'AI' "
     "select count(*) from Radiology..tbNotes where Note = 'aa' "
     "select count(*) from Radiology..tbNotes where Note = 'aᲒ' "
     "select count(*) from Radiology..tbNotes where Note = 'A𐐨' "
     "select count(*) from Radiology..tbNotes where Note = 'a中' "
     "select count(*) from Radiology..tbNotes where Note = 'A9 ' "
     "select count(distinct Note) from Radiology..tbNotes where ID >= 4 "
     "select count(*) from Radiology..tbNotes where Note like 'AB' or Note like 'aſ'",
     "1;0;2;1;1;2;1;1;1;17;3"},
    // An i followed by a combining dot above (a letter no key gives, which
    // text entering a box keeps as it is) searches as an i on both; still
    // told apart: in a text that also holds the Turkish İ, the department
    // server searches it as İ.
    {"like_an_i_with_a_combining_dot_above",
     "insert into Radiology..tbNotes (Note) values ('i\u0307zmir'), ('\u0130i\u0307') "
     "select count(*) from Radiology..tbNotes where Note like 'İ%' and Note like '%r' "
     "select count(*) from Radiology..tbNotes where Note like 'i%' "
     "select count(*) from Radiology..tbNotes where Note like '\u0130\u0130'",
     "0;1;0", "0;1;1"},
    // The replacement as written, whatever PostgreSQL's patterns make of
    // \1 and &; no occurrence to find leaves the text; NULL gives NULL.
    {"replace_takes_the_replacement_as_written",
     "select replace('a.b', '.', '&'), replace('aBc', 'b', '\\1'), replace('ab', '', 'x'), replace('ab', "
     "'a', null), replace(FirstName, 'a', 'o') from Radiology..tbRequests where RequestNum = 'R1'",
     "a&b|a\\1c|ab|NULL|ono"},
    // A string function's text compared with a text: letter case and
    // trailing blanks ignored, NULL neither equal nor unequal.
    {"string_function_compared_with_a_text",
     "select RequestNum, case when rtrim(FirstName) <> '' then 1 else 0 end, case when upper(LastName) = "
     "'cruz ' then 1 else 0 end, case when rtrim(FirstName) = '' then 1 else 0 end from "
     "Radiology..tbRequests order by RequestNum",
     "R1|1|1|0;R2|1|0|0;R3|0|1|0;R4|1|0|0"},
    // A date-time's text with its colons taken out, as a list's sorting key.
    {"colons_taken_out_of_a_dates_text",
     "select convert(varchar, TransDate, 12) + replace(convert(varchar, TransDate, 8), ':', ''), "
     "replace(convert(varchar(20), TransDate), 'a', '-') from Radiology..tbRequests where RequestNum in "
     "('R3', 'R4') order by RequestNum",
     "261201143000|Dec  1 2026  2:30PM;261202080000|Dec  2 2026  8:00-M"},
    // Today's date on every row, worked out once for the statement (here
    // its length: the department server's clock is its own).
    {"clock_column_on_every_row",
     "select RequestNum, len(convert(varchar(10), getdate(), 101)) from Radiology..tbRequests where "
     "RequestNum in ('R1', 'R4') and convert(varchar(10), getdate(), 101) like '__/__/____' order by "
     "RequestNum",
     "R1|10;R4|10"},
    {"text_of_a_number_joined",
     "select 'Qty: ' + convert(varchar, Qty), convert(varchar, Rate) from "
     "Radiology..tbRequests, Radiology..tbRates where RequestNum = 'R4'",
     "Qty: 4|0.13"},
    {"decimals_and_integers",
     "select 1.5 + 2.25, 10 / 4, 10 % 3, -7 / Qty from Radiology..tbRequests where "
     "RequestNum = 'R2'",
     "3.75|2|1|-3"},
    {"isnumeric_and_isdate",
     "select isnumeric('12.5'), isnumeric('abc'), isdate('2/30/2026'), "
     "isdate('12/1/2026')",
     "1|0|0|1"},
    // A column's text (compared ignoring case) read by the functions that
    // look at its characters, as the worklist's filter on the stay number does
    {"text_functions_on_a_column",
     "select isnumeric(right(RequestNum, 1)), isnumeric(RequestNum), convert(int, right(RequestNum, 1)), "
     "replace(RequestNum, 'r', 'Q'), convert(money, right(RequestNum, 1)) from Radiology..tbRequests "
     "where RequestNum = 'R2'",
     "1|0|2|Q2|2"},
    {"left_and_right_lengths",
     "select left(FirstName, 0), right(LastName, 10), left(FirstName, 1), right(FirstName, 2), "
     "right(LastName, "
     "Qty) from Radiology..tbRequests where RequestNum in ('R3', 'R4') order by RequestNum",
     "NULL|Cruz|NULL|NULL|NULL;|Santos|C|Cy|ntos"},
    {"null_tests", "select count(*) from Radiology..tbRequests where FirstName is null or Qty is null", "1"},
    {"dates_before_the_clock_moved_ten_years",
     "select count(*) from Radiology..tbRequests where TransDate < getdate() + 3650", "4"},
    // Statements the program sends
    {"update_joined_to_another_database",
     "update R set R.Status = 'Z' from Radiology..tbRequests R join Build_File..tbCoDoctor D on R.DoctorID = "
     "D.DoctorID where D.LastName = 'TAN' "
     "select RequestNum, Status from Radiology..tbRequests where Status = 'z'",
     "R2|Z"},
    {"delete_joined_to_another_database",
     "delete R from Radiology..tbRequests R join Build_File..tbCoDoctor D on R.DoctorID = D.DoctorID where "
     "D.LastName = 'lim' select count(*) from Radiology..tbRequests",
     "2"},
    {"if_exists_chooses",
     "if exists (select * from Radiology..tbRequests where LastName = 'SANTOS') select "
     "'yes' else select 'no'",
     "yes"},
    {"grouped_money_with_having",
     "select LastName, sum(Amount) from Radiology..tbRequests group by LastName having count(*) > 1",
     "Cruz|150.2"},
    {"correlated_exists_across_databases",
     "select R.RequestNum from Radiology..tbRequests R where exists (select 1 from Build_File..tbCoDoctor D "
     "where D.DoctorID = R.DoctorID and D.Radiologist = 'y') and R.RequestNum not in (select 'r3') order by "
     "1",
     "R1"},
    {"subquery_in_the_select_list",
     "select RequestNum, (select LastName from Build_File..tbCoDoctor D where D.DoctorID = R.DoctorID) from "
     "Radiology..tbRequests R where RequestNum = 'R1'",
     "R1|Lim"},
    {"order_by_an_alias_in_any_case",
     "select LastName Name from Radiology..tbRequests where RequestNum in ('R1', 'R2') order by NAME desc",
     "Reyes;Cruz"},
    {"variables_in_like_top_and_equality",
     "declare @p varchar(10), @h varchar(10), @n int "
     "select @p = 'sa%', @h = 'h1 ', @n = 1 "
     "select RequestNum from Radiology..tbRequests where LastName like @p "
     "select top (@n) RequestNum from Radiology..tbRequests where HospNum = rtrim(@h) order by RequestNum "
     "desc",
     "R4;R3"},
    {"a_pattern_in_a_variable_with_classes",
     "declare @p varchar(20) "
     "select @p = '[r-s]%' select RequestNum from Radiology..tbRequests where LastName like @p order by 1 "
     "select @p = '[^c-r]%' select RequestNum from Radiology..tbRequests where LastName like @p order by 1 "
     "select @p = 'c[r]U%' select RequestNum from Radiology..tbRequests where LastName like @p order by 1 "
     "select @p = '_[ae]%' select count(*) from Radiology..tbRequests where LastName like @p "
     "select @p = '[%]%' select count(*) from Radiology..tbRequests where LastName like @p",
     "R2;R4;R4;R1;R3;2;0"},
    {"a_pattern_in_a_variable_with_an_apostrophe_class",
     "insert into Radiology..tbNotes (Note) values ('O''Brien'), ('O`Brien'), ('Obando') "
     "declare @p varchar(20) select @p = 'o[''`]%' "
     "select Note from Radiology..tbNotes where Note like @p order by ID",
     "O'Brien;O`Brien"},
    {"accented_letters_sort_with_their_base_letter",
     "insert into Radiology..tbNotes (Note) values ('Perez'), ('PEÑA'), ('Penz'), ('Pena'), ('peña') "
     "select Note from Radiology..tbNotes where Note like 'pe%' order by Note, ID "
     "select count(*) from Radiology..tbNotes where Note = 'PENA' "
     "select count(*) from Radiology..tbNotes where Note = 'Peña'",
     "Pena;PEÑA;peña;Penz;Perez;1;2"},
    {"grouping_ignores_case",
     "insert into Radiology..tbNotes (Note) values ('APPLE') "
     "select count(distinct Note) from Radiology..tbNotes select count(*) from Radiology..tbNotes where Note "
     "= "
     "'Apple'",
     "3;2"},
    {"temporary_table_made_by_select_into",
     "select RequestNum, Amount into #Picked from Radiology..tbRequests where HospNum = 'H1' "
     "select count(*), sum(amount) from #picked where requestnum like 'r%'",
     "2|150.2"},
    // A text column whose NULL stands for a text, compared in a condition
    // (written on the column itself on PostgreSQL): each statement is run
    // again as it was written before, its ISNULL joined to nothing (which
    // keeps the server's comparison), and both keep the same rows. tbMarks:
    // k1 NULL, k2 'A', k3 'a', k4 'A ', k5 'C', k6 '', k7 'C ', k8 ' A',
    // k9 'x-y'. A value ending in a blank equals the value without it.
    {"null_replaced_equal_to_its_replacement",
     "select k from tbMarks where isnull(v, 'A') = 'A' order by k "
     "select k from tbMarks where isnull(v, 'A') + '' = 'A' order by k",
     "k1;k2;k3;k4;k1;k2;k3;k4"},
    {"null_replaced_other_than_a_text",
     "select k from tbMarks where isnull(v, '') <> 'C' order by k "
     "select k from tbMarks where isnull(v, '') + '' <> 'C' order by k",
     "k1;k2;k3;k4;k6;k8;k9;k1;k2;k3;k4;k6;k8;k9"},
    {"null_replaced_by_nothing",
     "select k from tbMarks where isnull(v, '') = '' order by k "
     "select k from tbMarks where isnull(v, '') + '' = '' order by k "
     "select k from tbMarks where isnull(v, '') != '' order by k "
     "select k from tbMarks where isnull(v, '') + '' != '' order by k",
     "k1;k6;k1;k6;k2;k3;k4;k5;k7;k8;k9;k2;k3;k4;k5;k7;k8;k9"},
    // A NULL whose replacement does not match, plain and under a NOT (where
    // it counts); blanks after the texts compared.
    {"null_replaced_not_matching_plain_and_negated",
     "select k from tbMarks where isnull(v, 'N') = 'c  ' order by k "
     "select k from tbMarks where isnull(v, 'N') + '' = 'c  ' order by k "
     "select k from tbMarks where not isnull(v, 'N') = 'c' order by k "
     "select k from tbMarks where not isnull(v, 'N') + '' = 'c' order by k "
     "select k from tbMarks where not (isnull(v, 'a') <> 'A' or k = 'k2') order by k "
     "select k from tbMarks where not (isnull(v, 'a') + '' <> 'A' or k = 'k2') order by k",
     "k5;k7;k5;k7;k1;k2;k3;k4;k6;k8;k9;k1;k2;k3;k4;k6;k8;k9;k1;k3;k4;k1;k3;k4"},
    // A replacement ending in blanks; replacements the writer leaves the
    // server to compare (punctuation), plain and negated.
    {"null_replaced_by_a_text_with_blanks_or_punctuation",
     "select k from tbMarks where isnull(v, 'A  ') = 'a' order by k "
     "select k from tbMarks where isnull(v, 'A  ') + '' = 'a' order by k "
     "select k from tbMarks where isnull(v, 'X-Y') <> 'x-y' order by k "
     "select k from tbMarks where isnull(v, 'X-Y') + '' <> 'x-y' order by k "
     "select count(*) from tbMarks where not (isnull(v, 'x-y') = 'X-Z') "
     "select count(*) from tbMarks where not (isnull(v, 'x-y') + '' = 'X-Z')",
     "k1;k2;k3;k4;k1;k2;k3;k4;k2;k3;k4;k5;k6;k7;k8;k2;k3;k4;k5;k6;k7;k8;9;9"},
    // In a join's ON, a query inside a NOT EXISTS, an UPDATE's WHERE.
    {"null_replaced_in_a_join_a_query_inside_and_an_update",
     "select a.k from tbMarks a join tbMarks b on b.k = a.k and isnull(b.v, '') <> 'C' where "
     "isnull(a.v, 'A') = 'A' order by a.k "
     "select k from tbMarks m where not exists (select 1 from tbMarks x where x.k = m.k and "
     "isnull(x.v, '') = '') order by k "
     "update tbMarks set n = 1 where isnull(v, '') <> 'C' "
     "update tbMarks set n = n + 2 where isnull(v, '') + '' <> 'C' "
     "select k from tbMarks where n = 3 order by k",
     "k1;k2;k3;k4;k2;k3;k4;k5;k7;k8;k9;k1;k2;k3;k4;k6;k8;k9"},
    // Identity
    {"identity_of_the_last_insert",
     "insert into Radiology..tbNotes (Note) values ('date') select @@identity, scope_identity(), ID from "
     "Radiology..tbNotes where Note = 'DATE'",
     "4|4|4"},
};

// The tables of the dialect fixture, on PostgreSQL (the department
// database's types: text under rad.radci, timestamp(3), numeric(19,4)).
const char *const kPostgresTables = R"(
CREATE SCHEMA "RADIOLOGY";
CREATE SCHEMA "BUILD_FILE";
CREATE TABLE "RADIOLOGY".tbRequests (RequestNum text COLLATE rad.radci PRIMARY KEY,
  HospNum text COLLATE rad.radci, LastName text COLLATE rad.radci, FirstName text COLLATE rad.radci,
  DoctorID text COLLATE rad.radci, TransDate timestamp(3), Amount numeric(19,4), Qty bigint,
  isStat smallint, Status text COLLATE rad.radci);
CREATE INDEX ixRequestsDate ON "RADIOLOGY".tbRequests (TransDate);
CREATE INDEX ixRequestsName ON "RADIOLOGY".tbRequests ((rad.fold(LastName)) COLLATE "C" text_pattern_ops);
CREATE TABLE "BUILD_FILE".tbCoDoctor (DoctorID text COLLATE rad.radci PRIMARY KEY,
  LastName text COLLATE rad.radci, FirstName text COLLATE rad.radci, MiddleName text COLLATE rad.radci,
  Radiologist text COLLATE rad.radci);
INSERT INTO "RADIOLOGY".tbRequests VALUES
  ('R1', 'H1', 'Cruz', 'Ana', 'D1', '2026-11-30 23:59:59.000', 150.10, 1, 1, 'X'),
  ('R2', 'H2', 'Reyes', 'Ben', 'D2', '2026-12-01 00:00:00.000', 0.20, 2, 0, 'V'),
  ('R3', 'H1', 'Cruz', NULL, 'D1', '2026-12-01 14:30:00.000', 0.10, NULL, 0, NULL),
  ('R4', 'H3', 'Santos', 'Cy', NULL, '2026-12-02 08:00:00.000', 1234.5678, 4, 1, 'V');
INSERT INTO "BUILD_FILE".tbCoDoctor VALUES ('D1', 'Lim', 'Jose', 'Perez', 'Y'), ('D2', 'Tan', 'Maria', NULL, 'N ');
CREATE TABLE "RADIOLOGY".tbNotes (ID bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Note text COLLATE rad.radci);
INSERT INTO "RADIOLOGY".tbNotes (Note) VALUES ('cherry'), ('Banana'), ('apple');
CREATE TABLE "RADIOLOGY".tbRates (Rate double precision);
INSERT INTO "RADIOLOGY".tbRates VALUES (0.125);
CREATE TABLE "RADIOLOGY".tbMarks (k text COLLATE rad.radci, v text COLLATE rad.radci, n bigint);
INSERT INTO "RADIOLOGY".tbMarks (k, v) VALUES ('k1', NULL), ('k2', 'A'), ('k3', 'a'), ('k4', 'A '),
  ('k5', 'C'), ('k6', ''), ('k7', 'C '), ('k8', ' A'), ('k9', 'x-y');
)";

// The same additions on the embedded server's side.
const char *const kSqliteTables[] = {
    "CREATE TABLE tbNotes (ID INTEGER PRIMARY KEY AUTOINCREMENT, Note TEXT COLLATE RADCI)",
    "INSERT INTO tbNotes (Note) VALUES ('cherry'), ('Banana'), ('apple')",
    "CREATE TABLE tbRates (Rate FLOAT)",
    "INSERT INTO tbRates VALUES (0.125)",
    "CREATE TABLE tbMarks (k TEXT COLLATE RADCI, v TEXT COLLATE RADCI, n INTEGER)",
    "INSERT INTO tbMarks (k, v) VALUES ('k1', NULL), ('k2', 'A'), ('k3', 'a'), ('k4', 'A '), ('k5', 'C'), "
    "('k6', ''), ('k7', 'C '), ('k8', ' A'), ('k9', 'x-y')",
};

QString resource(const QString &path)
{
    initServerFiles();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A value as the SQLite runner prints it.
QString printed(const QVariant &v)
{
    if (platform::valueIsNull(v)) return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<platform::Currency>())
        return QString::number(v.value<platform::Currency>().toDouble(), 'g', 15);
    switch (v.typeId()) {
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

class BothEngines : public DialectFixture, public ::testing::WithParamInterface<BackendCase> {
protected:
    void SetUp() override
    {
        DialectFixture::SetUp();
        for (const char *sql : kSqliteTables)
            exec(QString::fromUtf8(sql));
        catalogue = server::dialect::Catalogue::learn(db);
    }

    // Runs a batch translated for PostgreSQL, as the department server's
    // session runs one: rows of every result set as "a|b" joined by ";".
    QString runOnPostgres(server::pg::Link &link, const QString &tsql)
    {
        const auto batch = server::dialect::translateUncached(tsql, catalogue.get(), Target::PostgreSQL);
        QStringList out;
        QMap<QString, QVariant> vars;
        runPostgres(link, batch, vars, out);
        return out.join(QLatin1Char(';'));
    }

private:
    void runPostgres(server::pg::Link &link, const server::dialect::Batch &batch,
                     QMap<QString, QVariant> &vars, QStringList &out)
    {
        for (const Statement &s : batch) {
            QVariantList params;
            for (const QString &p : s.parameters)
                params << vars.value(p.toLower());
            switch (s.kind) {
            case Statement::Kind::Query:
                for (const auto &row : link.exec(s.sql, params).rows) {
                    QStringList cells;
                    for (const QVariant &v : row)
                        cells << printed(v);
                    out << cells.join(QLatin1Char('|'));
                }
                break;
            case Statement::Kind::Command:
                link.exec(s.sql, params);
                break;
            case Statement::Kind::Declare:
                for (const QString &v : s.variables)
                    vars[v.toLower()] = QVariant();
                break;
            case Statement::Kind::Assign: {
                const auto rows = link.exec(s.sql, params).rows;
                if (!rows.empty())
                    for (qsizetype c = 0; c < s.variables.size(); ++c)
                        vars[s.variables[c].toLower()] = rows.back()[std::size_t(c)];
                break;
            }
            case Statement::Kind::If: {
                const auto rows = link.exec(s.sql, params).rows;
                const bool holds = !rows.empty() && rows[0][0].toLongLong() == 1;
                runPostgres(link, holds ? s.body : s.elseBody, vars, out);
                break;
            }
            case Statement::Kind::Block:
                runPostgres(link, s.body, vars, out);
                break;
            default:
                break;
            }
        }
    }
};

TEST_P(BothEngines, OnSQLite)
{
    const BackendCase &c = GetParam();
    QString actual;
    try {
        actual = run(QString::fromUtf8(c.tsql));
    } catch (const platform::DbError &e) {
        FAIL() << e.Description().toStdString() << "\n" << e.Sql().toStdString();
    }
    EXPECT_EQ(actual.toStdString(), std::string(c.expected)) << c.tsql;
}

TEST_P(BothEngines, OnPostgres)
{
    const BackendCase &c = GetParam();
    pgtest::Database database;
    server::pg::Link link(database.settings());
    const QString base = resource(QStringLiteral(":/server/pg/base.sql"));
    const QString functions = resource(QStringLiteral(":/server/pg/functions.sql"));
    ASSERT_FALSE(base.isEmpty());
    ASSERT_FALSE(functions.isEmpty());
    QString actual;
    try {
        link.execScript(base);
        link.execScript(functions);
        link.execScript(QString::fromUtf8(kPostgresTables));
        // As the department server's session: unqualified names in RADIOLOGY.
        link.execScript(QStringLiteral("SET search_path = \"RADIOLOGY\", rad, public"));
        actual = runOnPostgres(link, QString::fromUtf8(c.tsql));
    } catch (const platform::DbError &e) {
        FAIL() << e.Description().toStdString() << "\n" << e.Sql().toStdString();
    }
    EXPECT_EQ(actual.toStdString(), std::string(c.onPostgres ? c.onPostgres : c.expected)) << c.tsql;
}

INSTANTIATE_TEST_SUITE_P(Dialect, BothEngines, ::testing::ValuesIn(kBackendCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace dialect_test
