-- A section's results by request number with their verification: the
-- request view's status of a request (no result, a result, a verified
-- one) read from this index, where it was the result's row, a page of its
-- own for each request a list shows. Told to the planner as the key is
-- (a number finds one result), so that a list's join reads it rather than
-- the key's index and the row.
CREATE INDEX ix{Table}Status ON {Table}(RequestNum, VerifyDate);
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('{Table}', 'ix{Table}Status', '1000000 1 1');
