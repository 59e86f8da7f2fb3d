-- The LUNA family, out-patients X-rayed yesterday (RADIOLOGY/535_*.sql), one
-- for each account type of the daily summary and of the statistics by
-- account type: Maribel on Northstar Health Plan (an HMO, a private
-- patient), Rogelio on Harbor Shipping Corp. (a corporate account, a service
-- patient). Isabel Salazar's X-ray of the same day is her company fund's.
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass, AccountNum) VALUES ('H955001', 'LUNA', 'MARIBEL', 'SANTOS', 'F', '1979-05-02 00:00:00.000', '2', 'P', 'H0001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, PatientClass, AccountNum) VALUES ('H955002', 'LUNA', 'ROGELIO', 'SANTOS', 'M', '1975-09-17 00:00:00.000', '2', 'S', 'C0001');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('955001OPD', 'H955001', 'H0001', date(substr(getdate(), 1, 10), '-1 day') || ' 07:00:00.000', 'D006', 'C', 'A', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('955002OPD', 'H955002', 'C0001', date(substr(getdate(), 1, 10), '-1 day') || ' 07:05:00.000', 'D006', 'C', 'A', 'S');
