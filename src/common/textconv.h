#pragma once
// Conversions of field text as the shared procedures apply them.

#include <QString>

#include <optional>

namespace common {

// A switch stored as text: "0"/"False" off, "True" or any other number on.
// Empty or other text does not convert.
std::optional<bool> TextToBool(const QString &text);
// A whole number from text (rounded half to even); empty or other text does
// not convert.
std::optional<int> TextToInt(const QString &text);
// Whether the whole text reads as a number.
bool IsNumericText(const QString &text);
// A number from text, 0 when it does not read as one.
double TextToDouble(const QString &text);

} // namespace common

#include "platform/vb/currency.h"

#include <QVariant>

namespace common {
// A field value as money; Null (and text that is no number) is 0.
platform::Currency ValueToCurrency(const QVariant &value);
// A field value as a double; Null (and text that is no number) is 0.
double ValueToDouble(const QVariant &value);
} // namespace common
