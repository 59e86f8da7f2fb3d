#pragma once
// A birth date as a clerk types it, read one way by the window that takes it
// and by the procedure that stores it, so that a date the window accepts is
// never refused by the save, nor stored as another day.

#include <QDate>
#include <QString>

#include <optional>

namespace platform {

// The day the text names, in any form the language reads as a date
// ("05/12/80", "May 12, 1980", "12 May 1980", "13/05/1980", "05.12.1980",
// "1980-05-12"); a time typed after it is dropped. Nothing for an empty
// text, a text that is no date, or a time alone.
std::optional<QDate> ReadBirthDate(const QString &text);

} // namespace platform
