-- The day billing closed the visit's account; empty while it is open.
-- Charges to a visit are refused on that day.
ALTER TABLE tbOutPatient ADD COLUMN BillingDate DATETIME COLLATE RADDATE;
