-- A case number is held by one request of a section: two workstations
-- giving the same number at the same moment each find it free (neither
-- sees the other's before it is committed), and the index makes the second
-- wait for the first and then refuses it.
--
-- Numbers that an earlier release let stand on two requests are kept as
-- they are, each later request marked with the first one holding its
-- number, so that the upgrade does not fail on them and support staff can
-- list them:
--     SELECT * FROM RADIOLOGY..tbXRRequest WHERE AccessNumRepeatOf IS NOT NULL
-- (and tbCTRequest, tbULRequest). A marked request stays outside the index.
ALTER TABLE tbXRRequest ADD COLUMN AccessNumRepeatOf TEXT COLLATE RADCI;
UPDATE tbXRRequest SET AccessNumRepeatOf = (
    SELECT MIN(o.RequestNum) FROM tbXRRequest o
    WHERE o.AccessNum = tbXRRequest.AccessNum AND o.RequestNum < tbXRRequest.RequestNum)
WHERE AccessNum <> '' AND EXISTS (
    SELECT 1 FROM tbXRRequest o
    WHERE o.AccessNum = tbXRRequest.AccessNum AND o.RequestNum < tbXRRequest.RequestNum);
CREATE UNIQUE INDEX ixtbXRRequestOneCaseNumber ON tbXRRequest(AccessNum)
    WHERE AccessNum <> '' AND AccessNumRepeatOf IS NULL;

ALTER TABLE tbCTRequest ADD COLUMN AccessNumRepeatOf TEXT COLLATE RADCI;
UPDATE tbCTRequest SET AccessNumRepeatOf = (
    SELECT MIN(o.RequestNum) FROM tbCTRequest o
    WHERE o.AccessNum = tbCTRequest.AccessNum AND o.RequestNum < tbCTRequest.RequestNum)
WHERE AccessNum <> '' AND EXISTS (
    SELECT 1 FROM tbCTRequest o
    WHERE o.AccessNum = tbCTRequest.AccessNum AND o.RequestNum < tbCTRequest.RequestNum);
CREATE UNIQUE INDEX ixtbCTRequestOneCaseNumber ON tbCTRequest(AccessNum)
    WHERE AccessNum <> '' AND AccessNumRepeatOf IS NULL;

ALTER TABLE tbULRequest ADD COLUMN AccessNumRepeatOf TEXT COLLATE RADCI;
UPDATE tbULRequest SET AccessNumRepeatOf = (
    SELECT MIN(o.RequestNum) FROM tbULRequest o
    WHERE o.AccessNum = tbULRequest.AccessNum AND o.RequestNum < tbULRequest.RequestNum)
WHERE AccessNum <> '' AND EXISTS (
    SELECT 1 FROM tbULRequest o
    WHERE o.AccessNum = tbULRequest.AccessNum AND o.RequestNum < tbULRequest.RequestNum);
CREATE UNIQUE INDEX ixtbULRequestOneCaseNumber ON tbULRequest(AccessNum)
    WHERE AccessNum <> '' AND AccessNumRepeatOf IS NULL;
