/*
 * Builds the films text by comparing each count as text, so "" or "00" is still listed and only
 * "0" drops out.
 */
#include "masters/film_counts.h"

#include <QStringList>

namespace masters {

QString FilmsText(const std::vector<CountedFilm> &films)
{
    QStringList parts;
    for (const CountedFilm &film : films)
        if (film.count != QLatin1String("0"))
            parts << QStringLiteral("(") + film.count + QStringLiteral(")") + film.description;
    return parts.join(QLatin1Char(';'));
}

} // namespace masters
