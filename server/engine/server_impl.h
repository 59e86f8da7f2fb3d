#pragma once
// Internals shared by the server and its sessions.

#include "server/dialect/catalog.h"
#include "server/dialect/dialect.h"
#include "server/engine/registry.h"
#include "server/engine/server.h"

#include <QHash>
#include <QMutex>

#include <functional>

namespace server {

struct Server::Impl {
    QString dataFolder;
    Options options;
    engine::Registry registry;

    // A connection to one database file alone (it is "main"), with the
    // dialect's functions and the WAL journal.
    sqlite3 *openFile(const QString &canonicalName, int busyTimeoutMs) const;
    void applySchema(const QString &canonicalName);
    void applyDemoFiles(const QString &canonicalName);
    void loadDemoIfNew(Server &server);

    // The tables and columns of every database, as the dialect writes
    // searches for them; read again after a statement changed the schema.
    std::shared_ptr<const dialect::Catalog> catalog();
    void schemaChanged();

private:
    QMutex catalogMutex_;
    std::shared_ptr<const dialect::Catalog> catalog_;
};

// Where each statement's values and results go while a batch runs.
struct Frame {
    QHash<QString, QVariant> variables; // "@name" in lower case
    std::vector<ResultSet> *results = nullptr;
    long rowsAffected = 0;
    bool returned = false;
};

class CachedStatement;

struct Session::Impl {
    Impl(Server::Impl &server, sqlite3 *db);
    ~Impl();

    Server::Impl &server;
    sqlite3 *db;
    std::vector<QString> attached; // most recently used last; RADIOLOGY always first
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false;
    };
    QHash<QString, Cached> cache;
    std::vector<QString> messages; // PRINT output not yet taken
    int txDepth = 0;
    int activeStatements = 0;
    size_t functionsRegistered = 0;
    std::vector<std::unique_ptr<struct FunctionBinding>> functionBindings;

    void exec(const char *sql);
    void ensureAttached(const QStringList &databases);
    void registerNewFunctions();

    void begin();
    void commit();
    void rollback();
    // Runs `body` atomically: its own IMMEDIATE transaction, or a savepoint
    // inside the open one; rolled back when it throws.
    void atomically(const std::function<void()> &body);

    void runBlock(const dialect::Batch &statements, Frame &frame);
    void runStatement(const dialect::Statement &statement, Frame &frame);
    void callProcedure(const dialect::Statement &statement, Frame &frame);
    std::vector<ResultSet> runText(const QString &tsql, long *rowsAffected);
    qlonglong nextNumber(const QString &counter, qlonglong first);
    QVariant callFunction(const engine::RegisteredFunction &function, const QVariantList &args);
};

// The rows of a statement that returns them, typed by declared column type.
ResultSet readResult(CachedStatement &statement);

// A statement from the session's cache (or a private one when the cached one
// is in use further up the call stack), reset when done.
class CachedStatement {
public:
    CachedStatement(Session::Impl &session, const QString &sql);
    ~CachedStatement();
    CachedStatement(const CachedStatement &) = delete;
    CachedStatement &operator=(const CachedStatement &) = delete;
    sqlite3_stmt *get() const { return stmt_; }
    // Binds the statement's @variables from `variables`.
    void bindVariables(const QHash<QString, QVariant> &variables);
    // Steps; true while a row is available. Raises DbError.
    bool step();
    const QString &sql() const { return sql_; }

private:
    Session::Impl &session_;
    QString sql_;
    sqlite3_stmt *stmt_ = nullptr;
    bool owned_ = false;
};

} // namespace server
