-- The physical examinations the hospital's registration keeps for
-- employment and school clients, one row per examination of an admission
-- or out-patient registration: the X-ray findings status ("Fit", "Unfit",
-- "With Findings", "Pending") and its note, which result entry shows at the
-- sites that examine.
CREATE TABLE tbPhysicalExamination (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    IdNum TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    ExamDate DATETIME COLLATE RADDATE,
    XrayFindings TEXT COLLATE RADCI,
    XrayFindingsNote TEXT COLLATE RADCI
);
CREATE INDEX ixPhysicalExaminationIdNum ON tbPhysicalExamination(IdNum);
