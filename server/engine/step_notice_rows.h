#pragma once
// The rows a schema step's notice reads (server/schema/step_notices.h) on
// the embedded server's file, in the upgrade's transaction, before the step.

#include "server/schema/step_notices.h"

#include <QStringList>

#include <vector>

struct sqlite3;

namespace server::engine {

// Each row's columns as text (NULL as ""). Raises platform::DbError naming
// the step when the query fails.
std::vector<QStringList> noticeRows(sqlite3 *db, const schema::StepNotice &notice);

} // namespace server::engine
