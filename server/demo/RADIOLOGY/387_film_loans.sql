-- Film loans of the demo requests (the patient is the request's): X-ray
-- 9000007 lent to Dr. Patrick O'Neil on ward 2W yesterday and still out;
-- X-ray 9000006 lent to the out-patient clinic two days ago and returned
-- today; CT 9000015 lent with its patient's whole folder this morning.
INSERT INTO tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowerCode, BorrowedBy, Location, BorrowedDate, BorrowEncoder) VALUES ('XR', '9000007', '0', 'D003', 'Dr. Patrick O`Neil', '2W', date(substr(getdate(), 1, 10), '-1 day') || substr(getdate(), 11), '2001');
INSERT INTO tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowerCode, BorrowedBy, Location, BorrowedDate, BorrowEncoder, ReturnerCode, ReturnedBy, ReturnedDate, ReturnEncoder) VALUES ('XR', '9000006', '0', 'D002', 'Dr. Antonio Reyes', 'OPD', date(substr(getdate(), 1, 10), '-2 day') || substr(getdate(), 11), '2001', 'D002', 'Dr. Antonio Reyes', getdate(), '2001');
INSERT INTO tbRadioFilmLoans (RevenueID, RequestNum, ByFolder, BorrowerCode, BorrowedBy, Location, BorrowedDate, BorrowEncoder) VALUES ('CT', '9000015', '1', 'D001', 'Dr. Maria Santos', 'ICU', getdate(), '2001');
