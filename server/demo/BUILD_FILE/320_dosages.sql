-- Dosage codes and the quantity a day each takes.
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('OD', 'ONCE A DAY', '1');
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('BID', 'TWICE A DAY', '2');
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('TID', 'THREE TIMES A DAY', '3');
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('QID', 'FOUR TIMES A DAY', '4');
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('Q4H', 'EVERY FOUR HOURS', '6');
INSERT INTO tbCoDosage (DosageID, Dosage, Frequency) VALUES ('PRN', 'AS NEEDED', '1');
