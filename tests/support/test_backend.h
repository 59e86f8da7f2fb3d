#pragma once
// The server a server suite runs on: the embedded server, or, when the
// environment variable RADIOLOGY_TEST_BACKEND is "postgresql", the
// department server on the test run's PostgreSQL cluster. CTest runs the
// server suites twice, the second time on PostgreSQL with their tests named
// Pg.<test> (tests/CMakeLists.txt).
//
//   testbackend::Place place(testbackend::Start::Schema);
//   auto db = place.connect(); // a workstation's connection, open

#include "platform/database/database.h"
#include "support/pg_test.h"

#include <QTemporaryDir>

#include <memory>

namespace testbackend {

// True on the run on PostgreSQL.
bool onPostgres();
// "PostgreSQL" or "embedded", for messages.
const char *backendName();

// What a place holds when made.
enum class Start {
    Schema, // the program's schema, no rows
    Demo,   // the demo department
};

// A place of one test (or suite) on the chosen server: a data folder of the
// embedded server, or a database of the test cluster copied from its
// template (pg_test.h). Removed with the object.
class Place {
public:
    explicit Place(Start start);
    ~Place();
    Place(const Place &) = delete;
    Place &operator=(const Place &) = delete;

    // A new connection on the place, open, with the program's stored
    // procedures: another workstation of the department.
    std::unique_ptr<platform::Connection> connect() const;

private:
    Start start_;
    QTemporaryDir dir_;
    std::unique_ptr<pgtest::Database> database_;
};

} // namespace testbackend
