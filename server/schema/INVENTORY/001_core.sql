-- Stock: item master, stock per location, socialized prices and inventory switches.
CREATE TABLE tbinvmaster (
    ItemID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    ItemName TEXT COLLATE RADCI,
    Unrestricted TEXT COLLATE RADCI DEFAULT '0',
    SellingPrice MONEY
);
CREATE TABLE tbinvent (
    ItemID TEXT COLLATE RADCI NOT NULL,
    LocationID TEXT COLLATE RADCI NOT NULL,
    OnHand FLOAT DEFAULT 0,
    PRIMARY KEY (ItemID, LocationID)
);
CREATE TABLE tbInvSocialize (
    LocationID TEXT COLLATE RADCI NOT NULL,
    ItemID TEXT COLLATE RADCI NOT NULL,
    RoomClassID TEXT COLLATE RADCI NOT NULL,
    SellingPriceIn MONEY,
    SellingPriceOut MONEY,
    PRIMARY KEY (LocationID, ItemID, RoomClassID)
);
CREATE TABLE tbInvSwitch (
    IDKey TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    KeyValue TEXT COLLATE RADCI,
    Description TEXT COLLATE RADCI
);
