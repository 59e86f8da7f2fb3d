#pragma once
// A request's film record as the film windows see it: the film codes 1 to 8
// with their sizes, where the films are, and how a count cell's text becomes
// a count. No window here: the film windows and their tests use these rules.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace masters {

using FilmCounts8 = std::array<int, 8>;

// The sizes of film codes 1 to 8; rows 6 and 7 swap and code 8 differs at
// GELDAN.
QStringList FilmSizes(const QString &clientCode);

// "QC", "RR", "BR", "F" by option index 0 to 3; -1 for any other code.
int LocationOption(const QString &code);
QString LocationCode(int option);
QString LocationCaption(int option);

// The number a cell's text begins with (blanks ignored, "" gives 0), not
// rounded: the quantity a stock posting carries.
double CellNumber(const QString &text);
// The count of a cell: its leading number rounded half to even; nothing
// when it falls outside what a count holds (-32768 to 32767).
std::optional<int> CellCount(const QString &text);
// A count as the film procedures take it: a blank in place of the sign when
// it is zero or more (" 3", "-1").
QString CountText(int count);
// A posting's quantity: the unrounded number as plain decimal text ("2.5").
QString QuantityText(double quantity);

// The date and time an exam was done, and a posting's date, in one form
// whatever the workstation's locale: "12/13/2026 09:05:00 AM".
QString FilmDateTimeText(const QDateTime &value);

// A count grid's layout: headings, the rows' first two columns, and which
// film code each row counts. One table for every film window.
struct FilmGridLayout {
    QStringList headings;
    std::vector<std::pair<QString, QString>> rows; // code or item, size or description
};

enum class FilmGridKind { FilmsUsed, FilmsWasted, InventoryXray, InventoryCt };
// The layout of a window's grid for the client and section form; an empty
// layout (no rows) where the window lays none out.
FilmGridLayout FilmGridLayoutFor(FilmGridKind kind, const QString &clientCode, const QString &sectionForm);

} // namespace masters
