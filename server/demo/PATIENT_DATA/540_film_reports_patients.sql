-- Lourdes FILMORE, admitted six days ago and discharged two days ago, whose
-- chest X-ray used films of code 8 (the film reports' totals).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H990001', 'FILMORE', 'LOURDES', 'SANTOS', 'F', '1968-05-21 00:00:00.000', '2', '8 NARRA STREET', 'SAN ROQUE', 'RIVERSIDE', 'ALDER', 'P', NULL);
INSERT INTO tbPatient (IDNum, HospNum, AccountNum, RoomID, AdmDate, DcrDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('199001', 'H990001', NULL, '301', date(substr(getdate(), 1, 10), '-6 day') || ' 09:00:00.000', date(substr(getdate(), 1, 10), '-2 day') || ' 10:00:00.000', 'D004', 'REG', 'P');
