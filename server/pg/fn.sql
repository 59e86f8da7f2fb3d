-- The fn_ functions the program calls inside its SQL text, on the department's
-- PostgreSQL server: the same results as the embedded server's (our C++ in
-- server/procs: functions.cpp lists them). Each body is written once in
-- schema rad; each database the program names it under ("RADIOLOGY.dbo.fn_X",
-- "Patient_Data.dbo.fn_X") has a function of that name calling it. Installed
-- after the schema files and run again at every upgrade: every statement is
-- CREATE OR REPLACE. Bodies read their values as $1, $2: inside a query a
-- parameter named as a column (idnum, doctorid) would be read as the column.

-- The bodies are checked when first called, not here: a department built
-- from fewer schema files (a test's) still gets every function.
SET check_function_bodies = off;

CREATE SCHEMA IF NOT EXISTS rad;
CREATE SCHEMA IF NOT EXISTS "RADIOLOGY";
CREATE SCHEMA IF NOT EXISTS "PASSWORD";
CREATE SCHEMA IF NOT EXISTS "PATIENT_DATA";
CREATE SCHEMA IF NOT EXISTS "LABORATORY";

-- An argument as the functions read it: its text with the white space
-- around it taken off ('' for NULL).
CREATE OR REPLACE FUNCTION rad.fn_key(value text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT btrim(coalesce($1, ''), E' \t\n\r\f\v')
$$;

-- A date-time in the forms the hospital's server reads (12/1/2026,
-- 12/1/2026 2:05 PM, 2026-12-01, 2026-12-01T14:05:09.000, 20261201); NULL for
-- a text that is no date. Read in month/day/year order: in the session's own
-- setting where it has that order (the program's sessions do), else through
-- rad.fn_date_mdy, which sets it for the call (setting it on every call
-- costs more than the reading, on each row of a list).
CREATE OR REPLACE FUNCTION rad.fn_date(value text) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF $1 IS NULL OR btrim($1) = '' THEN
        RETURN NULL;
    END IF;
    IF current_setting('DateStyle') NOT LIKE '%MDY' THEN
        RETURN rad.fn_date_mdy($1);
    END IF;
    RETURN btrim($1)::timestamp;
EXCEPTION WHEN others THEN
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION rad.fn_date_mdy(value text) RETURNS timestamp
LANGUAGE plpgsql STABLE SET datestyle = 'ISO, MDY' AS $$
BEGIN
    RETURN rad.fn_date($1);
END
$$;

-- fn_GetDoctorsName(doctor): "First Last" of the doctor, NULL for no doctor.
CREATE OR REPLACE FUNCTION rad.fn_getdoctorsname(doctorid text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT btrim(coalesce(d.firstname, '') || ' ' || coalesce(d.lastname, ''), ' ')
    FROM "BUILD_FILE".tbcodoctor d WHERE d.doctorid = rad.fn_key($1) LIMIT 1
$$;

-- fn_GetEmployeeName(employee): "First Last" of the employee, NULL for none.
CREATE OR REPLACE FUNCTION rad.fn_getemployeename(employeeid text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT btrim(coalesce(e.firstname, '') || ' ' || coalesce(e.lastname, ''), ' ')
    FROM "PASSWORD".tbpasswordmain e WHERE e.employeeid = rad.fn_key($1) LIMIT 1
$$;

-- The account (company or HMO) of an admission or registration: '' when it
-- has none or is neither.
CREATE OR REPLACE FUNCTION rad.fn_account(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT rad.fn_key(a.accountnum) FROM (
        SELECT p.accountnum FROM "PATIENT_DATA".tbpatient p WHERE p.idnum = rad.fn_key($1)
        UNION ALL
        SELECT o.accountnum FROM "PATIENT_DATA".tboutpatient o WHERE o.idnum = rad.fn_key($1)) a
        LIMIT 1), '')
$$;

-- fn_RadIsHMObyClass(registration): the HMO class of its account, '' when it
-- has no account or the account no class.
CREATE OR REPLACE FUNCTION rad.fn_radishmobyclass(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN rad.fn_account($1) = '' THEN ''
           ELSE coalesce((SELECT coalesce(c.hmoclass, '') FROM "BUILD_FILE".tbcocompany c
                          WHERE c.accountnum = rad.fn_account($1) LIMIT 1), '') END
$$;

-- fn_Radio_CheckIfSpecialHMO(registration): its account when that account
-- has special rates, else ''.
CREATE OR REPLACE FUNCTION rad.fn_radio_checkifspecialhmo(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN account <> '' AND EXISTS (
                    SELECT 1 FROM "RADIOLOGY".tbradiospecialhmorates r WHERE r.hmo = account)
           THEN account ELSE '' END
    FROM (SELECT rad.fn_account($1) AS account) a
$$;

-- fn_CheckIfERPatient(number): '1' for a patient who came through the
-- emergency room, else '0'.
CREATE OR REPLACE FUNCTION rad.fn_checkiferpatient(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
                    SELECT 1 FROM "PATIENT_DATA".tboutpatient o
                    WHERE o.idnum = rad.fn_key($1) AND coalesce(o.ernum, '') <> '')
                OR EXISTS (
                    SELECT 1 FROM "PATIENT_DATA".tbpatient p
                    WHERE p.idnum = rad.fn_key($1)
                      AND (coalesce(p.ernum, '') <> '' OR p.admissiontype = 'ER'))
           THEN '1' ELSE '0' END
$$;

-- fn_LabCanCancelBilled(number): 'N' once the admission is discharged, else
-- 'Y' (registrations always may).
CREATE OR REPLACE FUNCTION rad.fn_labcancancelbilled(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (
                    SELECT 1 FROM "PATIENT_DATA".tbpatient p
                    WHERE p.idnum = rad.fn_key($1) AND p.dcrdate IS NOT NULL)
           THEN 'N' ELSE 'Y' END
$$;

-- fn_GetBusinessClass(registration): its business class, '' when it has none,
-- NULL for a number that is no registration.
CREATE OR REPLACE FUNCTION rad.fn_getbusinessclass(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT rad.fn_key(coalesce(o.businessclass, ''))
    FROM "PATIENT_DATA".tboutpatient o WHERE o.idnum = rad.fn_key($1) LIMIT 1
$$;

-- fn_LabComputeAge(birth, on): the age in whole years on a day (never below
-- 0), NULL without both dates. Dates or their texts, in any mix.
CREATE OR REPLACE FUNCTION rad.fn_labcomputeage(birthdate timestamp, ondate timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL
           ELSE greatest(0, extract(year FROM $2)::bigint - extract(year FROM $1)::bigint
                - CASE WHEN (extract(month FROM $2), extract(day FROM $2))
                          < (extract(month FROM $1), extract(day FROM $1))
                       THEN 1 ELSE 0 END) END
$$;
-- A text is read into a variable first: the age of two variables is put
-- into the function's own expression, where the age of two readings would be
-- a further call on each row. Two texts are read as rad.fn_date reads each,
-- in one guarded block rather than two (a list computes an age on every row):
-- either one that is no date makes the age NULL, as its NULL would.
CREATE OR REPLACE FUNCTION rad.fn_labcomputeage(birthdate text, ondate text) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
DECLARE
    born timestamp;
    dated timestamp;
BEGIN
    IF current_setting('DateStyle') NOT LIKE '%MDY' THEN
        born := rad.fn_date($1);
        dated := rad.fn_date($2);
    ELSIF btrim($1) <> '' AND btrim($2) <> '' THEN
        BEGIN
            born := btrim($1)::timestamp;
            dated := btrim($2)::timestamp;
        EXCEPTION WHEN others THEN
            RETURN NULL;
        END;
    END IF;
    RETURN rad.fn_labcomputeage(born, dated);
END
$$;
CREATE OR REPLACE FUNCTION rad.fn_labcomputeage(birthdate text, ondate timestamp) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
DECLARE
    born timestamp := rad.fn_date($1);
BEGIN
    RETURN rad.fn_labcomputeage(born, $2);
END
$$;
CREATE OR REPLACE FUNCTION rad.fn_labcomputeage(birthdate timestamp, ondate text) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
DECLARE
    dated timestamp := rad.fn_date($2);
BEGIN
    RETURN rad.fn_labcomputeage($1, dated);
END
$$;

-- fn_LabSplit(text, separator): the pieces of the text between separators,
-- numbered from 1 in code, each as written. No rows for NULL; an empty piece
-- after the last separator makes no row ("Cruz," gives one piece). A text
-- of a column under the case-insensitive collation is split as written
-- (the server splits under no such collation).
CREATE OR REPLACE FUNCTION rad.fn_labsplit(strtext text, strseparator text)
RETURNS TABLE (code bigint, strname text)
LANGUAGE sql IMMUTABLE AS $$
    WITH pieces AS (
        SELECT p.piece, p.n, count(*) OVER () AS total
        FROM unnest(CASE WHEN $1 = '' OR coalesce($2, '') = '' THEN ARRAY[$1]
                         ELSE string_to_array($1 COLLATE "C", $2 COLLATE "C") END)
             WITH ORDINALITY AS p(piece, n)
        WHERE $1 IS NOT NULL)
    SELECT n, piece FROM pieces
    WHERE NOT (total > 1 AND n = total AND btrim(piece, E' \t\n\r\f\v') = '')
    ORDER BY n
$$;

-- fn_RadChargeNet(DrCr, amount): what a bill line adds to the bill. A
-- cancelling line ('C') takes its amount off whatever sign it was stored
-- with; every other line counts as stored.
CREATE OR REPLACE FUNCTION rad.fn_radchargenet(drcr text, amount numeric) RETURNS numeric(19,4)
LANGUAGE sql IMMUTABLE AS $$
    SELECT (CASE WHEN upper(rad.fn_key($1)) = 'C' THEN -abs($2) ELSE $2 END)::numeric(19,4)
$$;

-- fn_RadZoneMinutes(from, to): the minutes from one date-time to another
-- (minute boundaries crossed, as DATEDIFF(minute) counts them) as the
-- department's clocks ran, in the session's zone (the department's): the
-- times are kept without their zone, as the clocks showed them. A time the
-- clocks skipped is read as PostgreSQL reads it (at the offset before the
-- change). A time they went through twice is read as its first pass, unless
-- that puts `to` before `from`: then `to` is its second pass. The moments a
-- face stands for are found among the readings half an hour and an hour
-- either side of PostgreSQL's own, each kept when it shows that face again.
CREATE OR REPLACE FUNCTION rad.fn_radzoneminutes(a timestamp, b timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$
    WITH steps AS (
        SELECT s FROM unnest(ARRAY[interval '-1 hour', interval '-30 minutes', interval '0', interval '30 minutes',
                                   interval '1 hour']) AS s),
    f AS (
        SELECT coalesce(min($1::timestamptz + s) FILTER (WHERE ($1::timestamptz + s)::timestamp = $1),
                        $1::timestamptz) AS m
          FROM steps),
    t AS (
        SELECT coalesce(min($2::timestamptz + s) FILTER (WHERE ($2::timestamptz + s)::timestamp = $2
                                                           AND $2::timestamptz + s >= f.m),
                        max($2::timestamptz + s) FILTER (WHERE ($2::timestamptz + s)::timestamp = $2),
                        $2::timestamptz) AS m
          FROM steps, f)
    SELECT (floor(extract(epoch FROM t.m) / 60) - floor(extract(epoch FROM f.m) / 60))::integer
      FROM f, t
     WHERE $1 IS NOT NULL AND $2 IS NOT NULL
$$;

-- fn_RadStayPayments(stay, section): what a stay has paid, a row per
-- payment: receipts (Kind 1) and company-fund payments (2) as credits, the
-- credit memos that gave paid money back (3) as debits. Section '' for
-- every section.
CREATE OR REPLACE FUNCTION rad.fn_radstaypayments(stay text, section text)
RETURNS TABLE (transdate timestamp(3), refnum text, revenueid text, itemid text, description text,
               debit numeric(19,4), credit numeric(19,4), kind integer)
LANGUAGE sql STABLE AS $$
    SELECT p.chargeddate::timestamp(3), p.ornumber::text, p.revenueid::text, ''::text,
           ('PAYMENT OR# ' || p.ornumber)::text, 0::numeric(19,4), p.amount::numeric(19,4), 1
      FROM "BILLING".tbcashcommunication p
     WHERE p.idnum = rad.fn_key($1) AND (rad.fn_key($2) = '' OR p.revenueid = rad.fn_key($2))
    UNION ALL
    SELECT c.transdate::timestamp(3), c.refnum::text, c.revenueid::text, c.itemid::text,
           ('FUND PAYMENT ' || coalesce(c.accountnum, ''))::text, 0::numeric(19,4), c.amount::numeric(19,4), 2
      FROM "BILLING".tbcompanypayment c
     WHERE c.idnum = rad.fn_key($1) AND (rad.fn_key($2) = '' OR c.revenueid = rad.fn_key($2))
    UNION ALL
    SELECT a.transdate::timestamp(3), a.adviseno::text, a.revenueid::text, a.itemid::text,
           ('CREDIT MEMO ' || a.adviseno || ' (OR# ' || a.ornumber || ')')::text, a.amount::numeric(19,4),
           0::numeric(19,4), 3
      FROM "BILLING".tbcashcreditadvise a
     WHERE a.idnum = rad.fn_key($1) AND (rad.fn_key($2) = '' OR a.revenueid = rad.fn_key($2))
$$;

-- Each function under the databases the program names it by.
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_getdoctorsname(doctorid text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_getdoctorsname($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_getemployeename(employeeid text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_getemployeename($1) $$;
CREATE OR REPLACE FUNCTION "PASSWORD".fn_getemployeename(employeeid text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_getemployeename($1) $$;
CREATE OR REPLACE FUNCTION "PATIENT_DATA".fn_getemployeename(employeeid text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_getemployeename($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_radishmobyclass(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_radishmobyclass($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_radio_checkifspecialhmo(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_radio_checkifspecialhmo($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_checkiferpatient(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_checkiferpatient($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_labcancancelbilled(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_labcancancelbilled($1) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_getbusinessclass(idnum text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT rad.fn_getbusinessclass($1) $$;
CREATE OR REPLACE FUNCTION "LABORATORY".fn_labcomputeage(birthdate timestamp, ondate timestamp) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT rad.fn_labcomputeage($1, $2) $$;
CREATE OR REPLACE FUNCTION "LABORATORY".fn_labcomputeage(birthdate text, ondate text) RETURNS bigint
LANGUAGE sql STABLE AS $$ SELECT rad.fn_labcomputeage($1, $2) $$;
CREATE OR REPLACE FUNCTION "LABORATORY".fn_labcomputeage(birthdate text, ondate timestamp) RETURNS bigint
LANGUAGE sql STABLE AS $$ SELECT rad.fn_labcomputeage($1, $2) $$;
CREATE OR REPLACE FUNCTION "LABORATORY".fn_labcomputeage(birthdate timestamp, ondate text) RETURNS bigint
LANGUAGE sql STABLE AS $$ SELECT rad.fn_labcomputeage($1, $2) $$;
CREATE OR REPLACE FUNCTION "LABORATORY".fn_labsplit(strtext text, strseparator text)
RETURNS TABLE (code bigint, strname text)
LANGUAGE sql IMMUTABLE AS $$ SELECT * FROM rad.fn_labsplit($1, $2) $$;

CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_radchargenet(drcr text, amount numeric) RETURNS numeric(19,4)
LANGUAGE sql IMMUTABLE AS $$ SELECT rad.fn_radchargenet($1, $2) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_radzoneminutes(a timestamp, b timestamp) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT rad.fn_radzoneminutes($1, $2) $$;
CREATE OR REPLACE FUNCTION "RADIOLOGY".fn_radstaypayments(stay text, section text)
RETURNS TABLE (transdate timestamp(3), refnum text, revenueid text, itemid text, description text,
               debit numeric(19,4), credit numeric(19,4), kind integer)
LANGUAGE sql STABLE AS $$ SELECT * FROM rad.fn_radstaypayments($1, $2) $$;

RESET check_function_bodies;
