#include "platform/database/disk_commit.h"
#include "server/engine/layout.h"
#include "server/engine/server_impl.h"
#include "server/engine/table_functions.h"
#include "server/engine/values.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

namespace server {

using platform::DbError;

namespace {

constexpr int MaxCachedStatements = 300;
constexpr qsizetype MaxCachedLength = 16 * 1024;
// How often (in engine steps) a running statement looks at the clock.
constexpr int StepsBetweenDeadlineChecks = 1000;

// The client's command time-out ran out: the error the server's provider
// gives for it.
DbError timeoutError(const QString &sql)
{
    return DbError(-2147217871, QStringLiteral("Query timeout expired"), sql);
}

int interruptWhenPastDeadline(void *session)
{
    return static_cast<const Session::Impl *>(session)->pastDeadline() ? 1 : 0;
}

// The disk refused a call of a commit (an I/O error, no room left): the
// commit's end is settled, not taken from SQLite.
bool refusedByDisk(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL;
}

} // namespace

// ---- Statement (SQLite's own dialect) -------------------------------------

Statement::Statement(sqlite3 *db, const QString &sqliteSql, WriteFailed writeFailed)
    : db_(db), sql_(sqliteSql), writeFailed_(std::move(writeFailed))
{
    const QByteArray text = sqliteSql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throw engine::sqliteError(db, rc, sqliteSql);
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

void Statement::bind(int position, const QVariant &value)
{
    engine::bindValue(stmt_, position, value);
}

void Statement::run(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    while (step()) {
    }
    reset();
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const DbError error = engine::sqliteError(db_, rc, sql_);
    const QString diskWords = QString::fromUtf8(sqlite3_errmsg(db_));
    const bool wrote = !sqlite3_stmt_readonly(stmt_);
    sqlite3_reset(stmt_);
    if (wrote && writeFailed_) writeFailed_(rc, diskWords, sql_);
    throw error;
}

QVariant Statement::value(int column) const
{
    return engine::columnValue(stmt_, column,
                               engine::fieldTypeOfDeclared(sqlite3_column_decltype(stmt_, column)));
}

void Statement::reset()
{
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// ---- cached statements -----------------------------------------------------

CachedStatement::CachedStatement(Session::Impl &session, const QString &sql) : session_(session), sql_(sql)
{
    // A statement carrying a megabyte of text in it never comes again:
    // prepared for this once and not kept.
    const bool keep = sql.size() <= MaxCachedLength;
    auto it = keep ? session.cache.find(sql) : session.cache.end();
    if (it != session.cache.end() && !it->busy) {
        stmt_ = it->stmt;
        it->busy = true;
    } else {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(session.db, text.constData(), int(text.size()),
                                          SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            throw engine::sqliteError(session.db, rc, sql);
        }
        if (keep && it == session.cache.end()) {
            if (session.cache.size() >= MaxCachedStatements) {
                for (auto c = session.cache.begin(); c != session.cache.end();) {
                    if (c->busy) {
                        ++c;
                    } else {
                        sqlite3_finalize(c->stmt);
                        c = session.cache.erase(c);
                    }
                }
            }
            session.cache.insert(sql, {stmt_, true});
        } else {
            owned_ = true;
        }
    }
    ++session_.activeStatements;
}

CachedStatement::~CachedStatement()
{
    --session_.activeStatements;
    if (owned_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    auto it = session_.cache.find(sql_);
    if (it != session_.cache.end()) it->busy = false;
}

void CachedStatement::bindVariables(const QHash<QString, QVariant> &variables)
{
    const int count = sqlite3_bind_parameter_count(stmt_);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(stmt_, i);
        if (!name) continue;
        const QString key = QString::fromUtf8(name).toLower();
        auto it = variables.constFind(key);
        if (it == variables.constEnd())
            throw DbError(
                137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(QString::fromUtf8(name)),
                sql_);
        engine::bindValue(stmt_, i, *it);
    }
}

bool CachedStatement::step()
{
    if (session_.readingOnly && !sqlite3_stmt_readonly(stmt_)) throw WriteNeeded{};
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    if (session_.writeWanted) {
        session_.writeWanted = false;
        sqlite3_reset(stmt_);
        throw WriteNeeded{};
    }
    // Waiting for another writer fails as the lock's time-out; a statement
    // stopped because the command's time ran out, as the command's.
    const bool waited = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    const DbError error =
        !waited && session_.pastDeadline() ? timeoutError(sql_) : engine::sqliteError(session_.db, rc, sql_);
    const QString diskWords = QString::fromUtf8(sqlite3_errmsg(session_.db));
    const bool wrote = !sqlite3_stmt_readonly(stmt_);
    sqlite3_reset(stmt_);
    if (wrote && session_.txDepth == 0)
        session_.server.statementRefusedByDisk(session_.db, rc, diskWords, sql_);
    throw error;
}

// ---- session internals -----------------------------------------------------

namespace {

void sessionGetDate(sqlite3_context *context, int, sqlite3_value **)
{
    const auto *session = static_cast<const Session::Impl *>(sqlite3_user_data(context));
    const QByteArray text = dialect::storageText(session->now()).toUtf8();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

Session::Impl::Impl(Server::Impl &s, sqlite3 *handle) : server(s), db(handle)
{
    sqlite3_progress_handler(db, StepsBetweenDeadlineChecks, &interruptWhenPastDeadline, this);
    // Pages are read into the session's own bounded cache, not through a
    // map of the file. Mapped, a fresh process's first search spent a third
    // of its time in the kernel mapping each page it touched (and the pages
    // around it), the process held every page it had ever touched, and a
    // page of a file another process cut short, or one the disk could not
    // read, stopped the program with a signal where a read tells the
    // statement's error. The cache holds 32 MB, so that a pick list's 500
    // names searched again find their pages there: at SQLite's 2 MB a
    // search of a common name at a million patients read its pages from
    // the system again each time, and took up to twice as long as mapped.
    exec("PRAGMA mmap_size = 0");
    exec("PRAGMA cache_size = -32768");
    // Throw-away folders (not durable) do not wait for the disk.
    if (!server.options.durable) exec("PRAGMA synchronous = NORMAL");
    // The log is folded into the file by the server's own thread, not by
    // the commit that made it long (in place of SQLite's own folding).
    sqlite3_wal_hook(db, &LogFolder::committed, &server.logFolder);
    server.logFolder.sessionOpened();
    // This session's GETDATE() in place of the dialect's: the moment of its
    // open transaction.
    sqlite3_create_function(db, "getdate", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, this, &sessionGetDate,
                            nullptr, nullptr);
    // What the first statement translated needs, read as the server's first
    // session opens (its schema is read already, by the check of the
    // schema's versions): the server's catalogue. Left to the first statement,
    // it made the first search of the day several times as long as the next.
    try {
        server.catalogue(db);
    } catch (...) {
        // The statement that needs it reads it again, and says why it cannot.
    }
}

bool Server::Impl::commitReachesDisk(sqlite3 *db)
{
    // Any change will do: its frames go over the refused commit's in the
    // log (or the log starts again under new salts), and its sync succeeding
    // puts them on the disk, so a restart's reading of the log stops before
    // whatever the refused commit left.
    const int rc = sqlite3_exec(db,
                                "BEGIN IMMEDIATE; INSERT OR REPLACE INTO rad_server (name, value) VALUES "
                                "('commit settled', strftime('%Y-%m-%d %H:%M:%f', 'now')); COMMIT",
                                nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void Server::Impl::commitRefusedByDisk(sqlite3 *db, const QString &diskWords, const QString &sql)
{
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (commitReachesDisk(db)) throw DbError(platform::ErrCommitNotKeptOnDisk, diskWords, sql);
    {
        QMutexLocker lock(&unsettledMutex_);
        unsettledWords_ = diskWords;
        commitUnsettled_ = true;
    }
    throw DbError(platform::ErrCommitEndNotKnownOnDisk, diskWords, sql);
}

void Server::Impl::statementRefusedByDisk(sqlite3 *db, int rc, const QString &diskWords, const QString &sql)
{
    // SQLite ended the statement's own transaction with the failure; a
    // transaction still open is an explicit one, whose COMMIT settles it.
    if (refusedByDisk(rc) && sqlite3_get_autocommit(db)) commitRefusedByDisk(db, diskWords, sql);
}

void Server::Impl::settleRefusedCommit(sqlite3 *db)
{
    // (A transaction already open on the handle was begun after the act's
    // own look.)
    if (!commitUnsettled_ || !sqlite3_get_autocommit(db)) return;
    QMutexLocker lock(&unsettledMutex_);
    if (!commitUnsettled_) return;
    if (!commitReachesDisk(db))
        throw DbError(50000,
                      QStringLiteral("The disk refused a save's commit (%1) and still refuses to write "
                                     "the server's log: whether that save was kept is not known until "
                                     "it writes again.")
                          .arg(unsettledWords_));
    commitUnsettled_ = false;
}

void Session::Impl::refuseNewerSchema()
{
    if (txDepth > 0) return;
    server.settleRefusedCommit(db);
    if (!schemaCookie &&
        sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &schemaCookie, nullptr) != SQLITE_OK)
        return;
    const int cookie = sqlite3_step(schemaCookie) == SQLITE_ROW ? sqlite3_column_int(schemaCookie, 0) : -1;
    sqlite3_reset(schemaCookie);
    if (cookie == schemaCookieChecked) return;
    server.refuseAhead(db);
    schemaCookieChecked = cookie;
}

QDateTime Session::Impl::now() const
{
    return moment ? *moment : dialect::now();
}

Session::Impl::~Impl()
{
    sqlite3_finalize(schemaCookie);
    for (auto &c : cache)
        sqlite3_finalize(c.stmt);
    if (txDepth > 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Alone, so that the last to close removes the log.
    server.logFolder.closeSession(db);
}

void Session::Impl::checkDeadline(const QString &sql) const
{
    if (pastDeadline()) throw timeoutError(sql);
}

void Session::Impl::exec(const char *sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw engine::sqliteError(db, rc, QString::fromUtf8(sql));
}

namespace {

void invokeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *binding = static_cast<FunctionBinding *>(sqlite3_user_data(context));
    if (binding->function->checked) {
        const QString error = argumentCountError(*binding->function, argc);
        if (!error.isEmpty()) return sqlite3_result_error(context, error.toUtf8().constData(), -1);
    }
    QVariantList args;
    args.reserve(argc);
    for (int i = 0; i < argc; ++i)
        args << engine::fromSqliteValue(argv[i]);
    try {
        engine::setResult(context, binding->session->callFunction(*binding->function, args));
    } catch (const WriteNeeded &) {
        // Said again by the statement that called the function.
        binding->session->writeWanted = true;
        sqlite3_result_error(context, "write needed", -1);
    } catch (const std::exception &e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

} // namespace

void Session::Impl::registerNewFunctions()
{
    if (server.registry.functionCount() == functionsRegistered) return;
    for (auto &f : server.registry.functionsFrom(functionsRegistered)) {
        auto binding = std::make_unique<FunctionBinding>(FunctionBinding{this, f});
        if (f->table)
            engine::addTableFunction(db, binding.get());
        else
            sqlite3_create_function_v2(db, f->sqlName.constData(), f->checked ? -1 : f->argCount, SQLITE_UTF8,
                                       binding.get(), &invokeFunction, nullptr, nullptr, nullptr);
        functionBindings.push_back(std::move(binding));
        ++functionsRegistered;
    }
}

void Session::Impl::begin()
{
    // A reader's own BEGIN TRANSACTION takes no write lock either: its first
    // write makes the whole call run again as a writer.
    if (txDepth == 0) {
        exec(readingOnly ? "BEGIN DEFERRED" : "BEGIN IMMEDIATE");
        // A transaction is an act of its own (a save's BEGIN TRANSACTION
        // comes before any statement): the schema is looked at in the
        // state the transaction reads, so that a newer release's upgrade
        // committed before it is refused here, and none commits under it.
        try {
            refuseNewerSchema();
        } catch (...) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        late.clear();
        moment = retryMoment ? *retryMoment : dialect::now();
        retryMoment.reset();
        keyAliases.clear();
    }
    ++txDepth;
}

void Session::Impl::commit()
{
    if (txDepth == 0)
        throw DbError(
            3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (txDepth == 1 && sqlite3_get_autocommit(db)) {
        // SQLite ended the transaction itself after a failure (a full disk,
        // an I/O error): nothing of it was kept, and saying so is the point.
        txDepth = 0;
        moment.reset();
        throw DbError(3902, QStringLiteral("The transaction was rolled back by the server after an error; "
                                           "nothing of it was saved."));
    }
    if (txDepth == 1 && late.pending()) {
        // Rows still under provisional numbers must never be kept.
        rollback();
        throw DbError(50000, QStringLiteral("The transaction wrote rows under provisional numbers and drew "
                                            "no real ones for them; nothing of it was saved."));
    }
    if (txDepth == 1) {
        if (const int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
            if (refusedByDisk(rc)) server.commitRefusedByDisk(db, QString::fromUtf8(sqlite3_errmsg(db)));
            throw engine::sqliteError(db, rc, QStringLiteral("COMMIT"));
        }
        tablesSettled();
        late.clear();
        moment.reset();
        keyAliases.clear();
    }
    --txDepth;
}

void Session::Impl::rollback()
{
    if (txDepth == 0)
        throw DbError(
            3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    txDepth = 0;
    late.clear();
    moment.reset();
    keyAliases.clear();
    if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
    tablesSettled();
}

void Session::Impl::tablesChanged()
{
    server.schemaChanged();
    // The catalogue is read through a connection of its own, which sees the
    // change only once this transaction ends: it is read again then.
    if (!sqlite3_get_autocommit(db)) tablesChangedInTransaction = true;
}

void Session::Impl::tablesSettled()
{
    if (std::exchange(tablesChangedInTransaction, false)) server.schemaChanged();
}

bool Session::Impl::runAsReader(const std::function<void()> &body)
{
    exec("BEGIN DEFERRED");
    txDepth = 1;
    moment = dialect::now();
    readingOnly = true;
    const auto end = [this](const char *how) {
        readingOnly = false;
        writeWanted = false;
        txDepth = 0;
        moment.reset();
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, how, nullptr, nullptr, nullptr);
    };
    try {
        body();
    } catch (const WriteNeeded &) {
        const std::optional<QDateTime> first = moment;
        end("ROLLBACK");
        retryMoment = first;
        return false;
    } catch (...) {
        end("ROLLBACK");
        throw;
    }
    end("COMMIT");
    return true;
}

void Session::Impl::atomically(const std::function<void()> &body, const std::function<void()> &beforeRetry)
{
    if (txDepth == 0) {
        // The call's statements are translated once for both of its runs.
        callTranslations.emplace();
        const auto forget = qScopeGuard([this] { callTranslations.reset(); });
        // Most calls only read (searches, the log-in check, set-up rows): as
        // readers they never wait for another workstation's long write.
        if (runAsReader(body)) return;
        if (beforeRetry) beforeRetry();
        begin();
        try {
            body();
        } catch (...) {
            if (txDepth > 0) rollback();
            throw;
        }
        if (txDepth > 0) {
            txDepth = 1;
            commit();
        }
        return;
    }
    exec("SAVEPOINT rad_call");
    try {
        body();
    } catch (...) {
        if (txDepth > 0) {
            sqlite3_exec(db, "ROLLBACK TO rad_call", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE rad_call", nullptr, nullptr, nullptr);
        }
        throw;
    }
    if (txDepth > 0) exec("RELEASE rad_call");
}

qlonglong Session::Impl::nextNumber(const QString &counter, qlonglong first)
{
    return nextNumbers(counter, 1, first);
}

qlonglong Session::Impl::nextNumbers(const QString &counter, qlonglong count, qlonglong first)
{
    count = std::max<qlonglong>(1, count);
    // The counter holds the last number issued.
    CachedStatement stmt(
        *this, QStringLiteral("INSERT INTO rad_counter (name, value) VALUES (?1, ?2) "
                              "ON CONFLICT (name) DO UPDATE SET value = value + ?3 RETURNING value"));
    engine::bindValue(stmt.get(), 1, counter);
    sqlite3_bind_int64(stmt.get(), 2, first + count - 1);
    sqlite3_bind_int64(stmt.get(), 3, count);
    qlonglong value = 0;
    while (stmt.step())
        value = sqlite3_column_int64(stmt.get(), 0);
    return value - count + 1;
}

LateNumbers *Session::Impl::lateNumbers(bool start)
{
    // Keyed by the process and a serial of its own: writers take turns on
    // the data folder, and no two open transactions share a key.
    static std::atomic<qlonglong> serial{0};
    if (start && txDepth > 0 && !late.active()) {
        late.clear();
        late.key = QStringLiteral("%1.%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    }
    return &late;
}

// ---- Session ----------------------------------------------------------------

Session::Session(std::unique_ptr<Impl> impl) : d_(std::move(impl)) {}
Session::~Session() = default;

std::vector<ResultSet> Session::execute(const QString &tsql, long *rowsAffected)
{
    // The command time-out counts from here, for the whole batch.
    Impl &d = *d_;
    const bool outermost = !d.hasDeadline && d.commandTimeoutSeconds > 0;
    if (outermost) {
        d.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(d.commandTimeoutSeconds);
        d.hasDeadline = true;
    }
    struct ClearDeadline {
        Impl &d;
        bool armed;
        ~ClearDeadline()
        {
            if (armed) d.hasDeadline = false;
        }
    } clear{d, outermost};
    d.refuseNewerSchema();
    return d.runText(withKeyAliases(tsql, d.keyAliases), rowsAffected);
}

long Session::executeNative(const QString &database, const QString &sqliteSql)
{
    d_->refuseNewerSchema();
    // On this session's handle, so that it takes part in the session's
    // transaction (another handle would wait for that transaction's lock).
    const QString canon = canonicalDatabaseName(database);
    const QByteArray text =
        engine::storedNamesIn(sqliteSql, canon,
                              canon.isEmpty() ? QSet<QString>() : engine::objectsOf(d_->db, canon))
            .toUtf8();
    const auto before = sqlite3_total_changes64(d_->db);
    char *message = nullptr;
    const int rc = sqlite3_exec(d_->db, text.constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) throw engine::sqliteError(d_->db, rc, sqliteSql);
    return long(sqlite3_total_changes64(d_->db) - before);
}

std::unique_ptr<Statement> Session::prepareNative(const QString &sqliteSql, const QStringList &)
{
    // A recordset's rows are written back through these, outside the batch
    // that read them: outside a transaction, each commits by itself.
    d_->refuseNewerSchema();
    Impl &d = *d_;
    return std::make_unique<Statement>(d.db, engine::storedNamesIn(sqliteSql, QString()),
                                       [&d](int rc, const QString &diskWords, const QString &sql) {
                                           if (d.txDepth == 0)
                                               d.server.statementRefusedByDisk(d.db, rc, diskWords, sql);
                                       });
}

std::vector<QString> Session::takeMessages()
{
    return std::exchange(d_->messages, {});
}

void Session::beginTransaction()
{
    d_->begin();
}
void Session::commit()
{
    d_->commit();
}
void Session::rollback()
{
    d_->rollback();
}
bool Session::inTransaction() const
{
    return d_->txDepth > 0;
}

void Session::setBusyTimeout(int seconds)
{
    sqlite3_busy_timeout(d_->db, seconds <= 0 ? std::numeric_limits<int>::max() : seconds * 1000);
}

void Session::setCommandTimeout(int seconds)
{
    setBusyTimeout(seconds);
    d_->commandTimeoutSeconds = std::max(0, seconds);
}

qlonglong Session::nextNumber(const QString &counter, qlonglong first)
{
    return d_->nextNumber(counter, first);
}

sqlite3 *Session::handle() const
{
    return d_->db;
}

} // namespace server
