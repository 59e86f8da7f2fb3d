/*
 * Lets the user type a count beside each film type of the current group and turns the counted
 * types into one text. Form_Load lists the types with a count of 0 and empties films_; OK builds
 * films_ from the grid through FilmsText and closes. Films() is meant to be read after the modal
 * window has closed.
 */
#include "masters/frmfilmtype.h"

#include "masters/film_counts.h"
#include "masters/statements.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmFilmType::Design()
{
    FixedDialog(*this, QStringLiteral("Films"), 6000, 5200);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Films"), 560);
    Shape1->Move(0, 4400, 6000, 60);
    Place(
        {{Frame1, nullptr, 120, 660, 5700, 3600, "List of Films"}, {grdFilms, Frame1, 120, 270, 5450, 3200}});
    ButtonRow(5820, 4560, {{cmdOk, "&Ok"}, {cmdClose, "&Close"}}, 1300);
    grdFilms->SetFixedRows(1);
    grdFilms->SetFixedCols(1);
    grdFilms->SetRows(1);
    grdFilms->SetCols(4);
    SetGridColumns(*grdFilms, {{"", 200}, {"Code", 800}, {"Description", 2900}, {"No. of Films", 1200}});
    grdFilms->SetCellAlignment(0, 1, flexAlignCenterCenter);
    grdFilms->SetCellAlignment(0, 3, flexAlignCenterCenter);

    grdFilms->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            cmdOk_Click();
            return;
        }
        FlexGrid &grid = *grdFilms;
        // Only the count column of a film row takes digits, and each digit replaces the cell:
        // typing 1 and then 2 leaves 2, so a typed count runs from 0 to 9.
        if (grid.Col() == 3 && grid.Row() >= 1 && KeyAscii >= '0' && KeyAscii <= '9')
            grid.SetTextMatrix(grid.Row(), 3, QString(QChar(KeyAscii)));
    };
    cmdOk->Click = [this] { cmdOk_Click(); };
    cmdClose->SetCancel(true); // Esc closes the window
    cmdClose->Click = [this] { Unload(); };
}

void frmFilmType::Form_Load()
{
    common::ApplyColorScheme({nullptr, Shape2, Label6});
    if (const auto colors = common::ActiveColorScheme()) common::PaintBand(*Shape1, colors->band);
    grdFilms->SetRows(1);
    // Every section's films are listed, not X-ray's alone: the group's film
    // types are the section's.
    try {
        Recordset rs = common::Open(masters::sql::FilmTypesOfGroup(Prog.CurrentGtype));
        // The leading tab leaves the narrow fixed column empty, so code, description and count
        // land in columns 1, 2 and 3.
        for (; !rs.Eof(); rs.MoveNext())
            grdFilms->AddItem(QStringLiteral("\t") + rs.Text(QStringLiteral("Code")) + QStringLiteral("\t") +
                              rs.Text(QStringLiteral("Description")) + QStringLiteral("\t0"));
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The film types could not be read: ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
    }
    if (grdFilms->Rows() > 1) {
        // Starts on the first film's count, where digits are accepted at once; an empty list has
        // no such row.
        grdFilms->SetRow(1);
        grdFilms->SetCol(3);
    }
    // Drops the text of an earlier opening, so closing without OK hands back an empty one.
    films_.clear();
}

void frmFilmType::cmdOk_Click()
{
    std::vector<masters::CountedFilm> counted;
    // Row 0 holds the headings. The description, not the code, goes into the text.
    for (int row = 1; row < grdFilms->Rows(); ++row)
        counted.push_back({grdFilms->TextMatrix(row, 2), grdFilms->TextMatrix(row, 3)});
    films_ = masters::FilmsText(counted);
    Unload();
}
