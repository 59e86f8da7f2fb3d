#include "support/charge_calls.h"

#include "platform/database/database.h"

namespace chargecalls {

namespace {

const QString RequestingDoctor = QStringLiteral("D004");

} // namespace

QString Call(const QString &procedure, const QStringList &values)
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << platform::SqlLiteral(v);
    return procedure + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
}

QString InExam(const Exam &e)
{
    // The exam, the stay and the slip; no films; the classification, the
    // requesting doctor's name, the section, not portable, the department,
    // no ward request; no additional information; the reason, no history,
    // not STAT, the reader.
    QStringList v = {e.group,          e.stay, e.code, QString(), QStringLiteral("1"), e.amount, e.hospNum,
                     RequestingDoctor, e.room, e.user, e.slip};
    v << QStringList(7, QString()) << QString() << QStringLiteral("Cruz, Jose") << e.section
      << QStringLiteral("0") << e.section << QString();
    v << QStringList(7, QString()) << QStringLiteral("fall") << QString() << QStringLiteral("0")
      << QStringLiteral("0") << e.reader;
    return Call(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"), v);
}

QString OutExam(const Exam &e)
{
    // The exam, the stay and the slip; no films; the classification, the
    // requesting doctor's name, not portable, the section, no source
    // request; no additional information; the reason, no history, not
    // STAT, the reader, no e-mail, no queue number.
    QStringList v = {e.group, e.stay, e.code, QStringLiteral("1"), e.amount, e.hospNum, RequestingDoctor,
                     e.user,  e.slip, e.room};
    v << QStringList(7, QString()) << QString() << QStringLiteral("Cruz, Jose") << QStringLiteral("0")
      << e.section << QString();
    v << QStringList(7, QString()) << QStringLiteral("fall") << QString() << QStringLiteral("0")
      << QStringLiteral("0") << e.reader << QStringLiteral("0") << QStringLiteral("0") << QString();
    return Call(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"), v);
}

QString DoctorFee(bool inPatient, const QString &slip, const QString &stay, const QString &doctor,
                  const QString &fee, const QString &department)
{
    QStringList v = {inPatient ? QStringLiteral("I") : QStringLiteral("O"),
                     slip,
                     stay,
                     doctor,
                     fee,
                     QStringLiteral("2001")};
    if (!department.isEmpty()) v << department;
    return Call(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge"), v);
}

QString OutDoctorFee(const QString &slip, const QString &stay, const QString &hospNum, const QString &doctor,
                     const QString &fee)
{
    return Call(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"),
                {QStringLiteral("O"), slip, stay, doctor, fee, QStringLiteral("2001"), hospNum, QString()});
}

QString FeeRequest(bool inPatient, const QString &slip, const QString &stay, const QString &hospNum,
                   const QString &room, const QString &doctor, const QString &fee)
{
    QStringList v = {QStringLiteral("XR"),
                     hospNum,
                     stay,
                     doctor,
                     RequestingDoctor,
                     QStringLiteral("1"),
                     fee,
                     room,
                     slip,
                     QStringLiteral("MD"),
                     QStringLiteral("2001"),
                     QStringLiteral("0"),
                     QString()};
    // An admission's reader: the transplant mark.
    if (inPatient) v << QStringLiteral("0");
    return Call(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), v);
}

QString LineRequest(const QString &slip, const QString &stay, const QString &hospNum, const QString &room,
                    const QString &code, const QString &amount, const QString &department)
{
    QStringList v = {QStringLiteral("XR"),  hospNum, stay, code, RequestingDoctor,
                     QStringLiteral("1"),   amount,  room, slip, department,
                     QStringLiteral("2001")};
    v << QStringList(7, QString()) << QStringLiteral("fall") << QString() << QStringLiteral("0") << QString();
    return Call(QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly"), v);
}

} // namespace chargecalls
