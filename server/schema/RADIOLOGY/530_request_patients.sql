-- A section's requests with their patients, of every section's request
-- table, without the results the request view joins: the previous-patient
-- list reads the newest requests of a hospital, admission or registration
-- number or of the start of a last name here, from each table's own indexes
-- and only as far as its list goes, where the request view would join each
-- request to its result before any is left out. Plain columns only, so that
-- both servers read the parts in the list's order.
CREATE VIEW tbRadiologyRequestPatients AS
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbXRRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbCTRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbMRIRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbMammoMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbOBULRequest
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbNucMaster
UNION ALL
SELECT RequestNum, RevenueID, HospNum, IdNum, LastName, FirstName, MiddleName, TransDate, RoomID, RequestDoctorCode FROM tbRequestMaster;
