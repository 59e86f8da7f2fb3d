-- A reader's fee on a cash assessment ("MD", isDoctorFee '1') is filed
-- under the section of the exam it reads, in its DepartmentID, as the
-- section's own lines are: the assessment status window, the paid and
-- unpaid lists and the list of assessments read a section's lines by it.
-- An earlier release saved the fee with none, so those places left it out.
-- The fees it saved are filed here as the save files them now: under the
-- section of the latest line before the fee that is the assessment's exam
-- read by that reader, else of its latest line before the fee that is no
-- doctor's fee; a fee with no such line keeps none, as it would be saved.
UPDATE tbCashAssessment SET DepartmentID = (
    SELECT e.DepartmentID FROM tbCashAssessment e
     WHERE e.AssessID = (SELECT MAX(x.AssessID) FROM tbCashAssessment x
                          WHERE x.RefNum = tbCashAssessment.RefNum AND x.AssessID < tbCashAssessment.AssessID
                            AND IFNULL(x.isDoctorFee, '0') <> '1' AND x.DepartmentID IS NOT NULL
                            AND x.ReaderID = tbCashAssessment.ReaderID))
 WHERE isDoctorFee = '1' AND DepartmentID IS NULL;
UPDATE tbCashAssessment SET DepartmentID = (
    SELECT e.DepartmentID FROM tbCashAssessment e
     WHERE e.AssessID = (SELECT MAX(x.AssessID) FROM tbCashAssessment x
                          WHERE x.RefNum = tbCashAssessment.RefNum AND x.AssessID < tbCashAssessment.AssessID
                            AND IFNULL(x.isDoctorFee, '0') <> '1' AND x.DepartmentID IS NOT NULL))
 WHERE isDoctorFee = '1' AND DepartmentID IS NULL;
