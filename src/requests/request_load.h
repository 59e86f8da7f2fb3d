#pragma once
// Bringing a ward request or a schedule into a request window: the server
// gives the requested exams laid out as the window's exam grid from column
// 1, named as the grid's headers, then the request's number, doctor,
// portable and STAT marks, which are read from the first row and not shown.

#include "common/request_grid.h"

#include <QString>

#include <optional>

namespace platform {
class Connection;
class Recordset;
} // namespace platform

namespace requests {

// What the first row of a loaded request says of the whole request.
struct LoadedRequest {
    QString requestNum, doctorId, doctorName, stat;
    bool portable = false;
    int lines = 0;
};

// Replaces the grid's lines with the rows: the result's column names become
// the header row, columns beyond the grid's are cut off.
LoadedRequest BindRequestRows(common::GridCells &grid, const common::GridColumns &cols,
                              const platform::Recordset &rows);

enum class RequestSource { Ward, Schedule };

struct LoadResult {
    QString statement;                   // as sent (the no-row message names it)
    std::optional<LoadedRequest> loaded; // none: the request gave no row; the grid is untouched
};
// `item` "" asks for every pending exam of the patient in the section
// (numbered setting 31), else the one exam; a schedule has no item. Without
// `bindLines` only the first row is read (the in-patient's schedule brings
// no lines: the clerk enters the scheduled exam).
LoadResult LoadRequest(platform::Connection &db, RequestSource source, common::GridCells &grid,
                       const common::GridColumns &cols, const QString &idNum, const QString &section,
                       const QString &item = QString(), bool bindLines = true);

// The reason the ward gave: the in-patient's for the loaded request, the
// out-patient's latest in the section. Apostrophes as backticks; none
// without a ward row.
std::optional<QString> ReadWardReason(platform::Connection &db, common::RequestKind kind,
                                      const QString &section, const QString &idNum,
                                      const QString &requestNum);

} // namespace requests
