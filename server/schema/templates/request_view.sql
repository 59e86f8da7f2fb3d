-- The request view: every section's requests, each with its result (if
-- any), one arm per section (server/schema/sections.h), all with the same
-- columns. Made anew by a schema file as
--     DROP VIEW tbRadiologyRequests;
--     -- @template request_view
-- It gives the view as 816_request_reader.sql wrote it out. Once a schema
-- file names it, it stays as it is, as that file's text does: a view with
-- other columns is a template of its own, named by the file that makes it.
CREATE VIEW tbRadiologyRequests AS
-- @each section UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, {Swfin} AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName,
       q.ResultStatus AS Status,
       r.ResultDate, r.VerifyDate, r.VerifyByID, r.isReleased, q.ResultRadCode AS RadCode, r.CoRadiologist1, r.CoRadiologist2, r.resident,
       r.editedby, r.transcribedby, r.verifiedby, NULL AS DcrDate, '{Form}' AS SectionForm, r.RequestNum AS ResultNum
  FROM {Requests} q LEFT JOIN {Results} r ON r.RequestNum = q.RequestNum
-- @end
;
