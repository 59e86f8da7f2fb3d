#pragma once
// The calls the request windows send to charge a line, as they send them
// (the values in their order, each quoted): an exam of an admission or a
// registration, a doctor's fee and the request row of a fee, a doctor line
// or an item of another department. For tests that put charges on a copy of
// the demo department the way the program writes them.
//
//   db.Execute(chargecalls::InExam({"100049", "H000577", "409", "C8801X", "XR002", "520.00"}));

#include <QString>
#include <QStringList>

namespace chargecalls {

// An exam line of a section (the X-ray section, group 2, unless given) for
// a stay.
struct Exam {
    QString stay, hospNum, room, slip, code, amount;
    QString reader; // "" none
    QString user = QStringLiteral("2001");
    QString section = QStringLiteral("XR");
    QString group = QStringLiteral("2");
};

// RADIOLOGY..spRadio_SaveInCharge (36 values) and spRadio_SaveOutCharge (37).
QString InExam(const Exam &exam);
QString OutExam(const Exam &exam);
// RADIOLOGY..spRadio_DoctorCharge: a reader's or PF doctor's fee under "MD"
// (6 values), or with `department` a doctor line of the grid (7 values).
QString DoctorFee(bool inPatient, const QString &slip, const QString &stay, const QString &doctor,
                  const QString &fee, const QString &department = {});
// RADIOLOGY..spRadio_DoctorCharge1 'O': an out-patient's reader or PF fee.
QString OutDoctorFee(const QString &slip, const QString &stay, const QString &hospNum, const QString &doctor,
                     const QString &fee);
// RADIOLOGY..spRadio_SaveRequestOnly: the request row of a reader's fee of
// an admission (14 values) or of a registration's fee (13 values).
QString FeeRequest(bool inPatient, const QString &slip, const QString &stay, const QString &hospNum,
                   const QString &room, const QString &doctor, const QString &fee);
// The long form (22 values): a doctor line or an item of another
// department, under `department`.
QString LineRequest(const QString &slip, const QString &stay, const QString &hospNum, const QString &room,
                    const QString &code, const QString &amount, const QString &department);

// "<procedure> '<v1>','<v2>',...".
QString Call(const QString &procedure, const QStringList &values);

} // namespace chargecalls
