-- A section's requests with no result yet by the first three letters of the
-- last name, newest first, holding every column the cancellation's search
-- lists: the requests it may take off (ResultStatus 'X' exactly when the
-- request has no result row, kept by the server). Walked through the
-- section's index of every request by the name's start
-- (section_name_start_forms.sql) it passed over each request of the name
-- with its result, most of them: at a million patients "SAN" passed over
-- some 2,800 X-ray requests with their result for its 500 (of a department
-- of 20,000 patients, 102 pages read at the first search after a start,
-- where it reads 45 here). The index holds the requests still waiting for
-- their result alone, so it stays a small share of the section's. The
-- embedded server's alone: the department server reads an index of its own
-- of the requests with no result (indexes.sql). The marks it holds are
-- those the search reads of the section: the nuclear section's cancel mark
-- is its RequestStatus.
CREATE INDEX ix{Table}CancellableNameStart ON {Table}(RevenueID,
    REPLACE(SUBSTRING(LastName, 1, 3), '`', '''') COLLATE RADCI, TransDate, LastName, HospNum, IdNum, RequestNum,
    {Marks}, FirstName, MiddleName, RefNum, Code, Description, RequestDoctorCode, ResultStatus, RoomID, issupply)
    WHERE ResultStatus = 'X';
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}CancellableNameStart', '1000000 1000000 1000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
