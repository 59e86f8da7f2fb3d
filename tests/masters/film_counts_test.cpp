// How a count cell's text becomes a count, and how counts and quantities go
// to the film procedures.
#include "masters/film_record.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A cell's text takes two routes here: CellCount rounds it to a whole count, or to none when it is
// out of range, and CountText writes that count for the film procedures; CellNumber with
// QuantityText keeps the fraction for stock. The later tests pin the tables that choose film
// sizes, grid rows and location codes.
TEST(FilmCounts, ACellsTextBecomesItsLeadingNumberRoundedHalfToEven)
{
    struct Case {
        const char *text;
        std::optional<int> count;
        const char *sent;     // as the film procedures take it
        const char *quantity; // as a stock posting carries it
    };
    // Ties go to the even neighbour, so 3.5 gives 4 but 2.5 gives 2, while their quantities stay
    // 3.5 and 2.5. A count must lie within -32768 to 32767; 40000 has none, yet is still written
    // as a quantity. A count of zero or more is sent with a space where the minus sign would
    // stand.
    const Case cases[] = {
        {" 3", 3, " 3", "3"},
        {"-2", -2, "-2", "-2"},
        {"3.5", 4, " 4", "3.5"},
        {"2.5", 2, " 2", "2.5"},
        {"2.6", 3, " 3", "2.6"},
        {"3 films", 3, " 3", "3"},
        {"x", 0, " 0", "0"},
        {"abc", 0, " 0", "0"},
        {"", 0, " 0", "0"},
        {"32767", 32767, " 32767", "32767"},
        {"-32768", -32768, "-32768", "-32768"},
        {"40000", std::nullopt, nullptr, "40000"},
        {"-32769", std::nullopt, nullptr, "-32769"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<int> count = masters::CellCount(QString::fromUtf8(c.text));
        EXPECT_EQ(count, c.count);
        if (count) {
            EXPECT_EQ(masters::CountText(*count), QString::fromUtf8(c.sent));
        }
        EXPECT_EQ(masters::QuantityText(masters::CellNumber(QString::fromUtf8(c.text))),
                  QString::fromUtf8(c.quantity));
    }
}

TEST(FilmCounts, TheFilmSizesFollowTheClient)
{
    // mid(5) skips the first five sizes, so only the end of each client's list is compared.
    EXPECT_EQ(masters::FilmSizes("KEL").mid(5), (QStringList{"15x30", "17x24", "SCF"}));
    EXPECT_EQ(masters::FilmSizes("GELDAN").mid(5), (QStringList{"17x24", "15x30", "12x12"}));
    const masters::FilmGridLayout rox =
        masters::FilmGridLayoutFor(masters::FilmGridKind::FilmsUsed, "ROX", "XRAY");
    // The size is asserted because front() on an empty list is undefined.
    ASSERT_EQ(rox.rows.size(), 5u);
    EXPECT_EQ(rox.rows.front(), std::make_pair(QString("1170"), QString("(8X10)")));
    EXPECT_EQ(rox.headings, (QStringList{"ItemID", "Film Sizes", "Film Used"}));
    const masters::FilmGridLayout roxCt =
        masters::FilmGridLayoutFor(masters::FilmGridKind::FilmsUsed, "ROX", "CTSCAN");
    ASSERT_EQ(roxCt.rows.size(), 1u);
    EXPECT_EQ(roxCt.rows.front().second, "KODAK DRYFILM");
    // The waste grid has no CT layout.
    EXPECT_EQ(masters::FilmGridLayoutFor(masters::FilmGridKind::FilmsWasted, "ROX", "CTSCAN").rows.size(),
              5u);
}

TEST(FilmCounts, LocationsByOption)
{
    // LocationOption turns a code into its option number, with -1 for an unknown or empty code;
    // LocationCode goes the other way.
    EXPECT_EQ(masters::LocationOption("BR"), 2);
    EXPECT_EQ(masters::LocationOption("F"), 3);
    EXPECT_EQ(masters::LocationOption("X"), -1);
    EXPECT_EQ(masters::LocationOption(""), -1);
    EXPECT_EQ(masters::LocationCode(0), "QC");
}

} // namespace
