-- The sections a supply department serves ('Y' where it is active) and the
-- stock card it posts to ('CS' for the central-supply stock card): result
-- entry proposes the one stock-card department of the section.
ALTER TABLE tbCoRevenueCode ADD COLUMN XRActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN CTActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN USActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN MRIActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN MAMMOActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN OBActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN NUCActive TEXT COLLATE RADCI DEFAULT 'N';
ALTER TABLE tbCoRevenueCode ADD COLUMN StockCardRevenueID TEXT COLLATE RADCI;
