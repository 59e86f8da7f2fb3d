-- Walk-in patients registered earlier, and the counter after the last of them.
INSERT INTO tbLastWalkInNum (lastopd, transnum) VALUES ('T105', 105);
INSERT INTO tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T101', 'AQUINO', 'MARIA', 'LOPEZ', 'F', '1985-03-14', '12 RIZAL STREET', 'SAN ROQUE', '', '2', '41');
INSERT INTO tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T102', 'BAUTISTA', 'JOSE', 'CRUZ', 'M', '1972-11-02', '4 MABINI AVENUE', 'POBLACION', '', '1', '54');
INSERT INTO tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T103', 'CASTILLO', 'ANA', '', 'F', '2019-06-30', '', 'SAN ISIDRO', '', '0', '7');
INSERT INTO tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T104', 'DELA CRUZ', 'PEDRO', 'SANTOS', 'M', '1990-01-21', '88 BONIFACIO ROAD', 'BAGONG SILANG', '', '2', '36');
INSERT INTO tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Address1, Address2, ZipCode, CivilStatusId, Age) VALUES ('T105', 'AQUINO', 'RAMON', 'VILLA', 'M', NULL, '', '', '', NULL, '60');
