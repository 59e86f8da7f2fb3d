-- Joy Miranda's pre-employment examination: her chest X-ray (requests
-- 8200001 to 8200004) is read for it.
INSERT INTO tbPhysicalExamination (IdNum, HospNum, ExamDate, XrayFindings, XrayFindingsNote)
VALUES ('003168OPD', 'H009504', '2026-12-12 08:00:00.000', 'Pending', 'Chest X-ray for pre-employment clearance');
