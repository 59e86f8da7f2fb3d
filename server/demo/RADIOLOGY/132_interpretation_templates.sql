-- Interpretation templates of every section: a normal-findings text for each
-- interpretation code of the section, and a complicated one for the chest.
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, Equipment)
SELECT code, RevenueID, Description, RevenueID,
       '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24 ' || Description || ': no abnormal findings.\par}',
       '1', NULL, 'N', Equipment
FROM (SELECT code, Description, RevenueID, Equipment FROM tbXRInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbCTInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbULInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbMRIInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbMMInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbOBInterpretation
      UNION ALL SELECT code, Description, RevenueID, Equipment FROM tbNUInterpretation)
WHERE RevenueID IS NOT NULL;
INSERT INTO tbRadInterpretations (Code, RevenueID, Description, SectionID, Interpretation, Normal, ExamCode, Gender, Equipment)
VALUES ('XC01', 'XR', 'Chest radiograph, pneumonia', 'XR',
        '{\rtf1\ansi\deff0{\fonttbl{\f0 Tahoma;}}\f0\fs24 Patchy opacities in the right lower lobe, consistent with pneumonia. Heart is not enlarged.\par}',
        '0', NULL, 'N', 'Digital radiography unit 1');
