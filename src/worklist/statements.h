#pragma once
// Every statement the worklist sends to the server, in one place; each typed
// value goes in through the quoting helper (platform::SqlLiteral).
//
//   platform::Recordset rs = common::Open(worklist::sql::SplitName(text, 1));

#include "worklist/worklist_query.h"

#include <QString>

namespace worklist::sql {

// The `piece`-th comma-separated piece of the search text, trimmed, through
// the laboratory's split function (1 the last name, 2 the first name).
QString SplitName(const QString &text, int piece);

// The list query (see worklist_query.h).
QString WorklistQuery(const WorklistFilter &filter, const WorklistContext &context,
                      const SearchPieces &pieces, QueryUse use);

// The result table the section master names for each section code.
QString SectionResultTables();

// Where a request's result stands now: its status (X, Y or V), the
// request's cancellation mark and the result's release mark.
QString ResultStanding(const QString &requestNum);

// --- The print list -------------------------------------------------------------

// The print list of one workstation and user is replaced by the rows of the
// list query, in the order the sort code names (1 date ascending, 2 date
// descending, 3 name ascending, 4 name descending).
QString ClearPrintList(const QString &workStation, const QString &userId);
QString FillPrintList(const QString &workStation, const QString &userId, const QString &listQuery,
                      int sortCode);

} // namespace worklist::sql
