-- A stock card's PostedAt is the server's moment of the save that posted it,
-- written by every insert; the column no longer falls back on the clock of
-- the machine in UTC, which put every posting of the first hours of a day
-- at a site east of Greenwich on the day before. The rows already posted
-- keep their values: nothing tells a time filled in UTC from one written.
-- The default alone goes: the column, its rows, and whatever index or view
-- the department made on it stay as they are, on either server.
ALTER TABLE tbInvStockCard ALTER COLUMN PostedAt DROP DEFAULT;
