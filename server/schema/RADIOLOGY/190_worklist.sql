-- The worklist: whether a request's images are in the image archive, kept
-- on the request row and shown through the request view; the print list's
-- work table; and the index the worklist's day page reads.
ALTER TABLE tbXRRequest ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbCTRequest ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbULRequest ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbMRIRequest ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbMammoMaster ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbOBULRequest ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbNucMaster ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
ALTER TABLE tbRequestMaster ADD COLUMN isImageAvailable TEXT COLLATE RADCI DEFAULT '0';
-- The print list of the worklist: each workstation and user keeps its own
-- rows, so that two prints at once do not mix or empty each other's list.
CREATE TABLE tbRadio_PatientsMonitring (
    RowNo INTEGER PRIMARY KEY AUTOINCREMENT,
    WorkStation TEXT COLLATE RADCI,
    UserID TEXT COLLATE RADCI,
    HospNum TEXT COLLATE RADCI,
    [Patient Name] TEXT COLLATE RADCI,
    [Procedure Name] TEXT COLLATE RADCI,
    [Transaction Date] TEXT COLLATE RADCI,
    Age TEXT COLLATE RADCI,
    Transcribedby TEXT COLLATE RADCI,
    Verifiedby TEXT COLLATE RADCI,
    [Time Verified] TEXT COLLATE RADCI
);
CREATE INDEX ixtbRadio_PatientsMonitringUser ON tbRadio_PatientsMonitring(WorkStation, UserID);
-- The request view again, every column as before and the image flag.
DROP VIEW tbRadiologyRequests;
CREATE VIEW tbRadiologyRequests AS
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'XRAY' AS SectionForm
  FROM tbXRRequest q LEFT JOIN tbXRResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'CTSCAN' AS SectionForm
  FROM tbCTRequest q LEFT JOIN tbCTResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'ULTRA' AS SectionForm
  FROM tbULRequest q LEFT JOIN tbULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MRI' AS SectionForm
  FROM tbMRIRequest q LEFT JOIN tbMRIResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.swmrk,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MAMMO' AS SectionForm
  FROM tbMammoMaster q LEFT JOIN tbMammoResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest q LEFT JOIN tbOBULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.RequestStatus,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster q LEFT JOIN tbNucLogBook r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OTHER' AS SectionForm
  FROM tbRequestMaster q LEFT JOIN tbResultMaster r ON r.RequestNum = q.RequestNum;
