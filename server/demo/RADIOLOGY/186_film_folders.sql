-- Film folders of one patient in four in every section, numbered by section
-- ("XR-00004"), so the file-number search by surname finds folders for
-- most names the clerk meets. The patients themselves come with the
-- generated part of the demo (H000001 to H010000); a patient who already has
-- a folder in a section keeps it.
WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 4 FROM n WHERE i < 10000)
INSERT OR IGNORE INTO tbRadioFileNumbers (HospNum, RevenueID, FileNum, ControlNum)
SELECT printf('H%06d', n.i), s.RevenueID, s.RevenueID || printf('-%05d', n.i), n.i
  FROM n JOIN (SELECT 'XR' AS RevenueID UNION ALL SELECT 'CT' UNION ALL SELECT 'US' UNION ALL SELECT 'MR'
               UNION ALL SELECT 'MM' UNION ALL SELECT 'OB' UNION ALL SELECT 'NU') s;
