/*
 * Fills a request snapshot in memory from one patient row and fixed values, without touching the
 * database, so that what is saved differs only by patient.
 */
#include "support/ten_exams.h"

namespace benchsupport {

charges::RequestSnapshot TenExams(const platform::Recordset &patient)
{
    charges::RequestSnapshot r;
    r.kind = common::RequestKind::InPatient;
    r.stayNumber = patient.Text(0);
    r.hospNo = patient.Text(1);
    r.sname = patient.Text(2);
    r.fname = patient.Text(3);
    r.roomNo = patient.Text(4);
    r.doctorId = QStringLiteral("D004");
    r.doctor = QStringLiteral("Doctor");
    r.reason = QStringLiteral("Fall, pain of the back");
    const char *codes[] = {"XR002", "XR003", "XR004", "XR005", "XR006"};
    // row % 5 goes through the five codes twice: row 1 takes XR003, row 4 XR006 and row 5 XR002.
    for (int row = 1; row <= 10; ++row) {
        charges::SaveLine line;
        line.row = row;
        line.department = QStringLiteral("XR");
        // The confirmed code and department equal the entered ones, so no line looks changed since
        // it was confirmed.
        line.code = line.confirmedCode = QLatin1String(codes[row % 5]);
        line.confirmedDepartment = line.department;
        line.exam = QStringLiteral("Exam ") + line.code;
        line.quantity = QStringLiteral("1");
        line.amount = line.regularPrice = QStringLiteral("450.00");
        line.classification = QStringLiteral("A");
        line.type = QStringLiteral("Routine");
        line.reader = QStringLiteral("D001");
        line.readerFee = QStringLiteral("150.00");
        r.lines.push_back(line);
    }
    // Set after the loop because it takes the code of the first line, XR003.
    r.supplies = {{QStringLiteral("XR"), QStringLiteral("SY01"), QStringLiteral("Syringe"),
                   QStringLiteral("1"), QStringLiteral("CS1"), QString(), r.lines[0].code}};
    return r;
}

} // namespace benchsupport
