-- The laboratory's work orders of an admission in each department it
-- serves (the imaging sections among them): 'P' pending, 'D' done, 'C'
-- cancelled. A department may not clear a patient for discharge while one
-- of its orders is pending.
CREATE TABLE tbLabWorkOrder (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    OrderDate DATETIME COLLATE RADDATE,
    Status TEXT COLLATE RADCI DEFAULT 'P'
);
CREATE INDEX ixLabWorkOrderIdNum ON tbLabWorkOrder(IdNum, RevenueID);
