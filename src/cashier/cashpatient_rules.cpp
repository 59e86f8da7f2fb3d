/*
 * Small text rules with no database access: they cut, format or compare the strings they are given
 * and keep no state between calls.
 */
#include "cashier/cashpatient_rules.h"

#include "platform/vb/vb.h"

namespace cashier {

QString SurnameOf(const QString &patientName)
{
    // The comma is tried first so that a surname of several words stays whole. Without a comma, a
    // leading space gives an empty surname.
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
    // Val alone would read the leading digits of "3A" as 3; this test makes such text 0. A
    // fraction is cut off, so "2.7" gives 2.
    if (!platform::vb::IsNumeric(text)) return 0;
    return static_cast<int>(platform::vb::Val(text));
}

std::optional<QString> ReceiptOfAnotherPatient(const QString &orNumber, const QString &payerHospNum,
                                               const QString &payerName, const QString &chosenHospNum)
{
    const QString payer = payerHospNum.trimmed();
    // Blanks and letter case do not make two patients. A blank chosen number is still refused when
    // the receipt names a payer.
    if (payer.isEmpty() || payer.compare(chosenHospNum.trimmed(), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return QStringLiteral("O.R. number %1 was paid for %2 (hospital number %3), not for the patient "
                          "chosen (%4). Choose the receipt's own patient to charge it; nothing was "
                          "charged.")
        .arg(orNumber.trimmed(), payerName.trimmed(), payer, chosenHospNum.trimmed());
}

} // namespace cashier
