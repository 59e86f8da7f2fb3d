-- The result formats (a group type and its name, listed by name), and the
-- quantitative measurement rows: two caption, value and normal-value triples
-- side by side, read in the order they were stored.
CREATE TABLE tbRadioResultFormat (
    FormatID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Format TEXT COLLATE RADCI,
    Active TEXT COLLATE RADCI DEFAULT '1'
);
CREATE TABLE tbResultQuantitativeMeasurements (
    RowID INTEGER PRIMARY KEY AUTOINCREMENT,
    ResultCaption TEXT COLLATE RADCI,
    Val TEXT COLLATE RADCI,
    Normal TEXT COLLATE RADCI,
    RESULtCAPTION2 TEXT COLLATE RADCI,
    Values2 TEXT COLLATE RADCI,
    Normal2 TEXT COLLATE RADCI
);
