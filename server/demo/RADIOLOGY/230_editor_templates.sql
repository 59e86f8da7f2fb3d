-- Templates the result editor offers: a normal-findings text for every exam
-- of every section (code "N" and the exam number), a radiologist's own
-- normal chest, and templates for one sex only.
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, RadCode, Equipment)
SELECT 'N' || substr(ItemID, -3), RevenueID, Description || ' - normal', RevenueID,
       '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24{\b ' || upper(Description) || '}\par '
       || 'Findings: no abnormal findings on this examination.\par '
       || '{\b IMPRESSION:} Normal study.\par}',
       '1', ItemID, 'N', NULL, NULL
FROM tbBillExamListing WHERE Status = 'A' AND length(ItemID) >= 4;
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, RadCode, Equipment)
VALUES ('XD01', 'XR', 'Chest PA - normal (Dr. Santos)', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24{\b CHEST PA}\par The lungs are clear. The heart is not enlarged. The costophrenic sulci are sharp.\par {\b IMPRESSION:} Normal chest.\par}',
        '1', 'XR001', 'N', 'D001', NULL),
       ('XD02', 'XR', 'Chest PA - normal (Dr. Reyes)', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24{\b CHEST PA}\par Clear lung fields. Normal cardiac silhouette. Intact bony thorax.\par {\b IMPRESSION:} No active chest disease.\par}',
        '1', 'XR001', 'N', 'D002', NULL),
       ('XF01', 'XR', 'Pelvis AP - female', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24{\b PELVIS AP}\par The female pelvis is of normal configuration. The hip joints are preserved.\par}',
        '0', 'XR006', 'F', NULL, NULL),
       ('XM01', 'XR', 'Pelvis AP - male', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24{\b PELVIS AP}\par The male pelvis is of normal configuration. The hip joints are preserved.\par}',
        '0', 'XR006', 'M', NULL, NULL);
