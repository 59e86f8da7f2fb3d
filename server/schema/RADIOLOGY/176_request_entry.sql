-- Exams booked for a later date, one row per exam (Status '' booked, 'C'
-- cancelled, 'X' charged through a request window), and the discharge
-- clearance of an admission per department (RecordStatus 1: cleared, no more
-- charges).
CREATE TABLE tbRadioSchedule (
    SequenceNum INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    IDNum TEXT COLLATE RADCI NOT NULL,
    Status TEXT COLLATE RADCI DEFAULT '',
    ExamDate DATETIME COLLATE RADDATE,
    ExamTime TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    isportable BIT DEFAULT 0,
    DateSaved DATETIME COLLATE RADDATE
);
CREATE INDEX ixRadioScheduleIdNum ON tbRadioSchedule(IDNum, RevenueID);
CREATE TABLE tbRadioClearance (
    IDNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    RecordStatus BIT DEFAULT 0,
    ClearedBy TEXT COLLATE RADCI,
    ClearedDate DATETIME COLLATE RADDATE,
    PRIMARY KEY (IDNum, RevenueID)
);
