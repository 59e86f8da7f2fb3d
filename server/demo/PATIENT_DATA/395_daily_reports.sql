-- The DAYLO family, for the daily reports of today: Carmen, discharged from
-- room 301 this morning (the daily discharge list); Pedro, admitted and
-- X-rayed today (the in-patient census); Isabel, an out-patient X-rayed today
-- (the out-patient census).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H980001', 'DAYLO', 'CARMEN', 'REYES', 'F', '1955-03-14 00:00:00.000', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H980002', 'DAYLO', 'PEDRO', 'REYES', 'M', '1952-07-02 00:00:00.000', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H980003', 'DAYLO', 'ISABEL', 'CRUZ', 'F', '1988-11-23 00:00:00.000', '0', 'P');
INSERT INTO tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('198001', 'H980001', '301', date(substr(getdate(), 1, 10), '-4 day') || ' 08:00:00.000', substr(getdate(), 1, 10) || ' 06:30:00.000', 'D004', 'REG', 'P');
INSERT INTO tbPatient (IDNum, HospNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('198002', 'H980002', '301', date(substr(getdate(), 1, 10), '-1 day') || ' 20:00:00.000', NULL, 'D005', 'REG', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('980003OPD', 'H980003', substr(getdate(), 1, 10) || ' 00:05:00.000', 'D006', 'C', 'A', 'P');
