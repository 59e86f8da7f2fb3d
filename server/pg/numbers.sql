-- The numbers a save draws at its end, drawn and stamped on the server in
-- one call (the department server's spRadio_StampNumbers, server/pg/
-- late_numbers.cpp): the section's slip counter and the department's request
-- counter are then held only while the server runs this, and the commit
-- goes with it in the same round trip, whatever the workstation does
-- meanwhile. The embedded server does the same in its own procedure
-- (server/procs/counter_procs.cpp), with the same rules:
--
--  * each slip comes from the first of its counters whose row is there;
--    slips of one counter follow each other (the reader's-fee slip is the
--    number after the request's);
--  * a number whose slip (prefix, number, suffix) a row of the department
--    already carries (a request of any section, a slip entered by hand, a
--    cash assessment) is passed over, the counter moving on past it;
--  * request numbers come from rad.rad_counter ('RequestNum', first
--    10000001), those a request of any section or a request's details
--    carry passed over;
--  * every provisional value is replaced by its real one in the columns
--    noted (stamp_table, stamp_column: a request number in a RequestNum
--    column, a slip in any other) and, slips only, in the texts noted;
--  * a slip rows were written under (slips_written) that no counter gives
--    refuses the call.
--
-- The tables that hold numbers in use are written out here, in statements
-- the server plans once per session: planning a read of ten tables costs
-- more than the read, and it would be spent while the counters are held.
-- (Their list is the embedded server's too: slipHolders() and
-- requestNumberHolders() in server/procs/counter_procs.cpp.)
--
-- Tables come as PostgreSQL names them, quoted ('"RADIOLOGY".tbxropd'),
-- columns as plain lower-case names; an empty key column means the table's
-- every row (the section tables hold one, their counter). Every statement
-- may run again.
-- An earlier release stamped each table through a function that told the
-- planner not to read a table whole; the stamp now runs as any statement
-- does (below), and every table it stamps has an index of the columns it
-- stamps.
DROP FUNCTION IF EXISTS rad.stamp_late_numbers(text, text[], text[], text[], text[]);

-- The reads rad.draw_late_numbers makes while it holds the counters: whether
-- a request or slip of the department already carries one of the slips
-- drawn, and which of the request numbers drawn (as two ranges, see below)
-- a request or a request's details already carry. Each is a function of
-- its own, so that the draw can have the server plan them, ten tables at a
-- time, before it takes a counter: planned at a connection's first save,
-- with the counters held, they kept every other workstation's save waiting
-- (a new connection reads the tables' and indexes' descriptions from the
-- catalogue then). One generic plan each, kept for the connection: the
-- values come as parameters and every table is read through the index of
-- its number or slip whatever they are.
CREATE OR REPLACE FUNCTION rad.late_slips_in_use(forms text[])
    RETURNS boolean
    LANGUAGE plpgsql
    SET plan_cache_mode = force_generic_plan
    AS $$
BEGIN
    RETURN (
        SELECT EXISTS (
            SELECT 1 FROM "RADIOLOGY".tbxrrequest WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbctrequest WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbulrequest WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbmrirequest WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbmammomaster WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbobulrequest WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbnucmaster WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbrequestmaster WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "RADIOLOGY".tbradiochargeslipentry WHERE refnum = ANY(forms)
            UNION ALL SELECT 1 FROM "BILLING".tbcashassessment WHERE refnum = ANY(forms)));
END $$;

CREATE OR REPLACE FUNCTION rad.late_request_numbers_in_use(low1 text, high1 text, low2 text, high2 text)
    RETURNS text[]
    LANGUAGE plpgsql
    SET plan_cache_mode = force_generic_plan
    AS $$
BEGIN
    RETURN (
        SELECT array_agg(u.requestnum::text) FROM (
            SELECT requestnum FROM "RADIOLOGY".tbxrrequest
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbctrequest
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbulrequest
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbmrirequest
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbmammomaster
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbobulrequest
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbnucmaster
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbrequestmaster
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2
            UNION ALL SELECT requestnum FROM "RADIOLOGY".tbradiorequestdetails
             WHERE requestnum BETWEEN low1 AND high1 OR requestnum BETWEEN low2 AND high2) u);
END $$;

CREATE OR REPLACE FUNCTION rad.draw_late_numbers(
    slip_provisional text[], slip_table text[], slip_column text[], slip_key_column text[],
    slip_key text[], slip_prefix text[], slip_suffix text[], slip_section text[],
    slips_written text[], requests text[],
    stamp_table text[], stamp_column text[],
    text_table text[], text_column text[], text_key_column text[], text_key text[], text_marker text)
    RETURNS TABLE (provisional text, chargeslip text, chargeslipnum text, counter integer)
    LANGUAGE plpgsql AS $$
DECLARE
    slots text[] := '{}';    -- the provisional slips, in the order first named
    chosen int[] := '{}';    -- each slot's counter (its place in slip_*), 0: none
    drawn_slip text[] := '{}';
    drawn_number bigint[] := '{}';
    members int[];
    forms text[];
    i int;
    k int;
    m int;
    attempts int;
    width int;
    after_draw bigint;
    first_number bigint;
    last_number bigint;
    longer bigint;
    low1 text;
    high1 text;
    low2 text;
    high2 text;
    there boolean;
    taken boolean;
    condition text;
    slip_from text[] := '{}';
    slip_to text[] := '{}';
    need int;
    got text[] := '{}';
    numbers text[];
    used text[];
    sets text;
    conditions text;
    replaced text;
    ordered int[];
    draw_order int[];
BEGIN
    -- Planned now, before any counter is taken (see above); with nothing
    -- to look for, each reads no row.
    PERFORM rad.late_slips_in_use('{}');
    PERFORM rad.late_request_numbers_in_use(NULL, NULL, NULL, NULL);
    PERFORM 1 FROM rad.rad_counter WHERE name = 'RequestNum';

    -- Each slip's counter: the first named whose row is there.
    FOR i IN 1 .. coalesce(array_length(slip_provisional, 1), 0) LOOP
        k := array_position(slots, slip_provisional[i]);
        IF k IS NULL THEN
            slots := slots || slip_provisional[i];
            chosen := chosen || 0;
            k := array_length(slots, 1);
        END IF;
        CONTINUE WHEN chosen[k] <> 0;
        IF slip_key_column[i] = '' THEN
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s)', slip_table[i]) INTO there;
        ELSE
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM %s WHERE %I = $1)', slip_table[i], slip_key_column[i])
                USING slip_key[i] INTO there;
        END IF;
        IF there THEN
            chosen[k] := i;
        END IF;
    END LOOP;

    -- The slips of one counter together, numbers that follow each other and
    -- are all free. The counters are taken in the order of their tables and
    -- keys, whatever order the save reached its sections in: two saves
    -- drawing from the same two counters take them in one order.
    drawn_slip := array_fill(NULL::text, ARRAY[greatest(array_length(slots, 1), 1)]);
    drawn_number := array_fill(NULL::bigint, ARRAY[greatest(array_length(slots, 1), 1)]);
    draw_order := ARRAY(SELECT x FROM generate_subscripts(slots, 1) x WHERE chosen[x] <> 0
                         ORDER BY slip_table[chosen[x]], slip_column[chosen[x]], slip_key_column[chosen[x]],
                                  upper(slip_key[chosen[x]]), x);
    FOREACH k IN ARRAY draw_order LOOP
        i := chosen[k];
        CONTINUE WHEN i = 0 OR drawn_slip[k] IS NOT NULL;
        members := '{}';
        FOR m IN k .. array_length(slots, 1) LOOP
            IF chosen[m] <> 0 AND drawn_slip[m] IS NULL AND slip_table[chosen[m]] = slip_table[i]
               AND slip_column[chosen[m]] = slip_column[i] AND slip_key_column[chosen[m]] = slip_key_column[i]
               AND upper(slip_key[chosen[m]]) = upper(slip_key[i]) THEN
                members := members || m;
            END IF;
        END LOOP;
        width := array_length(members, 1);
        condition := CASE WHEN slip_key_column[i] = '' THEN '' ELSE format(' WHERE %I = $1', slip_key_column[i]) END;
        attempts := 0;
        LOOP
            attempts := attempts + 1;
            IF attempts > 1000 THEN
                RAISE EXCEPTION 'No free charge slip could be drawn from the counter % of %.',
                    slip_column[i], slip_table[i];
            END IF;
            EXECUTE format('UPDATE %s SET %I = coalesce(%I, 1) + $2%s RETURNING %I', slip_table[i],
                           slip_column[i], slip_column[i], condition, slip_column[i])
                USING slip_key[i], width INTO after_draw;
            EXIT WHEN after_draw IS NULL; -- the row went meanwhile: as if it had not been there
            first_number := after_draw - width;
            forms := ARRAY(SELECT slip_prefix[chosen[members[x]]] || (first_number + x - 1)::text ||
                                  slip_suffix[chosen[members[x]]]
                             FROM generate_subscripts(members, 1) x ORDER BY x);
            taken := rad.late_slips_in_use(forms);
            EXIT WHEN NOT taken;
        END LOOP;
        CONTINUE WHEN after_draw IS NULL;
        FOR m IN 1 .. width LOOP
            drawn_slip[members[m]] := forms[m];
            drawn_number[members[m]] := first_number + m - 1;
        END LOOP;
    END LOOP;

    -- A slip written under and drawn from no counter.
    FOR i IN 1 .. coalesce(array_length(slips_written, 1), 0) LOOP
        k := array_position(slots, slips_written[i]);
        IF k IS NULL THEN
            RAISE EXCEPTION 'spRadio_StampNumbers: rows were written under the provisional slip %, and no slip '
                            'was drawn for it.', slips_written[i];
        END IF;
        IF drawn_slip[k] IS NULL THEN
            RAISE EXCEPTION 'No charge-slip number could be drawn for section %.',
                (SELECT slip_section[x] FROM generate_subscripts(slip_provisional, 1) x
                  WHERE slip_provisional[x] = slips_written[i] ORDER BY x DESC LIMIT 1);
        END IF;
    END LOOP;
    FOR k IN 1 .. coalesce(array_length(slots, 1), 0) LOOP
        IF drawn_slip[k] IS NOT NULL THEN
            slip_from := slip_from || slots[k];
            slip_to := slip_to || drawn_slip[k];
        END IF;
    END LOOP;

    -- The request numbers, in the order issued. The numbers drawn follow
    -- each other: read as two ranges of numbers of one length each (as texts,
    -- a number of more digits sorts before a larger one of fewer).
    attempts := 0;
    WHILE coalesce(array_length(got, 1), 0) < coalesce(array_length(requests, 1), 0) LOOP
        attempts := attempts + 1;
        IF attempts > 1000 THEN
            RAISE EXCEPTION 'No free request number could be issued.';
        END IF;
        need := array_length(requests, 1) - coalesce(array_length(got, 1), 0);
        INSERT INTO rad.rad_counter AS c (name, value) VALUES ('RequestNum', 10000001 + need - 1)
            ON CONFLICT (name) DO UPDATE SET value = c.value + need
            RETURNING c.value - need + 1 INTO first_number;
        last_number := first_number + need - 1;
        longer := (10::numeric ^ length(first_number::text))::bigint;
        low1 := first_number::text;
        high1 := least(last_number, longer - 1)::text;
        low2 := greatest(first_number, longer)::text;
        high2 := last_number::text;
        IF last_number < longer THEN
            low2 := low1;
            high2 := high1;
        END IF;
        used := rad.late_request_numbers_in_use(low1, high1, low2, high2);
        numbers := ARRAY(SELECT (first_number + x)::text FROM generate_series(0, need - 1) x ORDER BY x);
        got := got || ARRAY(SELECT n FROM unnest(numbers) WITH ORDINALITY AS d(n, o)
                             WHERE NOT n = ANY(coalesce(used, '{}')) ORDER BY o);
    END LOOP;

    -- One statement per table: each column noted gets the real values, a
    -- RequestNum column the request numbers, any other the slips.
    FOR i IN 1 .. coalesce(array_length(stamp_table, 1), 0) LOOP
        CONTINUE WHEN array_position(stamp_table, stamp_table[i]) < i; -- its table done already
        SELECT string_agg(CASE WHEN c = 'requestnum'
                               THEN format('%1$I = coalesce(($4)[array_position($3, %1$I COLLATE "C")], %1$I)', c)
                               ELSE format('%1$I = coalesce(($2)[array_position($1, %1$I COLLATE "C")], %1$I)', c)
                          END, ', ' ORDER BY c),
               string_agg(format(CASE WHEN c = 'requestnum' THEN '%I = ANY($3)' ELSE '%I = ANY($1)' END, c),
                          ' OR ' ORDER BY c)
          INTO sets, conditions
          FROM (SELECT DISTINCT stamp_column[x] AS c FROM generate_subscripts(stamp_table, 1) x
                 WHERE stamp_table[x] = stamp_table[i]) cols;
        -- Planned with the values it is given, as any statement: the rows
        -- are few among the table's, and the indexes of the columns stamped
        -- reach them.
        EXECUTE format('UPDATE %s SET %s WHERE %s', stamp_table[i], sets, conditions)
            USING slip_from, slip_to, coalesce(requests, '{}'), got;
    END LOOP;

    -- A text names a slip among other words: the longer provisional values
    -- first, so that "~k.1" is not taken for the start of "~k.10".
    ordered := ARRAY(SELECT x FROM generate_subscripts(slots, 1) x WHERE drawn_slip[x] IS NOT NULL
                      ORDER BY length(slots[x]) DESC, x);
    FOR i IN 1 .. coalesce(array_length(text_table, 1), 0) LOOP
        replaced := format('%I COLLATE "C"', text_column[i]);
        FOR m IN 1 .. coalesce(array_length(ordered, 1), 0) LOOP
            replaced := format('replace(%s, ($3)[%s], ($4)[%s])', replaced, m, m);
        END LOOP;
        EXECUTE format('UPDATE %s SET %I = %s WHERE %I = $1 AND strpos(%I COLLATE "C", $2) > 0', text_table[i],
                       text_column[i], replaced, text_key_column[i], text_column[i])
            USING text_key[i], text_marker, ARRAY(SELECT slots[x] FROM unnest(ordered) x),
                  ARRAY(SELECT drawn_slip[x] FROM unnest(ordered) x);
    END LOOP;

    RETURN QUERY
        SELECT slots[s], drawn_slip[s], drawn_number[s]::text, chosen[s] - 1
          FROM generate_subscripts(slots, 1) s WHERE drawn_slip[s] IS NOT NULL ORDER BY s;
END $$;
