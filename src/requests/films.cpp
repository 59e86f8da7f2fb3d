/*
 * Carries a line's seven film counts between the grid and a FilmCounts array, and keeps the films
 * window the program uses. The counts lie in seven adjacent columns from film1 on, so those
 * columns must stay together.
 */
#include "requests/films.h"

#include "common/messages.h"
#include "platform/vb/vb.h"

#include <algorithm>
#include <cmath>

namespace requests {

FilmCounts ReadFilmCounts(const common::GridCells &grid, const common::GridColumns &cols, int row)
{
    FilmCounts counts{};
    for (int i = 0; i < 7; ++i) {
        // The films window takes whole counts: the cell's leading number,
        // halves to the even count, kept within what the window holds.
        const double value = platform::vb::Round(platform::vb::Val(grid.Text(row, cols.film1 + i)));
        // Clamped while still a double, as casting a value beyond int's range is undefined. "2.5"
        // gives 2, "3.5" gives 4, "40000" gives 32767.
        counts[static_cast<size_t>(i)] = static_cast<int>(std::clamp(value, -32768.0, 32767.0));
    }
    return counts;
}

void WriteFilmCounts(common::GridCells &grid, const common::GridColumns &cols, int row,
                     const FilmCounts &counts)
{
    for (int i = 0; i < 7; ++i)
        grid.SetText(row, cols.film1 + i, QString::number(counts[static_cast<size_t>(i)]));
}

namespace {

class NotYetFilms : public FilmsDialog {
public:
    FilmCounts Show(const FilmCounts &counts) override
    {
        common::NotAvailable();
        return counts;
    }
};

} // namespace

namespace {
// Only the pointer is kept: the installer owns the window and must keep it alive while it is
// installed.
FilmsDialog *&installedFilms()
{
    static FilmsDialog *films = nullptr;
    return films;
}
} // namespace

FilmsDialog &ProgramFilmsDialog()
{
    static NotYetFilms films;
    return installedFilms() ? *installedFilms() : films;
}

void SetProgramFilmsDialog(FilmsDialog *dialog)
{
    installedFilms() = dialog;
}

} // namespace requests
