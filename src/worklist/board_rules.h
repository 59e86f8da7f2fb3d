#pragma once
// The request status board's rules, apart from its window: the one-letter
// status of a row and its colour, which commands and popup items a row
// offers, which charge slips may be printed from it, and the reader's-fee
// slip number that follows a slip.

#include <QString>

#include <optional>

namespace worklist {

// The board's status letters, as its search computes them from the request
// row: X processed (charged), Y draft result, V verified result, S not yet
// processed, R cancelled.
// The text colour of a row of that status (&H.. colours); S keeps the
// grid's default (nullopt).
std::optional<long> BoardStatusColor(const QString &status);

// The legend under the grid: caption, shape colour and caption colour.
struct LegendEntry {
    const char *caption;
    long color;
    long captionColor;
};
inline constexpr LegendEntry BoardLegend[] = {
    {"Processed", 0xFF0000, 0xFF0000},
    {"Draft Results", 0xFF00FF, 0xFF00FF},
    {"Verified Results", 0xC000, 0x4000},
    {"Cancelled", 0xFF, 0xFF},
};

// What a click on a row turns on or off; an unset value is left as it was.
struct RowCommands {
    bool printRequest = false;
    std::optional<bool> timeOfProcedure; // "Edit Time of Procedure done"
    std::optional<bool> dateAndTimeItem; // "Entry of Date and time performed the procedure"
    bool editWithoutResult = false;      // "Edit Request W/O Result" and "Edit Request Details"
};
// `selected` is the status of the selection row, `current` of the current
// row (one and the same after a plain click).
RowCommands CommandsOnClick(const QString &selected, const QString &current);

// The popup menu's charge-slip items for a row pressed with the mouse.
struct PopupItems {
    bool shown = false;              // no menu at all for a cancelled row
    bool chargeslips = false;        // "Chargeslips" with "Exams/Items" and "Reader's Fee"
    bool chargeslipPrinting = false; // "Chargeslip Printing"
};
PopupItems PopupFor(const QString &status, const QString &slip, bool printSlipCashOnRequest,
                    bool separateReadersFeeSlip);

// Why a charge slip may not be printed from a row ("" when it may): a
// cancelled row, or a cash slip ("OR...") while cash slips are not printed
// on request.
QString ChargeSlipRefusal(const QString &status, const QString &slip, bool printSlipCashOnRequest);

// The slip after `code`: its first character, the number between the first
// and the last character plus one, written without leading zeros, and its
// last character (C1234X gives C1235X, C0099X gives C100X). nullopt for a
// code of fewer than three characters or whose middle is no whole number.
std::optional<QString> IncrementCodeNumber(const QString &code);

} // namespace worklist
