-- Exams paid in advance (industrial and package clients), one row per exam
-- of a charge slip; PrintStatus 1 once the department recognized the slip
-- and printed its request form.
CREATE TABLE tbPrepaidCharges (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ChargeSlip TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    IdNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    Amount MONEY,
    TransDate DATETIME COLLATE RADDATE,
    PrintStatus INTEGER DEFAULT 0
);
CREATE INDEX ixPrepaidChargesSlip ON tbPrepaidCharges(RevenueID, ChargeSlip);
