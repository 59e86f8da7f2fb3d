-- Standard operating procedures, per section (Department = the section's
-- RevenueID).
CREATE TABLE tbRadioSOP (
    SOPCode TEXT COLLATE RADCI NOT NULL,
    Department TEXT COLLATE RADCI NOT NULL,
    QPNumber TEXT COLLATE RADCI,
    SOPTitle TEXT COLLATE RADCI,
    SOPDescription TEXT COLLATE RADCI,
    PRIMARY KEY (SOPCode, Department)
);
