-- The closing update of a patient's late charges: one row each time a
-- late-charge request is saved for a stay, with the mode it was sent.
CREATE TABLE tbBillReceivableUpdate (
    UpdateID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI,
    Mode TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE
);
CREATE INDEX ixBillReceivableUpdateStay ON tbBillReceivableUpdate(IDNum);
