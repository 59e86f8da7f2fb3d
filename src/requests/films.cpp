#include "requests/films.h"

#include "common/messages.h"

namespace requests {

FilmCounts ReadFilmCounts(const common::GridCells &, const common::GridColumns &, int)
{
    common::NotBuiltYet("Reading a line's films");
}

void WriteFilmCounts(common::GridCells &, const common::GridColumns &, int, const FilmCounts &)
{
    common::NotBuiltYet("Writing a line's films");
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

FilmsDialog &ProgramFilmsDialog()
{
    static NotYetFilms films;
    return films;
}

} // namespace requests
