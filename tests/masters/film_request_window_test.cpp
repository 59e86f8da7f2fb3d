// The films command of an in-patient request window opens the films entry
// dialog the program installs: the counts typed come back into the exam
// line's film columns.
#include "support/request_window_suite.h"

#include "masters/frmfilms.h"
#include "requests/films.h"

namespace {

class FilmRequestWindow : public RequestWindowSuite {
protected:
    FilmRequestWindow() { masters::InstallFilmsDialog(); }
    ~FilmRequestWindow() override { requests::SetProgramFilmsDialog(nullptr); }
};

TEST_F(FilmRequestWindow, TheFilmsTypedComeBackIntoTheExamLine)
{
    openAdmission("100018", [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        typeExam(w, c, 1, "XR002");
        dialogs.OnShow<frmFilms>([](frmFilms &films) {
            EXPECT_EQ(films.grdTable->TextMatrix(1, 1), "8 X 10");
            ui::ClickCell(films.grdTable, 1, 2);
            ui::Type(films.txtEntry, "2.5");
            ui::Press(films.txtEntry, platform::vbKeyReturn);
            ui::Type(films.txtEntry, "3 films");
            ui::Click(films.cmdSave);
        });
        ui::ClickCell(w.grdTable, 1, c.film);
        ASSERT_TRUE(w.cmdFilm->Visible());
        ui::Click(w.cmdFilm);
        QStringList films;
        for (int i = 0; i < 7; ++i)
            films << w.grdTable->TextMatrix(1, c.film1 + i);
        EXPECT_EQ(films, (QStringList{"2", "3", "0", "0", "0", "0", "0"}));
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
