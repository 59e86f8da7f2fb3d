-- A section's name orders hold only the columns their statements read. The
-- name index (ix{Table}SectionName) and the index by the name's first
-- letters (ix{Table}SectionNameStart) each held the mark and the status
-- columns of every section (swfin, swmrk, RequestStatus) and the latter the
-- supply flag too; a list reads the section's own cancel mark (swfin, and
-- the mammography's swmrk or the nuclear section's RequestStatus, {Marks})
-- and no list reads the supply flag from them (the charged lines have an
-- index of their own). What a statement reads from them is listed in
-- tests/structure/file_indexes.txt. The results' index by hospital number
-- (ix{Results}Hosp) goes: no statement finds a result by its patient, each
-- reads it by its request's number.
DROP INDEX ix{Table}SectionName;
CREATE INDEX ix{Table}SectionName ON {Table}(RevenueID, LastName, FirstName, TransDate DESC, RequestNum, {Marks},
    MiddleName, HospNum, IdNum, RefNum, Code, Description, RequestDoctorCode, ResultStatus);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionName', '1000000 1000000 100 10 1 1 1 1 1 1 1 1 1 1 1 1');
DROP INDEX IF EXISTS ix{Table}SectionNameStart;
CREATE INDEX ix{Table}SectionNameStart ON {Table}(RevenueID, REPLACE(SUBSTRING(LastName, 1, 3), '`', '''') COLLATE RADCI,
    TransDate, LastName, HospNum, IdNum, RequestNum, {Marks}, FirstName, MiddleName, RefNum, Code, Description,
    RequestDoctorCode, ResultStatus, RoomID);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionNameStart', '1000000 1000000 2000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
DROP INDEX ix{Results}Hosp;
