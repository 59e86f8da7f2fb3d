/*
 * Turns the client, the section and the cell texts into what the film windows show and post.
 * FilmGridLayoutFor picks a grid by kind and client: filmCodeRows gives eight numbered rows with
 * the sizes of FilmSizes, roxItems gives item rows from two fixed lists. On the way back,
 * CellNumber reads a cell's number, CellCount narrows it to a whole count, and CountText and
 * QuantityText write numbers as text. No function changes shared state, so they can be called in
 * any order.
 */
#include "masters/film_record.h"

#include "platform/vb/vb.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace masters {

namespace {

// Paired with RoxSizes by index: item 1172 goes with "(11X14)". Both lists must change together.
const QStringList RoxItems{QStringLiteral("1170"), QStringLiteral("1171"), QStringLiteral("1172"),
                           QStringLiteral("1173"), QStringLiteral("1174")};
const QStringList RoxSizes{QStringLiteral("(8X10)"), QStringLiteral("(10X12)"), QStringLiteral("(11X14)"),
                           QStringLiteral("(14X14)"), QStringLiteral("(14X17)")};

bool isRox(const QString &client)
{
    return client.trimmed().compare(QStringLiteral("ROX"), Qt::CaseInsensitive) == 0;
}

FilmGridLayout filmCodeRows(const QString &clientCode, const QString &countHeading)
{
    FilmGridLayout layout;
    layout.headings = {QStringLiteral("Film Code"), QStringLiteral("Film Size"), countHeading};
    const QStringList sizes = FilmSizes(clientCode);
    // Film codes start at 1 and the size list at 0, so code 6 reads index 5. FilmSizes must keep
    // returning at least eight entries.
    for (int code = 1; code <= 8; ++code)
        layout.rows.emplace_back(QString::number(code), sizes.at(code - 1));
    return layout;
}

// count must not exceed five, the length of the two lists.
FilmGridLayout roxItems(const QStringList &headings, int count)
{
    FilmGridLayout layout;
    layout.headings = headings;
    for (int i = 0; i < count; ++i)
        layout.rows.emplace_back(RoxItems.at(i), RoxSizes.at(i));
    return layout;
}

} // namespace

QStringList FilmSizes(const QString &clientCode)
{
    if (clientCode.trimmed().compare(QStringLiteral("GELDAN"), Qt::CaseInsensitive) == 0)
        return {QStringLiteral("8x10"),  QStringLiteral("10x12"), QStringLiteral("11x14"),
                QStringLiteral("14x14"), QStringLiteral("14x17"), QStringLiteral("17x24"),
                QStringLiteral("15x30"), QStringLiteral("12x12")};
    // The position is the film code: code 6 is 15x30 here but 17x24 in the list above.
    return {QStringLiteral("8x10"),  QStringLiteral("10x12"), QStringLiteral("11x14"),
            QStringLiteral("14x14"), QStringLiteral("14x17"), QStringLiteral("15x30"),
            QStringLiteral("17x24"), QStringLiteral("SCF")};
}

int LocationOption(const QString &code)
{
    static const QStringList codes{QStringLiteral("QC"), QStringLiteral("RR"), QStringLiteral("BR"),
                                   QStringLiteral("F")};
    // The search respects case: " RR " gives 1, "rr" gives -1.
    return static_cast<int>(codes.indexOf(code.trimmed()));
}

QString LocationCode(int option)
{
    static const QStringList codes{QStringLiteral("QC"), QStringLiteral("RR"), QStringLiteral("BR"),
                                   QStringLiteral("F")};
    return option >= 0 && option < codes.size() ? codes.at(option) : QString();
}

QString LocationCaption(int option)
{
    static const QStringList captions{QStringLiteral("QC - Quality Control"),
                                      QStringLiteral("RR - Reading Room"), QStringLiteral("BR - Borrowed"),
                                      QStringLiteral("F - Filed")};
    return option >= 0 && option < captions.size() ? captions.at(option) : QString();
}

double CellNumber(const QString &text)
{
    return platform::vb::Val(text);
}

std::optional<int> CellCount(const QString &text)
{
    // Rounding comes before the range test, so 32767.4 is accepted as 32767 while 32767.6 gives
    // nothing; 2.5 becomes 2. The finite test must precede the cast, which is undefined for
    // infinity and NaN.
    const double value = platform::vb::Round(CellNumber(text));
    if (!std::isfinite(value) || value < -32768.0 || value > 32767.0) return std::nullopt;
    return static_cast<int>(value);
}

QString CountText(int count)
{
    return count >= 0 ? QStringLiteral(" ") + QString::number(count) : QString::number(count);
}

QString QuantityText(double quantity)
{
    // Fifteen significant digits hide binary remainders: 0.1 + 0.2 is written as "0.3".
    return QLocale::c().toString(quantity, 'g', 15);
}

QString FilmDateTimeText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

FilmGridLayout FilmGridLayoutFor(FilmGridKind kind, const QString &clientCode, const QString &sectionForm)
{
    // Only the films used grid looks at the section form; " ctscan" matches too.
    const QString form = sectionForm.trimmed().toUpper();
    switch (kind) {
    case FilmGridKind::FilmsUsed:
        if (!isRox(clientCode)) return filmCodeRows(clientCode, QStringLiteral("Films Used"));
        if (form == QStringLiteral("CTSCAN"))
            return {{QStringLiteral("ItemID"), QStringLiteral("Film Used"), QStringLiteral("Quantity")},
                    {{RoxItems.at(0), QStringLiteral("KODAK DRYFILM")}}};
        // Every other section counts the X-ray items.
        return roxItems({QStringLiteral("ItemID"), QStringLiteral("Film Sizes"), QStringLiteral("Film Used")},
                        5);
    case FilmGridKind::FilmsWasted:
        if (!isRox(clientCode)) return filmCodeRows(clientCode, QStringLiteral("Wasted"));
        return roxItems({QStringLiteral("ItemID"), QStringLiteral("Film Sizes"), QStringLiteral("Film Used")},
                        5);
    case FilmGridKind::InventoryXray: {
        FilmGridLayout layout = filmCodeRows(clientCode, QString());
        layout.headings = {QStringLiteral("Film Code"), QStringLiteral("Film Size"), QString(), QString()};
        return layout;
    }
    case FilmGridKind::InventoryCt:
        return {{QStringLiteral("Film Code"), QStringLiteral("Film Used"), QString(), QString()},
                {{QStringLiteral("1"), QStringLiteral("KODAK DRYFILM")}}};
    }
    // Reached only by a value outside the four kinds.
    return {};
}

} // namespace masters
