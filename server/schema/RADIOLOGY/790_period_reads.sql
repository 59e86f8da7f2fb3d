-- The requests cancelled of a section, by the day each was cancelled and,
-- for one cancelled without that day, by the day it was made: what a
-- cancellation gives back (the films report, the daily films) is read for
-- a period from the cancelled requests alone. Through the index of every
-- request by its cancellation day, the requests of no such day (all but
-- the cancelled) were read whole, to find the cancelled among them.
DROP INDEX ixtbXRRequestCancelDate;
DROP INDEX ixtbCTRequestCancelDate;
DROP INDEX ixtbULRequestCancelDate;
DROP INDEX ixtbMRIRequestCancelDate;
DROP INDEX ixtbMammoMasterCancelDate;
DROP INDEX ixtbOBULRequestCancelDate;
DROP INDEX ixtbNucMasterCancelDate;
DROP INDEX ixtbRequestMasterCancelDate;
CREATE INDEX ixtbXRRequestCancelled ON tbXRRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbCTRequestCancelled ON tbCTRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbULRequestCancelled ON tbULRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbMRIRequestCancelled ON tbMRIRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbMammoMasterCancelled ON tbMammoMaster(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbOBULRequestCancelled ON tbOBULRequest(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbNucMasterCancelled ON tbNucMaster(CancelDate, TransDate) WHERE swfin = 'C';
CREATE INDEX ixtbRequestMasterCancelled ON tbRequestMaster(CancelDate, TransDate) WHERE swfin = 'C';

-- The requests of every section without their results, each with its
-- section's form: every column of the request view that the request's own
-- table holds, the cancel mark as the request view takes it. Its parts
-- are plain tables, so that both servers read a period's first requests
-- from each table's own index in the list's order, as far as the page
-- goes, and look each one's result up afterwards (the results view
-- below): read through the request view, the department server joined
-- every request of the month to its result first, hashing the whole
-- result table of the section.
CREATE VIEW tbRadiologyRequestRows AS
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'XRAY' AS SectionForm
  FROM tbXRRequest q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'CTSCAN' AS SectionForm
  FROM tbCTRequest q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'ULTRA' AS SectionForm
  FROM tbULRequest q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'MRI' AS SectionForm
  FROM tbMRIRequest q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.swmrk,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'MAMMO' AS SectionForm
  FROM tbMammoMaster q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'OBULTRA' AS SectionForm
  FROM tbOBULRequest q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, CAST(COALESCE(NULLIF(q.RequestStatus,''), q.swfin) AS TEXT) COLLATE RADCI AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'NUCLEAR' AS SectionForm
  FROM tbNucMaster q
UNION ALL
SELECT q.RequestNum, q.RevenueID, q.RefNum, q.SlipNum, q.HospNum, q.IdNum, q.Code AS ItemID, q.Description,
       q.TransDate, q.RoomID, q.RequestDoctorCode, q.LastName, q.FirstName, q.MiddleName, q.Birthdate, q.Sex,
       q.Quantity, q.Amount, q.UserID, q.swfin AS swfin, q.CancelReason, q.ImagingReason, q.isResultOngoing, q.AccessNum,
       q.ExamStart, q.ExamEnd, q.XrayNum, q.MSSCLassification, q.NumCase, q.ProfID, q.isStat, q.isPeme, q.EmailResult,
       q.issupply, q.studyuid, q.NurseRequestNum, q.isImageAvailable, q.IsInPatient, q.PatientName, 'OTHER' AS SectionForm
  FROM tbRequestMaster q;

-- Every stored result of every section again, with what the request view
-- reads of it and its section's form: a request's result is looked up here
-- by its number and form, one request at a time.
DROP VIEW tbRadiologyResults;
CREATE VIEW tbRadiologyResults AS
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'XRAY' AS SectionForm FROM tbXRResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'CTSCAN' AS SectionForm FROM tbCTResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'ULTRA' AS SectionForm FROM tbULResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'MRI' AS SectionForm FROM tbMRIResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'MAMMO' AS SectionForm FROM tbMammoResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'OBULTRA' AS SectionForm FROM tbOBULResult
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'NUCLEAR' AS SectionForm FROM tbNucLogBook
UNION ALL
SELECT RequestNum, RevenueID, HospNum, Idnum, ItemCode, EditCount, interpretationcode, VerifyByID, VerifyDate,
       isReleased, RadCode, TranscribedByID, Resultcode, ResultDate, CoRadiologist1, CoRadiologist2, resident,
       editedby, transcribedby, verifiedby, 'OTHER' AS SectionForm FROM tbResultMaster;
