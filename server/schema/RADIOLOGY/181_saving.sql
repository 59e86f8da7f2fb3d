-- Saving requests: the charge slip a patient's e-mail addresses were given
-- with, the names and control number of a film file number, what a request
-- was entered with beyond its request row (films, additional information,
-- portable, the reader), and look-ups of a patient's requests by exam.
ALTER TABLE tbRISPatientEmailAddresses ADD COLUMN RefNum TEXT COLLATE RADCI;
CREATE INDEX ixRISPatientEmailHosp ON tbRISPatientEmailAddresses(HospNum);
ALTER TABLE tbRadioFileNumbers ADD COLUMN LastName TEXT COLLATE RADCI;
ALTER TABLE tbRadioFileNumbers ADD COLUMN FirstName TEXT COLLATE RADCI;
ALTER TABLE tbRadioFileNumbers ADD COLUMN MiddleName TEXT COLLATE RADCI;
ALTER TABLE tbRadioFileNumbers ADD COLUMN ControlNum INTEGER;
CREATE INDEX ixRadioFileNumbersNum ON tbRadioFileNumbers(RevenueID, FileNum);
CREATE TABLE tbRadioRequestDetails (
    RequestNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    RevenueID TEXT COLLATE RADCI,
    Classification TEXT COLLATE RADCI,
    Portable TEXT COLLATE RADCI DEFAULT '0',
    StatType TEXT COLLATE RADCI,
    Film1 TEXT COLLATE RADCI,
    Film2 TEXT COLLATE RADCI,
    Film3 TEXT COLLATE RADCI,
    Film4 TEXT COLLATE RADCI,
    Film5 TEXT COLLATE RADCI,
    Film6 TEXT COLLATE RADCI,
    Film7 TEXT COLLATE RADCI,
    DoctorName TEXT COLLATE RADCI,
    BriefHistory TEXT COLLATE RADCI,
    Media TEXT COLLATE RADCI,
    Creatinine TEXT COLLATE RADCI,
    EKG TEXT COLLATE RADCI,
    Oximeter TEXT COLLATE RADCI,
    Particular TEXT COLLATE RADCI,
    Relevant TEXT COLLATE RADCI,
    Precaution TEXT COLLATE RADCI,
    PReason TEXT COLLATE RADCI,
    ReaderID TEXT COLLATE RADCI,
    Transplant TEXT COLLATE RADCI,
    Push TEXT COLLATE RADCI,
    PushDoctor TEXT COLLATE RADCI,
    PerPushAmount MONEY,
    QueueNum TEXT COLLATE RADCI,
    AccountNum TEXT COLLATE RADCI
);
CREATE INDEX ixtbXRRequestIdCode ON tbXRRequest(IdNum, Code);
CREATE INDEX ixtbCTRequestIdCode ON tbCTRequest(IdNum, Code);
CREATE INDEX ixtbULRequestIdCode ON tbULRequest(IdNum, Code);
CREATE INDEX ixtbMRIRequestIdCode ON tbMRIRequest(IdNum, Code);
CREATE INDEX ixtbMammoMasterIdCode ON tbMammoMaster(IdNum, Code);
CREATE INDEX ixtbOBULRequestIdCode ON tbOBULRequest(IdNum, Code);
CREATE INDEX ixtbNucMasterIdCode ON tbNucMaster(IdNum, Code);
CREATE INDEX ixtbRequestMasterIdCode ON tbRequestMaster(IdNum, Code);
