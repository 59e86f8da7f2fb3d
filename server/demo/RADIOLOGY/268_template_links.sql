-- Coded templates with whole-number codes (the form the coded-interpretation
-- list selects), their exam links, and a kidney measurement table.
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, Equipment)
VALUES ('2651', 'XR', 'Chest, normal study', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24 The lungs are clear. The heart is not enlarged. The costophrenic angles are sharp.\par}',
        '1', 'XR001', 'N', NULL);
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, Equipment)
VALUES ('2652', 'XR', 'Lumbosacral spine, spondylosis', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24 Marginal osteophytes along the lumbar vertebrae. Disc spaces are preserved.\par}',
        '0', 'XR004', 'N', NULL);
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, Equipment)
VALUES ('2653', 'US', 'Kidneys, normal measurements', 'US',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24 Both kidneys are normal in size and echo pattern. No hydronephrosis or stones.\par}',
        '1', 'US003', 'N', NULL);
INSERT INTO tbBuildInterpretExamCode (ItemID, Description, InterpretCode, RevenueID) VALUES ('XR001', 'Chest PA', '2651', 'XR');
INSERT INTO tbBuildInterpretExamCode (ItemID, Description, InterpretCode, RevenueID) VALUES ('XR002', 'Chest PA and Lateral', '2651', 'XR');
INSERT INTO tbBuildInterpretExamCode (ItemID, Description, InterpretCode, RevenueID) VALUES ('US003', 'Kidneys and Bladder', '2653', 'US');
INSERT INTO tbRadInterpretationTable (InterpretCode, RevenueID, FieldName1, FieldName2, FieldName3, FieldName4, FieldName5, FieldName6, FieldName7, FieldName8, FieldName9, FieldName10, FieldName11, FieldName12, FieldName13, DateCreated, DateUpdated, Value1, Value2, Value3, Value4, Value5, Value6, Value7, Value8, Value9, Value10, Value11, Value12, Value13, Value14, Value15, Value16, Value17, Value18, Value19, Value20, Value21, Value22, Value23, Value24, Value25, Value26, Value27, Value28)
VALUES ('2653', 'US', 'LEFT KIDNEY', 'RIGHT KIDNEY', 'Patient (mm)', 'Normal Value', 'Patient (mm)', 'Normal Value', 'Length', 'Width', 'Thickness', 'Cort. Thickness', '', '', '', '2026-12-01 09:00:00.000', '2026-12-01 09:00:00.000',
        '', '100 - 120', '', '100 - 120', '', '50 - 60', '', '50 - 60', '', '30 - 40', '', '30 - 40', '', '7 - 10', '', '7 - 10', '', '', '', '', '', '', '', '', '', '', '', '');
