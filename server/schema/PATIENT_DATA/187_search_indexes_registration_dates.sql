-- A patient's registrations by date: the lists of registrations of the last
-- 30 days read, for each patient in name order, only his recent ones from
-- the index, not every registration he ever had.
CREATE INDEX ixOutPatientHospRegDate ON tbOutPatient(HospNum, RegDate);
