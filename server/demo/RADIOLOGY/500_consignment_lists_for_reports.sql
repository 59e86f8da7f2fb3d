-- The consignment items the inventory reports show: contrast medium and
-- syringes on the general list, the contrast medium and a cath-lab item the
-- inventory master does not know on the cath-lab list (each added only when
-- the consignment lists' own demo rows have not added it).
INSERT INTO tbInvConsignList (ItemCode, Description) SELECT '100201', 'Contrast medium, consigned by supplier' WHERE NOT EXISTS (SELECT 1 FROM tbInvConsignList WHERE ItemCode = '100201');
INSERT INTO tbInvConsignList (ItemCode, Description) SELECT '100203', 'Syringes on consignment' WHERE NOT EXISTS (SELECT 1 FROM tbInvConsignList WHERE ItemCode = '100203');
INSERT INTO tbInvCathLabConsignList (ItemCode, Supplier, Userid) SELECT '100201', 'MEDISUPPLY INC.', '1001' WHERE NOT EXISTS (SELECT 1 FROM tbInvCathLabConsignList WHERE ItemCode = '100201');
INSERT INTO tbInvCathLabConsignList (ItemCode, Supplier, Userid) SELECT 'CL9001', 'CARDIOLINE TRADING', '1001' WHERE NOT EXISTS (SELECT 1 FROM tbInvCathLabConsignList WHERE ItemCode = 'CL9001');
