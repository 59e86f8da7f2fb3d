-- Whether a request's admission or registration number ends in a digit (an
-- admission, 1) or not (a registration, 0), kept on the request row by the
-- server whatever program writes it: the worklist's current files test it
-- on every request of its page, where working it out from the number was
-- a pattern matched on each row at every page.

ALTER TABLE tbXRRequest ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbCTRequest ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbULRequest ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbMRIRequest ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbMammoMaster ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbOBULRequest ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbNucMaster ADD COLUMN IsInPatient INTEGER DEFAULT 0;
ALTER TABLE tbRequestMaster ADD COLUMN IsInPatient INTEGER DEFAULT 0;

UPDATE tbXRRequest SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbCTRequest SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbULRequest SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbMRIRequest SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbMammoMaster SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbOBULRequest SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbNucMaster SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;
UPDATE tbRequestMaster SET IsInPatient = CASE WHEN substr(IdNum, length(IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END;

-- A row is written again only when its mark is not the one its number
-- gives (a new admission's row, or a number changed).
CREATE TRIGGER trXRRequestInPatientAdded AFTER INSERT ON tbXRRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbXRRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trXRRequestInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbXRRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbXRRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trCTRequestInPatientAdded AFTER INSERT ON tbCTRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbCTRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trCTRequestInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbCTRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbCTRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trULRequestInPatientAdded AFTER INSERT ON tbULRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbULRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trULRequestInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbULRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbULRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trMRIRequestInPatientAdded AFTER INSERT ON tbMRIRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbMRIRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trMRIRequestInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbMRIRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbMRIRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trMammoMasterInPatientAdded AFTER INSERT ON tbMammoMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbMammoMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trMammoMasterInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbMammoMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbMammoMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trOBULRequestInPatientAdded AFTER INSERT ON tbOBULRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbOBULRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trOBULRequestInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbOBULRequest
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbOBULRequest SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trNucMasterInPatientAdded AFTER INSERT ON tbNucMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbNucMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trNucMasterInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbNucMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbNucMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trRequestMasterInPatientAdded AFTER INSERT ON tbRequestMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbRequestMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

CREATE TRIGGER trRequestMasterInPatientRenumbered AFTER UPDATE OF IdNum, IsInPatient ON tbRequestMaster
WHEN new.IsInPatient IS NOT CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
BEGIN
    UPDATE tbRequestMaster SET IsInPatient = CASE WHEN substr(new.IdNum, length(new.IdNum), 1) COLLATE BINARY BETWEEN '0' AND '9' THEN 1 ELSE 0 END
    WHERE RequestNum = new.RequestNum;
END;

-- The request view again, every column as before and the mark.
DROP VIEW tbRadiologyRequests;
CREATE VIEW tbRadiologyRequests AS
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'XRAY' AS SectionForm
  FROM tbXRRequest q LEFT JOIN tbXRResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'CTSCAN' AS SectionForm
  FROM tbCTRequest q LEFT JOIN tbCTResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'ULTRA' AS SectionForm
  FROM tbULRequest q LEFT JOIN tbULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MRI' AS SectionForm
  FROM tbMRIRequest q LEFT JOIN tbMRIResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.swmrk,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'MAMMO' AS SectionForm
  FROM tbMammoMaster q LEFT JOIN tbMammoResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest q LEFT JOIN tbOBULResult r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.RequestStatus,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster q LEFT JOIN tbNucLogBook r ON r.RequestNum = q.RequestNum
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient,
       CASE WHEN r.RequestNum IS NULL THEN 'X' WHEN r.VerifyDate IS NOT NULL THEN 'V' ELSE 'Y' END AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, r.RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, 'OTHER' AS SectionForm
  FROM tbRequestMaster q LEFT JOIN tbResultMaster r ON r.RequestNum = q.RequestNum;
