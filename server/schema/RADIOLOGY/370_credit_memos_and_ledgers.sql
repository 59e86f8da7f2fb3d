-- The memo rows of each user's last credit memo (what the refund form
-- prints), and the lines of each user's last patient ledger: the ledger
-- procedure writes them for the patient and section asked, the ledger
-- report reads them back by the user.
CREATE TABLE tbRadCreditMemo (
    UserID TEXT COLLATE RADCI,
    CsNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    ItemDesc TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    Amount MONEY,
    Quantity FLOAT,
    ORNum TEXT COLLATE RADCI
);
CREATE INDEX ixRadCreditMemoOR ON tbRadCreditMemo(ORNum);
CREATE INDEX ixRadCreditMemoUser ON tbRadCreditMemo(UserID);
CREATE TABLE tbRadioLedger (
    LedgerID INTEGER PRIMARY KEY AUTOINCREMENT,
    UserID TEXT COLLATE RADCI NOT NULL,
    IDNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    RefNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    Debit MONEY,
    Credit MONEY
);
CREATE INDEX ixRadioLedgerUser ON tbRadioLedger(UserID, LedgerID);
