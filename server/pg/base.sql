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
-- a range.
--
-- The fold is the embedded server's (Unicode's simple case folding, one
-- letter for one), so that a name found there by its first letters is found
-- here: ICU's lower() writes a capital sigma ending a word as the final
-- sigma (ΟΔΟΣ as οδος, while ΟΔΟΣΑΚΗΣ holds σ) and leaves the lower-case
-- variants as they are (ſ, ς, µ, ϐ, the old Cyrillic forms), and writes
-- İ as i and a combining dot, where the fold gives s, σ, μ, β ... and İ
-- itself; Cherokee folds to its capitals. The translation puts those right;
-- letter for letter the result is the embedded server's fold of every
-- character. ICU's lower() is named, not the database's: a database made
-- under the C locale lowers ASCII alone. Text all in ASCII is lowered as
-- bytes, the same letters, and quicker; only text holding one of the
-- letters to put right goes through the long translation (at a million
-- Greek names, 2.6 s against 13 for every name through it). Not STRICT:
-- a strict function whose body is a CASE is not written into the statement,
-- and every row would pay a call of it (NULL still gives NULL).
-- The fold as it stood before this upgrade, to know whether it changed.
DO $$
BEGIN
    PERFORM set_config('rad.fold_before',
                       coalesce((SELECT prosrc FROM pg_proc WHERE oid = to_regprocedure('rad.fold(text)')), ''),
                       false);
