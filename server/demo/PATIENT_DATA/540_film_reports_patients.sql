-- Lourdes FILMORE, admitted six days ago and discharged two days ago, whose
-- chest X-ray used films of code 8 (the film reports' totals).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H990001', 'FILMORE', 'LOURDES', 'SANTOS', 'F', '1968-05-21 00:00:00.000', '2', '8 NARRA STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('199001', 'H990001', NULL, '301', date(substr(getdate(), 1, 10), '-6 day') || ' 09:00:00.000', date(substr(getdate(), 1, 10), '-2 day') || ' 10:00:00.000', 'D004', 'REG', 'P');
-- Tomas SLIPMAN, an out-patient registered four days ago, whose X-ray went
-- under the same slip number as Lourdes's (the section's in-patient and
-- out-patient slip counters had come to the same number).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H990002', 'SLIPMAN', 'TOMAS', 'REYES', 'M', '1979-02-11 00:00:00.000', '1', '10 NARRA STREET', 'SAN ROQUE', 'QUILLMERE', 'ALDER', 'P', NULL);
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('990002OPD', 'H990002', date(substr(getdate(), 1, 10), '-4 day') || ' 10:30:00.000', 'D006', 'C', 'A', 'P');
