-- Fingers are stored by their two-letter code ("LT" .. "RP"): the column
-- was declared INTEGER, which made the codes read back as numbers.
CREATE TABLE tbFingerPrint_codes (
    Empnum TEXT COLLATE RADCI NOT NULL,
    Finger TEXT COLLATE RADCI,
    FingerPrint IMAGE
);
INSERT INTO tbFingerPrint_codes (Empnum, Finger, FingerPrint)
    SELECT Empnum, CAST(Finger AS TEXT), FingerPrint FROM tbFingerPrint;
DROP TABLE tbFingerPrint;
ALTER TABLE tbFingerPrint_codes RENAME TO tbFingerPrint;
CREATE INDEX IX_tbFingerPrint_Empnum ON tbFingerPrint (Empnum, Finger);
