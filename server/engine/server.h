#pragma once
// The embedded database server: the hospital's databases in one SQLite file
// of a data folder, shared safely by every copy of the program on the machine.
//
// The data folder holds the server's one file, "server.db" (dataFolderFiles),
// in WAL mode: every server database is in it, RADIOLOGY's tables under their
// own names and another database D's under "D.<name>" (dialect.h,
// storedName). So a transaction that wrote several databases (a save writes
// RADIOLOGY, BILLING and INVENTORY) is committed by one write-ahead log and
// is kept whole or not at all, however the program stops; and readers never
// wait for the writer. A commit waits for the disk once, for its log; the
// log is folded into the file by a thread of the server's own once it has
// grown long (server_impl.h, LogFolder), never by the commit that made it so.
//
// A Server is opened once per data folder; each client connection gets its own
// Session (its own SQLite handle on the server's file). Sessions run the same
// T-SQL text the program sends; the dialect layer translates it and the
// session executes the result. A session must not outlive its server.
//
// Schema: server/schema/<DATABASE>/<NNN>_<name>.sql, in SQLite's dialect, each
// file run once as if against its database alone (its names are made the
// database's stored names: engine/layout.h), in order of NNN, the file
// keeping the highest NNN applied of each database in its table rad_schema;
// tables that several sections have in one layout come from templates
// (server/schema/templates.h). Demo data:
// server/demo/<DATABASE>/<NNN>_<name>.sql and then server::loadDemoData(),
// once, on the first start with a new data folder. Every server/**/*.sql file
// is compiled into the program as the resource ":/server/<path>"
// (cmake/EmbedServerFiles.cmake), so the program runs from any folder.
//
// Values of DATETIME and MONEY columns are kept in one stored form by rules
// the server installs after the schema files (stored_forms.h); a database
// whose rules are not the program's is upgraded at open, its rows rewritten
// in place. What the tables' columns are (a catalogue the translation uses:
// dialect/catalogue.h) is read when first needed and again after a statement
// changed a table.
//
// Stored procedures and fn_ functions (scalar and table-valued) are
// registered by name when a server opens (server::registerAllProcedures);
// each procedure call runs atomically, in its own transaction or in a
// savepoint of the caller's one. Its own transaction reads first: a call that
// only reads never waits for a writer (WAL readers take no lock); a call that
// writes is undone at its first write and runs again, whole, in a write
// transaction of its own.
//
// A data folder is either whole or refused: a new folder is built in a
// temporary folder beside it and moved into place complete; a folder whose
// server file is empty is refused at open, naming it, and nothing is created.
// A folder of an older release, one file <DATABASE>.db per database, is
// converted at open: the server's file is made of its files beside them and
// put in place in one step (or, failing, nothing is changed and the open is
// refused saying why); the files are then kept in the folder's subfolder
// "separate-database-files" (Server::notes says so). Such a folder lacking
// one of its files (or with one emptied) is refused, naming it. The server's
// file is read before anything of a folder is moved; files of the older
// layout beside a server file not made of them (a backup restored into the
// folder), and a folder without its server file whose older files were set
// aside, are refused saying what to do, and never taken for a new folder.
// While a server is open it holds the folder's run lock (folder_hold.h:
// RunLock), by which another copy's start knows it at work, and keeps a mark
// beside the server's file ("server.db.running-<process>-<time>-<n>",
// holding the release it is: schema/upgrade.h), removed when it ends in
// order; the mark is a note, and nothing goes by the process it names but
// an upgrade looking for a copy of last release (below). An upgrade of the
// folder's schema waits, telling each step and each wait through
// ServerOptions::tellStep, while a copy of an older release that names no
// release has the folder open, and for another copy's save under way; it
// refuses in words past its wait. Each session checks the schema's versions
// when it opens and, once the schema changed, at its next act: a folder a
// newer release upgraded is refused in words;
// a start that finds a mark while no copy holds the run lock (a copy
// killed, the machine stopped, or the folder copied from under a copy at
// work) checks the whole file first (ServerOptions::tellStep says so) and
// refuses a damaged one naming the folder and the backup, changing nothing.
// Two copies of the program may share one folder: a start holds the folder
// while it looks at it, checks it and converts it (folder_hold.h), and
// another copy's start waits for it, saying so, then goes by what it finds.

#include "server/procedure.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// The server's databases, by canonical (upper-case) name: RADIOLOGY,
// BUILD_FILE, PATIENT_DATA, ...
const QStringList &databaseNames();

// The server's file in a data folder.
inline constexpr const char *ServerFileName = "server.db";
// The files a data folder is made of, by name: the server's file. While a
// server has it open, SQLite keeps "<file>-wal" (commits not yet folded into
// the file) and "<file>-shm" beside it. A copy of a folder no program is
// writing to takes each of these files and its "-wal" when there is one.
QStringList dataFolderFiles();
// The canonical name of a database however the system spells it
// ("Build_File" -> "BUILD_FILE"); empty when there is no such database.
QString canonicalDatabaseName(const QString &name);
// The database unqualified names resolve to.
inline constexpr const char *DefaultDatabase = "RADIOLOGY";

// The program's data folder, the same for the program and its tools: the
// "radiology" folder in Qt's standard data location (so XDG_DATA_HOME moves it).
QString defaultDataFolder();

class Session;

