#pragma once
// Internals shared by the server and its sessions.

#include "server/batch_runner.h"
#include "server/dialect/catalogue.h"
#include "server/dialect/dialect.h"
#include "server/engine/folder_hold.h"
#include "server/engine/registry.h"
#include "server/engine/server.h"
#include "server/schema/upgrade.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>

#include <atomic>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace server {

// Folds the write-ahead log into the server's file on a thread of its own
// once a commit has left the log long (SQLite's own measure, a thousand
// pages), rather than in the commit that did: a save then waits for the one
// flush of its log, never for the file's flushes besides. Nothing committed
// depends on the folding; a log a stopped program leaves is folded by the
// next one.
class LogFolder {
public:
    // A commit left the log this long (pages): folding is asked for.
    static constexpr int LongLog = 1000;

    LogFolder() = default;
    ~LogFolder();
    LogFolder(const LogFolder &) = delete;
    LogFolder &operator=(const LogFolder &) = delete;

    // The file it folds (and whether its flushes wait for the disk, as the
    // sessions' do), before the first session opens.
    void setFile(const QByteArray &fileName, const QString &path, bool durable,
                 std::function<void(const QString &)> tellTrouble = {});
    // Folds soon, on its thread (started at the first call).
    void ask();
    // Installed on each session's handle.
    static int committed(void *folder, sqlite3 *db, const char *database, int pages);
    // A session's connection to the file opened (closed by closeSession).
    void sessionOpened();

    // Closes a session's connection to the file, alone on it as far as this
    // process goes. SQLite's last connection to close folds the log into the
    // file and removes it, but only when it finds no other connection on the
    // file as it closes: a session closing beside a folding's connection (or
    // beside another session closing) found the other still there, each left
    // the log to the other, and the next start took the log for that of a
    // run that did not end and checked the file against it. So a close waits
    // for a folding under way to close its connection, and neither a folding
    // nor another close begins until it is done: whichever connection of
    // this process closes last, it closes alone.
    void closeSession(sqlite3 *db);

    // For tests, where a folding and a session's close meet: each is called
    // (when set) on the thread named, which a test may hold there.
    struct Meeting {
        // The folding's thread, its connection open and the folding done,
        // before the connection closes.
        std::function<void()> folding;
        // The folding's thread, asked to fold while a close is under way,
        // before it waits for the close.
        std::function<void()> foldWaits;
        // A closing session's thread, before it waits for a folding or
        // another close under way.
        std::function<void()> closeWaits;
        // A closing session's thread, the file its own, before its
        // connection closes.
        std::function<void()> closing;
    };
    Meeting meeting;

private:
    void run();
    void fold();

    QByteArray fileName_;
    QString path_;
    bool durable_ = true;
    // A folding the disk refused is told once (until one succeeds again).
    std::function<void(const QString &)> tellTrouble_;
    bool troubleTold_ = false;
    std::mutex mutex_;
    // The folding's thread waits on it for work, and for a close to end.
    std::condition_variable wake_;
    // Closes wait on it for a folding or another close to end.
    std::condition_variable quiet_;
    bool asked_ = false;
    bool stopping_ = false;
    bool folding_ = false; // the folding's connection is open
    bool closing_ = false; // a session's connection is closing
    int sessions_ = 0;     // sessions' connections open
    std::thread thread_;
};

struct Server::Impl {
    QString dataFolder;
    Options options;
    QStringList notes; // Server::notes
    engine::Registry registry;
    LogFolder logFolder;
    // The lock by which another copy's start knows this one at work
    // (folder_hold.h), from the end of the start to the server's end.
    std::unique_ptr<RunLock> runLock;
    // The mark this server keeps in the folder while open, a note for people
    // and for an upgrade: it holds the release the server is
    // (schema::releaseName), so that an upgrade by another copy knows
    // whether this one checks the schema at its every act. Whether a copy is
    // at work is never read from it: a copied folder carries it.
    QString runningMark;
    // The schema files this server was opened with: what it knows of each
    // database.
    schema::Level known;

