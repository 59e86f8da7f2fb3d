#pragma once
// The films of an exam line: the counts of films 1 to 7 kept in the line's
// hidden columns, handed to the films window and taken back from it.

#include "common/request_grid.h"

#include <array>

namespace requests {

using FilmCounts = std::array<int, 7>;

// The line's counts as the films window takes them: each cell's leading
// number ("" as 0), rounded half to even.
FilmCounts ReadFilmCounts(const common::GridCells &grid, const common::GridColumns &cols, int row);
void WriteFilmCounts(common::GridCells &grid, const common::GridColumns &cols, int row,
                     const FilmCounts &counts);

// The films window: shown modal with the counts, it gives back the counts as
// they stood when it closed.
class FilmsDialog {
public:
    virtual ~FilmsDialog() = default;
    virtual FilmCounts Show(const FilmCounts &counts) = 0;
};
// The films window the program installed at start-up; until one is
// installed, says "This command is not available yet." and gives the counts
// back.
FilmsDialog &ProgramFilmsDialog();
// Installs the program's films window (kept for the run; nullptr restores
// the default).
void SetProgramFilmsDialog(FilmsDialog *dialog);

} // namespace requests
