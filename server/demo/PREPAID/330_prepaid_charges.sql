-- Prepaid exams waiting to be recognized: two exams of one X-ray slip, a
-- second X-ray slip, one already recognized (not listed) and a CT slip.
INSERT INTO tbPrepaidCharges (ChargeSlip, RevenueID, HospNum, IdNum, ItemID, Description, Amount, TransDate, PrintStatus) VALUES ('PP7001', 'XR', 'H000111', '000031OPD', 'XR001', 'Chest PA', 350, getdate(), 0);
INSERT INTO tbPrepaidCharges (ChargeSlip, RevenueID, HospNum, IdNum, ItemID, Description, Amount, TransDate, PrintStatus) VALUES ('PP7001', 'XR', 'H000111', '000031OPD', 'XR004', 'Lumbosacral Spine', 650, getdate(), 0);
INSERT INTO tbPrepaidCharges (ChargeSlip, RevenueID, HospNum, IdNum, ItemID, Description, Amount, TransDate, PrintStatus) VALUES ('PP7002', 'XR', 'H000112', '000032OPD', 'XR002', 'Chest PA and Lateral', 420, getdate(), 0);
INSERT INTO tbPrepaidCharges (ChargeSlip, RevenueID, HospNum, IdNum, ItemID, Description, Amount, TransDate, PrintStatus) VALUES ('PP7003', 'XR', 'H000113', '000033OPD', 'XR001', 'Chest PA', 350, getdate(), 1);
INSERT INTO tbPrepaidCharges (ChargeSlip, RevenueID, HospNum, IdNum, ItemID, Description, Amount, TransDate, PrintStatus) VALUES ('PP7004', 'CT', 'H000114', '000034OPD', 'CT001', 'CT Brain Plain', 4500, getdate(), 0);
