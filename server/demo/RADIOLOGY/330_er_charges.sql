-- The emergency room's radiology charges of admission 100007 (ER number
-- ER100007): today's X-ray (STAT) and CT, and an ultrasound of two days
-- before; and of an ER number nobody was admitted under (never listed).
INSERT INTO tbRadioERCharges (ERNum, RevenueID, RefNum, ItemID, ItemDesc, DateRequest, Amount, DoctorID, Stat) VALUES ('ER100007', 'XR', 'ER7001X', 'XR001', 'Chest PA', getdate(), 350, 'D010', 'Y');
INSERT INTO tbRadioERCharges (ERNum, RevenueID, RefNum, ItemID, ItemDesc, DateRequest, Amount, DoctorID, Stat) VALUES ('ER100007', 'CT', 'ER7002S', 'CT001', 'CT Brain Plain', getdate(), 4500.5, 'D010', 'N');
INSERT INTO tbRadioERCharges (ERNum, RevenueID, RefNum, ItemID, ItemDesc, DateRequest, Amount, DoctorID, Stat) VALUES ('ER100007', 'US', 'ER7003U', 'US001', 'Whole Abdomen Ultrasound', date(substr(getdate(), 1, 10), '-2 day') || substr(getdate(), 11), 1200, 'D010', 'N');
INSERT INTO tbRadioERCharges (ERNum, RevenueID, RefNum, ItemID, ItemDesc, DateRequest, Amount, DoctorID, Stat) VALUES ('ER-NOTADMITTED', 'XR', 'ER7004X', 'XR001', 'Chest PA', getdate(), 350, 'D010', 'N');
