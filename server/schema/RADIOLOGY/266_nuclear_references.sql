-- Reference values of nuclear-medicine exams: any number of rows per exam,
-- each numbered by NucCode (0 for the first row ever, then one above the
-- highest), which no two rows share.
CREATE TABLE tbNucBuild (
    NucCode INTEGER NOT NULL UNIQUE,
    ItemID TEXT COLLATE RADCI,
    MinValue TEXT COLLATE RADCI,
    MaxValue TEXT COLLATE RADCI,
    NormalValue TEXT COLLATE RADCI,
    Units TEXT COLLATE RADCI,
    Gender TEXT COLLATE RADCI,
    Guide TEXT COLLATE RADCI
);
CREATE INDEX ixNucBuildItem ON tbNucBuild(ItemID);
