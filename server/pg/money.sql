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
-- A view reading such a column would stop ALTER COLUMN ... TYPE: what the
-- department made over the converted tables (views, and over those views;
-- the functions over their rows) is set aside first and made again
-- afterwards as it was (rad.set_aside_dependants, base.sql), never dropped
-- with CASCADE; a materialized view over them stops the upgrade naming it,
-- nothing changed.
DO $$
DECLARE
    money_typmod constant integer := ((19 << 16) | 4) + 4;
    col record;
    past boolean;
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

    PERFORM rad.set_aside_dependants(ARRAY(SELECT DISTINCT rel FROM rad_money_columns), false);
    FOR col IN SELECT schema_name, table_name,
                      string_agg(format('ALTER COLUMN %I TYPE rad.money', column_name), ', '
                                 ORDER BY column_name) AS changes
                 FROM rad_money_columns GROUP BY schema_name, table_name LOOP
        EXECUTE format('ALTER TABLE %I.%I %s', col.schema_name, col.table_name, col.changes);
    END LOOP;
    PERFORM rad.remake_set_aside();
    DROP TABLE rad_money_columns;
END
$$;
