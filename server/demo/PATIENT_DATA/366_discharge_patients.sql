-- Admitted patients with discharge notices from their wards (the notices
-- are STATION's, their X-ray work RADIOLOGY's and LABORATORY's): Rosario
-- Valenzuela, ready to be cleared; Carlos Buenaventura, with laboratory work
-- pending for X-ray; Teresita O'Campo, already cleared in X-ray; Benjamin
-- Esguerra, with an X-ray request not yet done; Ligaya Fajardo, whose
-- notice carries no time.
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H920001', 'VALENZUELA', 'ROSARIO', 'LIM', 'F', '1956-03-14 00:00:00.000', '2', '3 MOLAVE STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H920002', 'BUENAVENTURA', 'CARLOS', 'DIAZ', 'M', '1949-11-02 00:00:00.000', '3', '18 YAKAL ROAD', 'POBLACION', 'QUILLMERE', 'ALDER', 'P', 'C0001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H920003', 'O''CAMPO', 'TERESITA', 'REYES', 'F', '1972-07-21 00:00:00.000', '2', '', 'BAGONG SILANG', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H920004', 'ESGUERRA', 'BENJAMIN', 'TAN', 'M', '1981-01-09 00:00:00.000', '1', '7 NARRA ROAD', 'POBLACION', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H920005', 'FAJARDO', 'LIGAYA', NULL, 'F', '1990-05-30 00:00:00.000', '1', '', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('920001', 'H920001', NULL, '201', date(substr(getdate(), 1, 10), '-6 day') || ' 09:15:00.000', NULL, 'D004', 'REG', 'P');
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('920002', 'H920002', 'C0001', '202', date(substr(getdate(), 1, 10), '-5 day') || ' 14:00:00.000', NULL, 'D005', 'REG', 'P');
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('920003', 'H920003', NULL, '203', date(substr(getdate(), 1, 10), '-4 day') || ' 07:40:00.000', NULL, 'D006', 'ER', 'P');
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('920004', 'H920004', NULL, '204', date(substr(getdate(), 1, 10), '-3 day') || ' 20:10:00.000', NULL, 'D004', 'REG', 'P');
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('920005', 'H920005', NULL, '205', date(substr(getdate(), 1, 10), '-2 day') || ' 11:30:00.000', NULL, NULL, 'REG', 'P');
