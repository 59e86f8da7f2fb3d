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
