-- The exams an interpretation template is offered for, one row per exam,
-- template code and section.
CREATE TABLE tbBuildInterpretExamCode (
    ItemID TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    InterpretCode TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    PRIMARY KEY (ItemID, InterpretCode, RevenueID)
);
-- A template's measurement table: thirteen headings and row labels
-- (FieldName1 to FieldName13) and 28 values, row by row, four to a row.
-- Radio_InterpretationTable reads and writes it; its columns stand in the
-- order that procedure returns them.
CREATE TABLE tbRadInterpretationTable (
    InterpretCode TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    FieldName1 TEXT COLLATE RADCI, FieldName2 TEXT COLLATE RADCI, FieldName3 TEXT COLLATE RADCI,
    FieldName4 TEXT COLLATE RADCI, FieldName5 TEXT COLLATE RADCI, FieldName6 TEXT COLLATE RADCI,
    FieldName7 TEXT COLLATE RADCI, FieldName8 TEXT COLLATE RADCI, FieldName9 TEXT COLLATE RADCI,
    FieldName10 TEXT COLLATE RADCI, FieldName11 TEXT COLLATE RADCI, FieldName12 TEXT COLLATE RADCI,
    FieldName13 TEXT COLLATE RADCI,
    DateCreated DATETIME COLLATE RADDATE,
    DateUpdated DATETIME COLLATE RADDATE,
    Value1 TEXT COLLATE RADCI, Value2 TEXT COLLATE RADCI, Value3 TEXT COLLATE RADCI, Value4 TEXT COLLATE RADCI,
    Value5 TEXT COLLATE RADCI, Value6 TEXT COLLATE RADCI, Value7 TEXT COLLATE RADCI, Value8 TEXT COLLATE RADCI,
    Value9 TEXT COLLATE RADCI, Value10 TEXT COLLATE RADCI, Value11 TEXT COLLATE RADCI, Value12 TEXT COLLATE RADCI,
    Value13 TEXT COLLATE RADCI, Value14 TEXT COLLATE RADCI, Value15 TEXT COLLATE RADCI, Value16 TEXT COLLATE RADCI,
    Value17 TEXT COLLATE RADCI, Value18 TEXT COLLATE RADCI, Value19 TEXT COLLATE RADCI, Value20 TEXT COLLATE RADCI,
    Value21 TEXT COLLATE RADCI, Value22 TEXT COLLATE RADCI, Value23 TEXT COLLATE RADCI, Value24 TEXT COLLATE RADCI,
    Value25 TEXT COLLATE RADCI, Value26 TEXT COLLATE RADCI, Value27 TEXT COLLATE RADCI, Value28 TEXT COLLATE RADCI,
    PRIMARY KEY (InterpretCode, RevenueID)
);
