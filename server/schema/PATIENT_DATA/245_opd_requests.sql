-- Exams requested for out-patients by the out-patient clinics, one row per
-- exam of a request (RequestNum), keyed with the registration (IdNum). The
-- department marks a request whose form it printed (Printed 'Y').
CREATE TABLE tbOPDCommunicationFile (
    RequestNum TEXT COLLATE RADCI NOT NULL,
    IdNum TEXT COLLATE RADCI NOT NULL,
    HospNum TEXT COLLATE RADCI,
    RevenueID TEXT COLLATE RADCI NOT NULL,
    ItemID TEXT COLLATE RADCI NOT NULL,
    Quantity FLOAT DEFAULT 1,
    Amount MONEY,
    DoctorID TEXT COLLATE RADCI,
    Remarks TEXT COLLATE RADCI,
    RequestDate DATETIME COLLATE RADDATE,
    RecordStatus TEXT COLLATE RADCI DEFAULT '',
    Printed TEXT COLLATE RADCI DEFAULT '',
    PRIMARY KEY (RequestNum, IdNum, ItemID)
);
CREATE INDEX ixOPDCommunicationSection ON tbOPDCommunicationFile(RevenueID, RequestDate);
CREATE INDEX ixOPDCommunicationIdNum ON tbOPDCommunicationFile(IdNum, RequestNum);
CREATE INDEX ixOPDCommunicationHosp ON tbOPDCommunicationFile(HospNum);
