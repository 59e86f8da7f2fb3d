-- A section's requests by the first three letters of the last name, newest
-- first, holding every column the request searches, the cancellation's
-- search and the previous patients list and test (as the date index,
-- ix{Table}SectionDate, holds the request searches'). A search by the start
-- of a common name walked the section's date index newest first and tested
-- each request's name: at a million patients "SAN" found its 500 newest
-- X-ray requests among some 8,300, about 300 pages read one at a time from
-- the disk at the first search of the day; walked here it passes over the
-- requests of names of those three letters alone. The embedded server's
-- alone: the department server keeps indexes of its own for the searches.
CREATE INDEX ix{Table}SectionNameStart ON {Table}(RevenueID, SUBSTRING(LastName, 1, 3) COLLATE RADCI, TransDate,
    LastName, HospNum, IdNum, RequestNum, swfin, swmrk, FirstName, MiddleName, RefNum, Code, Description,
    RequestDoctorCode, ResultStatus, RoomID, issupply);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionNameStart', '1000000 1000000 100 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');

-- The lines charged in the section's table beside its exams (a reader's
-- fee, a supply: told by issupply, not by the section's code), which the
-- cancellation's search lists with the exams: the few of them by the same
-- first letters, newest first, so that the search reads the exams and these
-- each in its own index's order.
CREATE INDEX ix{Table}ChargedNameStart ON {Table}(SUBSTRING(LastName, 1, 3) COLLATE RADCI, TransDate, LastName,
    HospNum, IdNum, RequestNum, swfin, swmrk, FirstName, MiddleName, RefNum, Code, Description, RequestDoctorCode,
    ResultStatus, RoomID, RevenueID) WHERE issupply = '1';
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}ChargedNameStart', '10000 10 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
