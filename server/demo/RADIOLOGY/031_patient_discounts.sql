-- Discount rates by type (and social-service class for the "QF" type), and a
-- few patients with a discount other than the senior citizens'.
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('SM', '', 20);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('QF', '', 10);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('QF', 'C1', 25);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('QF', 'C2', 50);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('QF', 'D', 100);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('GE', '', 10);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('GD', '', 5);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('KE', '', 50);
INSERT INTO tbRadioDiscountRates (DiscType, MSSClassification, DiscountPercent) VALUES ('KD', '', 12.5);
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000003', 'QF');
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000006', 'GE');
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000009', 'GD');
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000012', 'KE');
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000015', 'KD');
INSERT INTO tbRadioPatientDiscount (HospNum, DiscType) VALUES ('H000018', 'QF');
-- Film file numbers in the sections the department file leaves out.
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000001', 'CT', 'CT-0101');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000002', 'US', 'US-0102');
INSERT INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum) VALUES ('H000004', 'NU', 'NU-0104');
