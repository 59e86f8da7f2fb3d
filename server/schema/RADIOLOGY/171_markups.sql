-- Rate class O in the exam price list, and each department's mark-up option
-- (a rate and its operator).
ALTER TABLE tbBillExamListing ADD COLUMN RateO MONEY;
ALTER TABLE tbBillExamListing ADD COLUMN HMORateO MONEY;
CREATE TABLE tbRadioMarkUpOptions (
    DepartmentID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Markup TEXT COLLATE RADCI,
    Operator TEXT COLLATE RADCI
);
