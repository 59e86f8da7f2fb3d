-- A section's result history: each earlier text of an edited result, with
-- who edited it, when and why.
CREATE TABLE {Table} (
    HistoryID INTEGER PRIMARY KEY AUTOINCREMENT,
    RequestNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    Idnum TEXT COLLATE RADCI,
    ItemCode TEXT COLLATE RADCI,
    Interpretation TEXT COLLATE RADCI,
    Impression TEXT COLLATE RADCI,
    EditedBy TEXT COLLATE RADCI,
    EditDate DATETIME COLLATE RADDATE,
    Reason TEXT COLLATE RADCI
);
