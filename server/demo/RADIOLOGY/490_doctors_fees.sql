-- Doctors' fees of today in ultrasound and mammography, for the fee and
-- commission reports: Teodora MALIGAYA's (960001OPD) slip C960101 in
-- ultrasound, Dr. Santos's reader's fee unsettled and Dr. Mendoza's
-- professional fee settled by OR969001; Consuelo PANGANIBAN's (960002OPD)
-- slip C960102 in mammography, Dr. Reyes's reader's fee unsettled and Dr.
-- Santos's settled by OR969002.
INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ORNum, DateSettled, ProfFee, PaymentType) VALUES ('960001OPD', 'H960001', 'D001', 'READER''S FEE', substr(getdate(), 1, 10) || ' 09:20:00.000', 'C960101', 600, 'US', 'US', NULL, NULL, 0, NULL);
INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ORNum, DateSettled, ProfFee, PaymentType) VALUES ('960001OPD', 'H960001', 'D007', 'PROFESSIONAL FEE', substr(getdate(), 1, 10) || ' 09:20:00.000', 'C960101', 400, 'US', 'US', 'OR969001', substr(getdate(), 1, 10) || ' 11:30:00.000', 400, 'CASH');
INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ORNum, DateSettled, ProfFee, PaymentType) VALUES ('960002OPD', 'H960002', 'D002', 'READER''S FEE', substr(getdate(), 1, 10) || ' 10:05:00.000', 'C960102', 800, 'MM', 'MM', NULL, NULL, 0, NULL);
INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, SectionID, RevenueID, ORNum, DateSettled, ProfFee, PaymentType) VALUES ('960002OPD', 'H960002', 'D001', 'READER''S FEE', substr(getdate(), 1, 10) || ' 10:05:00.000', 'C960102', 700, 'MM', 'MM', 'OR969002', substr(getdate(), 1, 10) || ' 13:00:00.000', 700, 'CASH');
