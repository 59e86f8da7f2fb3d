-- Patients the pharmacy and supply request windows refuse, each for its
-- reason: an admission closed to the pharmacy, a visit whose bill is made, a
-- revoked visit and a visit on the cash basis. They are stays of patients
-- the master file holds (the generated ones), under numbers of their own.
INSERT INTO tbPatient (IDNum, HospNum, RoomID, AdmDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('190001', 'H009991', '205', '2026-12-01 09:00:00', 'D005', 'REG', 'P');
INSERT INTO tbPatient2 (IDNum, OkeyCT, OkeyXRay, OkeyUltra, OkeyMRI, OkeyMM, OkeyOB, OkeyNU, AskCashbasis, OkeyPH) VALUES ('190001', 1, 1, 1, 1, 1, 1, 1, '0', 0);
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass, BillingDate) VALUES ('900001OPD', 'H009992', '2026-12-01 10:00:00', 'D006', 'C', 'A', 'P', '2026-12-02 16:00:00');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('900002OPD', 'H009993', '2026-12-01 10:30:00', 'D006', 'C', 'R', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('900003OPD', 'H009994', '2026-12-01 11:00:00', 'D007', 'C', 'A', 'P');
INSERT INTO tbPatient2 (IDNum, AskCashbasis) VALUES ('900003OPD', '1');
