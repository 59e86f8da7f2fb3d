#include "cashier/cashpatient_rules.h"

#include "platform/vb/vb.h"

namespace cashier {

QString SurnameOf(const QString &patientName)
{
    const qsizetype comma = patientName.indexOf(QLatin1Char(','));
    if (comma >= 0) return patientName.left(comma);
    const qsizetype space = patientName.indexOf(QLatin1Char(' '));
    return space >= 0 ? patientName.left(space) : patientName;
}

QString WalkInBirthDate(const QString &stored)
{
    if (stored.trimmed().isEmpty()) return QString();
    return platform::vb::Format(stored, QStringLiteral("mm/dd/yyyy"));
}

int GroupTypeNumber(const QString &groupType)
{
    const QString text = groupType.trimmed();
    if (!platform::vb::IsNumeric(text)) return 0;
    return static_cast<int>(platform::vb::Val(text));
}

} // namespace cashier
