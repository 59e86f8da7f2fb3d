#include "support/test_backend.h"

#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "support/pg_calls.h"

#include <gtest/gtest.h>

namespace testbackend {

bool onPostgres()
{
    static const bool pg = qEnvironmentVariable("RADIOLOGY_TEST_BACKEND")
                               .compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0;
    return pg;
}

const char *backendName()
{
    return onPostgres() ? "PostgreSQL" : "embedded";
}

Place::Place(Start start) : start_(start)
{
    if (onPostgres())
        database_ = std::make_unique<pgtest::Database>(start == Start::Demo ? pgtest::Template::Demo
                                                                            : pgtest::Template::Schema);
    else if (!dir_.isValid())
        throw std::runtime_error("No temporary folder for the test's data folder.");
}

Place::~Place() = default;

std::unique_ptr<platform::Connection> Place::connect() const
{
    std::unique_ptr<platform::Connection> c;
    if (database_) {
        c = std::make_unique<server::PgConnection>(database_->settings());
    } else if (start_ == Start::Demo) {
        // Copied from the ready demo folder when the run built one.
        c = std::make_unique<server::EmbeddedConnection>(dir_.path());
    } else {
        server::ServerOptions options;
        options.loadDemoData = false;
        options.registerProcedures = true;
        c = std::make_unique<server::EmbeddedConnection>(dir_.path() + QStringLiteral("/data"), options);
    }
    c->Open();
    // What the suites on the department server run, for the test that
    // names what none of them ran.
    pgcalls::record(*c);
    return c;
}

} // namespace testbackend
