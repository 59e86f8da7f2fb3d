-- The registrations' name table holds every column the registration lists
-- show, of the registration and of its patient, and its name index holds
-- them too: a list reads its registrations from that index in its order,
-- some twenty pages for a list of 500 at a million patients, where it
-- looked each registration and its patient up by number, four pages of
-- the file for each row (2,000 at the first search after a start). The
-- triggers keep the copied columns as they keep the names.
DROP TRIGGER trOutPatientNameAdded;
DROP TRIGGER trOutPatientNameChanged;
DROP TRIGGER trMasterNameAdded;
DROP TRIGGER trMasterNameChanged;
DROP INDEX ixOutPatientNameList;
DELETE FROM tbOutPatientName;

ALTER TABLE tbOutPatientName ADD COLUMN AccountNum TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN DoctorID1 TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN PatientClass TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN BillingDate DATETIME COLLATE RADDATE;
ALTER TABLE tbOutPatientName ADD COLUMN MiddleName TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN Sex TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN BirthDate DATETIME COLLATE RADDATE;
ALTER TABLE tbOutPatientName ADD COLUMN CivilStatus TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN HouseStreet TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN Barangay TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN Town TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN Province TEXT COLLATE RADCI;
ALTER TABLE tbOutPatientName ADD COLUMN ZipCode TEXT COLLATE RADCI;

INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1, PatientClass,
    BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode)
SELECT o.IDNum, m.HospNum, m.LastName, m.FirstName, o.RegDate, o.AccountNum, o.DoctorID1, o.PatientClass,
    o.BillingDate, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet, m.Barangay, m.Town,
    m.Province, m.ZipCode
FROM tbOutPatient o JOIN tbMaster m ON m.HospNum = o.HospNum;

CREATE INDEX ixOutPatientNameList ON tbOutPatientName(LastName, FirstName, HospNum, IDNum, RegDate, AccountNum,
    DoctorID1, PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town,
    Province, ZipCode);

CREATE TRIGGER trOutPatientNameAdded AFTER INSERT ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = new.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate, new.AccountNum, new.DoctorID1,
        new.PatientClass, new.BillingDate, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet,
        m.Barangay, m.Town, m.Province, m.ZipCode FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trOutPatientNameChanged AFTER UPDATE OF IDNum, HospNum, RegDate, AccountNum, DoctorID1,
    PatientClass, BillingDate ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = old.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate, new.AccountNum, new.DoctorID1,
        new.PatientClass, new.BillingDate, m.MiddleName, m.Sex, m.BirthDate, m.CivilStatus, m.HouseStreet,
        m.Barangay, m.Town, m.Province, m.ZipCode FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameAdded AFTER INSERT ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = new.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate, o.AccountNum, o.DoctorID1,
        o.PatientClass, o.BillingDate, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.Province, new.ZipCode FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameChanged AFTER UPDATE OF HospNum, LastName, FirstName, MiddleName, Sex, BirthDate,
    CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = old.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate, AccountNum, DoctorID1,
        PatientClass, BillingDate, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province,
        ZipCode)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate, o.AccountNum, o.DoctorID1,
        o.PatientClass, o.BillingDate, new.MiddleName, new.Sex, new.BirthDate, new.CivilStatus, new.HouseStreet,
        new.Barangay, new.Town, new.Province, new.ZipCode FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;
