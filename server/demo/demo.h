#pragma once
// The demo department loaded into a new data folder.
//
// The plain rows live in server/demo/<DATABASE>/<NNN>_<name>.sql (SQLite's
// dialect), applied by the server in order before this runs. What is better
// made by code than written out (ten thousand patients with their admissions
// and registrations, employees with hashed passwords, requests dated around
// today) is made here.

namespace server {

class Session;

// Runs once, on the first start with a new data folder, after the schema and
// the demo SQL files. Raises platform::DbError on failure.
void loadDemoData(Session &session);

} // namespace server
