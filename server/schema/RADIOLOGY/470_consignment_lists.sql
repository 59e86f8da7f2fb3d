-- The inventory items held on consignment: the general list (with a free
-- description) and the cath-lab list (with its supplier and the employee who
-- added the item). An item code is listed once in each list.
CREATE TABLE tbInvConsignList (
    ItemCode TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI
);
CREATE TABLE tbInvCathLabConsignList (
    ItemCode TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Supplier TEXT COLLATE RADCI,
    Userid TEXT COLLATE RADCI
);
