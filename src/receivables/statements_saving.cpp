// The late-charge statements.
#include "receivables/saving_statements.h"

#include "platform/database/database.h"

#include <stdexcept>
#include <string>

using platform::SqlLiterals;

namespace receivables::sql {

namespace {

// The procedures are called with values by position, so one missing entry would move each later
// value into the wrong parameter. A wrong count throws std::logic_error, naming the statement and
// both counts, before any SQL text exists.
void expectValues(const char *statement, const QStringList &values, int count)
{
    if (values.size() != count)
        throw std::logic_error(std::string(statement) + ": " + std::to_string(values.size()) +
                               " values, the procedure takes " + std::to_string(count));
}

} // namespace

QString SaveInCharge(const QStringList &values)
{
    expectValues("SaveInCharge", values, 23);
    return QStringLiteral("RADIOLOGY..spRadio_SaveInCharge ") + SqlLiterals(values, {19, 23});
}

QString SaveOutCharge(const QStringList &values)
{
    expectValues("SaveOutCharge", values, 21);
    return QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge ") + SqlLiterals(values, {18, 21});
}

QString DoctorCharge(const QString &source, const QStringList &values)
{
    // Only `values` is counted: with the source put in front, the procedure receives seven.
    expectValues("DoctorCharge", values, 6);
    return QStringLiteral("RADIOLOGY..spRadio_DoctorCharge ") + SqlLiterals(QStringList{source} + values);
}

QString SaveRequestOnly(const QStringList &values)
{
    // The check covers the caller's 18 values; the two fixed ones are appended after it and make
    // 20.
    expectValues("SaveRequestOnly", values, 18);
    return QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly ") +
           SqlLiterals(values + QStringList{QStringLiteral("0"), QStringLiteral("Routine")});
}

QString CheckChargeSlips()
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckCSlip");
}

} // namespace receivables::sql
