// The films entry dialog of the request windows, as the program installs it
// behind their films command: the section's films listed, counts typed and
// handed back however the dialog closes.
#include "film_fixture.h"

#include "masters/frmfilms.h"
#include "requests/films.h"

namespace {

// Opens the films dialog through the same hook the request windows use and plays a user's part in
// it. The constructor installs the dialog in program-wide state and the destructor takes it out
// again, so that it does not stay behind for later tests. Each test gives show() the opening
// counts and a callback that types and closes; what Show returns is what the opener would get
// back.
class FilmEntryTest : public FilmTest {
protected:
    FilmEntryTest() { masters::InstallFilmsDialog(); }
    ~FilmEntryTest() override { requests::SetProgramFilmsDialog(nullptr); }
    requests::FilmCounts show(const requests::FilmCounts &counts, std::function<void(frmFilms &)> user)
    {
        // The callback has to be registered before Show, which returns only with the final counts.
        dialogs.OnShow<frmFilms>(std::move(user));
        return requests::ProgramFilmsDialog().Show(counts);
    }
};

TEST_F(FilmEntryTest, TheSectionsFilmsAreListedAndTypedCountsComeBack)
{
    // The count at index i belongs to grid row i + 1, so the 5 at index 5 appears in row 6 and
    // comes back untouched although that row has no film.
    const requests::FilmCounts back = show({1, 0, 0, 0, 0, 5, 0}, [this](frmFilms &w) {
        EXPECT_EQ(w.Caption(), "Films Entry");
        QStringList films;
        for (int r = 1; r <= 8; ++r)
            films << w.grdTable->TextMatrix(r, 0) + " " + w.grdTable->TextMatrix(r, 1) + " " +
                         w.grdTable->TextMatrix(r, 2);
        // The five films of the X-ray master; rows without a film still show
        // the opener's counts, and row 8 is blank.
        EXPECT_EQ(films, (QStringList{"1 8 X 10 1", "2 10 X 12 0", "3 11 X 14 0",
                                      "4 14 X 14 (no longer stocked) 0", "5 14 X 17 0", "  5", "  0", "  "}));
        // Enter and Down each store the cell and move the entry box one row down, so the later
        // counts need no click: 2.6 becomes 3 in row 1, abc becomes 0 in row 2 and -2 lands in row
        // 3.
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "2.6");
        ui::Press(w.txtEntry.get(), platform::vbKeyReturn);
        ui::Type(w.txtEntry.get(), "abc");
        ui::Press(w.txtEntry.get(), platform::vbKeyDown);
        ui::Type(w.txtEntry.get(), "-2");
        ui::Click(w.cmdSave.get());
    });
    EXPECT_EQ(back, (requests::FilmCounts{3, 0, -2, 0, 0, 5, 0}));
}

TEST_F(FilmEntryTest, OkAsksForACountAndCancelHandsBackWhatWasTyped)
{
    // This answer is for the second dialog, as the first closes without asking. OK looks at the
    // number typed, not the rounded count: 0.4 passes as above 0 but is handed back as 0.
    dialogs.Answer("You have to enter the film sizes.");
    const requests::FilmCounts back = show({}, [this](frmFilms &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "0.4");
        typeCount(w.grdTable.get(), w.txtEntry.get(), 3, 2, "-2");
        ui::Click(w.cmdSave.get()); // 0.4 is above 0: it closes
    });
    EXPECT_EQ(back, (requests::FilmCounts{0, 0, -2, 0, 0, 0, 0}));
    const requests::FilmCounts cancelled = show({}, [this](frmFilms &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "-3");
        ui::Click(w.cmdSave.get()); // no count above 0: it stays
        ASSERT_TRUE(w.IsLoaded());
        ui::Click(w.cmdClose.get());
    });
    EXPECT_EQ(cancelled, (requests::FilmCounts{-3, 0, 0, 0, 0, 0, 0}));
}

TEST_F(FilmEntryTest, ACountOutOfRangeKeepsTheDialogOpen)
{
    // 40000 is past the largest count, 32767, so OK names the row and its film and leaves the
    // dialog open; typing 4 over it lets the next OK through.
    dialogs.Answer("row 2 (10 X 12)");
    const requests::FilmCounts back = show({1, 1, 0, 0, 0, 0, 0}, [this](frmFilms &w) {
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "40000");
        ui::Click(w.cmdSave.get());
        ASSERT_TRUE(w.IsLoaded());
        typeCount(w.grdTable.get(), w.txtEntry.get(), 2, 2, "4");
        ui::Click(w.cmdSave.get());
    });
    EXPECT_EQ(back, (requests::FilmCounts{1, 4, 0, 0, 0, 0, 0}));
}

TEST_F(FilmEntryTest, ASectionWithoutFilmsHandsBackTheOpenersCounts)
{
    section("MR");
    dialogs.Answer("Error loading film build file. Unable to proceed.");
    const requests::FilmCounts back = show({2, 0, 0, 0, 0, 0, 1}, [](frmFilms &w) {
        // With no films listed OK is disabled, and Escape in the grid is the way out; the opener's
        // counts return unchanged.
        EXPECT_FALSE(w.cmdSave->Enabled());
        ui::Press(w.grdTable.get(), platform::vbKeyEscape);
    });
    EXPECT_EQ(back, (requests::FilmCounts{2, 0, 0, 0, 0, 0, 1}));
}

TEST_F(FilmEntryTest, AtSotanTheDialogWantsACountBeforeItCloses)
{
    common::Prog.ClientCode = "SOTAN";
    // One answer for each refused attempt to close: the Close button, then the unload. Only after
    // row 1 holds a 1 does Close succeed.
    dialogs.Answer("You have to enter the film sizes.").Answer("You have to enter the film sizes.");
    const requests::FilmCounts back = show({}, [this](frmFilms &w) {
        ui::Click(w.cmdClose.get());
        ASSERT_TRUE(w.IsLoaded());
        w.Unload(); // the close box
        ASSERT_TRUE(w.IsLoaded());
        typeCount(w.grdTable.get(), w.txtEntry.get(), 1, 2, "1");
        ui::Click(w.cmdClose.get());
    });
    EXPECT_EQ(back, (requests::FilmCounts{1, 0, 0, 0, 0, 0, 0}));
}

} // namespace
