-- Company (fund) payments of out-patients' charges: one line per fund
-- account drawn on; a cancelled charge adds its cancelling line (DrCr 'C',
-- a negative amount) under the same sequence number.
CREATE TABLE tbCompanyPayment (
    PaymentID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    CompanyID TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI,
    Amount MONEY,
    RefNum TEXT COLLATE RADCI,
    DrCr TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    SeqNum TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE
);
CREATE INDEX ixCompanyPaymentItem ON tbCompanyPayment(IDNum, RefNum, ItemID);
