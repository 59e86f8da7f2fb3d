-- Result formats by group type, and the quantitative measurement rows.
INSERT INTO tbRadioResultFormat (FormatID, Format, Active) VALUES ('1', 'CT Scan result', '1');
INSERT INTO tbRadioResultFormat (FormatID, Format, Active) VALUES ('2', 'General radiography result', '1');
INSERT INTO tbRadioResultFormat (FormatID, Format, Active) VALUES ('3', 'Ultrasound result', '1');
INSERT INTO tbRadioResultFormat (FormatID, Format, Active) VALUES ('7', 'Nuclear medicine result', '1');
INSERT INTO tbResultQuantitativeMeasurements (ResultCaption, Val, Normal, RESULtCAPTION2, Values2, Normal2) VALUES ('Liver span', '', '12 - 15 cm', 'Spleen length', '', '< 12 cm');
INSERT INTO tbResultQuantitativeMeasurements (ResultCaption, Val, Normal, RESULtCAPTION2, Values2, Normal2) VALUES ('CBD diameter', '', '< 6 mm', 'Portal vein', '', '< 13 mm');
INSERT INTO tbResultQuantitativeMeasurements (ResultCaption, Val, Normal, RESULtCAPTION2, Values2, Normal2) VALUES ('Right kidney', '', '10 - 12 cm', 'Left kidney', '', '10 - 12 cm');
INSERT INTO tbResultQuantitativeMeasurements (ResultCaption, Val, Normal, RESULtCAPTION2, Values2, Normal2) VALUES ('Prostate volume', '', '< 25 mL', 'Bladder wall', '', '< 5 mm');
