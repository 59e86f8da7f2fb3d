/*
 * Judges a typed amount by trial conversion with CCur.
 */
#include "common/money_range.h"

#include "platform/vb/vb.h"

namespace common {

bool AmountFitsMoney(const QString &typed)
{
    try {
        platform::vb::CCur(QVariant(typed.trimmed()));
    } catch (const platform::VbError &e) {
        // Only overflow means too large: "abc" fails with another error and so passes here.
        return e.Number() != platform::VbError::Overflow;
    }
    return true;
}

QString AmountBeyondMoneyMessage(const QString &what)
{
    return QStringLiteral("%1 is beyond the largest amount the system can keep (922,337,203,685,477.58).")
        .arg(what);
}

} // namespace common