    // A commit part of which the disk refused (its log's write or sync
    // failed) may stand in the log, where a restart after a crash would find
    // it, though SQLite took it for rolled back: its end is settled, not
    // assumed. A later commit that reaches the disk writes over what it
    // wrote, and then it is known not kept (a log's frames found after a
    // failed sync are no proof of anything: the kernel may have dropped what
    // it failed to write). Tried on `db`, outside any transaction, at the
    // failure; while it cannot be settled, every act of every session tries
    // again first and, failing, is refused in the disk's words, so that no
    // look at a save's mark reads an end that a restart could change.
    // Raises the commit's error: ErrCommitNotKeptOnDisk once settled,
    // ErrCommitEndNotKnownOnDisk while not.
    [[noreturn]] void commitRefusedByDisk(sqlite3 *db, const QString &diskWords,
                                          const QString &sql = QStringLiteral("COMMIT"));
    // A write outside any transaction commits by itself, and the disk may
    // refuse that commit as it refuses a COMMIT: a statement that changed
    // data and failed with the disk's error (`rc`, `diskWords`) while `db`
    // holds no transaction is settled as commitRefusedByDisk settles a
    // COMMIT, and raises its error. Returns for any other failure.
    void statementRefusedByDisk(sqlite3 *db, int rc, const QString &diskWords, const QString &sql);
    // Settles such a commit before an act of a session (on its handle,
    // outside any transaction), or refuses the act.
    void settleRefusedCommit(sqlite3 *db);

    // Refuses, in words, a folder whose schema a newer release upgraded:
    // read at every session opened and, once the schema changed, at the
    // next act of each session.
    void refuseAhead(sqlite3 *db) const;
    // The copies of the program of an older release that name no release
    // and have the folder open, each as its user is to know it; they check
    // nothing and would go on writing what an upgrade changes. Such a copy
    // takes no run lock: it is known by the lock SQLite holds on the log's
    // index for each of its connections, as the system's table of locks
    // gives it for the process its mark names.
    QStringList olderCopies() const;

    // A connection to the server's file alone, with the dialect's functions.
    // Only a folder being built creates the file; in a folder in use a
    // missing file is an error.
    sqlite3 *openFile(int busyTimeoutMs, bool create = false) const;
    // Brings every server database up to the schema files in one
    // transaction, writing only when a file is not applied yet (or the
    // server's file is new). `known` is set first, from the same files.
    void applySchema(bool create = false);
    void applyDemoFiles();
    // The name a session opens the server's file by: read-write, never
    // created (a file gone from the folder is an error, not a new database).
    QByteArray fileName() const;
    // Builds a new data folder whole (schema and demo department) in a
    // temporary folder beside it and moves it into place when complete; a
    // copy of a ready folder that fits, when asked (ready_folders.h).
    static void buildNewFolder(const QString &dataFolder, const Options &options, bool copyReady = true);
    // Refuses a folder an older release stopped building half-way.
    void checkFolderComplete() const;

    // The tables of every database as translations see them: read when
    // first needed, and again after a statement made, altered or dropped a
    // table, view or index (schemaChanged); through `through` when given (a
    // session's handle outside any transaction, its schema read already),
    // else through a connection of its own.
    std::shared_ptr<const dialect::Catalogue> catalogue(sqlite3 *through = nullptr);
    void schemaChanged();

private:
    // True once a commit of `db` reached the disk.
    bool commitReachesDisk(sqlite3 *db);
    std::atomic<bool> commitUnsettled_{false};
    QMutex unsettledMutex_;
    QString unsettledWords_;
    QMutex catalogueMutex_;
    std::shared_ptr<const dialect::Catalogue> catalogue_;
};

// Raised inside a procedure call that runs as a reader when it reaches its
// first write: the call is undone and runs again as a writer. Not an error,
// and not derived from std::exception, so that no handler on the way takes
// it for one.
struct WriteNeeded {};

using Frame = BatchFrame;

class CachedStatement;

// A registered function as one session's SQLite connection calls it.
struct FunctionBinding {
    Session::Impl *session;
    std::shared_ptr<const engine::RegisteredFunction> function;
};

// The server's errors for a call of `function` with `count` values, or an
// empty text when the count is right.
QString argumentCountError(const engine::RegisteredFunction &function, int count);

struct Session::Impl : BatchRunner<Session::Impl> {
    Impl(Server::Impl &server, sqlite3 *db);
    ~Impl();

