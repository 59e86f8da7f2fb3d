-- Turnaround targets of each exam of a section: the hours and minutes in
-- which its result should be ready, for complicated (In) and uncomplicated
-- (Out) cases, with the active flag and the employee who saved them.
CREATE TABLE tbBuildTAT (
    itemid TEXT COLLATE RADCI NOT NULL,
    revenueid TEXT COLLATE RADCI NOT NULL,
    InHours TEXT COLLATE RADCI,
    InMinutes TEXT COLLATE RADCI,
    OutHours TEXT COLLATE RADCI,
    OutMinutes TEXT COLLATE RADCI,
    Active TEXT COLLATE RADCI DEFAULT '1',
    EmployeeID TEXT COLLATE RADCI,
    UpdateDate DATETIME COLLATE RADDATE,
    PRIMARY KEY (revenueid, itemid)
);
-- The hand-over of a request's films and printed result to the patient or
-- his representative, one row per request of a section group: when, by whom,
-- to whom, and what was handed over.
CREATE TABLE tbRadioFilmsReleased (
    Gtype TEXT COLLATE RADCI NOT NULL,
    RequestNum TEXT COLLATE RADCI NOT NULL,
    FilmsReleased DATETIME COLLATE RADDATE,
    filmsusercode TEXT COLLATE RADCI,
    filmsuser TEXT COLLATE RADCI,
    FilmsReceivedBy TEXT COLLATE RADCI,
    FilmOnly TEXT COLLATE RADCI DEFAULT '0',
    ResultOnly TEXT COLLATE RADCI DEFAULT '0',
    FilmResult TEXT COLLATE RADCI DEFAULT '0',
    PRIMARY KEY (Gtype, RequestNum)
);
