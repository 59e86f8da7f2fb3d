-- The institution record, patients, admissions and out-patient registrations.
CREATE TABLE tbHospitalInfo (
    ClientName TEXT COLLATE RADCI,
    Company TEXT COLLATE RADCI,
    Address1 TEXT COLLATE RADCI,
    Address2 TEXT COLLATE RADCI,
    TelNo TEXT COLLATE RADCI,
    IsAllowWalkInEntry TEXT COLLATE RADCI,
    enableRISPrintCSlipCashOnRequest TEXT COLLATE RADCI,
    RISIdleTimeLock TEXT COLLATE RADCI,
    PDAF TEXT COLLATE RADCI,
    OPDPassword TEXT COLLATE RADCI,
    isRISUpdateAvail TEXT COLLATE RADCI
);
CREATE TABLE tbMaster (
    HospNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI,
    Sex TEXT COLLATE RADCI,
    BirthDate DATETIME COLLATE RADDATE,
    CivilStatus TEXT COLLATE RADCI,
    PackageID TEXT COLLATE RADCI,
    HouseStreet TEXT COLLATE RADCI,
    Barangay TEXT COLLATE RADCI,
    Town TEXT COLLATE RADCI,
    Province TEXT COLLATE RADCI,
    ZipCode TEXT COLLATE RADCI,
    TelNum TEXT COLLATE RADCI,
    EmailAddress TEXT COLLATE RADCI,
    MSSClassification TEXT COLLATE RADCI,
    PatientClass TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI
);
CREATE INDEX ixMasterName ON tbMaster(LastName, FirstName);
-- Admissions; IDNum is all digits.
CREATE TABLE tbPatient (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    HospNum TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    AdmDate DATETIME COLLATE RADDATE,
    DcrDate DATETIME COLLATE RADDATE,
    AttendingDR1 TEXT COLLATE RADCI,
    AttendingDR2 TEXT COLLATE RADCI,
    AdmissionType TEXT COLLATE RADCI,
    ERNum TEXT COLLATE RADCI,
    ExecutivePackage TEXT COLLATE RADCI,
    PatientClass TEXT COLLATE RADCI,
    OldBalance MONEY
);
CREATE INDEX ixPatientHosp ON tbPatient(HospNum);
CREATE TABLE tbPatient2 (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    OkeyCT BIT,
    OkeyXRay BIT,
    OkeyUltra BIT,
    OkeyMRI BIT,
    OkeyMM BIT,
    OkeyOB BIT,
    OkeyNU BIT,
    AskCashbasis TEXT COLLATE RADCI,
    AdmissionTypeID TEXT COLLATE RADCI
);
-- Out-patient registrations; IDNum carries letters.
CREATE TABLE tbOutPatient (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    HospNum TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI,
    RegDate DATETIME COLLATE RADDATE,
    DoctorID1 TEXT COLLATE RADCI,
    DoctorID2 TEXT COLLATE RADCI,
    ERNum TEXT COLLATE RADCI,
    RateType TEXT COLLATE RADCI DEFAULT 'C',
    OPDStatus TEXT COLLATE RADCI,
    Merovin BIT DEFAULT 0,
    PatientClass TEXT COLLATE RADCI,
    OldBalance MONEY
);
CREATE INDEX ixOutPatientHosp ON tbOutPatient(HospNum);