// A prepared SQLite statement (SQLite's own dialect, no translation), for
// loaders that insert many rows. Values bind by 1-based position.
class Statement {
public:
    // Called, when given, as a statement that changed data fails (SQLite's
    // code, its words, the statement), before its error is raised: it may
    // raise another in its place.
    using WriteFailed = std::function<void(int rc, const QString &words, const QString &sql)>;
    Statement(sqlite3 *db, const QString &sqliteSql, WriteFailed writeFailed = {});
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bind(int position, const QVariant &value);
    // Binds every value in order, runs the statement to completion and
    // resets it for the next row.
    void run(const QVariantList &values);
    // Steps once: true while a row is available (read it with value()).
    bool step();
    QVariant value(int column) const;
    void reset();

private:
    sqlite3 *db_;
    sqlite3_stmt *stmt_ = nullptr;
    QString sql_;
    WriteFailed writeFailed_;
};

struct ServerOptions {
    // Loads the demo department into a new data folder (not for tests).
    bool loadDemoData = true;
    // Registers the program's stored-procedure stand-ins.
    bool registerProcedures = true;
    // Where the schema and demo files come from: folder trees
    // <root>/<DATABASE>/<NNN>_<name>.sql. Empty: the compiled-in files.
    QString schemaRoot;
    QString demoRoot;
    // Waits for the disk at every commit, so that a power failure loses
    // nothing committed. Off only for throw-away folders (tests).
    bool durable = true;
    // Told what the start is doing before a step that takes a while (the
    // check of the folder after a run that did not end properly: a read of
    // the whole file; the conversion of an older release's files; a wait
    // for another copy's start doing one of these), so the user knows why
    // the start waits. An upgrade of the folder's schema tells each of its
    // steps and each wait the same way (server/schema/upgrade.h). It only
    // shows the text; it asks nothing.
    std::function<void(const QString &)> tellStep;
    // Told, once, of trouble the server meets at work that no act of the
    // user's meets: its log could not be folded into its file (the disk's
    // words). Called on a thread of the server's own.
    std::function<void(const QString &)> tellTrouble;
    // How long an upgrade of the folder waits for copies of the program of
    // an older release to close, or for another copy's save, before it
    // refuses in words (zero: at once).
    std::chrono::milliseconds upgradeWaitLimit{std::chrono::minutes(5)};
};

class Server {
public:
    using Options = ServerOptions;

    // Opens the databases in `dataFolder`: applies the schema files not yet
    // applied (opening writes nothing when there is nothing to apply). A
    // folder holding none of the databases is new: it is built whole, schema
    // and (when asked) demo department, before it appears. Raises
    // platform::DbError when a database is missing, empty or cannot be opened
    // or upgraded.
    static std::shared_ptr<Server> open(const QString &dataFolder, const Options &options);
    static std::shared_ptr<Server> open(const QString &dataFolder) { return open(dataFolder, Options{}); }
    // The one server of this process for `dataFolder` (opened on first use).
    static std::shared_ptr<Server> shared(const QString &dataFolder, const Options &options = Options{});
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    const QString &dataFolder() const;
    // What opening the folder did to it that its user is to be told: where
    // files it no longer reads were moved. Empty when nothing.
    const QStringList &notes() const;
    // The server's file, holding every database.
    QString databaseFile() const;
    // The highest schema file of a database (canonical name) applied.
    qlonglong schemaVersion(const QString &canonicalName) const;

    // Stored procedures and fn_ functions. Functions registered after a
    // session opened reach it at its next batch.
    ProcedureRegistry &procedures();

    std::unique_ptr<Session> openSession();

    struct Impl;
    Impl &impl() { return *d_; }

private:
    Server();
    std::unique_ptr<Impl> d_;
};

// One client's session: its transaction on the server's file.
class Session {
public:
    ~Session();

    // Runs a T-SQL batch; every result set in order. Rows affected is the sum
    // over the batch's statements and procedures. Raises platform::DbError
    // (number, description, the SQL text).
    std::vector<ResultSet> execute(const QString &tsql, long *rowsAffected = nullptr);

    // Reads one query's rows forward a slice at a time
    // (platform::Connection::ReadForward) in `session`, which the reader
    // keeps for itself until it is destroyed. Raises platform::DbError.
    static std::unique_ptr<platform::RowReader> readForward(std::shared_ptr<Session> session,
                                                            const QString &tsql);

    // Runs SQLite's own dialect (one or more statements) in this session, in
    // its transaction when one is open. Tables are written
    // <DATABASE>.<table>; an unqualified name is `database`'s where it names
    // a table of it (engine/layout.h), else RADIOLOGY's. Tables are created
    // by schema files, not here. Returns rows changed.
    long executeNative(const QString &database, const QString &sqliteSql);
    // A prepared statement in SQLite's dialect on this session's handle, where
    // tables are written <DATABASE>.<table> (unqualified: RADIOLOGY's).
    // `databases` is kept for the callers' sake and no longer needed.
    std::unique_ptr<Statement> prepareNative(const QString &sqliteSql, const QStringList &databases = {});

    // One transaction across every database (BEGIN IMMEDIATE: writers from
    // other processes wait for it, up to the busy time-out).
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // What PRINT statements said since the last call, oldest first.
    std::vector<QString> takeMessages();

    // Seconds to wait for another writer before failing (0: wait forever).
    void setBusyTimeout(int seconds);
    // The client's command time-out: each batch sent through execute() runs
    // at most this long, waits for writers included, then fails with the
    // server's time-out error (0: no limit).
    void setCommandTimeout(int seconds);

    // Draws the next number of a server counter atomically (safe across
    // processes): 1, 2, 3... unless `first` says otherwise for a new counter.
    qlonglong nextNumber(const QString &counter, qlonglong first = 1);

    sqlite3 *handle() const;

    struct Impl;

private:
    friend class Server;
    explicit Session(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> d_;
};

} // namespace server