    Server::Impl &server;
    sqlite3 *db;
    struct Cached {
        sqlite3_stmt *stmt = nullptr;
        bool busy = false;
    };
    QHash<QString, Cached> cache;
    std::vector<QString> messages; // PRINT output not yet taken
    int txDepth = 0;
    // The server's clock as the open transaction read it at its start:
    // GETDATE() and the procedures' clock give this one moment to every
    // statement of the transaction, as the department server's transaction
    // time does, so that one save is never split across two days. Empty
    // outside a transaction, where each statement reads the clock.
    std::optional<QDateTime> moment;
    // A call run first as a reader and again as a writer keeps the moment
    // it first read.
    std::optional<QDateTime> retryMoment;
    QDateTime now() const;
    // A procedure call runs first as a reader: no statement may write.
    bool readingOnly = false;
    // A function called from inside a statement wanted to write (it cannot
    // throw through the database engine).
    bool writeWanted = false;
    int activeStatements = 0;
    // The command time-out: a batch the client sent may run this long, its
    // waits for other writers included (0: no limit).
    int commandTimeoutSeconds = 0;
    std::chrono::steady_clock::time_point deadline{};
    bool hasDeadline = false;
    bool pastDeadline() const { return hasDeadline && std::chrono::steady_clock::now() >= deadline; }
    // Raises the server's time-out error when the command's time is up.
    void checkDeadline(const QString &sql) const;
    size_t functionsRegistered = 0;
    std::vector<std::unique_ptr<FunctionBinding>> functionBindings;

    void exec(const char *sql);
    void registerNewFunctions();
    // Before each act of the client outside a transaction (a batch, a row of
    // a recordset written back) and as each transaction begins, in the state
    // it reads: a folder a newer release upgraded since the session last
    // looked is refused in words
    // (every upgrade changes the file's schema cookie, its rules made again,
    // so one read of the cookie tells whether to look at the versions).
    void refuseNewerSchema();
    int schemaCookieChecked = -1;
    sqlite3_stmt *schemaCookie = nullptr;

    void begin();
    void commit();
    void rollback();
    // A statement made, altered or dropped a table, view or index: the
    // server's catalogue is read again (and again when the transaction ends).
    void tablesChanged();
    void tablesSettled();
    bool tablesChangedInTransaction = false;
    // Runs `body` atomically: its own transaction, or a savepoint inside
    // the open one; rolled back when it throws. Its own transaction is a read
    // transaction first (readers wait for no writer); a body that turns out
    // to write is undone, `beforeRetry` forgets what it gave back, and it
    // runs again in a write transaction (IMMEDIATE).
    void atomically(const std::function<void()> &body, const std::function<void()> &beforeRetry = {});
    bool runAsReader(const std::function<void()> &body);
    // The translations of the statements a call runs, kept while it runs:
    // run again as a writer, it takes them again rather than translating
    // each text a second time, which the translation cache would take for a
    // text that comes again (and keep, its values with it).
    struct CallTranslation {
        std::shared_ptr<const dialect::Catalogue> catalogue;
        dialect::Author author;
        std::shared_ptr<const dialect::Batch> batch;
    };
    std::optional<QHash<QString, CallTranslation>> callTranslations;
    // The server's procedures (and functions) running on the session: the
    // texts they run are theirs, translated as written by a procedure.
    ProceduresRunning procedures;
    std::shared_ptr<const dialect::Batch> translated(const QString &tsql);

    // Each kind of a batch's statements, as BatchRunner runs them.
    void runQuery(const dialect::Statement &statement, Frame &frame);
    void runCommand(const dialect::Statement &statement, Frame &frame);
    bool holds(const dialect::Statement &statement, Frame &frame);
    void runAssign(const dialect::Statement &statement, Frame &frame);
    void runPrint(const dialect::Statement &statement, Frame &frame);
    void runTransactionControl(Kind kind);
    void callProcedure(const dialect::Statement &statement, Frame &frame);
    using BatchRunner::runBlock;
    std::vector<ResultSet> runText(const QString &tsql, long *rowsAffected,
                                   const QHash<QString, QVariant> *values = nullptr);
    qlonglong nextNumber(const QString &counter, qlonglong first);
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first);
    // The numbers the open transaction draws at its end.
    LateNumbers late;
    LateNumbers *lateNumbers(bool start);
    // The open transaction's codes issued to rows its client names otherwise.
    std::vector<KeyAlias> keyAliases;
    void aliasKey(const KeyAlias &alias)
    {
        if (txDepth > 0) keyAliases.push_back(alias);
    }
    // ProcedureContext::takeTurns: one writer at a time has the file, which
    // holds every turn until its transaction ends; a call running as a
    // reader runs again as a writer before it looks at what the turn keeps.
    void takeTurns(const QStringList &names)
    {
        (void)names;
        if (readingOnly) throw WriteNeeded{};
    }
    QVariant callFunction(const engine::RegisteredFunction &function, const QVariantList &args);
    ResultSet callTableFunction(const engine::RegisteredFunction &function, const QVariantList &args);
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
