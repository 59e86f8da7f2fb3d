-- The coded interpretation templates: a ready-made result text per section
-- and code, with the exam, radiologist and patient sex it is for and whether
-- it describes normal findings. The text is rich text, apostrophes stored as
-- backticks.
CREATE TABLE tbRadInterpretations (
    Code TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    SectionID TEXT COLLATE RADCI,
    Interpretation TEXT COLLATE RADCI,
    Normal TEXT COLLATE RADCI,
    ExamCode TEXT COLLATE RADCI,
    Gender TEXT COLLATE RADCI,
    RadCode TEXT COLLATE RADCI,
    Equipment TEXT COLLATE RADCI,
    PRIMARY KEY (RevenueID, Code)
);
