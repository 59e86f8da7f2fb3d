-- A revenue code of the department not yet in the section master
-- (fluoroscopy), for the section master's "Add a Revenue Code".
INSERT INTO tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, risactive, RecordStatus) VALUES ('FL', 'Fluoroscopy', '1', '', '0', 'A');
