-- The day billing made an admission's bill; empty while it is open. A
-- registration with a bill takes further charges only as late charges.
ALTER TABLE tbPatient ADD COLUMN BillingDate DATETIME COLLATE RADDATE;
CREATE INDEX ixPatientBilling ON tbPatient(BillingDate);
CREATE INDEX ixOutPatientBilling ON tbOutPatient(BillingDate);
-- The late charges billing has been told of, per registration.
CREATE TABLE tbReceivableOtherInfo (
    IDNum TEXT COLLATE RADCI NOT NULL PRIMARY KEY,
    LateCharges INT NOT NULL DEFAULT 0,
    LastCharge DATETIME COLLATE RADDATE
);
