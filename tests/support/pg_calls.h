#pragma once
// The procedures the tests on the department server ran. A test program on
// PostgreSQL notes, for each of its test suites, every registered procedure
// its connections called (a procedure called by another included) in a file
// of the build folder; a test reads the notes of every suite to name any
// procedure the program calls that no test ran on PostgreSQL.
//
//   auto db = std::make_unique<server::PgConnection>(settings);
//   db->Open();
//   pgcalls::record(*db); // its server's procedures noted from now on

#include "platform/database/database.h"

#include <QString>
#include <QStringList>

namespace pgcalls {

// Notes the procedures run on the connection's department server from now
// on, under the test suite running; nothing for a connection of the
// embedded server.
void record(platform::Connection &connection);

// The folder of the notes: <build>/tests/pg-procedure-calls.
QString folder();

struct Notes {
    QStringList procedures; // "DATABASE..name", each once, in order
    QStringList suites;     // "program suite" of each note read
    QStringList stale;      // notes older than the program that wrote them (not read)
};
// What every note in the folder says, but for notes written by a program
// built again since: what the tests as they are now ran is read, not what
// earlier ones did.
Notes read();

} // namespace pgcalls
