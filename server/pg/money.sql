-- Money columns a department database made before money had its own domain
-- (rad.money, base.sql) are numeric(19,4), which keeps a value past money's
-- end. Run after the schema files at every upgrade (it may run again: a
-- database already converted finds nothing to do), it turns each into the
-- domain in place, in the upgrade's transaction. Every stored value is kept
-- as it stands: the domain is numeric(19,4) too. A value already past
-- money's end (written by another program) makes the upgrade fail, naming
-- the column, and the database is left as it was, rather than keep a figure
-- the program cannot read.
--
-- A view reading such a column would stop ALTER COLUMN ... TYPE: the views
-- over the converted tables (and the views over those) are dropped first and
-- made again afterwards from their own definitions, comments, owners and
-- grants.
DO $$
DECLARE
    money_typmod constant integer := ((19 << 16) | 4) + 4;
    col record;
    v record;
    pending integer;
    made integer;
    last_error text;
    past boolean;
    g record;
BEGIN
    CREATE TEMP TABLE rad_money_columns ON COMMIT DROP AS
    SELECT c.oid AS rel, n.nspname::text AS schema_name, c.relname::text AS table_name,
           a.attname::text AS column_name
      FROM pg_attribute a
      JOIN pg_class c ON c.oid = a.attrelid
      JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped
       AND a.atttypid = 'numeric'::regtype AND a.atttypmod = money_typmod
       AND n.nspname::text COLLATE "C" IN (SELECT name COLLATE "C" FROM rad.rad_schema);
    IF NOT EXISTS (SELECT 1 FROM rad_money_columns) THEN
        DROP TABLE rad_money_columns;
        RETURN;
    END IF;

    FOR col IN SELECT * FROM rad_money_columns ORDER BY schema_name, table_name, column_name LOOP
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I.%I WHERE %I NOT BETWEEN -922337203685477.5808 AND '
                       '922337203685477.5807)', col.schema_name, col.table_name, col.column_name) INTO past;
        IF past THEN
            RAISE EXCEPTION USING ERRCODE = 'numeric_value_out_of_range',
                MESSAGE = format('Arithmetic overflow error converting expression to data type money. '
                                 '%s.%s.%s holds an amount beyond money''s range; correct it, then start '
                                 'the upgrade again.', col.schema_name, col.table_name, col.column_name);
        END IF;
    END LOOP;

    -- The views over the tables, and over those views, with their definitions.
    CREATE TEMP TABLE rad_money_views ON COMMIT DROP AS
    WITH RECURSIVE over(view_oid) AS (
        SELECT r.ev_class FROM pg_depend d JOIN pg_rewrite r ON r.oid = d.objid
         WHERE d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass
           AND d.refobjid IN (SELECT rel FROM rad_money_columns) AND r.ev_class <> d.refobjid
        UNION
        SELECT r.ev_class FROM over o JOIN pg_depend d ON d.refobjid = o.view_oid
           AND d.refclassid = 'pg_class'::regclass AND d.classid = 'pg_rewrite'::regclass
          JOIN pg_rewrite r ON r.oid = d.objid
         WHERE r.ev_class <> o.view_oid)
    SELECT DISTINCT o.view_oid, n.nspname::text AS schema_name, c.relname::text AS view_name,
           pg_get_viewdef(o.view_oid) AS definition, obj_description(o.view_oid, 'pg_class') AS note,
           c.relacl AS grants, pg_get_userbyid(c.relowner)::text AS owner
      FROM over o JOIN pg_class c ON c.oid = o.view_oid JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relkind = 'v';
    FOR v IN SELECT * FROM rad_money_views LOOP
        EXECUTE format('DROP VIEW IF EXISTS %I.%I CASCADE', v.schema_name, v.view_name);
    END LOOP;

    FOR col IN SELECT schema_name, table_name,
                      string_agg(format('ALTER COLUMN %I TYPE rad.money', column_name), ', '
                                 ORDER BY column_name) AS changes
                 FROM rad_money_columns GROUP BY schema_name, table_name LOOP
        EXECUTE format('ALTER TABLE %I.%I %s', col.schema_name, col.table_name, col.changes);
    END LOOP;

    -- A view over another view is made once that one is: each round makes
    -- what it can, until every view is made again.
    LOOP
        SELECT count(*) INTO pending FROM rad_money_views;
        EXIT WHEN pending = 0;
        made := 0;
        FOR v IN SELECT * FROM rad_money_views ORDER BY view_oid LOOP
            BEGIN
                EXECUTE format('CREATE VIEW %I.%I AS %s', v.schema_name, v.view_name, v.definition);
                IF v.note IS NOT NULL THEN
                    EXECUTE format('COMMENT ON VIEW %I.%I IS %L', v.schema_name, v.view_name, v.note);
                END IF;
                -- Whoever owned it and was let read it keeps that.
                IF v.owner <> current_user THEN
                    EXECUTE format('ALTER VIEW %I.%I OWNER TO %I', v.schema_name, v.view_name, v.owner);
                END IF;
                FOR g IN SELECT * FROM aclexplode(v.grants) LOOP
                    CONTINUE WHEN g.grantee = (SELECT oid FROM pg_roles WHERE rolname = v.owner);
                    EXECUTE format('GRANT %s ON %I.%I TO %s', g.privilege_type, v.schema_name, v.view_name,
                                   CASE WHEN g.grantee = 0 THEN 'PUBLIC'
                                        ELSE quote_ident(pg_get_userbyid(g.grantee)) END);
                END LOOP;
                DELETE FROM rad_money_views WHERE view_oid = v.view_oid;
                made := made + 1;
            EXCEPTION WHEN undefined_table THEN
                last_error := SQLERRM;
            END;
        END LOOP;
        IF made = 0 THEN
            RAISE EXCEPTION 'A view over money columns could not be made again: %', last_error;
        END IF;
    END LOOP;
    DROP TABLE rad_money_columns;
    DROP TABLE rad_money_views;
END
$$;
