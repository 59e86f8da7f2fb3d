-- The cash list reads a group's paid lines not yet charged, by patient.
CREATE INDEX ixCashAssessmentGroupPaid ON tbCashAssessment(Gtype, RecordStatus, Name, ORNumber);
