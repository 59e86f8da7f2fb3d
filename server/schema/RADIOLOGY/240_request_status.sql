-- When each requested exam started and ended, as the request status board
-- records it: one row per request and section group (DeptID is the
-- section's Gtype); DateandTime is the end.
CREATE TABLE tbRadioDateofProcedureDone (
    RequestNum TEXT COLLATE RADCI NOT NULL,
    DeptID INTEGER NOT NULL,
    HospNum TEXT COLLATE RADCI,
    StartDate DATETIME COLLATE RADDATE,
    DateandTime DATETIME COLLATE RADDATE,
    StartedBy TEXT COLLATE RADCI,
    EndedBy TEXT COLLATE RADCI,
    PRIMARY KEY (RequestNum, DeptID)
);
-- Case numbers are looked up by number within a section.
CREATE INDEX ixtbXRRequestAccessNum ON tbXRRequest(AccessNum);
CREATE INDEX ixtbCTRequestAccessNum ON tbCTRequest(AccessNum);
CREATE INDEX ixtbULRequestAccessNum ON tbULRequest(AccessNum);
