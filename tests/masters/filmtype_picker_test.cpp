// The film type picker: counts typed per film type come back as one text.
#include "loan_fixture.h"

#include "masters/frmfilmtype.h"

#include "platform/forms/keys.h"

namespace {

// Types film counts into the picker's grid and checks the one text that Films() gives back once
// the window has closed. OK and Enter build that text from the counted rows, while Close leaves it
// empty. Films() is read after the form has unloaded, so the result must outlive the window.
class FilmPickerTest : public FilmWindowTest {
protected:
    // The keys go to the grid itself, so the count cell has to be clicked first to make it the
    // current one.
    void count(frmFilmType &w, int row, const QString &keys)
    {
        ui::ClickCell(w.grdFilms, row, 3);
        ui::Type(w.grdFilms, keys);
    }
};

TEST_F(FilmPickerTest, CountsComeBackAsOneText)
{
    struct Case {
        const char *name;
        std::vector<std::pair<int, const char *>> typed;
        const char *films;
    };
    // Each counted row gives its count in brackets and then its description, joined by semicolons
    // in row order; uncounted rows are left out. A count is one digit, so typing 4 and then 7
    // leaves 7.
    const Case cases[] = {
        {"two rows", {{1, "2"}, {2, "1"}}, "(2)8 X 10;(1)10 X 12"},
        {"a second digit replaces the first", {{3, "47"}}, "(7)11 X 14"},
        {"letters leave the count", {{1, "x"}}, ""},
        {"nothing counted", {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmFilmType &w = ui::Open<frmFilmType>();
        EXPECT_EQ(w.Caption(), "Films");
        ASSERT_EQ(w.grdFilms->Rows(), 6); // every film type of the group, active or not
        EXPECT_EQ(w.grdFilms->TextMatrix(0, 3), "No. of Films");
        EXPECT_EQ(w.grdFilms->TextMatrix(4, 2), "14 X 14 (no longer stocked)");
        for (const auto &[row, keys] : c.typed)
            count(w, row, keys);
        ui::Click(w.cmdOk);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_EQ(w.Films(), c.films);
    }
}

TEST_F(FilmPickerTest, EnterTakesTheCountsAndCloseDropsThem)
{
    frmFilmType &w = ui::Open<frmFilmType>();
    count(w, 5, "3");
    ui::Press(w.grdFilms, platform::vbKeyReturn);
    EXPECT_EQ(w.Films(), "(3)14 X 17");
    // Opening again must start empty, or the earlier (3)14 X 17 would pass for a new choice.
    frmFilmType &again = ui::Open<frmFilmType>();
    EXPECT_EQ(again.Films(), "");
    count(again, 1, "5");
    ui::Click(again.cmdClose);
    EXPECT_EQ(again.Films(), "");
}

TEST_F(FilmPickerTest, EverySectionListsItsOwnFilmTypes)
{
    section("CT");
    frmFilmType &w = ui::Open<frmFilmType>();
    ASSERT_EQ(w.grdFilms->Rows(), 3);
    EXPECT_EQ(w.grdFilms->TextMatrix(1, 2), "14 X 17 LASER");
    count(w, 2, "1");
    ui::Click(w.cmdOk);
    EXPECT_EQ(w.Films(), "(1)11 X 14 LASER");
}

} // namespace
