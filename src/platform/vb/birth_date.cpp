#include "platform/vb/birth_date.h"

#include "platform/vb/vb.h"

namespace platform {

std::optional<QDate> ReadBirthDate(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty() || !vb::IsDate(typed)) return std::nullopt;
    const QDateTime read = vb::CDate(typed);
    // A time alone reads as the language's zero day, which is nobody's birth.
    if (vb::IsTimeOnly(read)) return std::nullopt;
    return read.date();
}

} // namespace platform
