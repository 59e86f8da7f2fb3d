-- A section's requests in the requests master file's order (the patient's
-- name, his newest request first, requests of one moment by number): the
-- list reads the section in that order through the index and stops at its
-- page, testing each request's result (its radiologist, its verification)
-- by the request's number as it goes. In name order alone the server read
-- every request of the section to order the page, and, for a radiologist's
-- requests, joined every one of his results first. The index keeps its name
-- and its start, so what searched by the section and name still does;
-- dropping it drops what the planner was told of it (a section is no narrow
-- search): told again.
DROP INDEX ix{Table}SectionName;
CREATE INDEX ix{Table}SectionName ON {Table}(RevenueID, LastName, FirstName, TransDate DESC, RequestNum);
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('{Table}', 'ix{Table}SectionName', '1000000 1000000 100 10 1 1');
