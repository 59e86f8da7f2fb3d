-- What the clerk wrote when clearing an admission for discharge in a
-- section (the clearance itself is the row's RecordStatus, ClearedBy and
-- ClearedDate).
ALTER TABLE tbRadioClearance ADD COLUMN ClearRemarks TEXT COLLATE RADCI;
