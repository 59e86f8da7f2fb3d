-- Each draft of a result as it was saved, before verification: the draft
-- history result entry lists for a request. The result table names the
-- section the draft belongs to.
CREATE TABLE tbRadioDraftHistory (
    DraftID INTEGER PRIMARY KEY AUTOINCREMENT,
    ResultTable TEXT COLLATE RADCI NOT NULL,
    RequestNum TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    Idnum TEXT COLLATE RADCI,
    ItemCode TEXT COLLATE RADCI,
    Interpretation TEXT COLLATE RADCI,
    RadCode TEXT COLLATE RADCI,
    SavedBy TEXT COLLATE RADCI,
    SaveDate DATETIME COLLATE RADDATE
);
CREATE INDEX ixRadioDraftHistoryRequest ON tbRadioDraftHistory(RequestNum, ResultTable);
