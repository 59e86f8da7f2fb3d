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
--  * a number whose slip (prefix, number, suffix) a row of slip_holders
--    already carries is passed over, the counter moving on past it;
--  * request numbers come from rad.rad_counter ('RequestNum', first
--    10000001), those a row of request_holders carries passed over;
--  * every provisional value is replaced by its real one in the columns
--    noted (stamp_table, stamp_column) and, slips only, in the texts noted;
--  * a slip rows were written under (slips_written) that no counter gives
--    refuses the call.
--
-- Tables come as PostgreSQL names them, quoted ('"RADIOLOGY".tbxropd'),
-- columns as plain lower-case names; an empty key column means the table's
-- every row (the section tables hold one, their counter). Every statement
-- may run again.
CREATE OR REPLACE FUNCTION rad.draw_late_numbers(
    slip_provisional text[], slip_table text[], slip_column text[], slip_key_column text[],
    slip_key text[], slip_prefix text[], slip_suffix text[], slip_section text[],
    slips_written text[], slip_holders text[],
    requests text[], request_holders text[],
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
    there boolean;
    taken boolean;
    condition text;
    slip_used text;
    request_used text;
    map_from text[] := '{}';
    map_to text[] := '{}';
    need int;
    got text[] := '{}';
    numbers text[];
    used text[];
    sets text;
    conditions text;
    replaced text;
    ordered int[];
BEGIN
    SELECT 'SELECT EXISTS (' || string_agg(format('SELECT 1 FROM %s WHERE refnum = ANY($1)', h), ' UNION ALL ')
           || ')'
      INTO slip_used FROM unnest(slip_holders) h;
    SELECT 'SELECT array_agg(requestnum::text) FROM (' ||
           string_agg(format('SELECT requestnum FROM %s WHERE requestnum = ANY($1)', h), ' UNION ALL ') || ') u'
      INTO request_used FROM unnest(request_holders) h;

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
    -- are all free.
    drawn_slip := array_fill(NULL::text, ARRAY[greatest(array_length(slots, 1), 1)]);
    drawn_number := array_fill(NULL::bigint, ARRAY[greatest(array_length(slots, 1), 1)]);
    FOR k IN 1 .. coalesce(array_length(slots, 1), 0) LOOP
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
            EXECUTE slip_used USING forms INTO taken;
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
            map_from := map_from || slots[k];
            map_to := map_to || drawn_slip[k];
        END IF;
    END LOOP;

    -- The request numbers, in the order issued.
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
        numbers := ARRAY(SELECT (first_number + x)::text FROM generate_series(0, need - 1) x ORDER BY x);
        EXECUTE request_used USING numbers INTO used;
        got := got || ARRAY(SELECT n FROM unnest(numbers) WITH ORDINALITY AS d(n, o)
                             WHERE NOT n = ANY(coalesce(used, '{}')) ORDER BY o);
    END LOOP;
    map_from := map_from || coalesce(requests, '{}');
    map_to := map_to || got;

    -- One statement per table: each column noted gets the real values.
    FOR i IN 1 .. coalesce(array_length(stamp_table, 1), 0) LOOP
        CONTINUE WHEN array_position(stamp_table, stamp_table[i]) < i; -- its table done already
        SELECT string_agg(format('%1$I = coalesce(($2)[array_position($1, %1$I COLLATE "C")], %1$I)', c), ', '),
               string_agg(format('%I = ANY($1)', c), ' OR ')
          INTO sets, conditions
          FROM (SELECT DISTINCT stamp_column[x] AS c FROM generate_subscripts(stamp_table, 1) x
                 WHERE stamp_table[x] = stamp_table[i]) cols;
        EXECUTE format('UPDATE %s SET %s WHERE %s', stamp_table[i], sets, conditions) USING map_from, map_to;
    END LOOP;

    -- A text names a slip among other words: the longer provisional values
    -- first, so that "~k.1" is not taken for the start of "~k.10".
    ordered := ARRAY(SELECT x FROM generate_subscripts(slots, 1) x WHERE drawn_slip[x] IS NOT NULL
                      ORDER BY length(slots[x]) DESC, x);
    FOR i IN 1 .. coalesce(array_length(text_table, 1), 0) LOOP
        replaced := format('%I COLLATE "C"', text_column[i]);
        FOR m IN 1 .. coalesce(array_length(ordered, 1), 0) LOOP
            replaced := format('replace(%s, %L, %L)', replaced, slots[ordered[m]], drawn_slip[ordered[m]]);
        END LOOP;
        EXECUTE format('UPDATE %s SET %I = %s WHERE %I = $1 AND strpos(%I COLLATE "C", $2) > 0', text_table[i],
                       text_column[i], replaced, text_key_column[i], text_column[i])
            USING text_key[i], text_marker;
    END LOOP;

    RETURN QUERY
        SELECT slots[s], drawn_slip[s], drawn_number[s]::text, chosen[s] - 1
          FROM generate_subscripts(slots, 1) s WHERE drawn_slip[s] IS NOT NULL ORDER BY s;
END $$;
