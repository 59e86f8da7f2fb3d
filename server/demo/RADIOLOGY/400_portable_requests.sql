-- Two X-ray requests of ward patients taken with the portable machine at the
-- bedside: 9000001 and 9000003 (both in-patients' requests).
INSERT INTO tbRadioRequestDetails (RequestNum, RevenueID, Portable) VALUES ('9000001', 'XR', '1');
INSERT INTO tbRadioRequestDetails (RequestNum, RevenueID, Portable) VALUES ('9000003', 'XR', '1');
