-- The hospital's billing ledger as radiology posts to it: the assessment
-- counter, cash-assessment lines waiting for the cashier, the daily charges
-- of admitted patients and of out-patients, the cashier's record of what an
-- official receipt paid for, and the registrations charged to a company fund.

-- One row: AssessmentNum is the next assessment counter value.
CREATE TABLE tbAssessmentNum (
    AssessmentNum INTEGER NOT NULL DEFAULT 1,
    CMAdvisenum INTEGER NOT NULL DEFAULT 1
);
-- One line per assessed item. RefNum is the assessment number; RecordStatus
-- '' unpaid, '1' paid (ORNumber holds the receipt), 'R' revoked, 'C'
-- cancelled, 'X' expired. Posted is '1' once a request window has charged the
-- paid line.
CREATE TABLE tbCashAssessment (
    AssessID INTEGER PRIMARY KEY AUTOINCREMENT,
    RefNum TEXT COLLATE RADCI NOT NULL,
    AssessNum TEXT COLLATE RADCI,
    Gtype TEXT COLLATE RADCI,
    Name TEXT COLLATE RADCI,
    TransDate DATETIME COLLATE RADDATE,
    RevenueID TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    Quantity FLOAT,
    Amount MONEY,
    UserID TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    DoctorName TEXT COLLATE RADCI,
    DepartmentID TEXT COLLATE RADCI,
    Film1 TEXT COLLATE RADCI,
    Film2 TEXT COLLATE RADCI,
    Film3 TEXT COLLATE RADCI,
    Film4 TEXT COLLATE RADCI,
    Film5 TEXT COLLATE RADCI,
    Film6 TEXT COLLATE RADCI,
    Film7 TEXT COLLATE RADCI,
    Reason TEXT COLLATE RADCI,
    BriefHistory TEXT COLLATE RADCI,
    Remarks TEXT COLLATE RADCI,
    ReaderID TEXT COLLATE RADCI,
    EmailResult TEXT COLLATE RADCI DEFAULT '0',
    QueueNum TEXT COLLATE RADCI,
    RadTech TEXT COLLATE RADCI,
    isDoctorFee TEXT COLLATE RADCI DEFAULT '0',
    ORNumber TEXT COLLATE RADCI,
    RecordStatus TEXT COLLATE RADCI DEFAULT '',
    Posted TEXT COLLATE RADCI DEFAULT '0',
    PostedDate DATETIME COLLATE RADDATE,
    DateEntered DATETIME COLLATE RADDATE
);
CREATE INDEX ixCashAssessmentRefNum ON tbCashAssessment(RefNum);
CREATE INDEX ixCashAssessmentOR ON tbCashAssessment(ORNumber, ItemID);
-- Charges of admitted patients (the in-patient daily bill) and of
-- out-patients. RefNum is the charge slip (or the official receipt of a paid
-- request), DrCr 'D' a charge; a doctor's fee carries the doctor in DoctorID
-- and RevenueID 'MD' or the line's department.
CREATE TABLE tbBillDailyBill (
    ChargeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    Quantity FLOAT,
    Amount MONEY NOT NULL DEFAULT 0,
    TransDate DATETIME COLLATE RADDATE,
    UserID TEXT COLLATE RADCI,
    DrCr TEXT COLLATE RADCI DEFAULT 'D',
    AccountNum TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI
);
CREATE INDEX ixBillDailyBillRef ON tbBillDailyBill(IDNum, RefNum);
CREATE INDEX ixBillDailyBillSlip ON tbBillDailyBill(RefNum);
CREATE TABLE tbBillOPDailyOut (
    ChargeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IDNum TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    DoctorID TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI,
    Quantity FLOAT,
    Amount MONEY NOT NULL DEFAULT 0,
    TransDate DATETIME COLLATE RADDATE,
    UserID TEXT COLLATE RADCI,
    DrCr TEXT COLLATE RADCI DEFAULT 'D',
    AccountNum TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI
);
CREATE INDEX ixBillOPDailyOutRef ON tbBillOPDailyOut(IDNum, RefNum);
CREATE INDEX ixBillOPDailyOutSlip ON tbBillOPDailyOut(RefNum);
-- What the cashier received under an official receipt, per department;
-- Status 'X' once the department has charged it.
CREATE TABLE tbCashCommunication (
    ORNumber TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    IDNum TEXT COLLATE RADCI,
    Amount MONEY,
    Status TEXT COLLATE RADCI DEFAULT '',
    ChargedDate DATETIME COLLATE RADDATE,
    PRIMARY KEY (ORNumber, RevenueID)
);
-- Registrations whose charges a company fund pays.
CREATE TABLE tbParsCompany (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    AccountNum TEXT COLLATE RADCI
);
