-- An admitted patient's X-ray charged this morning and taken back at noon,
-- the cancelling line stored with a positive amount as the ward's old
-- posting left it: the lists of charges take it off all the same.
INSERT INTO tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('109432', 'H009432', 'C432001', 'XR', 'XR004', 'Lumbosacral Spine', 1, 650, substr(getdate(), 1, 10) || ' 08:00:00.000', '2001', 'D');
INSERT INTO tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr) VALUES ('109432', 'H009432', 'C432001', 'XR', 'XR004', 'Lumbosacral Spine (cancelled)', 1, 650, substr(getdate(), 1, 10) || ' 12:00:00.000', '2001', 'C');
