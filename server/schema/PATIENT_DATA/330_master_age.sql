-- The patient's age as the master file records it.
ALTER TABLE tbMaster ADD COLUMN Age TEXT COLLATE RADCI;
-- Admissions by the emergency-room number they came in under.
CREATE INDEX ixPatientERNum ON tbPatient(ERNum);
