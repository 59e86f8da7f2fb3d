-- The program's own objects in a department database on PostgreSQL, run at
-- every upgrade before the schema files (each statement may run again).
--
-- Schema rad holds what every server database's schema uses: the collation
-- of text, the fold a pattern search goes through, and the engine's own
-- tables (the embedded server keeps them in RADIOLOGY: server/engine/engine.sql).
CREATE SCHEMA IF NOT EXISTS rad;

-- Text compares as the hospital's server compares it: letter case ignored
-- (= <> < > IN, ORDER BY, GROUP BY, DISTINCT, keys), through the column's
-- btree index.
CREATE COLLATION IF NOT EXISTS rad.radci (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- PostgreSQL refuses LIKE under a nondeterministic collation: a pattern
-- search is written `rad.fold(x) COLLATE "C" LIKE rad.fold(pattern)`. A
-- function's result takes its argument's collation, so the COLLATE "C" must
-- be written in the statement; the schema's companion indexes
-- `(rad.fold(x)) COLLATE "C" text_pattern_ops` then serve a prefix search as
-- a range. lower() runs under the argument's ICU collation, so letters
-- beyond ASCII fold too.
CREATE OR REPLACE FUNCTION rad.fold(text) RETURNS text
    LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
    AS $$ SELECT lower($1) COLLATE "C" $$;

-- Server counters: numbers the server issues (request numbers, accession
-- numbers), each drawn by one statement inside the caller's transaction:
--   INSERT INTO rad_counter (name, value) VALUES ($1, $2)
--   ON CONFLICT (name) DO UPDATE SET value = rad_counter.value + 1 RETURNING value
CREATE TABLE IF NOT EXISTS rad.rad_counter (
    name text COLLATE rad.radci PRIMARY KEY,
    value bigint NOT NULL
);
-- Facts about the department database (whether the demo department was
-- loaded; which program functions are installed).
CREATE TABLE IF NOT EXISTS rad.rad_server (
    name text COLLATE rad.radci PRIMARY KEY,
    value text COLLATE rad.radci
);
-- The highest schema file of each server database applied.
CREATE TABLE IF NOT EXISTS rad.rad_schema (
    name text COLLATE rad.radci PRIMARY KEY,
    version bigint NOT NULL
);

-- Money as the hospital's server keeps it: four decimals, from
-- -922,337,203,685,477.5808 to 922,337,203,685,477.5807 (a 64-bit count of
-- ten-thousandths, the program's currency). numeric(19,4) alone holds up to
-- 999,999,999,999,999.9999: a value past money's end would be kept here,
-- refused by the embedded server, and read back as no figure the program can
-- hold. Every money column is of this domain (the schema files' MONEY, the
-- procedures' own tables), so whatever writes one, a window, a procedure,
-- a trigger or another program, is refused with the server's own words; the
-- link reads them as its error 8115.
-- The refusal takes the amount refused: a function of no argument would be
-- worked out once when a statement is planned, refusing every statement
-- that writes money.
CREATE OR REPLACE FUNCTION rad.money_overflow(amount numeric) RETURNS boolean
    LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
    AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range',
        MESSAGE = 'Arithmetic overflow error converting expression to data type money.';
END
$$;
DO $$
BEGIN
    IF to_regtype('rad.money') IS NULL THEN
        -- CASE, not OR: the refusal is reached only for a value past the range.
        CREATE DOMAIN rad.money AS numeric(19,4)
            CONSTRAINT money_range CHECK (CASE WHEN VALUE IS NULL OR VALUE BETWEEN -922337203685477.5808
                                          AND 922337203685477.5807 THEN true ELSE rad.money_overflow(VALUE) END);
    END IF;
END
$$;
