-- A request's mark of an admission (1: its admission or registration
-- number ends in a digit) on one section's request table, set for the rows
-- it holds and kept by the server whatever program writes the table. A row
-- is written again only when its mark is not the one its number gives (a
-- new admission's row, or a number changed).
ALTER TABLE {Table} ADD COLUMN IsInPatient INTEGER DEFAULT 0;
UPDATE {Table} SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;

CREATE TRIGGER tr{Table}InPatientAdded AFTER INSERT ON {Table}
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE {Table} SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Table}InPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON {Table}
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE {Table} SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;
