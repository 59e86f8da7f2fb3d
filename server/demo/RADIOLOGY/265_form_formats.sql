-- Result form formats of the X-ray, ultrasound and CT sections, an inactive
-- one among them, and the exams that are given one (none of them has a
-- request in the demo, so every demo result opens in the ordinary window).
INSERT INTO tbRadioFormFormats (FormType, FormDescription, Active, DepartmentID) VALUES ('XRBONE', 'Bone and joint survey form', '1', 'XR');
INSERT INTO tbRadioFormFormats (FormType, FormDescription, Active, DepartmentID) VALUES ('XRCHEST', 'Chest screening form', '1', 'XR');
INSERT INTO tbRadioFormFormats (FormType, FormDescription, Active, DepartmentID) VALUES ('XROLD', 'Plain film form (old)', '0', 'XR');
INSERT INTO tbRadioFormFormats (FormType, FormDescription, Active, DepartmentID) VALUES ('USTHY', 'Thyroid measurements form', '1', 'US');
INSERT INTO tbRadioFormFormats (FormType, FormDescription, Active, DepartmentID) VALUES ('CTSPINE', 'Spine levels form', '1', 'CT');
UPDATE tbBillExamListing SET FormType = 'XRBONE' WHERE RevenueID = 'XR' AND ItemID IN ('XR006', 'XR007');
UPDATE tbBillExamListing SET FormType = 'USTHY' WHERE RevenueID = 'US' AND ItemID = 'US004';
UPDATE tbBillExamListing SET FormType = 'CTSPINE' WHERE RevenueID = 'CT' AND ItemID = 'CT005';
-- Film types of the sections, by their group types.
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('2', '1', '8 X 10', '1', 'XR', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('2', '2', '10 X 12', '1', 'XR', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('2', '3', '11 X 14', '1', 'XR', 0);
-- The X-ray codes are the film record's own (4 is 14 x 14, 5 is 14 x 17),
-- so that films counted at charging show under their size in Film Inventory.
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('2', '4', '14 X 14 (no longer stocked)', '0', 'XR', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('2', '5', '14 X 17', '1', 'XR', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('1', '1', '14 X 17 LASER', '1', 'CT', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('1', '2', '11 X 14 LASER', '1', 'CT', 0);
INSERT INTO tbBuildFilms (GType, Code, Description, Active, revenue, Used) VALUES ('3', '1', 'THERMAL PAPER', '1', 'US', 0);
