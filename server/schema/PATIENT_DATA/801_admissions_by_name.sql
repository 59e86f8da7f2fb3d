-- The admissions with every column the admission lists show, of the
-- admission and of its patient, one row for each admission whose patient
-- is on file: a list of the admissions by name reads them from one index in
-- its order and stops at its first rows, some twenty pages for a list of
-- 500 at a million patients. Walked through the master in name order, the
-- list looked each patient of the name up among the admissions, eleven in
-- twelve in vain, and read each admission's row beside: 1,200 pages of the
-- file at the first search after a start. The triggers below keep the table
-- equal to the admissions joined to the master, whatever program writes
-- either, as those of the registrations' name table do.
CREATE TABLE tbPatientName (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    HospNum TEXT COLLATE RADCI,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    AttendingDR1 TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    AdmDate DATETIME COLLATE RADDATE,
    DcrDate DATETIME COLLATE RADDATE,
    PatientClass TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI,
    Sex TEXT COLLATE RADCI,
    BirthDate DATETIME COLLATE RADDATE,
    CivilStatus TEXT COLLATE RADCI,
    HouseStreet TEXT COLLATE RADCI,
    Barangay TEXT COLLATE RADCI,
    Town TEXT COLLATE RADCI,
    ZipCode TEXT COLLATE RADCI
);

INSERT INTO tbPatientName (IDNum, HospNum, LastName, FirstName, AttendingDR1, AccountNum, RoomID, AdmDate, DcrDate,
    PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, ZipCode)
SELECT p.IDNum, m.HospNum, m.LastName, m.FirstName, p.AttendingDR1, p.AccountNum, p.RoomID, p.AdmDate, p.DcrDate,
    p.PatientClass, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.ZipCode
FROM tbPatient p JOIN tbMaster m ON m.HospNum = p.HospNum;

CREATE INDEX ixPatientNameList ON tbPatientName(LastName, FirstName, HospNum, IDNum, AttendingDR1, AccountNum,
    RoomID, AdmDate, DcrDate, PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town,
    ZipCode);
CREATE INDEX ixPatientNameHosp ON tbPatientName(HospNum);

CREATE TRIGGER trPatientNameAdded AFTER INSERT ON tbPatient
BEGIN
    DELETE FROM tbPatientName WHERE IDNum = new.IDNum;
    INSERT INTO tbPatientName (IDNum, HospNum, LastName, FirstName, AttendingDR1, AccountNum, RoomID, AdmDate,
        DcrDate, PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, ZipCode)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.AttendingDR1, new.AccountNum, new.RoomID,
        new.AdmDate, new.DcrDate, new.PatientClass, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus,
        m.HouseStreet, m.Barangay, m.Town, m.ZipCode FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trPatientNameChanged AFTER UPDATE OF IDNum, HospNum, AttendingDR1, AccountNum, RoomID, AdmDate,
    DcrDate, PatientClass ON tbPatient
BEGIN
    DELETE FROM tbPatientName WHERE IDNum = old.IDNum;
    INSERT INTO tbPatientName (IDNum, HospNum, LastName, FirstName, AttendingDR1, AccountNum, RoomID, AdmDate,
        DcrDate, PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, ZipCode)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.AttendingDR1, new.AccountNum, new.RoomID,
        new.AdmDate, new.DcrDate, new.PatientClass, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus,
        m.HouseStreet, m.Barangay, m.Town, m.ZipCode FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trPatientNameRemoved AFTER DELETE ON tbPatient
BEGIN
    DELETE FROM tbPatientName WHERE IDNum = old.IDNum;
END;

CREATE TRIGGER trMasterAdmissionsAdded AFTER INSERT ON tbMaster
BEGIN
    DELETE FROM tbPatientName WHERE HospNum = new.HospNum;
    INSERT INTO tbPatientName (IDNum, HospNum, LastName, FirstName, AttendingDR1, AccountNum, RoomID, AdmDate,
        DcrDate, PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, ZipCode)
    SELECT p.IDNum, new.HospNum, new.LastName, new.FirstName, p.AttendingDR1, p.AccountNum, p.RoomID, p.AdmDate,
        p.DcrDate, p.PatientClass, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.ZipCode FROM tbPatient p
    WHERE p.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterAdmissionsChanged AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,
    CivilStatus, HouseStreet, Barangay, Town, ZipCode ON tbMaster
BEGIN
    DELETE FROM tbPatientName WHERE HospNum = old.HospNum;
    INSERT INTO tbPatientName (IDNum, HospNum, LastName, FirstName, AttendingDR1, AccountNum, RoomID, AdmDate,
        DcrDate, PatientClass, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, ZipCode)
    SELECT p.IDNum, new.HospNum, new.LastName, new.FirstName, p.AttendingDR1, p.AccountNum, p.RoomID, p.AdmDate,
        p.DcrDate, p.PatientClass, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.ZipCode FROM tbPatient p
    WHERE p.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterAdmissionsRemoved AFTER DELETE ON tbMaster
BEGIN
    DELETE FROM tbPatientName WHERE HospNum = old.HospNum;
END;
