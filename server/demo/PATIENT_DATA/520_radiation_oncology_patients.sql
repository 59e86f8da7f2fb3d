-- Patients of the radiation-oncology section: Rosalinda DIMAGIBA, admitted
-- two weeks ago for her treatment (985001, room 301); Bernardo ESCALANTE and
-- Marites FLORENDO, out-patients (985002OPD, 985003OPD).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H985001', 'DIMAGIBA', 'ROSALINDA', 'LUNA', 'F', '1961-08-19 00:00:00.000', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H985002', 'ESCALANTE', 'BERNARDO', 'PASCUAL', 'M', '1957-01-27 00:00:00.000', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H985003', 'FLORENDO', 'MARITES', 'DY', 'F', '1970-04-05 00:00:00.000', '1', 'P');
INSERT INTO tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('985001', 'H985001', '301', date(substr(getdate(), 1, 10), '-13 day') || ' 15:00:00.000', NULL, 'D004', 'REG', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('985002OPD', 'H985002', date(substr(getdate(), 1, 10), '-4 day') || ' 09:00:00.000', 'D006', 'C', 'A', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('985003OPD', 'H985003', date(substr(getdate(), 1, 10), '-15 day') || ' 08:30:00.000', 'D006', 'C', 'A', 'P');
