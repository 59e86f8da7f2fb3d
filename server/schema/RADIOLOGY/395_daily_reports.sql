-- The daily and period reports' work tables. Each report's procedure fills
-- the rows its report file reads, under the employee who asked (a second
-- workstation's run never mixes with the first's): the films used or wasted
-- in a period, and the requests of a census.
--
-- Films wasted while an exam is taken (the films used are the request's
-- Film1 to Film7, the counts of the section's film types 1 to 7).
CREATE TABLE tbRadioFilmWaste (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    FilmCode TEXT COLLATE RADCI,
    Quantity INTEGER,
    TransDate DATETIME COLLATE RADDATE,
    UserID TEXT COLLATE RADCI
);
CREATE INDEX ixRadioFilmWasteDate ON tbRadioFilmWaste(TransDate);
-- Films per section, film type and patient type (Kind 'USED' or 'WASTE').
CREATE TABLE tbRadioDailyFilmRep (
    UserID TEXT COLLATE RADCI NOT NULL,
    Kind TEXT COLLATE RADCI,
    FromDate DATETIME COLLATE RADDATE,
    ToDate DATETIME COLLATE RADDATE,
    RevenueID TEXT COLLATE RADCI,
    FilmCode TEXT COLLATE RADCI,
    Film TEXT COLLATE RADCI,
    PatientType TEXT COLLATE RADCI,
    Quantity INTEGER
);
CREATE INDEX ixRadioDailyFilmRepUser ON tbRadioDailyFilmRep(UserID);
-- The requests of a census: in-patients ('I') or out-patients ('O') of the
-- sections of one group, on a day or over a period.
CREATE TABLE tbRadioDailyCensusRep (
    UserID TEXT COLLATE RADCI NOT NULL,
    PatientType TEXT COLLATE RADCI,
    GType TEXT COLLATE RADCI,
    FromDate DATETIME COLLATE RADDATE,
    ToDate DATETIME COLLATE RADDATE,
    RevenueID TEXT COLLATE RADCI,
    SectionName TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    HospNum TEXT COLLATE RADCI,
    IdNum TEXT COLLATE RADCI,
    PatientName TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    DoctorCode TEXT COLLATE RADCI,
    Amount MONEY,
    Status TEXT COLLATE RADCI
);
CREATE INDEX ixRadioDailyCensusRepUser ON tbRadioDailyCensusRep(UserID);
