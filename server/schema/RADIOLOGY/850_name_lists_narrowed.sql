-- Each section's name orders without the columns no statement reads, and
-- the results' index by hospital number gone
-- (server/schema/templates/section_name_lists_narrowed.sql).
-- @template section_name_lists_narrowed Table=tbXRRequest Results=tbXRResult Marks=swfin
-- @template section_name_lists_narrowed Table=tbCTRequest Results=tbCTResult Marks=swfin
-- @template section_name_lists_narrowed Table=tbULRequest Results=tbULResult Marks=swfin
-- @template section_name_lists_narrowed Table=tbMRIRequest Results=tbMRIResult Marks=swfin
-- @template section_name_lists_narrowed Table=tbMammoMaster Results=tbMammoResult Marks=swfin,swmrk
-- @template section_name_lists_narrowed Table=tbOBULRequest Results=tbOBULResult Marks=swfin
-- @template section_name_lists_narrowed Table=tbNucMaster Results=tbNucLogBook Marks=swfin,RequestStatus
-- @template section_name_lists_narrowed Table=tbRequestMaster Results=tbResultMaster Marks=swfin
-- The second MRI table is read by its slip alone (its cancellation): its
-- indexes by date, hospital number and admission serve no statement.
DROP INDEX ixtbMRIRequest1Date;
DROP INDEX ixtbMRIRequest1Hosp;
DROP INDEX ixtbMRIRequest1IdNum;
ANALYZE sqlite_schema;
