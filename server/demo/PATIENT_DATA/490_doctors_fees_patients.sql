-- Patients of the ultrasound and mammography doctors' fees: Teodora
-- MALIGAYA (960001OPD, Northstar Health Plan) and Consuelo PANGANIBAN
-- (960002OPD, paying for herself), both registered yesterday.
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H960001', 'MALIGAYA', 'TEODORA', 'CRUZ', 'F', '1982-05-09 00:00:00.000', '2', '8 NARRA STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', 'H0001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H960002', 'PANGANIBAN', 'CONSUELO', 'DIAZ', 'F', '1969-10-30 00:00:00.000', '2', '15 ACACIA ROAD', 'POBLACION', 'QUILLMERE', 'ALDER', 'P', 'H960002');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('960001OPD', 'H960001', 'H0001', date(substr(getdate(), 1, 10), '-1 day') || ' 09:00:00.000', 'D007', 'C', 'A', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('960002OPD', 'H960002', 'H960002', date(substr(getdate(), 1, 10), '-1 day') || ' 09:30:00.000', 'D007', 'C', 'A', 'P');
