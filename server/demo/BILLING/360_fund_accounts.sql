-- Company funds of out-patients (the fund switch stays off in the demo; the
-- fund windows and the out-patient window use them once it is on).
-- Isabel Salazar (H910001, registration 910001OPD): Harbor Shipping Corp.
-- registered her on account PDAF-0001 (1,000.00, of which a chest X-ray of
-- 350.00 is paid), with PDAF-0002 (500.00) and PDAF-0003 (2,000.00, Alder
-- Bank) drawn on next, and PDAF-0004 (800.00) for CT charges only.
-- Ramon Villanueva (H910002, 910002OPD): his one account PDAF-0101 (300.00)
-- is spent, so the out-patient window offers no saving.
INSERT INTO tbParsCompany (IDNum, AccountNum) VALUES ('910001OPD', 'PDAF-0001');
INSERT INTO tbParsCompany (IDNum, AccountNum) VALUES ('910002OPD', 'PDAF-0101');
INSERT INTO tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, AllocatedFund, RevenueID, DrawOrder) VALUES ('H910001', '1', 'PDAF-0001', 'C0001', 1000, '', 1);
INSERT INTO tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, AllocatedFund, RevenueID, DrawOrder) VALUES ('H910001', '2', 'PDAF-0002', 'C0001', 500, '', 2);
INSERT INTO tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, AllocatedFund, RevenueID, DrawOrder) VALUES ('H910001', '3', 'PDAF-0003', 'C0002', 2000, '', 3);
INSERT INTO tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, AllocatedFund, RevenueID, DrawOrder) VALUES ('H910001', '4', 'PDAF-0004', 'C0001', 800, 'CT', 4);
INSERT INTO tbPDAFAccount (HospNum, SeqNum, AccountNum, CompanyID, AllocatedFund, RevenueID, DrawOrder) VALUES ('H910002', '1', 'PDAF-0101', 'C0002', 300, '', 1);
INSERT INTO tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr, RequestNum) VALUES ('910001OPD', 'H910001', 'C3601X', 'XR', 'XR001', 'Chest PA', 1, 350, date(substr(getdate(), 1, 10), '-1 day') || ' 09:30:00.000', '2001', 'D', '8360001');
INSERT INTO tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, Amount, RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES ('910001OPD', 'H910001', 'C0001', 'PDAF-0001', 350, 'C3601X', 'C', 'XR', '1', '2001', 'XR001', date(substr(getdate(), 1, 10), '-1 day') || ' 09:30:00.000');
UPDATE tbParsCompany SET FundPaid = 350, LastPosted = date(substr(getdate(), 1, 10), '-1 day') || ' 09:30:00.000' WHERE IDNum = '910001OPD';
INSERT INTO tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, UserID, DrCr, RequestNum) VALUES ('910002OPD', 'H910002', 'C3602X', 'XR', 'XR004', 'Lumbosacral Spine', 1, 300, date(substr(getdate(), 1, 10), '-1 day') || ' 10:30:00.000', '2001', 'D', '8360002');
INSERT INTO tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, Amount, RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES ('910002OPD', 'H910002', 'C0002', 'PDAF-0101', 300, 'C3602X', 'C', 'XR', '1', '2001', 'XR004', date(substr(getdate(), 1, 10), '-1 day') || ' 10:30:00.000');
UPDATE tbParsCompany SET FundPaid = 300, LastPosted = date(substr(getdate(), 1, 10), '-1 day') || ' 10:30:00.000' WHERE IDNum = '910002OPD';
