-- The hospital server's functions as the PostgreSQL text of the dialect calls
-- them (server/dialect, Target::PostgreSQL): the same meaning as the SQL
-- functions the embedded server registers on SQLite under the same names
-- (server/dialect/*.cpp, registerSqlFunctions), in schema rad. Where the
-- SQLite function looks at each value's type at run time, these are
-- overloaded by argument type. Installed after base.sql (schema rad,
-- collation rad.radci, rad.fold); every statement may run again.
--
-- Errors carry the server's own words, which the program and its tests look
-- for ("Conversion failed when converting ...", "Divide by zero error
-- encountered.").

-- Numbers read from text as the server converts varchar: surrounding blanks
-- allowed, nothing else.
CREATE OR REPLACE FUNCTION rad.text_int(v text) RETURNS bigint
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF btrim(v) = '' THEN
        RETURN 0; -- as CONVERT(int, '')
    END IF;
    IF btrim(v) COLLATE "C" !~ '^[+-]?[0-9]+$' THEN
        RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to data type int.', v;
    END IF;
    RETURN btrim(v)::bigint;
END $$;

CREATE OR REPLACE FUNCTION rad.text_number(v text) RETURNS numeric
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF btrim(v) COLLATE "C" !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN
        RAISE EXCEPTION 'Error converting data type varchar to numeric.';
    END IF;
    RETURN btrim(v)::numeric;
END $$;

-- Date-times written in any form the server accepts in US English:
-- '12/1/2026', '12/1/2026 2:05 PM', '2026-12-01', '2026-12-01T14:05:09.000',
-- '20261201', 'Dec  1 2026  2:05PM'; day first for the styles 3, 4, 5, 6, 13.
CREATE OR REPLACE FUNCTION rad.text_datetime(v text, style integer) RETURNS timestamp(3)
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    t text := btrim(v);
    m text[];
    y integer;
    dayfirst boolean := style > 0 AND (style % 100) IN (3, 4, 5, 6, 13);
    d date;
BEGIN
    IF t COLLATE "C" ~ '^[0-9]{8}$' THEN
        RETURN to_date(t, 'YYYYMMDD')::timestamp(3);
    END IF;
    m := regexp_match(t COLLATE "C", '^([0-9]{1,2})[/.-]([0-9]{1,2})[/.-]([0-9]{2}|[0-9]{4})(\s+(.*))?$');
    IF m IS NOT NULL THEN
        y := m[3]::integer;
        IF length(m[3]) = 2 THEN
            y := y + CASE WHEN y < 50 THEN 2000 ELSE 1900 END;
        END IF;
        IF dayfirst THEN
            d := make_date(y, m[2]::integer, m[1]::integer);
        ELSE
            d := make_date(y, m[1]::integer, m[2]::integer);
        END IF;
        IF m[5] IS NULL OR m[5] = '' THEN
            RETURN d::timestamp(3);
        END IF;
        RETURN (d + m[5]::time)::timestamp(3);
    END IF;
    IF t COLLATE "C" ~ '^[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}' OR t COLLATE "C" ~* '^[a-z]{3}' THEN
        RETURN t::timestamp(3);
    END IF;
    RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.';
EXCEPTION
    WHEN datetime_field_overflow OR invalid_datetime_format OR data_exception THEN
        RAISE EXCEPTION 'Conversion failed when converting date and/or time from character string.';
END $$;

-- A text compared with a number: '' is 0 there, as the server reads it.
CREATE OR REPLACE FUNCTION rad.compared_number(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN btrim($1) = '' THEN 0 ELSE rad.text_number($1) END $$;

-- tsql_cmp(a, b): <0, 0, >0 as the server compares two values of any kinds:
-- texts without regard to letter case or trailing blanks, a text against a
-- number or a date-time converted to it. Written with operators that give
-- NULL for NULL (no CASE), so that PostgreSQL puts the comparison itself in
-- the statement rather than calling the function on every row.
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a text, b text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT (rtrim($1, ' ') COLLATE rad.radci > rtrim($2, ' '))::integer
           - (rtrim($1, ' ') COLLATE rad.radci < rtrim($2, ' '))::integer $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a numeric, b numeric) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT sign($1 - $2)::integer $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a double precision, b double precision) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT sign($1 - $2)::integer $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a timestamp, b timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 > $2)::integer - ($1 < $2)::integer $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a timestamp, b text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp($1, rad.text_datetime($2, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a text, b timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp(rad.text_datetime($1, -1)::timestamp, $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a numeric, b text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp($1, rad.compared_number($2)) $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a text, b numeric) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp(rad.compared_number($1), $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a double precision, b text) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp($1, rad.compared_number($2)::double precision) $$;
CREATE OR REPLACE FUNCTION rad.tsql_cmp(a text, b double precision) RETURNS integer
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.tsql_cmp(rad.compared_number($1)::double precision, $2) $$;

-- tsql_add(a, b): `+` of two values of kinds the writer could not tell:
-- texts join, numbers add, a date-time moves by days, a text beside a
-- number converts to it. NULL on either side is NULL.
CREATE OR REPLACE FUNCTION rad.tsql_add(a text, b text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 || $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a bigint, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a double precision, b double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a timestamp, b double precision) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 + $2 * interval '1 day')::timestamp(3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a double precision, b timestamp) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($2 + $1 * interval '1 day')::timestamp(3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a text, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_int($1) + $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a bigint, b text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + rad.text_int($2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a text, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_number($1) + $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_add(a numeric, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 + rad.text_number($2) $$;

-- tsql_sub(a, b): a date-time less days, the difference of two date-times
-- (a date-time from day 0, 1900-01-01), numbers, text converted.
CREATE OR REPLACE FUNCTION rad.tsql_sub(a timestamp, b timestamp) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT (timestamp '1900-01-01' + ($1 - $2))::timestamp(3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a timestamp, b double precision) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT ($1 - $2 * interval '1 day')::timestamp(3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a bigint, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 - $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 - $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a double precision, b double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 - $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a text, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_int($1) - $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_sub(a bigint, b text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 - rad.text_int($2) $$;

-- tsql_div, tsql_mod: integers divide as integers (toward zero); a zero
-- divisor is the server's error (PostgreSQL's own, which the link reports
-- as 8134).
CREATE OR REPLACE FUNCTION rad.tsql_div(a bigint, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 / $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_div(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 / $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_div(a double precision, b double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 / $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_mod(a bigint, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 % $2 $$;
CREATE OR REPLACE FUNCTION rad.tsql_mod(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 % $2 $$;

-- tsql_to_text(value, maxLength, style): CONVERT(varchar(n), value, style);
-- maxLength 0 for no limit, style -1 for the default.
CREATE OR REPLACE FUNCTION rad.datetime_text(v timestamp, style integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    mon text := to_char(v, 'Mon');
    dd2 text := lpad(extract(day FROM v)::integer::text, 2);
    h12 text := lpad(to_char(v, 'FMHH12'), 2);
    ampm text := to_char(v, 'AM');
BEGIN
    RETURN CASE style
        WHEN 0 THEN format('%s %s %s %s:%s%s', mon, dd2, to_char(v, 'YYYY'), h12, to_char(v, 'MI'), ampm)
        WHEN 100 THEN format('%s %s %s %s:%s%s', mon, dd2, to_char(v, 'YYYY'), h12, to_char(v, 'MI'), ampm)
        WHEN 1 THEN to_char(v, 'MM/DD/YY')
        WHEN 101 THEN to_char(v, 'MM/DD/YYYY')
        WHEN 2 THEN to_char(v, 'YY.MM.DD')
        WHEN 102 THEN to_char(v, 'YYYY.MM.DD')
        WHEN 3 THEN to_char(v, 'DD/MM/YY')
        WHEN 103 THEN to_char(v, 'DD/MM/YYYY')
        WHEN 4 THEN to_char(v, 'DD.MM.YY')
        WHEN 104 THEN to_char(v, 'DD.MM.YYYY')
        WHEN 5 THEN to_char(v, 'DD-MM-YY')
        WHEN 105 THEN to_char(v, 'DD-MM-YYYY')
        WHEN 6 THEN to_char(v, 'DD Mon YY')
        WHEN 106 THEN to_char(v, 'DD Mon YYYY')
        WHEN 7 THEN to_char(v, 'Mon DD, YY')
        WHEN 107 THEN to_char(v, 'Mon DD, YYYY')
        WHEN 8 THEN to_char(v, 'HH24:MI:SS')
        WHEN 108 THEN to_char(v, 'HH24:MI:SS')
        WHEN 24 THEN to_char(v, 'HH24:MI:SS')
        WHEN 9 THEN format('%s %s %s %s:%s%s', mon, dd2, to_char(v, 'YYYY'), h12, to_char(v, 'MI:SS:MS'), ampm)
        WHEN 109 THEN format('%s %s %s %s:%s%s', mon, dd2, to_char(v, 'YYYY'), h12, to_char(v, 'MI:SS:MS'), ampm)
        WHEN 10 THEN to_char(v, 'MM-DD-YY')
        WHEN 110 THEN to_char(v, 'MM-DD-YYYY')
        WHEN 11 THEN to_char(v, 'YY/MM/DD')
        WHEN 111 THEN to_char(v, 'YYYY/MM/DD')
        WHEN 12 THEN to_char(v, 'YYMMDD')
        WHEN 112 THEN to_char(v, 'YYYYMMDD')
        WHEN 13 THEN to_char(v, 'DD Mon YYYY HH24:MI:SS:MS')
        WHEN 113 THEN to_char(v, 'DD Mon YYYY HH24:MI:SS:MS')
        WHEN 14 THEN to_char(v, 'HH24:MI:SS:MS')
        WHEN 114 THEN to_char(v, 'HH24:MI:SS:MS')
        WHEN 20 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS')
        WHEN 120 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS')
        WHEN 21 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN 121 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN 25 THEN to_char(v, 'YYYY-MM-DD HH24:MI:SS.MS')
        WHEN 23 THEN to_char(v, 'YYYY-MM-DD')
        WHEN 126 THEN to_char(v, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
        WHEN 127 THEN to_char(v, 'YYYY-MM-DD"T"HH24:MI:SS.MS')
    END;
END $$;

CREATE OR REPLACE FUNCTION rad.cut_text(t text, maxlength integer) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CASE WHEN $2 > 0 THEN left($1, $2) ELSE $1 END $$;

CREATE OR REPLACE FUNCTION rad.tsql_to_text(v text, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.cut_text($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_text(v timestamp, maxlength integer, style integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text;
BEGIN
    IF v IS NULL THEN
        RETURN NULL;
    END IF;
    t := rad.datetime_text(v, CASE WHEN style < 0 THEN 0 ELSE style END);
    IF t IS NULL THEN
        RAISE EXCEPTION '% is not a valid style number when converting from datetime to a character string.', style;
    END IF;
    RETURN rad.cut_text(t, maxlength);
END $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_text(v bigint, maxlength integer, style integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF maxlength > 0 AND length(v::text) > maxlength THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type varchar.';
    END IF;
    RETURN v::text;
END $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_text(v integer, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.tsql_to_text($1::bigint, $2, $3) $$;
-- Money-like numbers print with two decimals (the server's money to
-- varchar), other numbers with the digits they need.
CREATE OR REPLACE FUNCTION rad.tsql_to_text(v double precision, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT rad.cut_text(CASE WHEN abs($1) < 1e14 AND abs($1 * 10000 - round($1 * 10000)) < 1e-6
                             THEN to_char(round($1::numeric, 2), 'FM999999999999990.00')
                             ELSE $1::text END, $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_text(v numeric, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT rad.cut_text(CASE WHEN round($1, 4) = $1 THEN round($1, 2)::text ELSE trim_scale($1)::text END, $2) $$;

CREATE OR REPLACE FUNCTION rad.tsql_to_int(v text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_int($1) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_int(v bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_int(v numeric) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc($1)::bigint $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_int(v double precision) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trunc($1)::bigint $$;

-- tsql_to_real(value, scale): CAST to decimal(p, scale), half away from zero.
CREATE OR REPLACE FUNCTION rad.tsql_to_real(v numeric, scale integer) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_real(v double precision, scale integer) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1::numeric, $2) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_real(v text, scale integer) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round(rad.text_number($1), $2) $$;
-- CAST to float.
CREATE OR REPLACE FUNCTION rad.tsql_to_float(v double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_float(v text) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_number($1)::double precision $$;

CREATE OR REPLACE FUNCTION rad.tsql_to_bit(v double precision) RETURNS smallint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CASE WHEN $1 <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_bit(v text) RETURNS smallint
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF lower(btrim(v)) = 'true' THEN RETURN 1; END IF;
    IF lower(btrim(v)) = 'false' THEN RETURN 0; END IF;
    IF btrim(v) COLLATE "C" !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
        RAISE EXCEPTION 'Conversion failed when converting the varchar value ''%'' to data type bit.', v;
    END IF;
    RETURN CASE WHEN btrim(v)::numeric <> 0 THEN 1 ELSE 0 END;
END $$;

-- tsql_to_datetime(value, style, dateOnly): CONVERT(datetime, ...), the
-- time dropped for CONVERT(date, ...); a number counts days from 1900-01-01.
CREATE OR REPLACE FUNCTION rad.tsql_to_datetime(v timestamp, style integer, dateonly integer)
    RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN $3 <> 0 THEN date_trunc('day', $1) ELSE $1 END::timestamp(3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_datetime(v text, style integer, dateonly integer) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT rad.tsql_to_datetime(rad.text_datetime($1, $2)::timestamp, $2, $3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_datetime(v double precision, style integer, dateonly integer)
    RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT rad.tsql_to_datetime((timestamp '1900-01-01' + $1 * interval '1 day')::timestamp, $2, $3) $$;

-- Money: numeric to four decimals, exact in every operation; text may carry
-- '$' and thousands commas. A conversion or an operation whose result money
-- cannot hold is refused as the embedded server refuses it, through money's
-- domain (base.sql).
CREATE OR REPLACE FUNCTION rad.tsql_to_money(v numeric) RETURNS numeric(19,4)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1, 4)::rad.money $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_money(v double precision) RETURNS numeric(19,4)
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT round($1::numeric, 4)::rad.money $$;
CREATE OR REPLACE FUNCTION rad.tsql_to_money(v text) RETURNS numeric(19,4)
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    t text := replace(replace(btrim(v) COLLATE "C", '$', ''), ',', '');
BEGIN
    IF t = '' THEN RETURN 0; END IF;
    IF t COLLATE "C" !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)$' THEN
        RAISE EXCEPTION 'Cannot convert a char value to money. The char value has incorrect syntax.';
    END IF;
    RETURN round(t::numeric, 4)::rad.money;
END $$;

-- A decimal side of tsql_decimal (below), and the operation itself.
CREATE OR REPLACE FUNCTION rad.decimal_of(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.decimal_of(v double precision) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1::numeric $$;
CREATE OR REPLACE FUNCTION rad.decimal_of(v text) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.text_number($1) $$;

CREATE OR REPLACE FUNCTION rad.decimal_op(op text, a numeric, b numeric, p integer, s integer) RETURNS numeric
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    r numeric;
BEGIN
    IF a IS NULL OR b IS NULL THEN
        RETURN NULL;
    END IF;
    r := CASE op WHEN '+' THEN round(a + b, s)
                 WHEN '-' THEN round(a - b, s)
                 WHEN '*' THEN round(a * b, s)
                 ELSE round(div(a * 10::numeric ^ s, b) / 10::numeric ^ s, s) END;
    IF abs(r) >= 10::numeric ^ (p - s) THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting expression to data type numeric.';
    END IF;
    RETURN r;
END $$;

DO $$
DECLARE
    kinds text[] := ARRAY['numeric', 'double precision', 'text'];
    a text;
    b text;
BEGIN
    FOREACH a IN ARRAY kinds LOOP
        FOREACH b IN ARRAY kinds LOOP
            EXECUTE format('CREATE OR REPLACE FUNCTION rad.tsql_money_add(a %s, b %s) RETURNS numeric(19,4) '
                           'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT (rad.tsql_to_money($1) + '
                           'rad.tsql_to_money($2))::rad.money $f$', a, b);
            EXECUTE format('CREATE OR REPLACE FUNCTION rad.tsql_money_sub(a %s, b %s) RETURNS numeric(19,4) '
                           'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT (rad.tsql_to_money($1) - '
                           'rad.tsql_to_money($2))::rad.money $f$', a, b);
            -- A product rounds to four decimals, half away from zero.
            EXECUTE format('CREATE OR REPLACE FUNCTION rad.tsql_money_mul(a %s, b %s) RETURNS numeric(19,4) '
                           'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT round(rad.tsql_to_money($1) * '
                           'rad.tsql_to_money($2), 4)::rad.money $f$', a, b);
            -- A quotient keeps four decimals and drops the rest ($1 / $3 * $3 is 0.9999).
            EXECUTE format('CREATE OR REPLACE FUNCTION rad.tsql_money_div(a %s, b %s) RETURNS numeric(19,4) '
                           'LANGUAGE sql IMMUTABLE STRICT AS $f$ SELECT (div(rad.tsql_to_money($1) * 10000, '
                           'rad.tsql_to_money($2)) / 10000)::rad.money $f$', a, b);
            -- tsql_decimal(op, a, scaleA, b, scaleB, precision, scale): a op b
            -- as decimals by the server's rules (the writer works out the
            -- result's precision and scale); quotients cut, others rounded.
            EXECUTE format('CREATE OR REPLACE FUNCTION rad.tsql_decimal(op text, a %s, sa integer, b %s, '
                           'sb integer, p integer, s integer) RETURNS numeric '
                           'LANGUAGE sql IMMUTABLE AS $f$ SELECT rad.decimal_op($1, rad.decimal_of($2), '
                           'rad.decimal_of($4), $6, $7) $f$', a, b);
        END LOOP;
    END LOOP;
END $$;

-- tsql_money_text(value, maxLength, style): CONVERT(varchar(n), money,
-- style). 0: two decimals; 1: two decimals and thousands commas; 2: four.
CREATE OR REPLACE FUNCTION rad.tsql_money_text(v numeric, maxlength integer, style integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text;
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    t := CASE WHEN style IN (2, 126) THEN round(v, 4)::numeric(38,4)::text
              WHEN style = 1 THEN to_char(round(v, 2), 'FM999,999,999,999,999,990.00')
              ELSE round(v, 2)::numeric(38,2)::text END;
    IF maxlength > 0 AND length(t) > maxlength THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting money to data type varchar.';
    END IF;
    RETURN t;
END $$;
CREATE OR REPLACE FUNCTION rad.tsql_money_text(v double precision, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.tsql_money_text(rad.tsql_to_money($1)::numeric, $2, $3) $$;
CREATE OR REPLACE FUNCTION rad.tsql_money_text(v text, maxlength integer, style integer) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.tsql_money_text(rad.tsql_to_money($1)::numeric, $2, $3) $$;

-- tsql_decimal_text(value, scale, maxLength): every decimal of its scale.
CREATE OR REPLACE FUNCTION rad.tsql_decimal_text(v numeric, scale integer, maxlength integer) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    t text;
BEGIN
    IF v IS NULL THEN RETURN NULL; END IF;
    t := round(v, scale)::text;
    IF maxlength > 0 AND length(t) > maxlength THEN
        RAISE EXCEPTION 'Arithmetic overflow error converting numeric to data type varchar.';
    END IF;
    RETURN t;
END $$;
CREATE OR REPLACE FUNCTION rad.tsql_decimal_text(v double precision, scale integer, maxlength integer)
    RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.tsql_decimal_text($1::numeric, $2, $3) $$;

-- A value compared with a text by = or <>: a text without its trailing
-- blanks (the collation rad.radci keeps them), anything else as it is.
CREATE OR REPLACE FUNCTION rad.trimmed(v text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rtrim($1, ' ') $$;
CREATE OR REPLACE FUNCTION rad.trimmed(v bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.trimmed(v numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.trimmed(v double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;
CREATE OR REPLACE FUNCTION rad.trimmed(v timestamp) RETURNS timestamp
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT $1 $$;

-- ISNULL(a, b): b converted to a's kind as the server converts it ('' is 0
-- for a number, 1900-01-01 for a date-time).
CREATE OR REPLACE FUNCTION rad.isnull(a text, b text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a text, b bigint) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2::text) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a text, b numeric) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2::text) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a bigint, b bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a numeric, b numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a double precision, b double precision) RETURNS double precision
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a timestamp, b timestamp) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce($1, $2) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a bigint, b text) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce($1, CASE WHEN btrim($2) = '' THEN 0 ELSE rad.text_int($2) END) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a numeric, b text) RETURNS numeric
    LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce($1, CASE WHEN btrim($2) = '' THEN 0 ELSE rad.text_number($2) END) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a double precision, b text) RETURNS double precision
    LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce($1, CASE WHEN btrim($2) = '' THEN 0 ELSE rad.text_number($2)::double precision END) $$;
CREATE OR REPLACE FUNCTION rad.isnull(a timestamp, b text) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE AS $$
    SELECT coalesce($1, CASE WHEN btrim($2) = '' THEN timestamp '1900-01-01'
                             ELSE rad.text_datetime($2, -1)::timestamp END) $$;

-- The server's clock: the transaction's start, to the millisecond (every
-- statement of one save has one moment), as the local time of the
-- session's zone, the department's (link.h); or the session's rad.clock
-- when set, a moment the program's tests fix, read in that zone alike.
CREATE OR REPLACE FUNCTION rad.getdate() RETURNS timestamp(3)
    LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('rad.clock', true), '')::timestamptz,
                    transaction_timestamp())::timestamp(3) $$;

-- @@IDENTITY and SCOPE_IDENTITY(): the identity the session's last insert
-- drew; NULL before any.
CREATE OR REPLACE FUNCTION rad.scope_identity() RETURNS bigint
    LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    RETURN lastval();
EXCEPTION
    WHEN object_not_in_prerequisite_state THEN
        RETURN NULL;
END $$;

-- A LIKE pattern the statement does not fix, folded as rad.fold folds the
-- text it searches. PostgreSQL's LIKE knows no [classes]: such a pattern is
-- refused by name rather than matched as something else.
CREATE OR REPLACE FUNCTION rad.like_pattern(p text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF p COLLATE "C" ~ '\[.+\]' THEN
        RAISE EXCEPTION 'A LIKE pattern with a [class] in a variable is not supported on the PostgreSQL server.';
    END IF;
    RETURN rad.fold(p);
END $$;

-- A LIKE pattern the statement does not fix (a name typed into a search
-- box) may hold the server's [classes], which PostgreSQL's LIKE knows
-- nothing of: such a pattern is matched as the anchored expression
-- rad.like_regex makes of it, on the folded text, and any other pattern by
-- LIKE itself. The statement chooses between the two with a CASE on
-- rad.like_has_class, which a plan made for the typed text works out once,
-- keeping the LIKE (and the prefix range of the name's index) for a pattern
-- without a class.
CREATE OR REPLACE FUNCTION rad.like_has_class(p text) RETURNS boolean
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT p COLLATE "C" ~ '\[.+\]' $$;

-- The pattern as an anchored POSIX expression on the folded text: % any
-- run, _ one character, [abc] [a-z] [^abc] classes, everything else itself.
CREATE OR REPLACE FUNCTION rad.like_regex(pattern text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT PARALLEL SAFE AS $$
DECLARE
    f text := rad.fold(pattern);
    n integer := length(f);
    re text := '^';
    i integer := 1;
    c text;
    k integer;
    closing integer;
    body text;
    cls text;
    b text;
BEGIN
    WHILE i <= n LOOP
        c := substr(f, i, 1);
        k := strpos(substr(f, i + 2), ']');
        IF c = '%' THEN
            re := re || '.*';
        ELSIF c = '_' THEN
            re := re || '.';
        ELSIF c = '[' AND k > 0 THEN
            closing := i + 1 + k;
            body := substr(f, i + 1, closing - i - 1);
            cls := '[';
            IF left(body, 1) = '^' AND length(body) > 1 THEN
                cls := cls || '^';
                body := substr(body, 2);
            END IF;
            FOR j IN 1 .. length(body) LOOP
                b := substr(body, j, 1);
                IF b IN ('\', ']', '^', '[') THEN
                    cls := cls || '\';
                END IF;
                cls := cls || b;
            END LOOP;
            re := re || cls || ']';
            i := closing;
        ELSE
            IF strpos('\.^$|?*+()[]{}', c) > 0 THEN
                re := re || '\';
            END IF;
            re := re || c;
        END IF;
        i := i + 1;
    END LOOP;
    RETURN re || '$';
END $$;

-- Date parts, by the server's names and abbreviations.
CREATE OR REPLACE FUNCTION rad.date_part_name(part text, fn text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    n text := lower(part);
BEGIN
    RETURN CASE
        WHEN n IN ('year', 'yy', 'yyyy') THEN 'year'
        WHEN n IN ('quarter', 'qq', 'q') THEN 'quarter'
        WHEN n IN ('month', 'mm', 'm') THEN 'month'
        WHEN n IN ('dayofyear', 'dy', 'y') THEN 'dayofyear'
        WHEN n IN ('day', 'dd', 'd') THEN 'day'
        WHEN n IN ('week', 'wk', 'ww') THEN 'week'
        WHEN n IN ('weekday', 'dw', 'w') THEN 'weekday'
        WHEN n IN ('hour', 'hh') THEN 'hour'
        WHEN n IN ('minute', 'mi', 'n') THEN 'minute'
        WHEN n IN ('second', 'ss', 's') THEN 'second'
        WHEN n IN ('millisecond', 'ms') THEN 'millisecond'
        ELSE rad.raise_text(format('''%s'' is not a recognized %s option.', part, fn)) END;
END $$;

CREATE OR REPLACE FUNCTION rad.raise_text(message text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RAISE EXCEPTION '%', message;
END $$;

-- DATEDIFF counts the boundaries crossed between the two date-times, not
-- whole elapsed units: DATEDIFF(year, '12/31/2026', '1/1/2027') is 1.
CREATE OR REPLACE FUNCTION rad.datediff(part text, a timestamp, b timestamp) RETURNS bigint
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    p text := rad.date_part_name(part, 'datediff');
    ea numeric := extract(epoch FROM a);
    eb numeric := extract(epoch FROM b);
BEGIN
    IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
    RETURN CASE p
        WHEN 'year' THEN extract(year FROM b) - extract(year FROM a)
        WHEN 'quarter' THEN (extract(year FROM b) * 4 + extract(quarter FROM b))
                          - (extract(year FROM a) * 4 + extract(quarter FROM a))
        WHEN 'month' THEN (extract(year FROM b) * 12 + extract(month FROM b))
                        - (extract(year FROM a) * 12 + extract(month FROM a))
        WHEN 'week' THEN floor((b::date - date '1970-01-01' + 4) / 7.0) - floor((a::date - date '1970-01-01' + 4) / 7.0)
        WHEN 'hour' THEN floor(eb / 3600) - floor(ea / 3600)
        WHEN 'minute' THEN floor(eb / 60) - floor(ea / 60)
        WHEN 'second' THEN floor(eb) - floor(ea)
        WHEN 'millisecond' THEN round((eb - ea) * 1000)
        ELSE b::date - a::date END;
END $$;
CREATE OR REPLACE FUNCTION rad.datediff(part text, a text, b timestamp) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.datediff($1, rad.text_datetime($2, -1)::timestamp, $3) $$;
CREATE OR REPLACE FUNCTION rad.datediff(part text, a timestamp, b text) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.datediff($1, $2, rad.text_datetime($3, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.datediff(part text, a text, b text) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$
    SELECT rad.datediff($1, rad.text_datetime($2, -1)::timestamp, rad.text_datetime($3, -1)::timestamp) $$;

-- DATEADD: months keep the day where the month has it, else its last day;
-- a fractional count is cut.
CREATE OR REPLACE FUNCTION rad.dateadd(part text, n double precision, d timestamp) RETURNS timestamp(3)
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    p text := rad.date_part_name(part, 'dateadd');
    k bigint := trunc(n);
BEGIN
    IF n IS NULL OR d IS NULL THEN RETURN NULL; END IF;
    RETURN (CASE p
        WHEN 'year' THEN d + make_interval(years => k::integer)
        WHEN 'quarter' THEN d + make_interval(months => (k * 3)::integer)
        WHEN 'month' THEN d + make_interval(months => k::integer)
        WHEN 'week' THEN d + k * interval '7 days'
        WHEN 'hour' THEN d + k * interval '1 hour'
        WHEN 'minute' THEN d + k * interval '1 minute'
        WHEN 'second' THEN d + k * interval '1 second'
        WHEN 'millisecond' THEN d + k * interval '1 millisecond'
        ELSE d + k * interval '1 day' END)::timestamp(3);
END $$;
CREATE OR REPLACE FUNCTION rad.dateadd(part text, n double precision, d text) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.dateadd($1, $2, rad.text_datetime($3, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.dateadd(part text, n text, d timestamp) RETURNS timestamp(3)
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.dateadd($1, rad.text_int($2)::double precision, $3) $$;

-- DATEPART, YEAR, MONTH, DAY. Weeks start on Sunday; week 1 holds 1 January.
CREATE OR REPLACE FUNCTION rad.datepart(part text, d timestamp) RETURNS bigint
    LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    p text := rad.date_part_name(part, 'datepart');
BEGIN
    IF d IS NULL THEN RETURN NULL; END IF;
    RETURN CASE p
        WHEN 'year' THEN extract(year FROM d)
        WHEN 'quarter' THEN extract(quarter FROM d)
        WHEN 'month' THEN extract(month FROM d)
        WHEN 'dayofyear' THEN extract(doy FROM d)
        WHEN 'day' THEN extract(day FROM d)
        WHEN 'week' THEN floor((extract(doy FROM d) - 1 + extract(dow FROM date_trunc('year', d))) / 7) + 1
        WHEN 'weekday' THEN extract(dow FROM d) + 1
        WHEN 'hour' THEN extract(hour FROM d)
        WHEN 'minute' THEN extract(minute FROM d)
        WHEN 'second' THEN floor(extract(second FROM d))
        ELSE round((extract(second FROM d) - floor(extract(second FROM d))) * 1000) END;
END $$;
CREATE OR REPLACE FUNCTION rad.datepart(part text, d text) RETURNS bigint
    LANGUAGE sql IMMUTABLE AS $$ SELECT rad.datepart($1, rad.text_datetime($2, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.year(d timestamp) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(year FROM $1)::bigint $$;
CREATE OR REPLACE FUNCTION rad.year(d text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.year(rad.text_datetime($1, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.month(d timestamp) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(month FROM $1)::bigint $$;
CREATE OR REPLACE FUNCTION rad.month(d text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.month(rad.text_datetime($1, -1)::timestamp) $$;
CREATE OR REPLACE FUNCTION rad.day(d timestamp) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(day FROM $1)::bigint $$;
CREATE OR REPLACE FUNCTION rad.day(d text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.day(rad.text_datetime($1, -1)::timestamp) $$;

-- ISNUMERIC, ISDATE: 1 or 0, never an error.
CREATE OR REPLACE FUNCTION rad.isnumeric(v text) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN $1 IS NULL THEN 0
                WHEN btrim(ltrim(btrim($1), '$')) COLLATE "C" ~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN 1
                ELSE 0 END $$;
CREATE OR REPLACE FUNCTION rad.isnumeric(v double precision) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 IS NULL THEN 0 ELSE 1 END $$;
CREATE OR REPLACE FUNCTION rad.isdate(v text) RETURNS integer
    LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF v IS NULL THEN RETURN 0; END IF;
    PERFORM rad.text_datetime(v, -1);
    RETURN 1;
EXCEPTION
    WHEN OTHERS THEN
        RETURN 0;
END $$;
CREATE OR REPLACE FUNCTION rad.isdate(v timestamp) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN $1 IS NULL THEN 0 ELSE 1 END $$;

-- Strings: comparisons inside CHARINDEX and REPLACE ignore letter case (the
-- default collation), LEN does not count trailing blanks.
CREATE OR REPLACE FUNCTION rad.len(v text) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT length(rtrim($1, ' '))::bigint $$;
CREATE OR REPLACE FUNCTION rad.len(v bigint) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT length($1::text)::bigint $$;
CREATE OR REPLACE FUNCTION rad.tsql_left(v text, n bigint) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF n < 0 THEN RAISE EXCEPTION 'Invalid length parameter passed to the left function.'; END IF;
    RETURN left(v, n::integer);
END $$;
CREATE OR REPLACE FUNCTION rad.tsql_right(v text, n bigint) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF n < 0 THEN RAISE EXCEPTION 'Invalid length parameter passed to the right function.'; END IF;
    RETURN right(v, n::integer);
END $$;
CREATE OR REPLACE FUNCTION rad.substring(v text, start bigint, count bigint) RETURNS text
    LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF count < 0 THEN RAISE EXCEPTION 'Invalid length parameter passed to the substring function.'; END IF;
    RETURN substring(v FROM start::integer FOR count::integer);
END $$;
-- CHARINDEX ignores letter case as the embedded server's does, a final sigma
-- (which lower() writes at a word's end) the same letter as any other.
-- In a database not in UTF8, without the final sigma (the lines after
-- @otherwise).
-- @utf8
CREATE OR REPLACE FUNCTION rad.charindex(find text, v text, start bigint DEFAULT 1) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN $1 = '' OR greatest($3, 1) > length($2) THEN 0
                ELSE coalesce(nullif(strpos(translate(lower(substr($2, greatest($3, 1)::integer)), 'ς', 'σ') COLLATE "C",
                                            translate(lower($1), 'ς', 'σ') COLLATE "C"), 0) + greatest($3, 1) - 1, 0) END $$;
-- @otherwise
-- CREATE OR REPLACE FUNCTION rad.charindex(find text, v text, start bigint DEFAULT 1) RETURNS bigint
--     LANGUAGE sql IMMUTABLE STRICT AS $$
--     SELECT CASE WHEN $1 = '' OR greatest($3, 1) > length($2) THEN 0
--                 ELSE coalesce(nullif(strpos(lower(substr($2, greatest($3, 1)::integer)) COLLATE "C",
--                                             lower($1) COLLATE "C"), 0) + greatest($3, 1) - 1, 0) END $$;
-- @end
-- REPLACE: every occurrence, letters in any case, the replacement as written
-- (PostgreSQL reads \1 and \& in it as the match: a backslash is doubled,
-- & left alone). NULL for any NULL argument, written without STRICT so that
-- a statement gets the expression itself, its pattern worked out once. The
-- text is matched under ICU's root collation, whose letter case reaches
-- beyond ASCII (under "C" a pattern's case is ignored for A to Z alone), as
-- the embedded server's REPLACE ignores it.
CREATE OR REPLACE FUNCTION rad.replace(v text, find text, replacement text) RETURNS text
    LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN $2 = '' AND $3 IS NOT NULL THEN $1
                ELSE regexp_replace($1 COLLATE "und-x-icu", regexp_replace($2 COLLATE "und-x-icu", '([\\.^$|?*+()\[\]{}])', '\\\1', 'g'),
                                    replace($3 COLLATE "und-x-icu", '\', '\\'), 'gi') END $$;
CREATE OR REPLACE FUNCTION rad.space(n bigint) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT repeat(' ', greatest($1, 0)::integer) $$;

-- ROUND keeps integers integral; a third argument other than 0 cuts.
CREATE OR REPLACE FUNCTION rad.round(v numeric, n bigint, cut bigint DEFAULT 0) RETURNS numeric
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN $3 <> 0 THEN trunc($1, $2::integer) ELSE round($1, $2::integer) END $$;
CREATE OR REPLACE FUNCTION rad.round(v double precision, n bigint, cut bigint DEFAULT 0) RETURNS double precision
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.round($1::numeric, $2, $3)::double precision $$;
CREATE OR REPLACE FUNCTION rad.round(v bigint, n bigint, cut bigint DEFAULT 0) RETURNS bigint
    LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT rad.round($1::numeric, $2, $3)::bigint $$;

-- STR(number, length = 10, decimals = 0): right-aligned; '*' when too long.
CREATE OR REPLACE FUNCTION rad.str(v double precision, len bigint DEFAULT 10, decimals bigint DEFAULT 0)
    RETURNS text
    LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN length(round($1::numeric, least($3, 16)::integer)::text) > $2 THEN repeat('*', $2::integer)
                ELSE lpad(round($1::numeric, least($3, 16)::integer)::text, $2::integer) END $$;
