-- Today's X-rays of the DAYLO family with the films they used, and one film
-- spoilt on Pedro's chest X-ray: the film consumption, wastage and census
-- reports of today show them.
INSERT INTO tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Sex, Quantity, Amount, UserID) VALUES ('RD980001', 'XR', 'C980001X', 'H980002', '198002', 'XR001', 'Chest PA', substr(getdate(), 1, 10) || ' 00:10:00.000', '301', 'D005', 'DAYLO', 'PEDRO', 'REYES', 'M', 1, 420.0, '2001');
INSERT INTO tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Sex, Quantity, Amount, UserID) VALUES ('RD980002', 'XR', 'C980002X', 'H980003', '980003OPD', 'XR001', 'Chest PA', substr(getdate(), 1, 10) || ' 00:15:00.000', 'OPD', 'D006', 'DAYLO', 'ISABEL', 'CRUZ', 'F', 1, 350.0, '2001');
INSERT INTO tbRadioRequestDetails (RequestNum, RevenueID, Film1, Film2) VALUES ('RD980001', 'XR', '1', '2');
INSERT INTO tbRadioRequestDetails (RequestNum, RevenueID, Film2) VALUES ('RD980002', 'XR', '1');
INSERT INTO tbRadioFilmWaste (RequestNum, RevenueID, FilmCode, Quantity, TransDate, UserID) VALUES ('RD980001', 'XR', '2', 1, substr(getdate(), 1, 10) || ' 00:12:00.000', '4001');
