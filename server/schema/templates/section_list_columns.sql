-- A section's two list orders, newest first (ix{Table}SectionDate) and the
-- requests master file's (ix{Table}SectionName), each index holding every
-- column the request searches and the requests master file list of a
-- request and test it by (its number, its patient, its slip, its exam, its
-- doctor, whether it is cancelled): the list walks the index in its order,
-- joins each request it keeps to its result as it reads it and stops at its
-- last row, reading no request's row. Through the keys alone each request
-- listed was its row on a page of its own, and its number looked up again
-- in the table's key to join it to its result: at a million patients some
-- 2,000 pages at a search's first run after a start. The keys and their
-- order are as before, so what searched through them still does; dropping
-- an index drops what the planner was told of it: told again.
DROP INDEX ix{Table}SectionDate;
CREATE INDEX ix{Table}SectionDate ON {Table}(RevenueID, TransDate, LastName, HospNum, IdNum, RequestNum, swfin,
    swmrk, RequestStatus, FirstName, MiddleName, RefNum, Code, Description, RequestDoctorCode);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionDate', '1000000 1000000 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
DROP INDEX ix{Table}SectionName;
CREATE INDEX ix{Table}SectionName ON {Table}(RevenueID, LastName, FirstName, TransDate DESC, RequestNum, swfin,
    swmrk, RequestStatus, MiddleName, HospNum, IdNum, RefNum, Code, Description, RequestDoctorCode);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionName', '1000000 1000000 100 10 1 1 1 1 1 1 1 1 1 1 1 1');
