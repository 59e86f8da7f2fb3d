-- Rate class O: a room of that class, and its rates in every exam master
-- (a tenth above class N); the exams' classification in the section
-- masters; fixed-rate exams; an exam of the X-ray master priced at nothing
-- (the windows refuse to charge it).
INSERT INTO tbCoRoomClass (RoomClassID, Description) VALUES ('O', 'Room class O');
INSERT INTO tbCoRoom (RoomID, Description, RoomClassID, stationID, RoomRate) VALUES ('501', 'Room 501', 'O', '4N', 3000);
UPDATE tbCoCTExam SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2), Classification = 'A';
UPDATE tbCoXrayExam SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2), Classification = 'A';
UPDATE tbCoUltraExam SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2), Classification = 'A';
UPDATE tbCoNucExam SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2), Classification = 'A';
UPDATE tbCoOtherRevenue SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2);
UPDATE tbCoCTExam SET FixRate = 'Y' WHERE CTExamID = 'CT001';
UPDATE tbCoXrayExam SET FixRate = 'Y' WHERE XrayExamID = 'XR005';
UPDATE tbCoUltraExam SET FixRate = 'Y' WHERE UltraExamID = 'US004';
UPDATE tbCoNucExam SET FixRate = 'Y' WHERE NucExamID = 'NU002';
UPDATE tbCoOtherRevenue SET FixRate = 'Y' WHERE OtherRevenueID IN ('MR002', 'MM002', 'OB002');
INSERT INTO tbCoXrayExam (XrayExamID, Description, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ, RateK, RateL, RateM, RateN, RateO, ICURate, HMOICURate, HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI, HMORateJ, HMORateK, HMORateL, HMORateM, HMORateN, HMORateO, Classification, FixRate, Status) VALUES ('XR010', 'Outside Film Reading', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'N', 'A');
-- Doctors' departments of the grid's doctor lines (MD is in the master
-- already): a line of these departments is a doctor's fee.
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('RD', 'Radiologist''s Fee', '', 'RD', '1', 'A');
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('SN', 'Sonologist''s Fee', '', 'SN', '1', 'A');
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('RS', 'Resident''s Fee', '', 'RS', '1', 'A');
