/*
 * Lets the user count the films of one exam line in a modal grid, and serves as the films dialog
 * of the request windows. The adapter at the end puts the caller's counts into Film, shows the
 * form and returns what Film then holds. Loading copies Film into the grid beside the section's
 * films; takeCounts copies the grid back, both on Save and as the form unloads. Film must
 * therefore be set before the form is shown.
 */
#include "masters/frmfilms.h"

#include "masters/film_count_grid.h"
#include "masters/statements.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"
#include "requests/films.h"

using namespace platform;
using common::Prog;

namespace {

// Spaces around the client code and its case are ignored, so " sotan " matches. For this client
// the dialog does not close by Cancel without a count above zero.
bool atSotan()
{
    return Prog.ClientCode.trimmed().compare(QStringLiteral("SOTAN"), Qt::CaseInsensitive) == 0;
}

const QString NoFilmSizes = QStringLiteral("You have to enter the film sizes.");

} // namespace

void frmFilms::Design()
{
    FixedDialog(*this, QStringLiteral("Films Entry"), 6200, 4300);
    Place({{grdTable, nullptr, 120, 120, 5900, 3300}, {txtEntry, nullptr, 120, 120, 1000, 285}});
    ButtonRow(6020, 3540, {{cmdSave, "&OK"}, {cmdClose, "&Cancel"}});
    cmdClose->SetCancel(true);
    txtEntry->SetBackColor(RGB(255, 255, 192));
    masters::FilmCountEditor::Attach(*grdTable, *txtEntry);
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmFilms::Form_Load()
{
    common::ApplyColorScheme({this, nullptr, nullptr});
    // While this flag is set Form_Unload leaves Film alone, so it is cleared before the film
    // master is read.
    loadFailed_ = false;
    grdTable->Clear();
    grdTable->SetCols(3);
    // One heading row and a row for each of the eight Film slots: row r belongs to Film[r - 1].
    grdTable->SetRows(9);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(2);
    Recordset rs = common::Open(masters::sql::SectionFilms(Prog.CurrentRevenueID));
    if (rs.Eof()) {
        MsgBox(QStringLiteral("Error loading film build file. Unable to proceed."), vbOKOnly);
        loadFailed_ = true;
        cmdSave->SetEnabled(false);
        return;
    }
    SetGridColumns(*grdTable, {{"Code", 800}, {"Description", 3300}, {"Films Used", 1300}});
    // The loop ends at the seventh row or the last record, whichever comes first. With three
    // films, rows 4 to 7 stay without a code but still get their count below.
    for (int row = 1; row <= 7 && !rs.Eof(); ++row, rs.MoveNext()) {
        grdTable->SetTextMatrix(row, 0, rs.Text(QStringLiteral("Code")));
        grdTable->SetTextMatrix(row, 1, rs.Text(QStringLiteral("Description")));
    }
    for (int row = 1; row <= 7; ++row)
        grdTable->SetTextMatrix(row, 2, QString::number(Film[static_cast<size_t>(row - 1)]));
}

bool frmFilms::takeCounts()
{
    QString refusal;
    const std::optional<masters::FilmCounts8> counts = masters::ReadGridCounts(*grdTable, 2, refusal);
    if (!counts) {
        MsgBox(refusal, vbInformation, common::ProgramTitle);
        return false;
    }
    // Film is touched only after the whole grid was read, so a refused cell leaves the earlier
    // counts complete.
    for (size_t i = 0; i < 8; ++i)
        Film[i] = (*counts)[i];
    return true;
}

// Unlike Cancel, Save asks for at least one count at every client.
void frmFilms::cmdSave_Click()
{
    const bool counted = masters::AnyCountAboveZero(*grdTable, 2);
    if (!takeCounts()) return;
    if (!counted) {
        MsgBox(NoFilmSizes, vbCritical);
        return;
    }
    Unload();
}

void frmFilms::cmdClose_Click()
{
    if (atSotan() && !masters::AnyCountAboveZero(*grdTable, 2)) {
        MsgBox(NoFilmSizes, vbCritical);
        return;
    }
    Unload();
}

void frmFilms::Form_Unload(int &Cancel)
{
    // Without the film master the opener's counts go back as they came.
    if (loadFailed_) return;
    if (atSotan() && !masters::AnyCountAboveZero(*grdTable, 2)) {
        MsgBox(NoFilmSizes, vbCritical);
        // A nonzero Cancel keeps the form open, so the user can correct the grid.
        Cancel = 1;
        return;
    }
    // However it closes, the dialog hands back what was typed.
    if (!takeCounts()) Cancel = 1;
}

namespace masters {

namespace {

class FilmsEntryDialog : public requests::FilmsDialog {
public:
    requests::FilmCounts Show(const requests::FilmCounts &counts) override
    {
        frmFilms &films = frmFilms::Default();
        for (size_t i = 0; i < counts.size(); ++i)
            films.Film[i] = counts[i];
        films.Show(vbModal);
        requests::FilmCounts back{};
        for (size_t i = 0; i < back.size(); ++i)
            back[i] = films.Film[i];
        return back;
    }
};

} // namespace

void InstallFilmsDialog()
{
    // The request windows keep working through this pointer after the function returns, so the
    // object has to be static.
    static FilmsEntryDialog dialog;
    requests::SetProgramFilmsDialog(&dialog);
}

} // namespace masters
