-- A request's patient name as the lists show it ("Last, First Middle": each
-- part trimmed, a blank or empty one left out, the comma only between a last
-- name and a given one; NULL when no part has a letter) on one section's
-- request table, set for the rows it holds and kept by the server whatever
-- program writes the names. The parts are tested as each server compares
-- texts, as the lists' own expression tested them, so that the stored name
-- is the one the lists showed. A row is written again only when its name is
-- not the one its parts give (compared letter for letter: a last name
-- corrected from "cruz" to "Cruz" is another name).
ALTER TABLE {Table} ADD COLUMN PatientName TEXT COLLATE RADCI;
UPDATE {Table} SET PatientName = NULLIF(LTRIM(
    CASE WHEN RTRIM(LastName) <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
    CASE WHEN RTRIM(LastName) <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(FirstName) <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(MiddleName) <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '');

CREATE TRIGGER tr{Table}PatientNameAdded AFTER INSERT ON {Table}
WHEN new.PatientName COLLATE BINARY IS NOT NULLIF(LTRIM(
    CASE WHEN RTRIM(new.LastName) <> '' THEN ' ' || LTRIM(RTRIM(new.LastName)) ELSE '' END ||
    CASE WHEN RTRIM(new.LastName) <> '' AND RTRIM(IFNULL(new.FirstName, '') || IFNULL(new.MiddleName, '')) <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(new.FirstName) <> '' THEN ' ' || LTRIM(RTRIM(new.FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(new.MiddleName) <> '' THEN ' ' || LTRIM(RTRIM(new.MiddleName)) ELSE '' END), '')
BEGIN
    UPDATE {Table} SET PatientName = NULLIF(LTRIM(
        CASE WHEN RTRIM(LastName) <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
        CASE WHEN RTRIM(LastName) <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) <> '' THEN ',' ELSE '' END ||
        CASE WHEN RTRIM(FirstName) <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
        CASE WHEN RTRIM(MiddleName) <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '')
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER tr{Table}PatientNameChanged AFTER UPDATE OF LastName, FirstName, MiddleName, PatientName ON {Table}
WHEN new.PatientName COLLATE BINARY IS NOT NULLIF(LTRIM(
    CASE WHEN RTRIM(new.LastName) <> '' THEN ' ' || LTRIM(RTRIM(new.LastName)) ELSE '' END ||
    CASE WHEN RTRIM(new.LastName) <> '' AND RTRIM(IFNULL(new.FirstName, '') || IFNULL(new.MiddleName, '')) <> '' THEN ',' ELSE '' END ||
    CASE WHEN RTRIM(new.FirstName) <> '' THEN ' ' || LTRIM(RTRIM(new.FirstName)) ELSE '' END ||
    CASE WHEN RTRIM(new.MiddleName) <> '' THEN ' ' || LTRIM(RTRIM(new.MiddleName)) ELSE '' END), '')
BEGIN
    UPDATE {Table} SET PatientName = NULLIF(LTRIM(
        CASE WHEN RTRIM(LastName) <> '' THEN ' ' || LTRIM(RTRIM(LastName)) ELSE '' END ||
        CASE WHEN RTRIM(LastName) <> '' AND RTRIM(IFNULL(FirstName, '') || IFNULL(MiddleName, '')) <> '' THEN ',' ELSE '' END ||
        CASE WHEN RTRIM(FirstName) <> '' THEN ' ' || LTRIM(RTRIM(FirstName)) ELSE '' END ||
        CASE WHEN RTRIM(MiddleName) <> '' THEN ' ' || LTRIM(RTRIM(MiddleName)) ELSE '' END), '')
    WHERE RequestNum = new.RequestNum;
END;
