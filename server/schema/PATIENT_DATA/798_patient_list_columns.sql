-- The patients' columns the pick lists show, held in an index in the lists'
-- name order: a list of a common start of a name ("SAN") reads its 500
-- patients from some twenty pages of the index, where through the name
-- index alone each patient's row was a page of its own, read from the file
-- at the first search of the day (about 600 pages for the walk-in list at a
-- million patients: half its time). The name index stays for the searches
-- that read the name alone.
CREATE INDEX ixMasterListColumns ON tbMaster(LastName, FirstName, HospNum, MiddleName, Sex, BirthDate,
    CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode, AccountNum, PatientClass);
-- The radiology search's out-patients walk the names and look each
-- patient's registrations up by his hospital number; with the registration
-- number and its status in the index, the list reads no registration's row.
CREATE INDEX ixOutPatientHospStatus ON tbOutPatient(HospNum, IDNum, OPDStatus);
