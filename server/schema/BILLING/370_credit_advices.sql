-- Credit advices: the money of cancelled exams paid under an official
-- receipt, given back to the patient. One line per credited item; the
-- advice number is the item's section code followed by the number drawn
-- from tbAssessmentNum.CMAdvisenum (all lines of one memo share the number).
-- An item is credited once under a receipt.
CREATE TABLE tbCashCreditAdvise (
    AdviseID INTEGER PRIMARY KEY AUTOINCREMENT,
    AdviseNo TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    ORNumber TEXT COLLATE RADCI NOT NULL,
    PatientName TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI NOT NULL,
    UnitPrice MONEY,
    Quantity INTEGER,
    Amount MONEY,
    UserID TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE
);
CREATE UNIQUE INDEX ixCashCreditAdviseItem ON tbCashCreditAdvise(ORNumber, ItemID);
CREATE INDEX ixCashCreditAdviseStay ON tbCashCreditAdvise(IDNum, RevenueID);
-- The payments of a stay, as its ledger lists them.
CREATE INDEX ixCashCommunicationLedger ON tbCashCommunication(IDNum, RevenueID);
