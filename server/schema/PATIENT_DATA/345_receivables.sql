-- A registration with a bill (its BillingDate) takes further charges only
-- as late charges.
CREATE INDEX ixPatientBilling ON tbPatient(BillingDate);
CREATE INDEX ixOutPatientBilling ON tbOutPatient(BillingDate);
-- The late charges billing has been told of, per registration.
CREATE TABLE tbReceivableOtherInfo (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    LateCharges INT NOT NULL DEFAULT 0,
    LastCharge DATETIME COLLATE RADDATE
);
