-- The radiologist who reads a request's result, kept on the request row by
-- the server whatever program writes the results, as its status is
-- (section_request_status.sql): a radiologist's requests, newest first, are
-- read in that order from the request's own index. They were found among
-- the section's results by the reader, each request looked up and the
-- whole of them sorted: at a million requests, a radiologist of 113,000
-- results waited over a second for the newest 100 of every date, and the
-- server could not tell him from one of none without counting.
ALTER TABLE {Table} ADD COLUMN ResultRadCode TEXT COLLATE RADCI;
UPDATE {Table} SET ResultRadCode = (SELECT r.RadCode FROM {Results} r WHERE r.RequestNum = {Table}.RequestNum)
 WHERE RequestNum IN (SELECT RequestNum FROM {Results} WHERE RadCode IS NOT NULL);

CREATE INDEX ix{Table}SectionReader ON {Table}(RevenueID, ResultRadCode, TransDate);
INSERT INTO sqlite_stat1 (tbl, idx, stat)
VALUES ('{Table}', 'ix{Table}SectionReader', '1000000 1000000 1000 1');

-- A request written with its number's result already there (a request put
-- back) takes that result's radiologist; any other goes in with none,
-- whatever copy of another row it was written from.
CREATE TRIGGER tr{Table}ReaderAdded AFTER INSERT ON {Table}
BEGIN
    UPDATE {Table} SET ResultRadCode = (SELECT r.RadCode FROM {Results} r WHERE r.RequestNum = new.RequestNum)
     WHERE RequestNum = new.RequestNum
       AND (new.ResultRadCode IS NOT NULL OR EXISTS (SELECT 1 FROM {Results} r WHERE r.RequestNum = new.RequestNum));
END;

CREATE TRIGGER tr{Table}ReaderRenumbered AFTER UPDATE OF RequestNum ON {Table}
BEGIN
    UPDATE {Table} SET ResultRadCode = (SELECT r.RadCode FROM {Results} r WHERE r.RequestNum = new.RequestNum)
     WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Results}ReaderAdded AFTER INSERT ON {Results}
BEGIN
    UPDATE {Table} SET ResultRadCode = new.RadCode WHERE RequestNum = new.RequestNum;
END;

-- A result saved again leaves its request alone unless its radiologist
-- changed (in any letter: the list shows him as the result holds him) or it
-- moved to another request.
CREATE TRIGGER tr{Results}ReaderChanged AFTER UPDATE OF RequestNum, RadCode ON {Results}
WHEN old.RequestNum <> new.RequestNum OR old.RadCode IS NOT new.RadCode COLLATE BINARY
BEGIN
    UPDATE {Table} SET ResultRadCode = NULL WHERE RequestNum = old.RequestNum AND old.RequestNum <> new.RequestNum;
    UPDATE {Table} SET ResultRadCode = new.RadCode WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Results}ReaderRemoved AFTER DELETE ON {Results}
BEGIN
    UPDATE {Table} SET ResultRadCode = NULL WHERE RequestNum = old.RequestNum;
END;
