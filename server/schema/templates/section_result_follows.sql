-- A request's result status and radiologist (section_request_status.sql,
-- section_request_reader.sql) kept by one trigger for a request written and
-- one for a request renumbered, where each was two: every request a save
-- writes, and every one the end of the save renumbers with the numbers it
-- drew, ran both, each an UPDATE of its own of a table of many indexes. On
-- the department server each is now set on the row as it is written,
-- before it (server/pg/ddl.cpp), so that the row is written once; a row
-- renumbered to the number it had is left alone.
--
-- A request written from a copy of another row's columns keeps no status
-- the copy brought: it takes its number's result's, 'X' without one, as it
-- takes its radiologist (a copied 'V' listed a request without a result as
-- verified, and the cancellation's search passed it over).
DROP TRIGGER tr{Table}StatusAdded;
DROP TRIGGER tr{Table}ReaderAdded;
CREATE TRIGGER tr{Table}ResultAdded AFTER INSERT ON {Table}
BEGIN
    UPDATE {Table} SET ResultStatus = COALESCE((SELECT CASE WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
                                                  FROM {Results} r WHERE r.RequestNum = new.RequestNum), 'X'),
                       ResultRadCode = (SELECT r.RadCode FROM {Results} r WHERE r.RequestNum = new.RequestNum)
     WHERE RequestNum = new.RequestNum
       AND (new.ResultStatus <> 'X' OR new.ResultRadCode IS NOT NULL
            OR EXISTS (SELECT 1 FROM {Results} r WHERE r.RequestNum = new.RequestNum));
END;

DROP TRIGGER tr{Table}StatusRenumbered;
DROP TRIGGER tr{Table}ReaderRenumbered;
CREATE TRIGGER tr{Table}ResultRenumbered AFTER UPDATE OF RequestNum ON {Table}
WHEN old.RequestNum IS NOT new.RequestNum
BEGIN
    UPDATE {Table} SET ResultStatus = COALESCE((SELECT CASE WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END
                                                  FROM {Results} r WHERE r.RequestNum = new.RequestNum), 'X'),
                       ResultRadCode = (SELECT r.RadCode FROM {Results} r WHERE r.RequestNum = new.RequestNum)
     WHERE RequestNum = new.RequestNum;
END;

-- Rows a copy left with a status no result of theirs gives.
UPDATE {Table} SET ResultStatus = 'X'
 WHERE ResultStatus <> 'X' AND NOT EXISTS (SELECT 1 FROM {Results} r WHERE r.RequestNum = {Table}.RequestNum);
