-- One supply department per section posts to the central-supply stock card:
-- result entry proposes it for a new supply line. X-ray draws from the
-- radiology stock room, CT from the CT stock, ultrasound from its own; the
-- other sections have supply departments of their own.
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('MX', 'MRI Supplies', '22', 'MR', '1', 'A');
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('MY', 'Mammography Supplies', '117', 'MM', '1', 'A');
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('OX', 'OB Ultrasound Supplies', '236', 'OB', '1', 'A');
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('NX', 'Nuclear Medicine Supplies', '117', 'NU', '1', 'A');
UPDATE tbCoRevenueCode SET WithItems = '1', AccountCode = '4200-' || RevenueID, GroupCode = 'SUP', SearchInventory = 1, CashCommunication = 0, InvCode = 'CS' WHERE RevenueID IN ('MX', 'MY', 'OX', 'NX');
UPDATE tbCoRevenueCode SET StockCardRevenueID = 'CS' WHERE RevenueID IN ('CX', 'CY', 'WM', 'MX', 'MY', 'OX', 'NX');
UPDATE tbCoRevenueCode SET XRActive = 'Y' WHERE RevenueID = 'CX';
UPDATE tbCoRevenueCode SET CTActive = 'Y' WHERE RevenueID = 'CY';
UPDATE tbCoRevenueCode SET USActive = 'Y' WHERE RevenueID = 'WM';
UPDATE tbCoRevenueCode SET MRIActive = 'Y' WHERE RevenueID = 'MX';
UPDATE tbCoRevenueCode SET MAMMOActive = 'Y' WHERE RevenueID = 'MY';
UPDATE tbCoRevenueCode SET OBActive = 'Y' WHERE RevenueID = 'OX';
UPDATE tbCoRevenueCode SET NUCActive = 'Y' WHERE RevenueID = 'NX';
