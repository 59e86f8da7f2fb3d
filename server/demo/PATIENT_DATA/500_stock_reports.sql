-- The STOCKWELL family, whose supplies the inventory reports list: Maria, an
-- admitted patient (admission 197001), and Jose, an out-patient (970002OPD).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H970001', 'STOCKWELL', 'MARIA', 'LUNA', 'F', '1961-04-09 00:00:00.000', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H970002', 'STOCKWELL', 'JOSE', 'LUNA', 'M', '1990-08-30 00:00:00.000', '0', 'P');
