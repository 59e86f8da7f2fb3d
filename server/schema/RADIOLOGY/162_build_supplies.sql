-- The supplies an exam uses whenever it is done (contrast, syringes, films
-- stocked as supplies): DepartmentID and ExamCode name the exam, RevenueID the
-- department the supply is charged under, Location and InventoryCode where it
-- is drawn from.
CREATE TABLE tbBuildSupplies (
    DepartmentID TEXT COLLATE RADCI NOT NULL,
    ExamCode TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    ItemID TEXT COLLATE RADCI NOT NULL,
    Quantity FLOAT NOT NULL DEFAULT 1,
    Location TEXT COLLATE RADCI,
    InventoryCode TEXT COLLATE RADCI,
    PRIMARY KEY (DepartmentID, ExamCode, ItemID)
);
