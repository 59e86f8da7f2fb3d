#pragma once
// An in-memory SQLite connection for the report tests: each named database
// (RADIOLOGY, PATIENT_DATA) is an attached in-memory database, and the
// three-part names of the system's SQL (RADIOLOGY.dbo.tbX, RADIOLOGY..tbX)
// are read as SQLite's two-part ones. Column kinds come from the declared
// types: money, datetime, int, bit, image, float.

#include "platform/database/database.h"

#include <QStringList>

struct sqlite3;

class SqliteConnection : public platform::Connection {
public:
    explicit SqliteConnection(const QStringList &databases);
    ~SqliteConnection() override;

    void Open() override {}
    void Close() override {}
    int State() const override { return 1; }
    platform::Recordset Execute(const QString &sql, long *rowsAffected = nullptr) override;
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) override;
    platform::Recordset OpenUpdatable(const QString &sql) override { return Execute(sql); }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    bool InTransaction() const override { return false; }

    // Runs statements (table set-up) without reading results.
    void run(const QString &sql);

private:
    sqlite3 *db_ = nullptr;
};
