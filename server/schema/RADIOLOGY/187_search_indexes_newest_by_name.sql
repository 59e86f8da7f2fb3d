-- A section's requests newest first with the patient's last name in the index:
-- a search by the first letters of a common name reads the section newest
-- first and tests each name in the index, fetching only the requests that
-- match, so the list fills after a few thousand index entries however many
-- requests the section keeps.
DROP INDEX ixtbXRRequestSectionDate;
CREATE INDEX ixtbXRRequestSectionDate ON tbXRRequest(RevenueID, TransDate, LastName);
DROP INDEX ixtbCTRequestSectionDate;
CREATE INDEX ixtbCTRequestSectionDate ON tbCTRequest(RevenueID, TransDate, LastName);
DROP INDEX ixtbULRequestSectionDate;
CREATE INDEX ixtbULRequestSectionDate ON tbULRequest(RevenueID, TransDate, LastName);
DROP INDEX ixtbMRIRequestSectionDate;
CREATE INDEX ixtbMRIRequestSectionDate ON tbMRIRequest(RevenueID, TransDate, LastName);
DROP INDEX ixtbMammoMasterSectionDate;
CREATE INDEX ixtbMammoMasterSectionDate ON tbMammoMaster(RevenueID, TransDate, LastName);
DROP INDEX ixtbOBULRequestSectionDate;
CREATE INDEX ixtbOBULRequestSectionDate ON tbOBULRequest(RevenueID, TransDate, LastName);
DROP INDEX ixtbNucMasterSectionDate;
CREATE INDEX ixtbNucMasterSectionDate ON tbNucMaster(RevenueID, TransDate, LastName);
DROP INDEX ixtbRequestMasterSectionDate;
CREATE INDEX ixtbRequestMasterSectionDate ON tbRequestMaster(RevenueID, TransDate, LastName);
-- Dropping an index drops what the planner was told of it: told again.
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
    ('tbXRRequest', 'ixtbXRRequestSectionDate', '1000000 1000000 1 1'),
    ('tbCTRequest', 'ixtbCTRequestSectionDate', '1000000 1000000 1 1'),
    ('tbULRequest', 'ixtbULRequestSectionDate', '1000000 1000000 1 1'),
    ('tbMRIRequest', 'ixtbMRIRequestSectionDate', '1000000 1000000 1 1'),
    ('tbMammoMaster', 'ixtbMammoMasterSectionDate', '1000000 1000000 1 1'),
    ('tbOBULRequest', 'ixtbOBULRequestSectionDate', '1000000 1000000 1 1'),
    ('tbNucMaster', 'ixtbNucMasterSectionDate', '1000000 1000000 1 1'),
    ('tbRequestMaster', 'ixtbRequestMasterSectionDate', '1000000 1000000 1 1');
