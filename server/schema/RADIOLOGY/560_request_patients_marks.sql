-- The section's requests with their patients again, with the slip number
-- and the cancel marks, so that the patient lists of a section's requests
-- (the requests master file) pick their requests here too, without
-- reading a request through the request view before it is chosen. Mark is
-- the table's own mark the request view takes before swfin (swfin itself
-- where there is none).
DROP VIEW tbRadiologyRequestPatients;
CREATE VIEW tbRadiologyRequestPatients AS
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbXRRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbCTRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbMRIRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swmrk AS Mark FROM tbMammoMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbOBULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, RequestStatus AS Mark FROM tbNucMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode, RefNum, swfin, swfin AS Mark FROM tbRequestMaster;
