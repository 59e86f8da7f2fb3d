-- The stock cards of the slips to cancel: the supplies built into the chest
-- X-ray (a film) and the abdomen X-ray (barium and a syringe), posted under
-- their department at no charge, and the two syringes charged as a line of
-- their own.
INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, Reference, Quantity, Amount, EmployeeID, LocationID, RoomID, InventoryCode, TransType, PostedAt) VALUES ('H000169', '100015', 'CX', '12/12/2026 09:00', 'C3101X', 1, 0, '2001', '117', '215', 'CS', 'O', getdate());
INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, Reference, Quantity, Amount, EmployeeID, LocationID, RoomID, InventoryCode, TransType, PostedAt) VALUES ('H000169', '100015', 'CX', '12/12/2026 09:00', 'C3101X', 1, 0, '2001', '117', '215', 'CS', 'O', getdate());
INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, Reference, Quantity, Amount, EmployeeID, LocationID, RoomID, InventoryCode, TransType, PostedAt) VALUES ('H000169', '100015', 'CX', '12/12/2026 09:00', 'C3101X', 1, 0, '2001', '117', '215', 'CS', 'O', getdate());
INSERT INTO tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, Reference, Quantity, Amount, EmployeeID, LocationID, RoomID, InventoryCode, TransType, PostedAt) VALUES ('H000169', '100015', '100203', '12/12/2026 09:00', 'C3101X', 2, 60, '2001', '117', '215', 'CS', 'O', getdate());
