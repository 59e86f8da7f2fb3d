-- The self-update command lines, in lineNumber order.
CREATE TABLE tblBatchLineCodes (
    lineNumber INTEGER NOT NULL PRIMARY KEY,
    lineCode TEXT COLLATE RADCI
);
-- The result staged for printing or e-mailing, one row per staging user
-- ('AdminEmail' for e-mailed results), read by the result report files.
CREATE TABLE tbRadioResult (
    UserID TEXT COLLATE RADCI NOT NULL,
    PatientName TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    RequestDoctor TEXT COLLATE RADCI,
    Examination TEXT COLLATE RADCI,
    CivilStatus TEXT COLLATE RADCI,
    Age TEXT COLLATE RADCI,
    Sex TEXT COLLATE RADCI,
    IdNum TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    ResultDate TEXT COLLATE RADCI,
    Interpretation TEXT COLLATE RADCI,
    Radiologist TEXT COLLATE RADCI,
    Address TEXT COLLATE RADCI,
    TelNum TEXT COLLATE RADCI,
    Extra1 TEXT COLLATE RADCI,
    ControlNum TEXT COLLATE RADCI,
    CoRadiologist1 TEXT COLLATE RADCI,
    Remarks TEXT COLLATE RADCI,
    Extra2 TEXT COLLATE RADCI,
    Verifier TEXT COLLATE RADCI,
    CoRadiologist3 TEXT COLLATE RADCI,
    CoRadiologist4 TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    ExamDate TEXT COLLATE RADCI
);
CREATE INDEX ixtbRadioResultUser ON tbRadioResult(UserID);
