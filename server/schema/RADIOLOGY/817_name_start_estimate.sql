-- The planner's estimate of a section's requests of the first three letters
-- of a name (ix<table>SectionNameStart), which a name's start typed reads
-- besides the range of the name in the section's name index (each holds the
-- same requests for three letters typed): told a hundred, the planner read
-- the index and sorted the requests for a list in name order (the requests
-- master file by "SAN" at a million requests, 4.7 ms to 21.5); told as
-- many as a common start holds, it reads each index where it gives the
-- list's order, and the name's range where a name is searched by each of
-- its forms.
UPDATE sqlite_stat1 SET stat = '1000000 1000000 2000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1'
 WHERE idx LIKE 'ix%SectionNameStart';
ANALYZE sqlite_schema;
