-- Out-patients whose charges a company fund pays (BILLING/360_fund_accounts.sql):
-- Isabel Salazar (Harbor Shipping Corp.'s fund, money left) and Ramon
-- Villanueva (Alder Bank Employees' fund, spent).
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H910001', 'SALAZAR', 'ISABEL', 'MORENO', 'F', '1984-03-22 00:00:00.000', '2', '22 MOLAVE STREET', 'SAN ROQUE', 'PORT ALDER', 'ALDER', 'P', 'C0001');
INSERT INTO tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, PatientClass, AccountNum) VALUES ('H910002', 'VILLANUEVA', 'RAMON', 'DIAZ', 'M', '1979-11-05 00:00:00.000', '1', '5 YAKAL ROAD', 'POBLACION', 'PORT ALDER', 'ALDER', 'P', 'C0002');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('910001OPD', 'H910001', 'C0001', date(substr(getdate(), 1, 10), '-1 day') || ' 09:00:00.000', 'D006', 'C', 'A', 'P');
INSERT INTO tbOutPatient (IDNum, HospNum, AccountNum, RegDate, DoctorID1, RateType, OPDStatus, PatientClass) VALUES ('910002OPD', 'H910002', 'C0002', date(substr(getdate(), 1, 10), '-1 day') || ' 10:00:00.000', 'D006', 'C', 'A', 'P');
