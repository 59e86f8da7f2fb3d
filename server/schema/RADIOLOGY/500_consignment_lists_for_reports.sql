-- The inventory items held on consignment, as the inventory reports read
-- them: the general list (with a free description) and the cath-lab list
-- (with its supplier and the employee who added the item). The consignment
-- windows keep the same tables; whichever schema file comes first makes them.
CREATE TABLE IF NOT EXISTS tbInvConsignList (
    ItemCode TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI
);
CREATE TABLE IF NOT EXISTS tbInvCathLabConsignList (
    ItemCode TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Supplier TEXT COLLATE RADCI,
    Userid TEXT COLLATE RADCI
);
