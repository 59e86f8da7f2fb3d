-- A section's requests newest first with the patient's last name, hospital
-- number and admission or registration number in the index: the previous-
-- patient list (a patient's number, or the start of his last name) tests
-- each request in the index and reads only the rows it lists, where it read
-- the row of each request it passed over (at a million patients about 1,800
-- pages at the first search for a common name's 100 rows). Dropping the
-- index drops what the planner was told of it: told again.
DROP INDEX ix{Table}SectionDate;
CREATE INDEX ix{Table}SectionDate ON {Table}(RevenueID, TransDate, LastName, HospNum, IdNum);
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES ('{Table}', 'ix{Table}SectionDate', '1000000 1000000 1 1 1 1');
