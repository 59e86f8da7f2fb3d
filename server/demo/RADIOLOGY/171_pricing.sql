-- Pricing and mark-ups of the demo department.
--
-- Price list: rate class O (a tenth above class N), one exam with an open
-- quantity and one with a fixed rate in every section, the film duplication
-- a free item counted three times, and an X-ray exam priced at nothing.
UPDATE tbBillExamListing SET RateO = ROUND(RateN * 1.1, 2), HMORateO = ROUND(HMORateN * 1.1, 2);
UPDATE tbBillExamListing SET OpenQuantity = '1' WHERE ItemID IN ('CT004', 'US003', 'MR003', 'MM002', 'OB003', 'NU003');
UPDATE tbBillExamListing SET FixRate = 'Y' WHERE ItemID IN ('XR005', 'US004', 'MR002', 'MM002', 'OB002', 'NU002');
UPDATE tbBillExamListing SET ChargeCount = 3 WHERE ItemID = 'XR009';
INSERT INTO tbBillExamListing (RevenueID, ItemID, Description, SectionID, Classification, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ, RateK, RateL, RateM, RateN, RateO, HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI, HMORateJ, HMORateK, HMORateL, HMORateM, HMORateN, HMORateO, ChargeCount, isEmailCharge, isFreeItem, OpenQuantity, FixRate, Status) VALUES ('XR', 'XR010', 'Outside Film Reading', 'XR', 'A', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '0', '0', '0', 'N', 'A');
-- Special HMO rates of account H0002 in MRI and nuclear medicine too.
INSERT INTO tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) VALUES ('MR001', 'MR', 'H0002', 10500);
INSERT INTO tbRadioSpecialHMORates (ItemID, RevenueID, HMO, Rate) VALUES ('NU001', 'NU', 'H0002', 3100);
-- Mark-ups, every operator among them. X-ray: STAT and portable half the
-- price again, ER patients 100 more, holidays 30 per cent, 150 more beyond
-- regular hours (17:00 to 08:00), no limit. CT: a limit of half the price
-- with STAT an exception from it. Ultrasound: beyond regular hours a
-- quarter, holidays 300 more, portable 500 more. Mammography has no STAT
-- mark-up (its box is disabled).
UPDATE tbRadioSetup SET Markup = '0.5', MarkUpOperator = '*', PMarkUp = '0.5', Operator = '*', ERPatientMarkUp = '100', ERPatientOperator = '+', HolidayMarkUp = '0.3', HolidayOperator = '*', BeyondRegHrsMarkUp = '150', BeyondRegHrsMarkUpOperator = '+', BeyondRegHrsFrom = '17:00:00', BeyondRegHrsTo = '08:00:00', HighestMarkUpLimit = '0', HMarkUpLimitOperator = '*', company = '1', CompanyMarkUp = '10', ItemReader = '1', ItemPF = '1', OutsideDoctors = '0' WHERE Department = 'XR';
UPDATE tbRadioSetup SET HighestMarkUpLimit = '0.5', HMarkUpLimitOperator = '*', ExStat = '1', Markup = '1000', MarkUpOperator = '+', ERPatientMarkUp = '200', ERPatientOperator = '-', PMarkUp = '0.2', Operator = '*', HolidayMarkUp = '0.25', HolidayOperator = '*', BeyondRegHrsMarkUp = '0.1', BeyondRegHrsMarkUpOperator = '*', company = '3', ItemReader = '1', ItemPF = '1', OutsideDoctors = '0' WHERE Department = 'CT';
UPDATE tbRadioSetup SET BeyondRegHrsMarkUp = '4', BeyondRegHrsMarkUpOperator = '/', HolidayMarkUp = '300', HolidayOperator = '+', PMarkUp = '500', Operator = '+', Markup = '0.5', MarkUpOperator = '*', ERPatientMarkUp = '100', ERPatientOperator = '+', HighestMarkUpLimit = '0', company = '4', ItemReader = '0', ItemPF = '0', OutsideDoctors = '1' WHERE Department = 'US';
UPDATE tbRadioSetup SET Markup = '0.25', MarkUpOperator = '*', PMarkUp = '0.2', Operator = '*', ERPatientMarkUp = '0.1', ERPatientOperator = '*', HolidayMarkUp = '0.25', HolidayOperator = '*', BeyondRegHrsMarkUp = '0.1', BeyondRegHrsMarkUpOperator = '*', HighestMarkUpLimit = '0', company = '3', ItemReader = '0', ItemPF = '0', OutsideDoctors = '0' WHERE Department IN ('MR', 'OB');
UPDATE tbRadioSetup SET Markup = '0', MarkUpOperator = '*', PMarkUp = '0.2', Operator = '*', ERPatientMarkUp = '0.1', ERPatientOperator = '*', HolidayMarkUp = '0.25', HolidayOperator = '*', BeyondRegHrsMarkUp = '0.1', BeyondRegHrsMarkUpOperator = '*', HighestMarkUpLimit = '0', company = '3', ItemReader = '0', ItemPF = '0', OutsideDoctors = '0' WHERE Department = 'MM';
UPDATE tbRadioSetup SET Markup = '0.25', MarkUpOperator = '*', PMarkUp = '0.2', Operator = '*', ERPatientMarkUp = '0.1', ERPatientOperator = '*', HolidayMarkUp = '0.25', HolidayOperator = '*', BeyondRegHrsMarkUp = '0.1', BeyondRegHrsMarkUpOperator = '*', HighestMarkUpLimit = '0', company = '5', ItemReader = '0', ItemPF = '0', OutsideDoctors = '0' WHERE Department = 'NU';
-- Each department's mark-up option.
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('XR', '0.1', '*');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('CT', '500', '+');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('US', '0.1', '*');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('MR', '0.1', '*');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('MM', '0', '*');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('OB', '0.1', '*');
INSERT INTO tbRadioMarkUpOptions (DepartmentID, Markup, Operator) VALUES ('NU', '200', '-');
