-- Films for the film reports' totals: Lourdes FILMORE (admission 199001) had
-- a chest X-ray four days ago that used two films of code 8 and nothing
-- else; and a film spoilt that day belonged to a request that is no longer
-- on file (the spoilt film still counts, as an out-patient's).
INSERT INTO tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Sex, Quantity, Amount, UserID) VALUES ('RF990001', 'XR', 'C990001X', 'H990001', '199001', 'XR001', 'Chest PA', date(substr(getdate(), 1, 10), '-4 day') || ' 10:00:00.000', '301', 'D004', 'FILMORE', 'LOURDES', 'SANTOS', 'F', 1, 420.0, '2001');
INSERT INTO tbRadioRequestDetails (RequestNum, RevenueID, Film8) VALUES ('RF990001', 'XR', '2');
INSERT INTO tbRadioFilmWaste (RequestNum, RevenueID, FilmCode, Quantity, TransDate, UserID) VALUES ('RF990009', 'XR', '1', 1, date(substr(getdate(), 1, 10), '-4 day') || ' 10:05:00.000', '4001');
-- Tomas SLIPMAN's (990002OPD) chest X-ray of four days ago, under the slip
-- number of Lourdes's (C990001X): each one's slip lists only that patient's
-- lines.
INSERT INTO tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Sex, Quantity, Amount, UserID) VALUES ('RF990002', 'XR', 'C990001X', 'H990002', '990002OPD', 'XR002', 'Chest PA and Lateral', date(substr(getdate(), 1, 10), '-4 day') || ' 11:00:00.000', 'OPD', 'D006', 'SLIPMAN', 'TOMAS', 'REYES', 'M', 1, 520.0, '2001');
