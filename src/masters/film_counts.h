#pragma once
// The films picked per film type as one text: "(count)description" for
// every type whose count is not "0", joined by ";".

#include <QString>

#include <vector>

namespace masters {

struct CountedFilm {
    QString description;
    QString count;
};

QString FilmsText(const std::vector<CountedFilm> &films);

} // namespace masters
