-- The daily discharge list's work table: the admissions discharged on one
-- day, refilled for that day each time the list is asked for.
CREATE TABLE tbAdmDailyDischargeRep (
    DischargeDate DATETIME COLLATE RADDATE NOT NULL,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    PatientName TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    AdmDate DATETIME COLLATE RADDATE,
    DcrDate DATETIME COLLATE RADDATE,
    AttendingDR1 TEXT COLLATE RADCI
);
CREATE INDEX ixAdmDailyDischargeRepDate ON tbAdmDailyDischargeRep(DischargeDate);
