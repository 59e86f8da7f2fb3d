-- Cancellations: the revoke record of every cancelled exam charge (who, why,
-- when), the second MRI request table of the sites that keep one, and the
-- queue numbers by request and section, so that a cancelled request gives
-- its patient's queue number up.
CREATE TABLE tbRadioRevokeCharges (
    RevokeID INTEGER PRIMARY KEY AUTOINCREMENT,
    RevenueID TEXT COLLATE RADCI,
    RequestNum TEXT COLLATE RADCI,
    EmployeeID TEXT COLLATE RADCI,
    Reason TEXT COLLATE RADCI,
    PatientKind TEXT COLLATE RADCI,
    RevokeDate DATETIME COLLATE RADDATE
);
CREATE INDEX ixRadioRevokeChargesRequest ON tbRadioRevokeCharges(RequestNum);
-- @template section_request Table=tbMRIRequest1
ALTER TABLE tbRISPatientQueueNo ADD COLUMN RequestNum TEXT COLLATE RADCI;
ALTER TABLE tbRISPatientQueueNo ADD COLUMN RevenueID TEXT COLLATE RADCI;
