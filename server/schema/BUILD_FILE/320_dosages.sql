-- Dosage codes: how often a medicine is given, and the quantity a day of it
-- takes.
CREATE TABLE tbCoDosage (
    DosageID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Dosage TEXT COLLATE RADCI,
    Frequency TEXT COLLATE RADCI
);
