-- Charges of today in the sections the other demo bills leave out: a
-- cardiac out-patient (2D echo and ECG), a bone densitometry out-patient and
-- an admitted patient's mammography.
INSERT INTO tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('009428OPD', 'H009428', 'C428001', 'HS', 'HS001', '2D Echocardiography', 1, 2500, substr(getdate(), 1, 10) || ' 08:30:00.000', '2001', 'D');
INSERT INTO tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('009428OPD', 'H009428', 'C428001', 'HS', 'HS002', 'Electrocardiogram (ECG)', 1, 350.50, substr(getdate(), 1, 10) || ' 08:30:00.000', '2001', 'D');
INSERT INTO tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('009429OPD', 'H009429', 'C429001', 'BM', 'BM001', 'Bone Densitometry (DEXA)', 1, 2200, substr(getdate(), 1, 10) || ' 09:15:00.000', '2001', 'D');
INSERT INTO tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('109430', 'H009430', 'C430001', 'MM', 'MM001', 'Mammography, Bilateral', 1, 1800, substr(getdate(), 1, 10) || ' 10:00:00.000', '2001', 'D');
