-- A section's result table: the interpretation of a request (keyed by its
-- request number) and who verified and released it.
CREATE TABLE {Table} (
    RequestNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    RevenueID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    Idnum TEXT COLLATE RADCI,
    ItemCode TEXT COLLATE RADCI,
    Interpretation TEXT COLLATE RADCI,
    Impression TEXT COLLATE RADCI,
    ResultDate DATETIME COLLATE RADDATE,
    VerifyDate DATETIME COLLATE RADDATE,
    VerifyByID TEXT COLLATE RADCI,
    Verifier1 TEXT COLLATE RADCI,
    Verifier2 TEXT COLLATE RADCI,
    isReleased TEXT COLLATE RADCI,
    RadCode TEXT COLLATE RADCI,
    CoRadiologist1 TEXT COLLATE RADCI,
    CoRadiologist2 TEXT COLLATE RADCI,
    resident TEXT COLLATE RADCI,
    editedby TEXT COLLATE RADCI,
    transcribedby TEXT COLLATE RADCI,
    verifiedby TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI,
    InstrumentCode TEXT COLLATE RADCI
);
CREATE INDEX ix{Table}Hosp ON {Table}(HospNum);