END
$$;
-- A database in another encoding than UTF8 has none of the letters put
-- right here: its fold is lower() as it was (the lines after @otherwise).
-- @utf8
CREATE OR REPLACE FUNCTION rad.fold(text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    AS $$ SELECT CASE WHEN octet_length($1) = length($1) THEN lower($1 COLLATE "C")
                      WHEN $1 COLLATE "C" ~ '[µſͅςϐϑϕϖϰϱϵᎠ-Ᏽᏸ-ᏽᲀ-ᲈẛιꭰ-ꮿİ]'
                      THEN translate(replace(lower($1 COLLATE "und-x-icu"), 'i̇', 'İ'),
                                     'µſͅςϐϑϕϖϰϱϵᏸᏹᏺᏻᏼᏽᲀᲁᲂᲃᲄᲅᲆᲇᲈẛιꭰꭱꭲꭳꭴꭵꭶꭷꭸꭹꭺꭻꭼꭽꭾꭿꮀꮁꮂꮃꮄꮅꮆꮇꮈꮉꮊꮋꮌꮍꮎꮏꮐꮑꮒꮓꮔꮕꮖꮗꮘꮙꮚꮛꮜꮝꮞꮟꮠꮡꮢꮣꮤꮥꮦꮧꮨꮩꮪꮫꮬꮭꮮꮯꮰꮱꮲꮳꮴꮵꮶꮷꮸꮹꮺꮻꮼꮽꮾꮿ',
                                     'μsισβθφπκρεᏰᏱᏲᏳᏴᏵвдосттъѣꙋṡιᎠᎡᎢᎣᎤᎥᎦᎧᎨᎩᎪᎫᎬᎭᎮᎯᎰᎱᎲᎳᎴᎵᎶᎷᎸᎹᎺᎻᎼᎽᎾᎿᏀᏁᏂᏃᏄᏅᏆᏇᏈᏉᏊᏋᏌᏍᏎᏏᏐᏑᏒᏓᏔᏕᏖᏗᏘᏙᏚᏛᏜᏝᏞᏟᏠᏡᏢᏣᏤᏥᏦᏧᏨᏩᏪᏫᏬᏭᏮᏯ') COLLATE "C"
                      ELSE translate(lower($1 COLLATE "und-x-icu"), 'ς', 'σ') COLLATE "C" END $$;
-- @otherwise
-- CREATE OR REPLACE FUNCTION rad.fold(text) RETURNS text
--     LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE
--     AS $$ SELECT lower($1) COLLATE "C" $$;
-- @end
-- A change of the fold is a step of the upgrade: every index built on the
-- earlier fold holds its texts folded by the earlier rules, and a search
-- through it would miss what the new rules find (the checks would call it
-- damaged). Each is built again, inside the upgrade's transaction.
DO $$
DECLARE
    ix regclass;
BEGIN
    IF current_setting('rad.fold_before', true) NOT IN ('', (SELECT prosrc FROM pg_proc
                                                             WHERE oid = 'rad.fold(text)'::regprocedure)) THEN
        FOR ix IN SELECT DISTINCT d.objid::regclass FROM pg_depend d JOIN pg_class c ON c.oid = d.objid
                  WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_proc'::regclass
                    AND d.refobjid = 'rad.fold(text)'::regprocedure AND c.relkind = 'i' LOOP
            EXECUTE format('REINDEX INDEX %s', ix);
        END LOOP;
    END IF;
    PERFORM set_config('rad.fold_before', '', false);
END
$$;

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

-- What a department made on its own server is kept through an upgrade step
-- that must make one of the program's objects again: a money column turned
-- into money's domain (money.sql), a view of the program dropped and made
-- anew, or a table replaced by another under its name (a schema file's DROP
-- VIEW or DROP TABLE, ddl.h). rad.set_aside_dependants(objects, replaced)
-- sets aside every view over the objects (and over those views) with all
-- that makes it what it is: its definition and options (security_barrier,
-- check option), owner, grants with their grant options, column grants,
-- comments on it and its columns, column defaults, its own triggers and
-- rules; and every function taking or returning the rows of such a view (or
-- of an object itself, when `replaced`), with its owner, grants and comment.
-- It drops them, never with CASCADE: what it does not make again stays and
-- stops the step in PostgreSQL's words. A materialized view over them, whose
-- rows would not come back as they are, stops the upgrade in words naming
-- it, before anything is changed. rad.remake_set_aside() makes everything
-- set aside again once the step is done, or stops the upgrade naming what
-- cannot be made over the new tables. Both run inside the upgrade's
-- transaction: a stop leaves the database as it was.
CREATE OR REPLACE FUNCTION rad.set_aside_dependants(objects oid[], replaced boolean) RETURNS integer
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    views oid[];
    types oid[];
    o record;
    pending integer;
    dropped integer;
    last_error text;
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS rad_set_aside (
        kind text NOT NULL,          -- 'view' or 'function'
        object oid NOT NULL,
        depth integer NOT NULL,      -- a view over another is deeper
        label text NOT NULL,         -- as the words name it
        definition text NOT NULL,
        options text[],
        owner name NOT NULL,
        grants aclitem[],
        note text,
        columns jsonb NOT NULL DEFAULT '[]',
        extras text[] NOT NULL DEFAULT '{}'  -- its triggers, rules, column defaults, made after it
    ) ON COMMIT DROP;

    WITH RECURSIVE over(view_oid, depth) AS (
        SELECT r.ev_class, 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
         WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
           AND d.refobjid = ANY (objects) AND r.rulename = '_RETURN' AND r.ev_class <> ALL (objects)
        UNION
        SELECT r.ev_class, w.depth + 1 FROM over w JOIN pg_depend d ON d.refobjid = w.view_oid
           AND d.refclassid = 'pg_class'::regclass AND d.classid = 'pg_rewrite'::regclass
          JOIN pg_rewrite r ON r.oid = d.objid
         WHERE r.rulename = '_RETURN' AND r.ev_class <> w.view_oid AND w.depth < 100)
    SELECT COALESCE(array_agg(view_oid), '{}') INTO views
      FROM (SELECT view_oid FROM over GROUP BY view_oid) v;

    FOR o IN SELECT c.oid, c.relkind, format('%I.%I', n.nspname, c.relname) AS label
               FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
              WHERE c.oid = ANY (views) AND c.relkind <> 'v' LOOP
        RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
            MESSAGE = format('The upgrade cannot keep the %s %s: it stands over %s, which the upgrade makes '
                             'again, and it cannot be made again as it is (with its rows). Nothing was '
                             'changed. Keep its definition, drop it, start the upgrade again, then make it '
                             'again.',
                             CASE o.relkind WHEN 'm' THEN 'materialized view' ELSE 'object' END, o.label,
                             (SELECT string_agg(format('%I.%I', n.nspname, c.relname), ', ')
                                FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
                               WHERE c.oid = ANY (objects)));
    END LOOP;

    WITH RECURSIVE over(view_oid, depth) AS (
        SELECT r.ev_class, 1 FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
         WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
           AND d.refobjid = ANY (objects) AND r.rulename = '_RETURN' AND r.ev_class <> ALL (objects)
        UNION
        SELECT r.ev_class, w.depth + 1 FROM over w JOIN pg_depend d ON d.refobjid = w.view_oid
           AND d.refclassid = 'pg_class'::regclass AND d.classid = 'pg_rewrite'::regclass
          JOIN pg_rewrite r ON r.oid = d.objid
         WHERE r.rulename = '_RETURN' AND r.ev_class <> w.view_oid AND w.depth < 100)
    INSERT INTO rad_set_aside (kind, object, depth, label, definition, options, owner, grants, note, columns,
                               extras)
    SELECT 'view', c.oid, v.depth, format('%I.%I', n.nspname, c.relname),
           format('CREATE VIEW %I.%I%s AS %s', n.nspname, c.relname,
                  CASE WHEN c.reloptions IS NULL THEN '' ELSE format(' WITH (%s)', array_to_string(c.reloptions, ', ')) END,
                  pg_get_viewdef(c.oid)),
           c.reloptions, pg_get_userbyid(c.relowner), c.relacl, obj_description(c.oid, 'pg_class'),
           COALESCE((SELECT jsonb_agg(jsonb_build_object('name', a.attname::text, 'note',
                                                         col_description(c.oid, a.attnum), 'grants',
                                                         a.attacl::text[]))
                       FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped
                        AND (a.attacl IS NOT NULL OR col_description(c.oid, a.attnum) IS NOT NULL)), '[]'),
           ARRAY(SELECT pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE t.tgrelid = c.oid AND NOT t.tgisinternal
                 UNION ALL
                 SELECT pg_get_ruledef(r.oid) FROM pg_rewrite r WHERE r.ev_class = c.oid AND r.rulename <> '_RETURN'
                 UNION ALL
                 SELECT format('ALTER VIEW %I.%I ALTER COLUMN %I SET DEFAULT %s', n.nspname, c.relname, a.attname,
                               pg_get_expr(d.adbin, d.adrelid))
                   FROM pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum
                  WHERE d.adrelid = c.oid)
      FROM (SELECT view_oid, max(depth) AS depth FROM over GROUP BY view_oid) v
      JOIN pg_class c ON c.oid = v.view_oid JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE NOT EXISTS (SELECT 1 FROM rad_set_aside s WHERE s.object = c.oid);

    -- The functions over the rows of what is made again.
    SELECT COALESCE(array_agg(c.reltype), '{}') INTO types FROM pg_class c
     WHERE c.oid = ANY (views) OR (replaced AND c.oid = ANY (objects));
    INSERT INTO rad_set_aside (kind, object, depth, label, definition, owner, grants, note)
    SELECT DISTINCT 'function', p.oid, 0, p.oid::regprocedure::text, pg_get_functiondef(p.oid),
           pg_get_userbyid(p.proowner), p.proacl, obj_description(p.oid, 'pg_proc')
      FROM pg_depend d JOIN pg_proc p ON p.oid = d.objid
     WHERE d.classid = 'pg_proc'::regclass AND d.deptype = 'n'
       AND ((d.refclassid = 'pg_type'::regclass AND d.refobjid = ANY (types))
            OR (d.refclassid = 'pg_class'::regclass AND d.refobjid = ANY (views)))
       AND p.prokind IN ('f', 'p')
       AND NOT EXISTS (SELECT 1 FROM rad_set_aside s WHERE s.object = p.oid);

    FOR o IN SELECT * FROM rad_set_aside WHERE kind = 'function' AND object IN (SELECT oid FROM pg_proc) LOOP
        EXECUTE format('DROP ROUTINE %s', o.label);
    END LOOP;
    -- The views over others first: each round drops what nothing depends on.
    LOOP
        SELECT count(*) INTO pending FROM rad_set_aside s JOIN pg_class c ON c.oid = s.object WHERE s.kind = 'view';
        EXIT WHEN pending = 0;
        dropped := 0;
        FOR o IN SELECT s.* FROM rad_set_aside s JOIN pg_class c ON c.oid = s.object
                  WHERE s.kind = 'view' ORDER BY s.depth DESC LOOP
            BEGIN
                EXECUTE format('DROP VIEW %s', o.label);
                dropped := dropped + 1;
            EXCEPTION WHEN dependent_objects_still_exist THEN
                last_error := SQLERRM;
            END;
        END LOOP;
        IF dropped = 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
                MESSAGE = format('The upgrade cannot keep what the department made over %s: %s. Nothing was '
                                 'changed.',
                                 (SELECT string_agg(label, ', ') FROM rad_set_aside s JOIN pg_class c
                                      ON c.oid = s.object WHERE s.kind = 'view'), last_error);
        END IF;
    END LOOP;
    RETURN (SELECT count(*) FROM rad_set_aside);
END
$$;

CREATE OR REPLACE FUNCTION rad.remake_set_aside() RETURNS integer
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    o record;
    g record;
    col jsonb;
    extra text;
    pending integer;
    made integer;
    total integer := 0;
    last_error text;
    last_label text;
BEGIN
    IF to_regclass('pg_temp.rad_set_aside') IS NULL THEN
        RETURN 0;
    END IF;
    -- A view over another is made once that one is: each round makes what
    -- it can, until every view is made again.
    LOOP
        SELECT count(*) INTO pending FROM rad_set_aside WHERE kind = 'view';
        EXIT WHEN pending = 0;
        made := 0;
        FOR o IN SELECT * FROM rad_set_aside WHERE kind = 'view' ORDER BY depth, label LOOP
            BEGIN
                EXECUTE o.definition;
                IF o.note IS NOT NULL THEN
                    EXECUTE format('COMMENT ON VIEW %s IS %L', o.label, o.note);
                END IF;
                -- Whoever owned it and was let read it keeps that.
                IF o.owner <> current_user THEN
                    EXECUTE format('ALTER VIEW %s OWNER TO %I', o.label, o.owner);
                END IF;
                FOR g IN SELECT * FROM aclexplode(o.grants) LOOP
                    CONTINUE WHEN g.grantee = (SELECT oid FROM pg_roles WHERE rolname = o.owner);
                    EXECUTE format('GRANT %s ON %s TO %s%s', g.privilege_type, o.label,
                                   CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END,
                                   CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
                END LOOP;
                FOR col IN SELECT * FROM jsonb_array_elements(o.columns) LOOP
                    IF col->>'note' IS NOT NULL THEN
                        EXECUTE format('COMMENT ON COLUMN %s.%I IS %L', o.label, col->>'name', col->>'note');
                    END IF;
                    CONTINUE WHEN jsonb_typeof(col->'grants') IS DISTINCT FROM 'array'
                               OR jsonb_array_length(col->'grants') = 0;
                    FOR g IN SELECT * FROM aclexplode(ARRAY(SELECT jsonb_array_elements_text(col->'grants'))::aclitem[])
                    LOOP
                        EXECUTE format('GRANT %s (%I) ON %s TO %s%s', g.privilege_type, col->>'name', o.label,
                                       CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END,
                                       CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
                    END LOOP;
                END LOOP;
                FOREACH extra IN ARRAY o.extras LOOP
                    EXECUTE extra;
                END LOOP;
                DELETE FROM rad_set_aside WHERE kind = 'view' AND object = o.object;
                made := made + 1;
            EXCEPTION WHEN OTHERS THEN
                last_error := SQLERRM;
                last_label := o.label;
            END;
        END LOOP;
        IF made = 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
                MESSAGE = format('The view %s, which stands over what the upgrade made again, cannot be made '
                                 'again over it: %s. Nothing was changed. Keep its definition, drop it, start '
                                 'the upgrade again, then make it again over the new tables.',
                                 last_label, last_error);
        END IF;
        total := total + made;
    END LOOP;
    FOR o IN SELECT * FROM rad_set_aside WHERE kind = 'function' LOOP
        BEGIN
            EXECUTE o.definition;
        EXCEPTION WHEN OTHERS THEN
            RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
                MESSAGE = format('The function %s, which takes or returns the rows of what the upgrade made '
                                 'again, cannot be made again over it: %s. Nothing was changed. Keep its '
                                 'definition, drop it, start the upgrade again, then make it again.',
                                 o.label, SQLERRM);
        END;
        IF o.note IS NOT NULL THEN
            EXECUTE format('COMMENT ON ROUTINE %s IS %L', o.label, o.note);
        END IF;
        IF o.owner <> current_user THEN
            EXECUTE format('ALTER ROUTINE %s OWNER TO %I', o.label, o.owner);
        END IF;
        IF o.grants IS NOT NULL THEN
            EXECUTE format('REVOKE ALL ON ROUTINE %s FROM PUBLIC', o.label);
            FOR g IN SELECT * FROM aclexplode(o.grants) LOOP
                CONTINUE WHEN g.grantee = (SELECT oid FROM pg_roles WHERE rolname = o.owner);
                EXECUTE format('GRANT %s ON ROUTINE %s TO %s%s', g.privilege_type, o.label,
                               CASE WHEN g.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(g.grantee)) END,
                               CASE WHEN g.is_grantable THEN ' WITH GRANT OPTION' ELSE '' END);
            END LOOP;
        END IF;
        total := total + 1;
    END LOOP;
    DELETE FROM rad_set_aside;
    RETURN total;
END
$$;

-- A schema file's DROP COLUMN stops, naming the index, where an index of
-- the table still reads the column (the department's own, most likely), as
-- the embedded server's refuses to drop an indexed column, rather than drop
-- the index with the column without a word.
CREATE OR REPLACE FUNCTION rad.refuse_indexed_column(tbl regclass, col text) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    indexes text;
BEGIN
    SELECT string_agg(DISTINCT format('%I.%I', n.nspname, i.relname), ', ') INTO indexes
      FROM pg_depend d JOIN pg_class i ON i.oid = d.objid AND i.relkind = 'i'
      JOIN pg_namespace n ON n.oid = i.relnamespace
      JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
     WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND d.refobjid = tbl
       AND a.attname = lower(col);
    IF indexes IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
            MESSAGE = format('The upgrade cannot drop the column %s of %s: the index %s reads it. Nothing was '
                             'changed. Keep its definition, drop it, start the upgrade again, then make it '
                             'again without the column.', lower(col), tbl, indexes);
    END IF;
END
$$;

-- A schema file's DROP TABLE (a table replaced by another under its name)
-- takes the table's indexes and triggers with it: one no schema file made
-- (`made`: the names of those the files made) stops the step naming it, as
-- on the embedded server, rather than go without a word. The indexes of the
-- table's keys are the files' own.
CREATE OR REPLACE FUNCTION rad.refuse_foreign_indexes(tbl regclass, made text[]) RETURNS void
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    foreign_objects text;
BEGIN
    IF tbl IS NULL THEN
        RETURN;
    END IF;
    SELECT string_agg(what, ', ') INTO foreign_objects FROM (
        SELECT format('the index %I.%I', n.nspname, c.relname) AS what
          FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace
         WHERE i.indrelid = tbl AND c.relname::text <> ALL (made)
           AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid)
        UNION ALL
        SELECT format('the trigger %I', t.tgname)
          FROM pg_trigger t WHERE t.tgrelid = tbl AND NOT t.tgisinternal AND t.tgname::text <> ALL (made)) f;
    IF foreign_objects IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'dependent_objects_still_exist',
            MESSAGE = format('The upgrade cannot keep %s on the table %s, which it replaces. Nothing was changed. '
                             'Keep its definition, drop it, start the upgrade again, then make it again on the '
                             'new table.', foreign_objects, tbl);
    END IF;
END
$$;
