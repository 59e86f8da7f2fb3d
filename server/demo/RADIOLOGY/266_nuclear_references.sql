-- Reference values of the nuclear-medicine exams.
INSERT INTO tbNucBuild (NucCode, ItemID, MinValue, MaxValue, NormalValue, Units, Gender, Guide) VALUES (0, 'NU001', '5', '15', '5 - 15', '%', '', 'Iodine uptake at 2 hours');
INSERT INTO tbNucBuild (NucCode, ItemID, MinValue, MaxValue, NormalValue, Units, Gender, Guide) VALUES (1, 'NU001', '15', '35', '15 - 35', '%', '', 'Iodine uptake at 24 hours');
INSERT INTO tbNucBuild (NucCode, ItemID, MinValue, MaxValue, NormalValue, Units, Gender, Guide) VALUES (2, 'NU003', '45', '55', '45 - 55', '%', '', 'Split renal function, each kidney');
INSERT INTO tbNucBuild (NucCode, ItemID, MinValue, MaxValue, NormalValue, Units, Gender, Guide) VALUES (3, 'NU003', '90', '130', '90 - 130', 'mL/min', 'M', 'Glomerular filtration rate');
INSERT INTO tbNucBuild (NucCode, ItemID, MinValue, MaxValue, NormalValue, Units, Gender, Guide) VALUES (4, 'NU003', '80', '120', '80 - 120', 'mL/min', 'F', 'Glomerular filtration rate');
