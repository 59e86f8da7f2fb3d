-- A stock card's PostedAt is the server's moment of the save that posted it,
-- written by every insert; the column no longer falls back on the clock of
-- the machine in UTC, which put every posting of the first hours of a day
-- at a site east of Greenwich on the day before. The rows already posted
-- keep their values: nothing tells a time filled in UTC from one written.
ALTER TABLE tbInvStockCard ADD COLUMN PostedAtMoment DATETIME COLLATE RADDATE;
UPDATE tbInvStockCard SET PostedAtMoment = PostedAt;
ALTER TABLE tbInvStockCard DROP COLUMN PostedAt;
ALTER TABLE tbInvStockCard RENAME COLUMN PostedAtMoment TO PostedAt;
