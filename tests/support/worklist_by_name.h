#pragma once
// The worklist's search by a name of every date, as the X-ray clerk with the
// previous files' right sends it: the newest 100 pending and drafted
// requests of the name (the search box's pieces: the last name, an
// apostrophe as typed or as a backtick).

#include "worklist/worklist_query.h"

#include <QString>

QString XrayWorklistOfEveryDateBy(const worklist::SearchPieces &name);
