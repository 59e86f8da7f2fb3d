-- The chest X-rays use the 14x17 film of the X-ray supplies by default; the
-- CT section prints its request form with every cash assessment.
INSERT INTO tbInvDefaultFilm (ItemID, DepartmentID, RevenueID, FilmCode) VALUES ('XR001', 'XR', 'CX', '100204');
INSERT INTO tbInvDefaultFilm (ItemID, DepartmentID, RevenueID, FilmCode) VALUES ('XR002', 'XR', 'CX', '100204');
UPDATE tbRadioSetup SET CashRequestForm = '1' WHERE Department = 'CT';
