#pragma once
// What the built windows send to the server, one entry per statement shape:
// each pick list in each of its modes, the look-ups and the polls. The query
// plan test runs every entry on the demo department and checks each SQLite
// statement it turns into (a procedure's own statements included).
//
// A new window adds its statements in window_statements.cpp, as the window
// writes them (with the window's own statement builders where it has them).

#include <QString>

#include <vector>

namespace plans {

struct WindowStatement {
    QString window; // who sends it, and in which mode
    QString sql;    // the T-SQL as sent
};

std::vector<WindowStatement> windowStatements();

} // namespace plans
