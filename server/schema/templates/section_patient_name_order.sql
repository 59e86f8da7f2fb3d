-- A section's request names tested for a letter in the server's text order
-- (section_patient_name.sql): a part of characters the order ignores alone
-- (a zero-width space) is left out of the stored name, as the lists' own
-- expression and the department server leave it out. The triggers are made
-- again so, and the names their parts now give written again.
DROP TRIGGER tr{Table}PatientNameAdded;
DROP TRIGGER tr{Table}PatientNameChanged;

CREATE TRIGGER tr{Table}PatientNameAdded AFTER INSERT ON {Table}
WHEN new.PatientName COLLATE BINARY IS NOT NULLIF(LTRIM(
    CASE WHEN RTRIM(new.LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.LastName)) ELSE '' END ||
    CASE WHEN RTRIM(new.LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(new.FirstName, '') || IFNULL(new.MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(new.FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(new.MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.MiddleName)) ELSE '' END), '')
BEGIN
    UPDATE {Table} SET PatientName = NULLIF(LTRIM(
        CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
        CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
        CASE WHEN RTRIM(FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
        CASE WHEN RTRIM(MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '')
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Table}PatientNameChanged AFTER UPDATE OF LastName, FirstName, MiddleName, PatientName ON {Table}
WHEN new.PatientName COLLATE BINARY IS NOT NULLIF(LTRIM(
    CASE WHEN RTRIM(new.LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.LastName)) ELSE '' END ||
    CASE WHEN RTRIM(new.LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(new.FirstName, '') || IFNULL(new.MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(new.FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(new.MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(new.MiddleName)) ELSE '' END), '')
BEGIN
    UPDATE {Table} SET PatientName = NULLIF(LTRIM(
        CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
        CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
        CASE WHEN RTRIM(FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
        CASE WHEN RTRIM(MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '')
    WHERE RequestNum = new.RequestNum;
END;

UPDATE {Table} SET PatientName = NULLIF(LTRIM(
    CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
    CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '')
WHERE PatientName COLLATE BINARY IS NOT NULLIF(LTRIM(
    CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
    CASE WHEN RTRIM(LastName) COLLATE RADCI <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) COLLATE RADCI <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(FirstName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(MiddleName) COLLATE RADCI <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '');
