-- Film file numbers of MRI, mammography and OB ultrasound patients, so the
-- file-number search lists folders in every section.
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000005', 'MR', 'MR-0105');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000007', 'MR', 'MR-0107');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000009', 'MM', 'MM-0109');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000016', 'MM', 'MM-0116');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000015', 'OB', 'OB-0115');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000013', 'OB', 'OB-0113');
