-- Walk-in patients as their registration stores them: the address (house
-- and street, barangay, the town's address code), the civil status code and
-- the age as typed. The walk-in number counter: the last number issued
-- (a prefix letter and digits) and its digits.
ALTER TABLE tbCashPatient ADD COLUMN Address1 TEXT COLLATE RADCI;
ALTER TABLE tbCashPatient ADD COLUMN Address2 TEXT COLLATE RADCI;
ALTER TABLE tbCashPatient ADD COLUMN ZipCode TEXT COLLATE RADCI;
ALTER TABLE tbCashPatient ADD COLUMN CivilStatusId TEXT COLLATE RADCI;
ALTER TABLE tbCashPatient ADD COLUMN Age TEXT COLLATE RADCI;
CREATE INDEX ixCashPatientName ON tbCashPatient(LastName, FirstName);
CREATE TABLE tbLastWalkInNum (
    lastopd TEXT COLLATE RADCI,
    transnum INTEGER
);
