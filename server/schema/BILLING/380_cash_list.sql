-- The cash list reads a group's paid lines not yet charged (Posted '0'), by
-- patient and receipt.
CREATE INDEX ixCashAssessmentGroupWaiting ON tbCashAssessment(Gtype, Posted, RecordStatus, Name, ORNumber);
