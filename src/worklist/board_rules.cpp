/*
 * Turns a row's status letter and slip number into colours, enabled commands, popup items and
 * refusal messages, and works out the next slip number. The functions keep no state, and they trim
 * the status before comparing it, so a padded letter still matches.
 */
#include "worklist/board_rules.h"

#include <limits>

namespace worklist {

std::optional<long> BoardStatusColor(const QString &status)
{
    const QString s = status.trimmed();
    // The bytes run blue, green, red: 0xFF0000 is blue and 0xFF is red.
    if (s == QLatin1String("X")) return 0xFF0000;
    if (s == QLatin1String("Y")) return 0xFF00FF;
    if (s == QLatin1String("V")) return 0xC000;
    if (s == QLatin1String("R")) return 0xFF;
    return std::nullopt;
}

RowCommands CommandsOnClick(const QString &selected, const QString &current)
{
    RowCommands c;
    const bool cancelled = selected.trimmed() == QLatin1String("R");
    c.printRequest = !cancelled;
    if (!cancelled) {
        c.timeOfProcedure = true;
        c.dateAndTimeItem = true;
    }
    // Only a processed request without a result is edited or timed.
    c.editWithoutResult = current.trimmed() == QLatin1String("X");
    // This final value follows the current row alone. With both rows "S", printing and the date
    // item are on but this is off; with both "R", the date item stays unset, so the window leaves
    // it as it was.
    c.timeOfProcedure = c.editWithoutResult;
    return c;
}

PopupItems PopupFor(const QString &status, const QString &slip, bool printSlipCashOnRequest,
                    bool separateReadersFeeSlip)
{
    PopupItems p;
    if (status.trimmed() == QLatin1String("R")) return p;
    p.shown = true;
    // A cash slip is decided first, whatever separateReadersFeeSlip says. "OR15" with cash
    // printing off shows the menu with neither charge-slip item on.
    if (slip.trimmed().startsWith(QLatin1String("OR")))
        p.chargeslipPrinting = printSlipCashOnRequest;
    else if (separateReadersFeeSlip)
        p.chargeslips = true;
    else
        p.chargeslipPrinting = true;
    return p;
}

QString ChargeSlipRefusal(const QString &status, const QString &slip, bool printSlipCashOnRequest)
{
    // Tested first, so a cancelled cash slip is refused as cancelled.
    if (status.trimmed() == QLatin1String("R")) return QStringLiteral("Can't print cancelled transaction!");
    if (slip.trimmed().left(2) == QLatin1String("OR") && !printSlipCashOnRequest)
        return QStringLiteral("Can't print chargeslip for cash basis!");
    return QString();
}

std::optional<QString> IncrementCodeNumber(const QString &code)
{
    if (code.size() < 3) return std::nullopt;
    const QString middle = code.mid(1, code.size() - 2);
    // The digit test is needed because toULongLong would accept blanks around the number.
    for (const QChar ch : middle)
        if (!ch.isDigit()) return std::nullopt;
    bool ok = false;
    const qulonglong number = middle.toULongLong(&ok);
    // Too many digits make ok false, and the largest value is refused because adding one would
    // wrap to 0. The number may grow by a digit: C999X gives C1000X.
    if (!ok || number == std::numeric_limits<qulonglong>::max()) return std::nullopt;
    return code.left(1) + QString::number(number + 1) + code.right(1);
}

} // namespace worklist
