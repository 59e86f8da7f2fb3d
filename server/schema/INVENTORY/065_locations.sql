-- Stock locations and the inventory each draws from.
CREATE TABLE tbInvLocation (
    LocationID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Description TEXT COLLATE RADCI,
    InventoryType TEXT COLLATE RADCI
);
