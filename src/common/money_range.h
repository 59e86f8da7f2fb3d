#pragma once
// The one range of money: what a money column holds on either server
// (-922,337,203,685,477.5808 to 922,337,203,685,477.5807). A window refuses
// an amount beyond it in words before it sends it, rather than leave the
// server to refuse it, or to keep it as another figure.

#include <QString>

namespace common {

// False for a number beyond the range of money; true for any other text (a
// text that is no number is the caller's own refusal).
bool AmountFitsMoney(const QString &typed);
// "<what> is beyond the largest amount the system can keep
// (922,337,203,685,477.58)."
QString AmountBeyondMoneyMessage(const QString &what);

} // namespace common
