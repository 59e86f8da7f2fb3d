-- A request's film record: the films used are the request's Film1 to Film8
-- (tbRadioRequestDetails; code 8 is added here), the films wasted are the
-- waste rows by film code (tbRadioFilmWaste, which the film reports read),
-- and the rest of the record lives in one row per request: why films were
-- spoilt, where they are, who took the exam and when, who recorded it, and
-- the hand-over of films and result.
ALTER TABLE tbRadioRequestDetails ADD COLUMN Film8 TEXT COLLATE RADCI;
CREATE TABLE tbRadioFilmRecord (
    RequestNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    WastageCause TEXT COLLATE RADCI,
    Location TEXT COLLATE RADCI,
    RadTechCode TEXT COLLATE RADCI,
    RadTech TEXT COLLATE RADCI,
    filmsusercode TEXT COLLATE RADCI,
    filmsuser TEXT COLLATE RADCI,
    XrayDate DATETIME COLLATE RADDATE,
    CTDate DATETIME COLLATE RADDATE,
    RecordedBy TEXT COLLATE RADCI,
    FilmsReleased DATETIME COLLATE RADDATE,
    FilmsReceivedBy TEXT COLLATE RADCI,
    FilmOnly TEXT COLLATE RADCI,
    ResultOnly TEXT COLLATE RADCI,
    FilmResult TEXT COLLATE RADCI
);
CREATE INDEX ixRadioFilmWasteRequest ON tbRadioFilmWaste(RequestNum);
