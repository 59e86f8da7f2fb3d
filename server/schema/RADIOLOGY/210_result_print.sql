-- The print staging row gains what result printing reads back: its keys
-- (user, admission and request), the patient and request values of the
-- printed sections, the signatories as "name|title", the doctor codes of
-- the signature pictures and the version printed.
ALTER TABLE tbRadioResult ADD COLUMN AdmNum TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN CTNum TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN BirthDate TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN Transplant TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN Doctor TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN RoomNo TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN TransDate DATETIME COLLATE RADDATE;
ALTER TABLE tbRadioResult ADD COLUMN Radiologist2 TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN Radiologist3 TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN numCase TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN Equipment TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN VersionNum TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN RadiologistID TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN Radiologist3ID TEXT COLLATE RADCI;
ALTER TABLE tbRadioResult ADD COLUMN TechID TEXT COLLATE RADCI;
CREATE INDEX ixtbRadioResultRequest ON tbRadioResult(CTNum);
CREATE INDEX ixtbRadioResultUserAdm ON tbRadioResult(UserID, AdmNum);

-- Where the boxes of a printed result land, per section: Mode '0' for the
-- preview, '1' for printing; offsets in twips around the page margins.
CREATE TABLE tbRadioPrintAlignment (
    RevenueID TEXT COLLATE RADCI NOT NULL,
    Mode TEXT COLLATE RADCI NOT NULL,
    DLeftMargin INTEGER, DTopMargin INTEGER, DRightMargin INTEGER, DBottomMargin INTEGER,
    BodyLeftMargin INTEGER, BodyTopMargin INTEGER, BodyRightMargin INTEGER, BodyBottomMargin INTEGER,
    HTop INTEGER, HP1Top INTEGER, HP1Right INTEGER, HP2Top INTEGER, HP2Left INTEGER, HP2Right INTEGER,
    HPL1Top INTEGER, HPL1Bottom INTEGER, HPL1Left INTEGER, HPL1Right INTEGER,
    HPL2Top INTEGER, HPL2Left INTEGER, HPL2Right INTEGER,
    F1Top INTEGER, F1bottom INTEGER, F2Top INTEGER, F2Right INTEGER, F3Top INTEGER, F3Left INTEGER,
    F4Top INTEGER, F4Bottom INTEGER, F5Top INTEGER, F6Top INTEGER,
    PRIMARY KEY (RevenueID, Mode)
);

-- The result templates of the server: a section's header and footer texts
-- with the staged values put into them.
CREATE TABLE tbRadioResultTemplate (
    RevenueID TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    Header TEXT COLLATE RADCI,
    Header2 TEXT COLLATE RADCI,
    Header3 TEXT COLLATE RADCI,
    Footer1 TEXT COLLATE RADCI,
    Footer2 TEXT COLLATE RADCI,
    Footer3 TEXT COLLATE RADCI,
    Footer4 TEXT COLLATE RADCI,
    Footer5 TEXT COLLATE RADCI,
    Footer6 TEXT COLLATE RADCI
);
