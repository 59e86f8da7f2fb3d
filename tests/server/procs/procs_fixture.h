#pragma once
// A data folder with the program's own schema and stored procedures, empty of
// rows unless a test adds its own.

#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/demo_department.h"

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
    QString folder() const { return data_.path() + QStringLiteral("/data"); }
    // A second connection on the same data folder (another workstation).
    std::unique_ptr<server::EmbeddedConnection> connect() const;
    // Runs T-SQL and returns every row in text form.
    QString rows(const QString &tsql) { return allText(db->Execute(tsql)); }
    void exec(const QString &tsql) { db->Execute(tsql); }

    QTemporaryDir data_;
    std::unique_ptr<server::EmbeddedConnection> db;
};

// Options for a data folder with the compiled-in schema and procedures.
server::ServerOptions procsOptions(bool withDemo);

// A suite that reads the demo department, built once for the whole suite.
template <class Base = ::testing::Test> class DemoSuite : public DemoDepartmentSuite<Base> {
protected:
    static QString rows(const QString &sql) { return allText(DemoDepartmentSuite<Base>::db->Execute(sql)); }
};

} // namespace procstest
