-- Per-revenue charge-slip counters of the site set-up scheme.
CREATE TABLE tbchargeslipsetup (
    Revenueid TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    IPDSlip INTEGER,
    OPDSlip INTEGER
);
