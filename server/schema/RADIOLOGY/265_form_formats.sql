-- The result form formats an exam can be given (an exam's format is its
-- FormType in the exam listing; the worklist sends an exam with one to the
-- formatted result-entry window). A format code is one format whatever the
-- section that made it: the code is the key.
CREATE TABLE tbRadioFormFormats (
    FormType TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    FormDescription TEXT COLLATE RADCI,
    Active TEXT COLLATE RADCI DEFAULT '1',
    DepartmentID TEXT COLLATE RADCI
);
CREATE INDEX ixRadioFormFormatsDepartment ON tbRadioFormFormats(DepartmentID);
-- The film types of each section (film sizes), numbered within the section's
-- group type; `revenue` is the section's RevenueID.
CREATE TABLE tbBuildFilms (
    GType TEXT COLLATE RADCI NOT NULL,
    Code TEXT COLLATE RADCI NOT NULL,
    Description TEXT COLLATE RADCI,
    Active TEXT COLLATE RADCI DEFAULT '1',
    revenue TEXT COLLATE RADCI,
    Used INTEGER DEFAULT 0,
    PRIMARY KEY (GType, Code)
);
