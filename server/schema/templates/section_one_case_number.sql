-- A case number held by one request of a section's request table: numbers
-- already given twice are marked on the later request with the first
-- holder, and the unique index leaves the marked requests out.
ALTER TABLE {Table} ADD COLUMN AccessNumRepeatOf TEXT COLLATE RADCI;
UPDATE {Table} SET AccessNumRepeatOf = (
    SELECT MIN(o.RequestNum) FROM {Table} o
    WHERE o.AccessNum = {Table}.AccessNum AND o.RequestNum < {Table}.RequestNum)
WHERE AccessNum <> '' AND EXISTS (
    SELECT 1 FROM {Table} o
    WHERE o.AccessNum = {Table}.AccessNum AND o.RequestNum < {Table}.RequestNum);
CREATE UNIQUE INDEX ix{Table}OneCaseNumber ON {Table}(AccessNum)
    WHERE AccessNum <> '' AND AccessNumRepeatOf IS NULL;
