-- A section's indexes of its requests and of its charged lines by the first
-- three letters of the last name (section_name_start.sql), with an
-- apostrophe in either of its stored forms read as one: a name's start is
-- kept with the apostrophe as typed where it was saved with a backtick.
-- "O'B" typed is searched in both forms (O'BRIEN and O`BRIEN), which were
-- two starts: a list of the newest requests of the name read the two apart
-- and sorted their every request (7,840 X-ray requests at a million
-- patients) for its first page. Under one start it reads them newest first
-- and stops at its last row. Every other start is what it was.
DROP INDEX IF EXISTS ix{Table}SectionNameStart;
CREATE INDEX ix{Table}SectionNameStart ON {Table}(RevenueID, REPLACE(SUBSTRING(LastName, 1, 3), '`', '''') COLLATE RADCI,
    TransDate, LastName, HospNum, IdNum, RequestNum, swfin, swmrk, FirstName, MiddleName, RefNum, Code, Description,
    RequestDoctorCode, ResultStatus, RoomID, issupply);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionNameStart', '1000000 1000000 2000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');

DROP INDEX IF EXISTS ix{Table}ChargedNameStart;
CREATE INDEX ix{Table}ChargedNameStart ON {Table}(REPLACE(SUBSTRING(LastName, 1, 3), '`', '''') COLLATE RADCI,
    TransDate, LastName, HospNum, IdNum, RequestNum, swfin, swmrk, FirstName, MiddleName, RefNum, Code, Description,
    RequestDoctorCode, ResultStatus, RoomID, RevenueID) WHERE issupply = '1';
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}ChargedNameStart', '10000 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
