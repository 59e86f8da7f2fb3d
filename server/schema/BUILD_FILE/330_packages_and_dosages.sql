-- The admission packages a ward's package items belong to.
CREATE TABLE tbcoAdmPackage (
    PackageID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Package TEXT COLLATE RADCI
);
-- The dosages a medicine is ordered in, with how many doses a day they give.
CREATE TABLE tbCoDosage (
    DosageID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Dosage TEXT COLLATE RADCI,
    Frequency INTEGER DEFAULT 1
);
