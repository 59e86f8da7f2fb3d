-- Indexes for the searches of the pick lists, look-ups and polls, so that
-- each is served by an index however many requests the department keeps.
--
-- The section request tables are searched by section with the patient's
-- name (request pick lists, in name order) or the newest first, a patient's
-- or an admission's requests by section, and results by radiologist.
CREATE INDEX ixtbXRRequestSectionName ON tbXRRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbXRRequestSectionDate ON tbXRRequest(RevenueID, TransDate);
CREATE INDEX ixtbXRRequestName ON tbXRRequest(LastName, FirstName);
DROP INDEX ixtbXRRequestHosp;
CREATE INDEX ixtbXRRequestHosp ON tbXRRequest(HospNum, RevenueID);
DROP INDEX ixtbXRRequestIdNum;
CREATE INDEX ixtbXRRequestIdNum ON tbXRRequest(IdNum, RevenueID);
CREATE INDEX ixtbXRResultRadiologist ON tbXRResult(RadCode);
CREATE INDEX ixtbCTRequestSectionName ON tbCTRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbCTRequestSectionDate ON tbCTRequest(RevenueID, TransDate);
CREATE INDEX ixtbCTRequestName ON tbCTRequest(LastName, FirstName);
DROP INDEX ixtbCTRequestHosp;
CREATE INDEX ixtbCTRequestHosp ON tbCTRequest(HospNum, RevenueID);
DROP INDEX ixtbCTRequestIdNum;
CREATE INDEX ixtbCTRequestIdNum ON tbCTRequest(IdNum, RevenueID);
CREATE INDEX ixtbCTResultRadiologist ON tbCTResult(RadCode);
CREATE INDEX ixtbULRequestSectionName ON tbULRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbULRequestSectionDate ON tbULRequest(RevenueID, TransDate);
CREATE INDEX ixtbULRequestName ON tbULRequest(LastName, FirstName);
DROP INDEX ixtbULRequestHosp;
CREATE INDEX ixtbULRequestHosp ON tbULRequest(HospNum, RevenueID);
DROP INDEX ixtbULRequestIdNum;
CREATE INDEX ixtbULRequestIdNum ON tbULRequest(IdNum, RevenueID);
CREATE INDEX ixtbULResultRadiologist ON tbULResult(RadCode);
CREATE INDEX ixtbMRIRequestSectionName ON tbMRIRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbMRIRequestSectionDate ON tbMRIRequest(RevenueID, TransDate);
CREATE INDEX ixtbMRIRequestName ON tbMRIRequest(LastName, FirstName);
DROP INDEX ixtbMRIRequestHosp;
CREATE INDEX ixtbMRIRequestHosp ON tbMRIRequest(HospNum, RevenueID);
DROP INDEX ixtbMRIRequestIdNum;
CREATE INDEX ixtbMRIRequestIdNum ON tbMRIRequest(IdNum, RevenueID);
CREATE INDEX ixtbMRIResultRadiologist ON tbMRIResult(RadCode);
CREATE INDEX ixtbMammoMasterSectionName ON tbMammoMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbMammoMasterSectionDate ON tbMammoMaster(RevenueID, TransDate);
CREATE INDEX ixtbMammoMasterName ON tbMammoMaster(LastName, FirstName);
DROP INDEX ixtbMammoMasterHosp;
CREATE INDEX ixtbMammoMasterHosp ON tbMammoMaster(HospNum, RevenueID);
DROP INDEX ixtbMammoMasterIdNum;
CREATE INDEX ixtbMammoMasterIdNum ON tbMammoMaster(IdNum, RevenueID);
CREATE INDEX ixtbMammoResultRadiologist ON tbMammoResult(RadCode);
CREATE INDEX ixtbOBULRequestSectionName ON tbOBULRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbOBULRequestSectionDate ON tbOBULRequest(RevenueID, TransDate);
CREATE INDEX ixtbOBULRequestName ON tbOBULRequest(LastName, FirstName);
DROP INDEX ixtbOBULRequestHosp;
CREATE INDEX ixtbOBULRequestHosp ON tbOBULRequest(HospNum, RevenueID);
DROP INDEX ixtbOBULRequestIdNum;
CREATE INDEX ixtbOBULRequestIdNum ON tbOBULRequest(IdNum, RevenueID);
CREATE INDEX ixtbOBULResultRadiologist ON tbOBULResult(RadCode);
CREATE INDEX ixtbNucMasterSectionName ON tbNucMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbNucMasterSectionDate ON tbNucMaster(RevenueID, TransDate);
CREATE INDEX ixtbNucMasterName ON tbNucMaster(LastName, FirstName);
DROP INDEX ixtbNucMasterHosp;
CREATE INDEX ixtbNucMasterHosp ON tbNucMaster(HospNum, RevenueID);
DROP INDEX ixtbNucMasterIdNum;
CREATE INDEX ixtbNucMasterIdNum ON tbNucMaster(IdNum, RevenueID);
CREATE INDEX ixtbNucLogBookRadiologist ON tbNucLogBook(RadCode);
CREATE INDEX ixtbRequestMasterSectionName ON tbRequestMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbRequestMasterSectionDate ON tbRequestMaster(RevenueID, TransDate);
CREATE INDEX ixtbRequestMasterName ON tbRequestMaster(LastName, FirstName);
DROP INDEX ixtbRequestMasterHosp;
CREATE INDEX ixtbRequestMasterHosp ON tbRequestMaster(HospNum, RevenueID);
DROP INDEX ixtbRequestMasterIdNum;
CREATE INDEX ixtbRequestMasterIdNum ON tbRequestMaster(IdNum, RevenueID);
CREATE INDEX ixtbResultMasterRadiologist ON tbResultMaster(RadCode);
-- What the planner is told of a section table's indexes: a section names
-- every row of its table (a section is no narrow search), a name a hundred
-- or so. Without it SQLite takes any equality as narrow and would read a
-- whole section in name or date order rather than look a patient's
-- requests up by number. (Statistics SQLite's own ANALYZE writes later
-- replace these.)
ANALYZE sqlite_schema;
INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
    ('tbXRRequest', 'ixtbXRRequestSectionName', '1000000 1000000 100 10'),
    ('tbXRRequest', 'ixtbXRRequestSectionDate', '1000000 1000000 1'),
    ('tbCTRequest', 'ixtbCTRequestSectionName', '1000000 1000000 100 10'),
    ('tbCTRequest', 'ixtbCTRequestSectionDate', '1000000 1000000 1'),
    ('tbULRequest', 'ixtbULRequestSectionName', '1000000 1000000 100 10'),
    ('tbULRequest', 'ixtbULRequestSectionDate', '1000000 1000000 1'),
    ('tbMRIRequest', 'ixtbMRIRequestSectionName', '1000000 1000000 100 10'),
    ('tbMRIRequest', 'ixtbMRIRequestSectionDate', '1000000 1000000 1'),
    ('tbMammoMaster', 'ixtbMammoMasterSectionName', '1000000 1000000 100 10'),
    ('tbMammoMaster', 'ixtbMammoMasterSectionDate', '1000000 1000000 1'),
    ('tbOBULRequest', 'ixtbOBULRequestSectionName', '1000000 1000000 100 10'),
    ('tbOBULRequest', 'ixtbOBULRequestSectionDate', '1000000 1000000 1'),
    ('tbNucMaster', 'ixtbNucMasterSectionName', '1000000 1000000 100 10'),
    ('tbNucMaster', 'ixtbNucMasterSectionDate', '1000000 1000000 1'),
    ('tbRequestMaster', 'ixtbRequestMasterSectionName', '1000000 1000000 100 10'),
    ('tbRequestMaster', 'ixtbRequestMasterSectionDate', '1000000 1000000 1');
-- The request view again, with every section's cancel mark of one type, so
-- that SQLite can read it as the union of its parts: a search or an order
-- then reaches each section table's own indexes instead of the whole view.
DROP VIEW tbRadiologyRequests;
CREATE VIEW tbRadiologyRequests AS
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'XRAY' AS SectionForm
  FROM tbXRRequest q LEFT JOIN tbXRResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'CTSCAN' AS SectionForm
  FROM tbCTRequest q LEFT JOIN tbCTResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'ULTRA' AS SectionForm
  FROM tbULRequest q LEFT JOIN tbULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MRI' AS SectionForm
  FROM tbMRIRequest q LEFT JOIN tbMRIResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.swmrk,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MAMMO' AS SectionForm
  FROM tbMammoMaster q LEFT JOIN tbMammoResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest q LEFT JOIN tbOBULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.RequestStatus,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster q LEFT JOIN tbNucLogBook r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OTHER' AS SectionForm
  FROM tbRequestMaster q LEFT JOIN tbResultMaster r ON r.RequestNum = q.RequestNum;
