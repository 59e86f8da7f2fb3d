-- The discharge notices' X-ray side: Teresita O'Campo (920003) cleared
-- yesterday by the clerk 2001; Benjamin Esguerra (920004) with a chest
-- X-ray charged but not yet done.
INSERT INTO tbRadioClearance (IDNum, RevenueID, RecordStatus, ClearedBy, ClearedDate, ClearRemarks) VALUES ('920003', 'XR', 1, '2001', date(substr(getdate(), 1, 10), '-1 day') || ' 16:05:00.000', 'Films released to the ward.');
INSERT INTO tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, TransDate, RoomID, RequestDoctorCode, LastName, FirstName, MiddleName, Quantity, Amount, UserID) VALUES ('9200001', 'XR', 'C9201X', 'H920004', '920004', 'XR001', 'Chest PA', date(substr(getdate(), 1, 10), '-2 day') || ' 09:00:00.000', '204', 'D004', 'ESGUERRA', 'BENJAMIN', 'TAN', 1, 350, '2001');
