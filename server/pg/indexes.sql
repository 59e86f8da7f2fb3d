-- Indexes (and how the planner may read a table) a department database on
-- PostgreSQL has beyond the schema files, run after them at every upgrade
-- (each statement may run again).
--
-- The patient lists by name (registrations of the last 30 days, the
-- registered out-patients, the cash-assessment lists) read a patient's name,
-- address, zip code, birth date and account and nothing else of tbMaster.
-- Held in the name index itself, a list walks the names in order and reads
-- no row of the table: the registrations of a common start of a name ("SAN")
-- are found among tens of thousands of patients from the index's pages
-- alone, where the plain name index makes PostgreSQL read each patient's row
-- from the table (a page per patient) before joining, or, for the lists of
-- the last 30 days, read every patient of the name and every registration of
-- the month and sort them all. The embedded server's list reads each row
-- beside its index entry and needs no such copy. (ixmasternamelist, the
-- same index without the zip code, which the assessment lists came to show,
-- makes way for it.)

-- A database built from other schema files (a test's) may lack the table.
DO $$
BEGIN
    IF to_regclass('"PATIENT_DATA".tbmaster') IS NOT NULL THEN
        CREATE INDEX IF NOT EXISTS ixmasternamelistzip ON "PATIENT_DATA".tbmaster
            (lastname NULLS FIRST, firstname NULLS FIRST, hospnum NULLS FIRST)
            INCLUDE (middlename, sex, birthdate, civilstatus, housestreet, barangay, town, province,
                     zipcode, accountnum, patientclass);
        DROP INDEX IF EXISTS "PATIENT_DATA".ixmasternamelist;
        -- The patient lists stop at their first rows in name order: split
        -- among parallel workers, each worker walks its own share of the
        -- names and joins it before the first rows are merged, several
        -- times the work of one walk (the admitted patients of "SAN": 140 ms
        -- against 40).
        ALTER TABLE "PATIENT_DATA".tbmaster SET (parallel_workers = 0);
    END IF;
END
$$;

-- The request search by name (and the other request pick lists) picks the
-- newest requests of a section whose name starts with the text typed, from
-- each section's request table. Held in an index in the list's order with
-- the name and the marks the search tests, the requests are read from the
-- index's pages alone, as far as the list goes; through the table, each
-- request the search passes over costs a read of its row. The previous-
-- patient list reads the newest requests of a section by hospital,
-- admission or registration number or the start of the last name, with the
-- patient's names, room and doctor: with those in the index too it is read
-- from the index alone (a common name among 400,000 X-ray requests: 30
-- pages read for its 100 rows, where through the table each of the 1,900
-- requests passed over was a page of its own). The narrower index of the
-- search alone (<table>newest) makes way for it.
--
-- The searches of every section by a name's start (the request search, and
-- the cancellation's of the requests with no result yet) read each
-- table's newest requests whatever their section: through the plain date
-- index each request passed over was its row read to test the name (the
-- requests of "SAN" among a million: 40 ms). <table>newestofall holds them
-- in the list's order with the name and the marks, so that the name is
-- tested in the index and only the requests kept are looked up (11 ms).
-- It holds nothing of the section: a search of one section reads that
-- section's index above, not this one. The cancellation's search of a
-- section lists besides its exams the lines charged in its table (a
-- reader's fee, a supply), told by issupply and not by the section's code:
-- their own index, <table>newestcharges, holds those alone, the few a
-- save writes beside its exams. The cancellation's search lists the
-- requests with no result yet alone, told by the status each request keeps
-- (few beside a section's every request): <table>newestnoresult and
-- <table>newestnoresultofall hold those alone, newest first, of a section
-- and of every section, so that the search passes over none that has a
-- result (a common name's start among a million: 69,000 index entries
-- passed over, each request of the name looked up among the results).
DO $$
DECLARE
    t record;
BEGIN
    FOR t IN SELECT * FROM (VALUES ('tbxrrequest', 'swfin'), ('tbctrequest', 'swfin'),
                                   ('tbulrequest', 'swfin'), ('tbmrirequest', 'swfin'),
                                   ('tbmammomaster', 'swfin, swmrk'), ('tbobulrequest', 'swfin'),
                                   ('tbnucmaster', 'swfin, requeststatus'),
                                   ('tbrequestmaster', 'swfin')) v(name, marks) LOOP
        IF to_regclass('"RADIOLOGY".' || t.name) IS NOT NULL THEN
            EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (revenueid NULLS FIRST, '
                           'transdate DESC NULLS LAST, requestnum NULLS FIRST) INCLUDE (lastname, %s, '
                           'hospnum, idnum, firstname, middlename, roomid, requestdoctorcode, refnum)',
                           t.name || 'newestlist', t.name, t.marks);
            EXECUTE format('DROP INDEX IF EXISTS "RADIOLOGY".%I', t.name || 'newest');
            EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (transdate DESC NULLS LAST, '
                           'requestnum NULLS FIRST) INCLUDE (lastname, %s)',
                           t.name || 'newestofall', t.name, t.marks);
            EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (transdate DESC NULLS LAST, '
                           'requestnum NULLS FIRST) INCLUDE (lastname, %s) WHERE issupply = ''1''',
                           t.name || 'newestcharges', t.name, t.marks);
            IF EXISTS (SELECT 1 FROM pg_attribute WHERE attrelid = ('"RADIOLOGY".' || t.name)::regclass
                                                    AND attname = 'resultstatus' AND NOT attisdropped) THEN
                EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (revenueid NULLS FIRST, '
                               'transdate DESC NULLS LAST, requestnum NULLS FIRST) INCLUDE (lastname, %s) '
                               'WHERE resultstatus = ''X''',
                               t.name || 'newestnoresult', t.name, t.marks);
                EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (transdate DESC NULLS LAST, '
                               'requestnum NULLS FIRST) INCLUDE (lastname, %s) WHERE resultstatus = ''X''',
                               t.name || 'newestnoresultofall', t.name, t.marks);
            END IF;
        END IF;
    END LOOP;
END
$$;

-- The radiology search's out-patients by name walk the names in order and
-- look each patient's registrations up by his hospital number. With the
-- registration number, the status and the date in the index, each look-up
-- is read from the index's pages alone; through the plain index each costs
-- a read of the row, and PostgreSQL rather reads every registration and
-- every patient of the name, joins them all and sorts them (the out-patients
-- of "SAN" among 100,000 patients: 6 ms against 40). Narrow on purpose: with
-- more of the row in it the index is costed as the table, and the whole
-- join comes back.
DO $$
BEGIN
    IF to_regclass('"PATIENT_DATA".tboutpatient') IS NOT NULL THEN
        CREATE INDEX IF NOT EXISTS ixoutpatienthospnumlist ON "PATIENT_DATA".tboutpatient
            (hospnum, idnum) INCLUDE (opdstatus, regdate);
    END IF;
END
$$;

-- The patient lists in name order walk the names and look each patient's
-- admissions or registrations up by his hospital number: thousands of
-- look-ups for a list's 500 rows (most patients have none). Through a btree
-- each look-up compares the number under the ICU collation at every level
-- of the tree, several microseconds apiece; a hash index hashes it once
-- and finds its bucket (the radiology search's in-patients of "SAN" among
-- a million patients: 38 ms against 12). The btree indexes stay for what
-- reads a range of them or only their own columns. The patients admitted
-- now are found the other way round, from their admissions, and each
-- looked up in the master by his number: through a hash index too (the
-- admitted patients of "SAN" among a million: 0.25 ms against 0.4).
DO $$
BEGIN
    IF to_regclass('"PATIENT_DATA".tbmaster') IS NOT NULL THEN
        CREATE INDEX IF NOT EXISTS ixmasterhosphash ON "PATIENT_DATA".tbmaster USING hash (hospnum);
    END IF;
    IF to_regclass('"PATIENT_DATA".tbpatient') IS NOT NULL THEN
        CREATE INDEX IF NOT EXISTS ixpatienthosphash ON "PATIENT_DATA".tbpatient USING hash (hospnum);
    END IF;
    IF to_regclass('"PATIENT_DATA".tboutpatient') IS NOT NULL THEN
        CREATE INDEX IF NOT EXISTS ixoutpatienthosphash ON "PATIENT_DATA".tboutpatient USING hash (hospnum);
    END IF;
END
$$;

-- A window's search of a section's newest requests by a name typed (the
-- worklist's of every date: the newest 100 pending and drafted requests of
-- "SANTOS") reads the requests of the name's first three letters newest
-- first, the section's code and the three letters told (the dialect names
-- them for a column the statistic below counts: postgres.cpp), and stops at
-- its last row; the name itself, last in the index, is tested there, so that
-- only the requests of the name are read from the table. Through the name's
-- range each request of the name was read (7,869 X-ray requests of "SANTOS"
-- at a million patients, a page each) and joined to its result by hashing
-- the section's every result: 312-493 ms, now 4.1-5.9. The statistic counts
-- a name's requests among its start's (the name and its first three letters
-- together): counted as two narrowings, a common name looked rare, and its
-- requests were read through the range and sorted. A table given the index
-- or the statistic here is analysed at once, so that the planner counts the
-- three letters from the first search on (autovacuum would do it only once
-- enough rows changed): at a million patients the upgrade takes 7 s more.
DO $$
DECLARE
    t text;
    fresh boolean;
BEGIN
    FOREACH t IN ARRAY ARRAY['tbxrrequest', 'tbctrequest', 'tbulrequest', 'tbmrirequest', 'tbmammomaster',
                             'tbobulrequest', 'tbnucmaster', 'tbrequestmaster'] LOOP
        IF to_regclass('"RADIOLOGY".' || t) IS NOT NULL THEN
            fresh := to_regclass('"RADIOLOGY".' || t || 'namestart') IS NULL
                     OR NOT EXISTS (SELECT 1 FROM pg_statistic_ext s
                                     WHERE s.stxnamespace = '"RADIOLOGY"'::regnamespace
                                       AND s.stxname = t || 'namestart');
            EXECUTE format('CREATE INDEX IF NOT EXISTS %I ON "RADIOLOGY".%I (revenueid NULLS FIRST, '
                           'substring(lastname, 1, 3) NULLS FIRST, transdate DESC NULLS LAST, lastname NULLS FIRST)',
                           t || 'namestart', t);
            EXECUTE format('CREATE STATISTICS IF NOT EXISTS "RADIOLOGY".%I (mcv) ON lastname, '
                           '(substring(lastname, 1, 3)) FROM "RADIOLOGY".%I', t || 'namestart', t);
            IF fresh THEN
                EXECUTE format('ANALYZE "RADIOLOGY".%I', t);
            END IF;
        END IF;
    END LOOP;
END
$$;

-- A section's request indexes had a folded companion for each text column
-- of their keys (ddl.cpp), for the searches that compare a column by its
-- start: those of the list orders (ix<table>SectionDate, ix<table>SectionName)
-- after the date too, which no search reaches (it reads the date by a range
-- or in its order), and those of the file number (ix<table>FileNum) and of
-- the result's radiologist (ix<table>SectionReader), which are looked up
-- whole. Each was written for every request a save wrote and again when the
-- save's end renumbered it, while the section's counters were held. Made no
-- more; a database that has them loses them here.
DO $$
DECLARE
    t text;
    companion text;
BEGIN
    FOREACH t IN ARRAY ARRAY['tbxrrequest', 'tbctrequest', 'tbulrequest', 'tbmrirequest', 'tbmammomaster',
                             'tbobulrequest', 'tbnucmaster', 'tbrequestmaster'] LOOP
        FOREACH companion IN ARRAY ARRAY['sectiondate_f3', 'sectiondate_f4', 'sectiondate_f5', 'sectionname_f5',
                                         'filenum_f1', 'sectionreader_f2'] LOOP
            EXECUTE format('DROP INDEX IF EXISTS "RADIOLOGY".%I', 'ix' || t || companion);
        END LOOP;
    END LOOP;
END
$$;
