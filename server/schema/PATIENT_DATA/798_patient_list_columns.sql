-- The patients' columns the pick lists show, held in the name index itself:
-- a list of a common start of a name ("SAN") reads its 500 patients from
-- some twenty pages of the index in its order, where through the name and
-- number alone each patient's row was a page of its own, read from the file
-- at the first search of the day (about 600 pages for the walk-in list at a
-- million patients: half its time). The radiology search's out-patients
-- look each patient's registrations up by his hospital number: with the
-- status in that index, the list reads no registration's row. The
-- department server keeps these indexes to their keys and holds the
-- columns in indexes of its own.
DROP INDEX ixMasterName;
CREATE INDEX ixMasterName ON tbMaster(LastName, FirstName, HospNum, MiddleName, Sex, BirthDate, CivilStatus,
    HouseStreet, Barangay, Town, ZipCode, AccountNum, PatientClass);
DROP INDEX ixOutPatientHosp;
CREATE INDEX ixOutPatientHosp ON tbOutPatient(HospNum, IDNum, OPDStatus);
