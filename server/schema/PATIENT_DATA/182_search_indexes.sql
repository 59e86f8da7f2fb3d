-- Indexes for the patient pick lists and look-ups. The pick lists read the
-- master in name order (ties by hospital number), and each patient's
-- admissions and registrations in number order, straight from the index.
DROP INDEX ixMasterName;
CREATE INDEX ixMasterName ON tbMaster(LastName, FirstName, HospNum);
DROP INDEX ixPatientHosp;
CREATE INDEX ixPatientHosp ON tbPatient(HospNum, IDNum);
DROP INDEX ixOutPatientHosp;
CREATE INDEX ixOutPatientHosp ON tbOutPatient(HospNum, IDNum);
-- Patients admitted now: those not yet discharged.
CREATE INDEX ixPatientDischarge ON tbPatient(DcrDate);
