#pragma once
// The backend the workstation's settings choose, for the program's entry
// (src/main.cpp) and the test program that runs the same start with a
// scripted user: the department's server on PostgreSQL when the settings
// name one (group "Server" of the program's settings: Backend=postgresql,
// then Service or Host, Port and Database; User, SSLMode and CAFile (its
// own certificate authority's file) when the department wants them; never
// a password, which libpq reads from ~/.pgpass or the service file), else
// the embedded server of the user's data folder.
//
// A settings file that is there but cannot be read raises
// platform::SettingsError: the program is not started on the embedded
// server of a workstation whose settings may name the department's.

#include <QString>

#include <functional>
#include <optional>

namespace server::pg {
struct Settings;
}

namespace backend {

// The department's server the settings name (the link's settings, with the
// words a refusal at the encryption names the settings' lines in), or
// nothing when they keep to the embedded server.
std::optional<server::pg::Settings> DepartmentServer();

// Hands the current-user component its connections. `tellStep` shows a
// step of the embedded server's first open that takes a while.
void Choose(const std::function<void(const QString &)> &tellStep);

} // namespace backend
