-- The registrations' name table holds each registration's status too, and
-- its name index with it: the list of the registered out-patients by name
-- (the open ones only, or all with the closed marked) reads its rows from
-- that index alone, where it read each registration of the name by its
-- number beside the master's, some 1,150 pages at the first search after a
-- start at a million patients. The triggers keep the status as they keep
-- the other columns of the registration.
DROP TRIGGER trOutPatientNameAdded;
DROP TRIGGER trOutPatientNameChanged;
DROP TRIGGER trMasterNameAdded;
DROP TRIGGER trMasterNameChanged;
DROP INDEX ixOutPatientNameList;

ALTER TABLE tbOutPatientName ADD COLUMN OPDStatus TEXT COLLATE RADCI;

UPDATE tbOutPatientName
   SET OPDStatus = (SELECT o.OPDStatus FROM tbOutPatient o WHERE o.IDNum = tbOutPatientName.IDNum);

CREATE INDEX ixOutPatientNameList ON tbOutPatientName(LastName, FirstName, HospNum, IDNum, RegDate, AccountNum,
    DoctorID1, PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town,
    Province, ZipCode, OPDStatus);

CREATE TRIGGER trOutPatientNameAdded AFTER INSERT ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = new.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode, OPDStatus)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate, new.AccountNum, new.DoctorID1,
        new.PatientClass, new.BillingDate, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet,
        m.Barangay, m.Town, m.Province, m.ZipCode, new.OPDStatus FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trOutPatientNameChanged AFTER UPDATE OF IDNum, HospNum, RegDate, AccountNum, DoctorID1,
    PatientClass, BillingDate, OPDStatus ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = old.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode, OPDStatus)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate, new.AccountNum, new.DoctorID1,
        new.PatientClass, new.BillingDate, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet,
        m.Barangay, m.Town, m.Province, m.ZipCode, new.OPDStatus FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameAdded AFTER INSERT ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = new.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode, OPDStatus)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate, o.AccountNum, o.DoctorID1,
        o.PatientClass, o.BillingDate, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.Province, new.ZipCode, o.OPDStatus FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameChanged AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,
    CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = old.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode, OPDStatus)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate, o.AccountNum, o.DoctorID1,
        o.PatientClass, o.BillingDate, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.Province, new.ZipCode, o.OPDStatus FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;
