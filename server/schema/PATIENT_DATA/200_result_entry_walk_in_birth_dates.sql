-- Walk-in (cash) patients, whose hospital numbers begin with "T": result
-- printing reads their birth date here.
CREATE TABLE IF NOT EXISTS tbCashPatient (
    HospNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    LastName TEXT COLLATE RADCI,
    FirstName TEXT COLLATE RADCI,
    MiddleName TEXT COLLATE RADCI,
    Sex TEXT COLLATE RADCI,
    BirthDate DATETIME COLLATE RADDATE
);
