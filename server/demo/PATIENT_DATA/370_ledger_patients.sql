-- The LEDESMA family, for the patient ledger, the charge-slip reprint and
-- credit memos (search "LEDESMA" in their patient block): Paz, an
-- out-patient paying for herself, whose X-ray and CT exams paid under
-- OR930001 were cancelled; Ramon, admitted to room 201 under company C0001,
-- with X-ray charges on two slips and a partial payment; Ana, an
-- out-patient with a second cancelled receipt OR930002, one of its items
-- already credited (memo XR7).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H930001', 'LEDESMA', 'PAZ', 'VILLA', 'F', '1975-03-14 00:00:00.000', '2', '22 MOLAVE STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', 'H930001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H930002', 'LEDESMA', 'RAMON', 'CRUZ', 'M', '1950-11-02 00:00:00.000', '3', '22 MOLAVE STREET', 'SAN ROQUE', NULL, NULL, 'P', 'C0001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H930003', 'LEDESMA', 'ANA', 'VILLA', 'F', '2001-06-30 00:00:00.000', '1', '5 NARRA ROAD', 'POBLACION', 'QUILLMERE', 'ALDER', 'P', 'H930003');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('930001OPD', 'H930001', 'H930001', '2026-12-10 08:30:00.000', 'D006', 'C', 'A', 'P');
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('930002', 'H930002', 'C0001', '201', '2026-12-08 14:00:00.000', NULL, 'D004', 'REG', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('930003OPD', 'H930003', 'H930003', '2026-12-09 10:00:00.000', 'D006', 'C', 'A', 'P');
INSERT INTO tbPatient2 (IDNum, OkeyCT, OkeyXRay, OkeyUltra, OkeyMRI, OkeyMM, OkeyOB, OkeyNU) VALUES ('930002', 0, 0, 0, 0, 0, 0, 0);
