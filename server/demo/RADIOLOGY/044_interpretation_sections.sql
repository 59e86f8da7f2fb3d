-- Each coded interpretation belongs to its section, so the interpretation
-- search of a section lists that section's templates.
UPDATE tbXRInterpretation SET RevenueID = 'XR' WHERE RevenueID IS NULL;
UPDATE tbCTInterpretation SET RevenueID = 'CT' WHERE RevenueID IS NULL;
UPDATE tbULInterpretation SET RevenueID = 'US' WHERE RevenueID IS NULL;
UPDATE tbMRIInterpretation SET RevenueID = 'MR' WHERE RevenueID IS NULL;
UPDATE tbMMInterpretation SET RevenueID = 'MM' WHERE RevenueID IS NULL;
UPDATE tbOBInterpretation SET RevenueID = 'OB' WHERE RevenueID IS NULL;
UPDATE tbNUInterpretation SET RevenueID = 'NU' WHERE RevenueID IS NULL;
