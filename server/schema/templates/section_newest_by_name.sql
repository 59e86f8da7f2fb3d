-- A section's requests newest first with the patient's last name in the
-- index: a search by the first letters of a common name reads the section
-- newest first and tests each name in the index, fetching only the requests
-- that match, so the list fills after a few thousand index entries however
-- many requests the section keeps. Dropping the index drops what the planner
-- was told of it (a section is no narrow search): told again.
DROP INDEX ix{Table}SectionDate;
CREATE INDEX ix{Table}SectionDate ON {Table}(RevenueID, TransDate, LastName);
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('{Table}', 'ix{Table}SectionDate', '1000000 1000000 1 1');
