-- The out-patient registrations with their patient's names, one row for
-- each registration whose patient is on file: the lists of the registrations
-- of the last 30 days read them in name order from one index that holds the
-- registration date too, and stop at their first rows. Walked through the
-- patient master in name order, those lists passed over every patient not
-- registered lately, a walk that grew with the hospital. The triggers below
-- keep the table equal to the registrations joined to the master, whatever
-- program writes either. Each writes a registration's row afresh, as another
-- trigger of the same row (the stored forms of its dates) may have written
-- it first.
CREATE TABLE tbOutPatientName (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    HospNum TEXT COLLATE RADCI,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    RegDate DATETIME COLLATE RADDATE
);

INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate)
SELECT o.IDNum, m.HospNum, m.LastName, m.FirstName, o.RegDate
FROM tbOutPatient o JOIN tbMaster m ON m.HospNum = o.HospNum;

CREATE INDEX ixOutPatientNameList ON tbOutPatientName(LastName, FirstName, HospNum, IDNum, RegDate);
CREATE INDEX ixOutPatientNameHosp ON tbOutPatientName(HospNum);

CREATE TRIGGER trOutPatientNameAdded AFTER INSERT ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = new.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trOutPatientNameChanged AFTER UPDATE OF IDNum, HospNum, RegDate ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = old.IDNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate)
    SELECT new.IDNum, m.HospNum, m.LastName, m.FirstName, new.RegDate FROM tbMaster m
    WHERE m.HospNum = new.HospNum;
END;

CREATE TRIGGER trOutPatientNameRemoved AFTER DELETE ON tbOutPatient
BEGIN
    DELETE FROM tbOutPatientName WHERE IDNum = old.IDNum;
END;

CREATE TRIGGER trMasterNameAdded AFTER INSERT ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = new.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameChanged AFTER UPDATE OF HospNum, LastName, FirstName ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = old.HospNum;
    INSERT INTO tbOutPatientName (IDNum, HospNum, LastName, FirstName, RegDate)
    SELECT o.IDNum, new.HospNum, new.LastName, new.FirstName, o.RegDate FROM tbOutPatient o
    WHERE o.HospNum = new.HospNum;
END;

CREATE TRIGGER trMasterNameRemoved AFTER DELETE ON tbMaster
BEGIN
    DELETE FROM tbOutPatientName WHERE HospNum = old.HospNum;
END;
