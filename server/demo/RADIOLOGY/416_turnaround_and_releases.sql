-- Turnaround targets of the X-ray exams, a film loan of X-ray 9000005 out
-- four days (overdue) and the release of X-ray 9000007's films and result
-- to the patient's daughter this morning.
INSERT INTO tbBuildTAT (itemid, revenueid, InHours, InMinutes, OutHours, OutMinutes, Active, EmployeeID, UpdateDate) VALUES ('XR001', 'XR', '4', '30', '1', '0', '1', '1001', getdate());
INSERT INTO tbBuildTAT (itemid, revenueid, InHours, InMinutes, OutHours, OutMinutes, Active, EmployeeID, UpdateDate) VALUES ('XR002', 'XR', '6', '0', '2', '15', '1', '1001', getdate());
INSERT INTO tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowerCode, BorrowedBy, Location, BorrowedDate, BorrowEncoder) VALUES ('XR', '9000005', '0', 'D001', 'Dr. Maria Santos', '3E', date(substr(getdate(), 1, 10), '-4 day') || substr(getdate(), 11), '2001');
INSERT INTO tbRadioFilmsReleased (Gtype, RequestNum, FilmsReleased, filmsusercode, filmsuser, FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult) VALUES ('2', '9000007', date(substr(getdate(), 1, 10)) || ' 08:15:00', '2001', 'Clerk', 'Daughter of the patient', '0', '0', '1');
