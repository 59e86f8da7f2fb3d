-- An out-patient whose X-ray exams are already paid (see the radiology demo
-- rows): numbered after the generated patients.
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode, TelNum, PatientClass) VALUES ('H010001', 'Pagador', 'Lucia', 'Marquez', 'F', '1975-03-14 00:00:00.000', '2', '12 Rizal Ave.', 'Poblacion', 'Riverside', 'Alder', '1101', '09171234567', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('900001OPD', 'H010001', '2026-12-11 09:40:00.000', 'D004', 'C', 'A', 'P');
