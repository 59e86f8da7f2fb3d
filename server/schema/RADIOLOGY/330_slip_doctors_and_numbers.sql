-- The requesting doctor's name where the doctor has no code ('0'), as the
-- change of a slip's requesting doctor records it.
ALTER TABLE tbXRRequest ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbCTRequest ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbULRequest ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbMRIRequest ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbMammoMaster ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbOBULRequest ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbNucMaster ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
ALTER TABLE tbRequestMaster ADD COLUMN RequestDoctorName TEXT COLLATE RADCI;
-- Charge-slip numbers the clerks entered from the slips in hand; each number
-- is kept once (in one case or another: numbers compare as the server's
-- names do).
CREATE TABLE tbRadioChargeSlipEntry (
    RefNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    EmployeeID TEXT COLLATE RADCI,
    DateEntered DATETIME COLLATE RADDATE
);
CREATE UNIQUE INDEX ixRadioChargeSlipEntry ON tbRadioChargeSlipEntry(RefNum);
-- The radiology charges the emergency room ran up under a patient's
-- emergency-room number (the admission keeps that number when the patient
-- is admitted).
CREATE TABLE tbRadioERCharges (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    ERNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    RefNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    ItemDesc TEXT COLLATE RADCI,
    DateRequest DATETIME COLLATE RADDATE,
    Amount MONEY,
    DoctorID TEXT COLLATE RADCI,
    Stat TEXT COLLATE RADCI DEFAULT 'N'
);
CREATE INDEX ixRadioERChargesDate ON tbRadioERCharges(DateRequest);
