-- The assessment status list reads a section's lines (its own, and those
-- filed under it as their department) of one day, or by the start of the
-- patient's name over every date.
CREATE INDEX ixCashAssessmentRevenueDate ON tbCashAssessment(RevenueID, TransDate);
CREATE INDEX ixCashAssessmentDepartmentDate ON tbCashAssessment(DepartmentID, TransDate);
CREATE INDEX ixCashAssessmentRevenueName ON tbCashAssessment(RevenueID, Name);
CREATE INDEX ixCashAssessmentDepartmentName ON tbCashAssessment(DepartmentID, Name);
