-- The in-patient census the census procedures prepare for the census
-- reports: the patients in the hospital at the end of the census day, one
-- row each, kept per day and arrangement ('A' every patient by name, 'S' by
-- nursing station) until the same day and arrangement are prepared again.
CREATE TABLE tbCensusReport (
    CensusDate DATETIME COLLATE RADDATE,
    Arrangement TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI,
    Sex TEXT COLLATE RADCI,
    BirthDate DATETIME COLLATE RADDATE,
    AdmDate DATETIME COLLATE RADDATE,
    RoomID TEXT COLLATE RADCI,
    RoomClassID TEXT COLLATE RADCI,
    StationID TEXT COLLATE RADCI,
    Station TEXT COLLATE RADCI,
    AttendingDoctor TEXT COLLATE RADCI
);
CREATE INDEX ixCensusReportDay ON tbCensusReport(CensusDate, Arrangement);
