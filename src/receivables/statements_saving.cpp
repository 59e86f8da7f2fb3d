// The late-charge statements.
#include "receivables/saving_statements.h"

#include "platform/database/database.h"

#include <stdexcept>
#include <string>

using platform::SqlLiteral;

namespace receivables::sql {

namespace {

// The values quoted and joined by commas; before the values named in
// `blankBefore` (1-based) the comma is followed by a blank, as the
// procedures have always been called.
QString quotedValues(const QStringList &values, std::initializer_list<int> blankBefore = {})
{
    QString text;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
            for (int at : blankBefore)
                if (at == i + 1) text += QLatin1Char(' ');
        }
        text += SqlLiteral(values.at(i));
    }
    return text;
}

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
    return QStringLiteral("RADIOLOGY..spRadio_SaveInCharge ") + quotedValues(values, {19, 23});
}

QString SaveOutCharge(const QStringList &values)
{
    expectValues("SaveOutCharge", values, 21);
    return QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge ") + quotedValues(values, {18, 21});
}

QString DoctorCharge(const QString &source, const QStringList &values)
{
    expectValues("DoctorCharge", values, 6);
    return QStringLiteral("RADIOLOGY..spRadio_DoctorCharge ") + quotedValues(QStringList{source} + values);
}

QString SaveRequestOnly(const QStringList &values)
{
    expectValues("SaveRequestOnly", values, 18);
    return QStringLiteral("RADIOLOGY..spRadio_SaveRequestOnly ") +
           quotedValues(values + QStringList{QStringLiteral("0"), QStringLiteral("Routine")});
}

QString CheckChargeSlips()
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckCSlip");
}

} // namespace receivables::sql
