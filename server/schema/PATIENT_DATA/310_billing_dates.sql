-- The day billing closed an admission's account (empty while it is open),
-- and the late-charge switch that keeps a closed account open for charges
-- and their cancellation.
ALTER TABLE tbPatient ADD COLUMN BillingDate DATETIME COLLATE RADDATE;
ALTER TABLE tbPatient ADD COLUMN OpenLateCharge BIT DEFAULT 0;
ALTER TABLE tbOutPatient ADD COLUMN OpenLateCharge BIT DEFAULT 0;
