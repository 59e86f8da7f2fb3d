-- The history an admission or registration was received with: chief
-- complaint, admission diagnosis, the reason for imaging and the surgical
-- history, as the admitting desk and the wards wrote them.
CREATE TABLE tbPatientHistory (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    ChiefComplaint TEXT COLLATE RADCI,
    AdmDiagnosis TEXT COLLATE RADCI,
    ImagingReason TEXT COLLATE RADCI,
    SurgicalReason TEXT COLLATE RADCI,
    Reason TEXT COLLATE RADCI
);
