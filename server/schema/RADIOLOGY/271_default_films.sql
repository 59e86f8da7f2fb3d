-- The film an exam uses by default: when films are taken from the stock
-- card, the assessment window adds it as a supply line after the exam.
-- One row per exam (ItemID) and section (DepartmentID); the film is stocked
-- under the supply department RevenueID as item FilmCode.
CREATE TABLE tbInvDefaultFilm (
    ItemID TEXT COLLATE RADCI NOT NULL,
    DepartmentID TEXT COLLATE RADCI NOT NULL,
    RevenueID TEXT COLLATE RADCI,
    FilmCode TEXT COLLATE RADCI,
    PRIMARY KEY (ItemID, DepartmentID)
);
