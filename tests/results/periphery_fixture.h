/*
 * Seeds the database in the constructor, so the rows are there before a derived fixture's own
 * constructor and the test body run. The revenue row comes first, then the patient, the requests
 * and the results and history that refer to them, and last the common::Prog values that make the
 * same revenue current. The two readers below let a test compare the stored state before and after
 * a call.
 */
#pragma once
// One patient with X-ray requests: R1 verified (edited twice before), R2
// drafted, R3 without a result; the X-ray section current.
#include "support/program_fixture.h"

class PeripheryTest : public ProgramTest {
protected:
    PeripheryTest()
    {
        exec(
            "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, SectionName, Active, "
            "Form, RequestTableName, resultTableName, HistoryTableName) VALUES "
            "('XR', 2, 'X-Ray', 'X-Ray', '1', 'XRAY', 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory')");
        addPatient("H1", "SANTOS", "Ana");
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-08 09:00:00");
        addRequest("R2", "C902X", "H1", "SANTOS", "XR002", "Skull APL", "2026-12-09 09:00:00");
        addRequest("R3", "C903X", "H1", "SANTOS", "XR003", "Pelvis AP", "2026-12-10 09:00:00");
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, RadCode, ResultDate, "
             "VerifyDate, "
             "Interpretation) VALUES ('R1', 'XR', 'H1', 'D001', '2026-12-08 10:30:00', '2026-12-08', "
             "'Clear lungs.'), ('R2', 'XR', 'H1', 'D002', '2026-12-09', NULL, 'No fracture.')");
        // R1's edit count of 2 in the tests matches these two rows, and R2, which has none here,
        // counts 0.
        exec("INSERT INTO RADIOLOGY..tbXrResultHistory (RequestNum, RevenueID, HospNum, Interpretation) "
             "VALUES "
             "('R1', 'XR', 'H1', 'First text.'), ('R1', 'XR', 'H1', 'Second text.')");
        common::Prog.CurrentRevenueID = "XR";
        common::Prog.CurrentGtype = "2";
        common::Prog.CurrentSectionForm = "XRAY";
    }
    QString status(const QString &request)
    {
        return scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + request +
                      "'");
    }
    // One string covers both tables, so a single comparison notices a row gained or lost in
    // either. The seed gives "2/2", and withdrawing both results gives "0/4". The casts make +
    // join text instead of adding numbers.
    QString counts()
    {
        return scalar("SELECT CAST((SELECT COUNT(*) FROM RADIOLOGY..tbXRResult) AS VARCHAR(10)) + '/' + "
                      "CAST((SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory) AS VARCHAR(10))");
    }
};
