-- Films stocked as supplies, built into the chest and spine X-rays that are
-- waiting in result entry (patient H009504): the supplies panel lists them.
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR001', 'CX', '100204', 1, '117', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR002', 'CX', '100204', 2, '117', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR004', 'CX', '100204', 2, '117', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR004', 'CX', '100203', 1, '117', 'CS');
