#pragma once
// A small in-memory server for dialect tests: RADIOLOGY and BUILD_FILE
// attached under their canonical names, tables typed as the server's are,
// and a minimal runner for translated batches.

#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

#include <gtest/gtest.h>

namespace dialect_test {

class DialectFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs native SQLite text.
    void exec(const QString &sql);
    // Translates and runs a batch; returns the rows of every result set as
    // "a|b" lines joined by ";" (NULL as "NULL"). Procedure calls are
    // recorded in `calls` as "database.name(arg1,arg2)". Errors are raised
    // as the server's (platform::DbError with its number).
    QString run(const QString &tsql);
    // One value of a native query.
    QString value(const QString &sql);

    sqlite3 *db = nullptr;
    // What the translation knows of the fixture's tables (read in SetUp).
    std::shared_ptr<const server::dialect::Catalogue> catalogue;
    QStringList calls;
    // @variables of the batch being run, by lower-case name.
    QMap<QString, QVariant> variables;

private:
    void runStatements(const server::dialect::Batch &batch, QStringList &out);
    QString query(const QString &sql, bool collect, QStringList *out, const QStringList &assign = {});
};

} // namespace dialect_test
