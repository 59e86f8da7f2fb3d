-- Discount types granted to patients. A patient of sixty or more without a
-- row of his own counts as a senior citizen ("SM"), so only the other types
-- need rows here.
CREATE TABLE tbRadioPatientDiscount (
    HospNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    DiscType TEXT COLLATE RADCI
);
-- The discount of a type, optionally narrowed by the social-service
-- classification ('' serves every classification of the type). The percent
-- is exact to four decimals.
CREATE TABLE tbRadioDiscountRates (
    DiscType TEXT COLLATE RADCI NOT NULL,
    MSSClassification TEXT COLLATE RADCI NOT NULL DEFAULT '',
    DiscountPercent MONEY NOT NULL,
    PRIMARY KEY (DiscType, MSSClassification)
);
