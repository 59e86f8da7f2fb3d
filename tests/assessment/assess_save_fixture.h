#pragma once
// Saving cash assessments on a small department (rows::addSavingDepartment:
// X-ray and ultrasound, exams XR001, XR004, US001, doctors D001 and D004,
// out-patient H2 Reyes registered as 000001OPD, the assessment counter at
// 1520), the X-ray section current, the employee's log-in row open for the
// remarks. `form()` is what the assessment window holds for Ana Reyes with
// two X-ray exams, a reader on the first.

#include "assessment/assess_saving.h"

#include "common/state.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/saving_rows.h"

class AssessSaveTest : public ProgramTest {
protected:
    AssessSaveTest()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        rows::openLogin(*db, "E001");
        common::Prog.CurrentEmployeeCode = "E001";
    }

    static assessment::AssessmentLine line(int row, const QString &department, const QString &code,
                                           const QString &particular, const QString &quantity,
                                           const QString &amount)
    {
        assessment::AssessmentLine l;
        l.row = row;
        l.department = department;
        l.code = code;
        l.particular = particular;
        l.quantity = quantity;
        l.amount = amount;
        l.price = amount;
        return l;
    }

    // Ana Reyes, out-patient, requested by D004: Chest PA 350.00 read by
    // D001 for 150.00, and two Lumbosacral Spine at 1,300.00 with no reader.
    static assessment::AssessmentEntry form()
    {
        assessment::AssessmentEntry f;
        f.header.patientType = assessment::PatientType::OutPatient;
        f.header.hospNum = "H2";
        f.header.idNum = "000001OPD";
        f.header.lastName = "Reyes";
        f.header.firstName = "Ana";
        f.header.middleName = "Cruz";
        f.header.doctorId = "D004";
        f.header.doctorName = "Cruz, Jose";
        f.header.reason = "  Cough for a week ";
        f.header.history = "Smoker";
        f.header.remarks = "Bring old films";
        f.header.emails = {QString(), QString(), QString()};
        f.lines.push_back(line(1, "XR", "XR001", "Chest PA", "1", "350.00"));
        f.lines.back().readerId = "D001";
        f.lines.back().readerFee = "150.00";
        f.lines.back().films = {"1", "2", "", "", "", "", ""};
        f.lines.push_back(line(2, "XR", "XR004", "Lumbosacral Spine", "2", "1300.00"));
        f.lines.back().readerId = "0";
        f.lines.back().readerFee = "0";
        return f;
    }

    QString rowsOf(const QString &sql) { return rows::allRows(*db, sql); }
    QString counter() { return scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"); }
    // Every assessment line: number, department, item, quantity, amount,
    // reader, doctor-fee mark.
    QString assessmentLines()
    {
        return rowsOf("SELECT RefNum, RevenueID, ItemID, Quantity, Amount, ISNULL(ReaderID, ''), isDoctorFee "
                      "FROM BILLING..tbCashAssessment ORDER BY AssessID");
    }
    QString auditRows()
    {
        return rowsOf("SELECT EmployeeID, Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE "
                      "'ASSESSMENT ENTRY%' ORDER BY LogID");
    }
};
