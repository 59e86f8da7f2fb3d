-- Consignment items: contrast medium and syringes on the general list, the
-- contrast medium and a cath-lab item the inventory master does not know on
-- the cath-lab list.
INSERT INTO tbInvConsignList (ItemCode, Description) VALUES ('100201', 'Contrast medium, consigned by supplier');
INSERT INTO tbInvConsignList (ItemCode, Description) VALUES ('100203', 'Syringes on consignment');
INSERT INTO tbInvCathLabConsignList (ItemCode, Supplier, Userid) VALUES ('100201', 'MEDISUPPLY INC.', '1001');
INSERT INTO tbInvCathLabConsignList (ItemCode, Supplier, Userid) VALUES ('CL9001', 'CARDIOLINE TRADING', '1001');
