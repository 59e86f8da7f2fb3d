-- A request's status as the request view gives it ('X' no result yet, 'Y' a
-- result, 'V' a verified one), kept on the request row by the server
-- whatever program writes the results: the request lists show it and the
-- cancellation tests it for every request they read, where each was a look-up
-- of its number among the section's results (at a million patients, a page
-- of its own for each request a search by name lists when the file is not
-- in the system's cache, and on the department server a probe of the
-- results for each request a search passed over).
ALTER TABLE {Table} ADD COLUMN ResultStatus TEXT COLLATE RADCI NOT NULL DEFAULT 'X';
UPDATE {Table} SET ResultStatus = (SELECT CASE WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
                                     FROM {Results} r WHERE r.RequestNum = {Table}.RequestNum)
 WHERE RequestNum IN (SELECT RequestNum FROM {Results});

-- A request written with its number's result already there (a request put
-- back) takes that result's status; any other goes in as having none.
CREATE TRIGGER tr{Table}StatusAdded AFTER INSERT ON {Table}
BEGIN
    UPDATE {Table} SET ResultStatus = (SELECT CASE WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
                                         FROM {Results} r WHERE r.RequestNum = new.RequestNum)
     WHERE RequestNum = new.RequestNum AND EXISTS (SELECT 1 FROM {Results} r WHERE r.RequestNum = new.RequestNum);
END;

CREATE TRIGGER tr{Table}StatusRenumbered AFTER UPDATE OF RequestNum ON {Table}
BEGIN
    UPDATE {Table} SET ResultStatus = COALESCE((SELECT CASE WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
                                                  FROM {Results} r WHERE r.RequestNum = new.RequestNum), 'X')
     WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Results}StatusAdded AFTER INSERT ON {Results}
BEGIN
    UPDATE {Table} SET ResultStatus = CASE WHEN new.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
     WHERE RequestNum = new.RequestNum;
END;

-- A result saved again leaves its request alone unless it was verified or
-- its verification taken back, or it moved to another request.
CREATE TRIGGER tr{Results}StatusChanged AFTER UPDATE OF RequestNum, VerifyDate ON {Results}
WHEN old.RequestNum <> new.RequestNum OR (old.VerifyDate IS NULL AND new.VerifyDate IS NOT NULL)
  OR (old.VerifyDate IS NOT NULL AND new.VerifyDate IS NULL)
BEGIN
    UPDATE {Table} SET ResultStatus = 'X' WHERE RequestNum = old.RequestNum AND old.RequestNum <> new.RequestNum;
    UPDATE {Table} SET ResultStatus = CASE WHEN new.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
     WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Results}StatusRemoved AFTER DELETE ON {Results}
BEGIN
    UPDATE {Table} SET ResultStatus = 'X' WHERE RequestNum = old.RequestNum;
END;

-- The section's two list orders hold the status too, read with the rest of
-- a listed request from the index; dropped and made again, each is told to
-- the planner again.
DROP INDEX ix{Table}SectionDate;
CREATE INDEX ix{Table}SectionDate ON {Table}(RevenueID, TransDate, LastName, HospNum, IdNum, RequestNum, swfin,
    swmrk, RequestStatus, FirstName, MiddleName, RefNum, Code, Description, RequestDoctorCode, ResultStatus);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionDate', '1000000 1000000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1');
DROP INDEX ix{Table}SectionName;
CREATE INDEX ix{Table}SectionName ON {Table}(RevenueID, LastName, FirstName, TransDate DESC, RequestNum, swfin,
    swmrk, RequestStatus, MiddleName, HospNum, IdNum, RefNum, Code, Description, RequestDoctorCode, ResultStatus);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionName', '1000000 1000000 100 10 1 1 1 1 1 1 1 1 1 1 1 1 1');
