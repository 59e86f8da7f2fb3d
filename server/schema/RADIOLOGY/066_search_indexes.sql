-- Indexes for the searches of the pick lists, look-ups and polls, so that
-- each is served by an index however many requests the department keeps.
--
-- The section request tables are searched by section with the patient's
-- name (request pick lists, in name order) or the newest first, and by
-- result radiologist.
CREATE INDEX ixtbXRRequestSectionName ON tbXRRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbXRRequestSectionDate ON tbXRRequest(RevenueID, TransDate);
CREATE INDEX ixtbXRRequestName ON tbXRRequest(LastName, FirstName);
CREATE INDEX ixtbXRResultRadiologist ON tbXRResult(RadCode);
CREATE INDEX ixtbCTRequestSectionName ON tbCTRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbCTRequestSectionDate ON tbCTRequest(RevenueID, TransDate);
CREATE INDEX ixtbCTRequestName ON tbCTRequest(LastName, FirstName);
CREATE INDEX ixtbCTResultRadiologist ON tbCTResult(RadCode);
CREATE INDEX ixtbULRequestSectionName ON tbULRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbULRequestSectionDate ON tbULRequest(RevenueID, TransDate);
CREATE INDEX ixtbULRequestName ON tbULRequest(LastName, FirstName);
CREATE INDEX ixtbULResultRadiologist ON tbULResult(RadCode);
CREATE INDEX ixtbMRIRequestSectionName ON tbMRIRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbMRIRequestSectionDate ON tbMRIRequest(RevenueID, TransDate);
CREATE INDEX ixtbMRIRequestName ON tbMRIRequest(LastName, FirstName);
CREATE INDEX ixtbMRIResultRadiologist ON tbMRIResult(RadCode);
CREATE INDEX ixtbMammoMasterSectionName ON tbMammoMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbMammoMasterSectionDate ON tbMammoMaster(RevenueID, TransDate);
CREATE INDEX ixtbMammoMasterName ON tbMammoMaster(LastName, FirstName);
CREATE INDEX ixtbMammoResultRadiologist ON tbMammoResult(RadCode);
CREATE INDEX ixtbOBULRequestSectionName ON tbOBULRequest(RevenueID, LastName, FirstName);
CREATE INDEX ixtbOBULRequestSectionDate ON tbOBULRequest(RevenueID, TransDate);
CREATE INDEX ixtbOBULRequestName ON tbOBULRequest(LastName, FirstName);
CREATE INDEX ixtbOBULResultRadiologist ON tbOBULResult(RadCode);
CREATE INDEX ixtbNucMasterSectionName ON tbNucMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbNucMasterSectionDate ON tbNucMaster(RevenueID, TransDate);
CREATE INDEX ixtbNucMasterName ON tbNucMaster(LastName, FirstName);
CREATE INDEX ixtbNucLogBookRadiologist ON tbNucLogBook(RadCode);
CREATE INDEX ixtbRequestMasterSectionName ON tbRequestMaster(RevenueID, LastName, FirstName);
CREATE INDEX ixtbRequestMasterSectionDate ON tbRequestMaster(RevenueID, TransDate);
CREATE INDEX ixtbRequestMasterName ON tbRequestMaster(LastName, FirstName);
CREATE INDEX ixtbResultMasterRadiologist ON tbResultMaster(RadCode);
-- Film folder numbers are looked up by number within a section.
CREATE INDEX ixRadioFileNumbersNumber ON tbRadioFileNumbers(RevenueID, FileNum);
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
