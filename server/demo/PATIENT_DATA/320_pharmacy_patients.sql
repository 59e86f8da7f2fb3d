-- Patients the pharmacy and supply request windows refuse, each for its
-- reason: an admission closed to the pharmacy, a visit whose bill is made, a
-- revoked visit and a visit on the cash basis.
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H900001', 'Katigbak', 'Lorna', 'Vera', 'F', '1961-03-14', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H900002', 'Quisumbing', 'Arturo', 'Lee', 'M', '1975-08-02', '2', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H900003', 'Villamor', 'Nenita', 'Sison', 'F', '1988-11-21', '1', 'P');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass) VALUES ('H900004', 'Zamora', 'Benjie', 'Ortega', 'M', '1993-01-30', '1', 'P');
INSERT INTO tbPatient (IDNum, HospNum, RoomID, AdmDate, AttendingDR1, AdmissionType, PatientClass) VALUES ('190001', 'H900001', '205', '2026-12-01 09:00:00', 'D005', 'REG', 'P');
INSERT INTO tbPatient2 (IDNum, OkeyCT, OkeyXRay, OkeyUltra, OkeyMRI, OkeyMM, OkeyOB, OkeyNU, AskCashbasis, OkeyPH) VALUES ('190001', 1, 1, 1, 1, 1, 1, 1, '0', 0);
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass, BillingDate) VALUES ('900001OPD', 'H900002', '2026-12-01 10:00:00', 'D006', 'C', 'A', 'P', '2026-12-02 16:00:00');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('900002OPD', 'H900003', '2026-12-01 10:30:00', 'D006', 'C', 'R', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('900003OPD', 'H900004', '2026-12-01 11:00:00', 'D007', 'C', 'A', 'P');
INSERT INTO tbPatient2 (IDNum, AskCashbasis) VALUES ('900003OPD', '1');
