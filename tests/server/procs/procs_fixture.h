#pragma once
// A place on the server (a data folder of the embedded server, or a database
// on the PostgreSQL test cluster: support/test_backend.h) with the program's
// own schema and stored procedures, empty of rows unless a test adds its own.

#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/test_backend.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace procstest {

// Every row of a recordset as "a|b;c|d".
QString allText(const platform::Recordset &rs);

class ProcsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A second connection on the same place (another workstation).
    std::unique_ptr<platform::Connection> connect() const;
    // Runs T-SQL and returns every row in text form.
    QString rows(const QString &tsql) { return allText(db->Execute(tsql)); }
    void exec(const QString &tsql) { db->Execute(tsql); }

    std::unique_ptr<testbackend::Place> place_;
    std::unique_ptr<platform::Connection> db;
};

// A test's own copy of the demo department, for stand-ins that write.
class DemoProcs : public ::testing::Test {
protected:
    DemoProcs() : place_(testbackend::Start::Demo), db(place_.connect()) {}
    QString rows(const QString &tsql) { return allText(db->Execute(tsql)); }
    void exec(const QString &tsql) { db->Execute(tsql); }
    // The server's refusal of a statement; empty when it ran.
    QString refusal(const QString &tsql)
    {
        try {
            exec(tsql);
        } catch (const platform::DbError &e) {
            return e.Description();
        }
        return {};
    }

    testbackend::Place place_;
    std::shared_ptr<platform::Connection> db;
};

// Options for a data folder with the compiled-in schema and procedures.
server::ServerOptions procsOptions(bool withDemo);

// A suite that reads the demo department, made once for the whole suite.
template <class Base = ::testing::Test> class DemoSuite : public Base {
protected:
    static void SetUpTestSuite()
    {
        place = new testbackend::Place(testbackend::Start::Demo);
        db = place->connect();
    }
    static void TearDownTestSuite()
    {
        db.reset();
        delete place;
        place = nullptr;
    }
    static QString rows(const QString &sql) { return allText(db->Execute(sql)); }

    static inline testbackend::Place *place = nullptr;
    static inline std::shared_ptr<platform::Connection> db;
};

} // namespace procstest
