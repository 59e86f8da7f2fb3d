-- The quantity flags the exam master keeps per exam in each section's own
-- exam master: whether the quantity may be entered freely, up to what
-- maximum, and whether the exam is a supply kept off the result-entry lists.
ALTER TABLE tbCoCTExam ADD COLUMN OpenQuantity TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoCTExam ADD COLUMN MaxQty FLOAT DEFAULT 1;
ALTER TABLE tbCoCTExam ADD COLUMN isSupply TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoXrayExam ADD COLUMN OpenQuantity TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoXrayExam ADD COLUMN MaxQty FLOAT DEFAULT 1;
ALTER TABLE tbCoXrayExam ADD COLUMN isSupply TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoUltraExam ADD COLUMN OpenQuantity TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoUltraExam ADD COLUMN MaxQty FLOAT DEFAULT 1;
ALTER TABLE tbCoUltraExam ADD COLUMN isSupply TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoNucExam ADD COLUMN OpenQuantity TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoNucExam ADD COLUMN MaxQty FLOAT DEFAULT 1;
ALTER TABLE tbCoNucExam ADD COLUMN isSupply TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoOtherRevenue ADD COLUMN OpenQuantity TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCoOtherRevenue ADD COLUMN MaxQty FLOAT DEFAULT 1;
ALTER TABLE tbCoOtherRevenue ADD COLUMN isSupply TEXT COLLATE RADCI DEFAULT '0';
-- The other-revenue master under its late-charge name shows the new columns
-- too (a view's columns are fixed when it is made).
DROP VIEW tbCoOtherRevenueID;
CREATE VIEW tbCoOtherRevenueID AS
SELECT r.*, r.OtherRevenueID AS OtherRevevenueID FROM tbCoOtherRevenue r;
