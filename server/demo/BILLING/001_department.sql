-- The assessment counter: the next assessment of X-ray is XR1520.
INSERT INTO tbAssessmentNum (AssessmentNum, CMAdvisenum) VALUES (1520, 1);
