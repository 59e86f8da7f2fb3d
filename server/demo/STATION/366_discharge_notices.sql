-- Discharge notices of the admissions 920001 to 920005 (see
-- PATIENT_DATA/366_discharge_patients.sql).
INSERT INTO tbnursedischargenotice (idnum, NoticeDate, StationID, Remarks, DischargeNurse, OrderedDate) VALUES ('920001', substr(getdate(), 1, 10) || ' 08:30:00.000', '2W', 'May go home once the X-ray bill is settled.', 'Nurse Villanueva', substr(getdate(), 1, 10) || ' 07:45:00.000');
INSERT INTO tbnursedischargenotice (idnum, NoticeDate, StationID, Remarks, DischargeNurse, OrderedDate) VALUES ('920002', substr(getdate(), 1, 10) || ' 09:05:00.000', '2W', 'Creatinine to follow.', 'Nurse Domingo', substr(getdate(), 1, 10) || ' 08:50:00.000');
INSERT INTO tbnursedischargenotice (idnum, NoticeDate, StationID, Remarks, DischargeNurse, OrderedDate) VALUES ('920003', date(substr(getdate(), 1, 10), '-1 day') || ' 15:20:00.000', '2W', 'Patient''s films to go with her.', 'Nurse Villanueva', date(substr(getdate(), 1, 10), '-1 day') || ' 14:00:00.000');
INSERT INTO tbnursedischargenotice (idnum, NoticeDate, StationID, Remarks, DischargeNurse, OrderedDate) VALUES ('920004', substr(getdate(), 1, 10) || ' 10:10:00.000', '2W', NULL, 'Nurse Domingo', NULL);
INSERT INTO tbnursedischargenotice (idnum, NoticeDate, StationID, Remarks, DischargeNurse, OrderedDate) VALUES ('920005', NULL, '2W', NULL, NULL, NULL);
