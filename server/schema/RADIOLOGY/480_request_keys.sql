-- The columns the request searches narrow and order by, of every section's
-- request table, without the results the request view joins: a search picks
-- the newest requests of a name (or slip, or file number) here, from each
-- table's own index and only as far as its list goes, and reads those whole
-- through the request view afterwards. Plain columns only, so that both
-- servers read the parts in the list's order: Mark is the table's own mark
-- the request view takes before swfin (swfin itself where there is none).
CREATE VIEW tbRadiologyRequestKeys AS
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbXRRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbCTRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbULRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbMRIRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swmrk AS Mark FROM tbMammoMaster
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbOBULRequest
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, RequestStatus AS Mark FROM tbNucMaster
UNION ALL
SELECT RequestNum, RevenueID, RefNum, LastName, TransDate, XrayNum, swfin, swfin AS Mark FROM tbRequestMaster;
