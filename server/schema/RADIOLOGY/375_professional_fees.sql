-- The professional-fee census: one row per doctor's fee charged to a visit,
-- kept by the section in RevenueID (SectionID names the section of the exam
-- read, which may be another's), the doctor in DoctorID, the charge slip in
-- RefNum, the fee in ItemPrice, with its settlement once the hospital's
-- cashier records it (the official receipt in ORNum, the amount paid in
-- ProfFee).
CREATE TABLE tbRadDailyCensusPF (
    CensusID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    RefNum TEXT COLLATE RADCI,
    ItemPrice MONEY,
    SectionID TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    ORNum TEXT COLLATE RADCI,
    DateSettled DATETIME COLLATE RADDATE,
    ProfFee MONEY,
    PaymentType TEXT COLLATE RADCI
);
CREATE INDEX ixRadDailyCensusPFSectionDate ON tbRadDailyCensusPF(RevenueID, TransDate);
CREATE INDEX ixRadDailyCensusPFVisit ON tbRadDailyCensusPF(IDNum);
-- Doctors' fees paid by official receipt and recorded by the department (the
-- manual bills): the visit, the doctor, the receipt in RefNum, the amount,
-- the date of the fee charged (TransDate) and the day it was settled.
CREATE TABLE tbRadManualBill (
    SequenceNum INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI NOT NULL,
    DoctorID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    Amount MONEY,
    TransDate DATETIME COLLATE RADDATE,
    DateSettled DATETIME COLLATE RADDATE,
    RevenueID TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI,
    DateEntered DATETIME COLLATE RADDATE
);
CREATE INDEX ixRadManualBillVisit ON tbRadManualBill(IDNum, RefNum);
