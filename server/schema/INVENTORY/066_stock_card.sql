-- Stock-card rows appended by the drug component: one per supply movement.
CREATE TABLE tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY AUTOINCREMENT,
    HospNum TEXT COLLATE RADCI,
    IdNum TEXT COLLATE RADCI,
    ItemID TEXT COLLATE RADCI,
    PostingTime TEXT COLLATE RADCI,
    Reference TEXT COLLATE RADCI,
    Quantity FLOAT,
    Amount FLOAT,
    EmployeeID TEXT COLLATE RADCI,
    RequestedBy TEXT COLLATE RADCI,
    LocationID TEXT COLLATE RADCI,
    RoomID TEXT COLLATE RADCI,
    InventoryCode TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI,
    TransType TEXT COLLATE RADCI,
    Extra TEXT COLLATE RADCI,
    PostedAt DATETIME COLLATE RADDATE DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX ixtbInvStockCardItem ON tbInvStockCard(ItemID, LocationID);
