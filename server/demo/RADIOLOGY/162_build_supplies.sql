-- Supplies exams use every time: the contrast CT of the brain takes a
-- contrast medium from the CT stock and two syringes from the radiology stock
-- room; the abdomen X-ray takes barium and a syringe.
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('CT', 'CT002', 'CY', '100201', 1, '22', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('CT', 'CT002', 'CX', '100203', 2, '117', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR008', 'CX', '100202', 1, '117', 'CS');
INSERT INTO tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, Location, InventoryCode) VALUES ('XR', 'XR008', 'CX', '100203', 1, '117', 'CS');
