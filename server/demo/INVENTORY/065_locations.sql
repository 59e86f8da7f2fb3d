-- The radiology stock room draws from the central-supply inventory.
INSERT INTO tbInvLocation (LocationID, Description, InventoryType) VALUES ('117', 'Radiology stock room', 'CS');
