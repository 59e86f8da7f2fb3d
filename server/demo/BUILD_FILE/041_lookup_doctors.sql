-- Doctors the look-ups tell apart: a second Dr. Reyes (two rows for the name),
-- a vascular surgeon, a nuclear-medicine physician, a sonologist and a second
-- resident.
INSERT INTO tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Specialization, Position, userid, radiologist, resident) VALUES ('D011', 'M.D.', 'Reyes', 'Beatriz', 'Santos', 'Pediatrics', 'Attending Physician', NULL, 'N', NULL);
INSERT INTO tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Specialization, Position, userid, radiologist, resident) VALUES ('D012', 'M.D.', 'Navarro', 'Luis', 'Ocampo', 'Vascular Surgery', 'Attending Surgeon', NULL, 'N', NULL);
INSERT INTO tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Specialization, Position, userid, radiologist, resident) VALUES ('D013', 'M.D.', 'Salazar', 'Irene', 'Yap', 'Nuclear Medicine', 'Nuclear Medicine Physician', NULL, 'N', NULL);
INSERT INTO tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Specialization, Position, userid, radiologist, resident) VALUES ('D014', 'M.D.', 'Ferrer', 'Miguel', 'Chua', 'Sonology', 'Sonologist', NULL, 'N', NULL);
INSERT INTO tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Specialization, Position, userid, radiologist, resident) VALUES ('D015', 'M.D.', 'Aquino', 'Paula', 'Reyes', 'Radiology', 'Resident Physician', NULL, 'N', 'Y');
UPDATE tbCoRevenueCode SET WithItems = '1', AccountCode = '4100-' || RevenueID, GroupCode = 'RAD', SearchInventory = 0, CashCommunication = 1 WHERE DepartmentCode = RevenueID;
UPDATE tbCoRevenueCode SET WithItems = '1', AccountCode = '4200-' || RevenueID, GroupCode = 'SUP', SearchInventory = 1, CashCommunication = 0, InvCode = 'CS' WHERE RevenueID IN ('CX', 'CY', 'WM');
UPDATE tbCoRevenueCode SET WithItems = '1', AccountCode = '4300-MD', GroupCode = 'MED', SearchInventory = 1, CashCommunication = 0, InvCode = 'PH' WHERE RevenueID = 'MD';
