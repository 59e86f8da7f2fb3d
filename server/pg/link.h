#pragma once
// One libpq connection to the department's PostgreSQL server.
//
// The server is named the libpq way: a service of pg_service.conf, or host,
// port and database (Settings below); the password comes from ~/.pgpass or
// the service file, never from the program's settings. A server not on this
// machine is reached encrypted and verified unless the department chose
// otherwise (transport.h). Every connection runs
// with standard_conforming_strings on and UTF-8 text, so the quoting helper's
// doubled apostrophes are the only escape a text value needs.
//
// Values travel as parameters ($1, $2, ... in the text) typed from their
// QVariant (qlonglong/int -> int8, double -> float8, platform::Currency ->
// numeric, QDateTime -> timestamp, QByteArray -> bytea, bool -> int8 1 or 0
// (the server's bit), QString and anything else -> text; a null QVariant is
// SQL NULL). Results come back typed as the recordset reads them: integers
// as qlonglong (a smallint read from a table, a BIT column, as bool),
// float8 as double,
// numeric as platform::Currency (FieldType::Currency; a column declared
// numeric(p,s) other than money's numeric(19,4) as double, as the embedded
// server reads DECIMAL columns), timestamp as QDateTime,
// bytea as QByteArray, bool as bool, text as QString.
//
// Every connection names itself after the program's release (its schema
// files: application_name "radiology <release>", schema/upgrade.h) and reads
// the schema's versions the department database records in the round trip
// that sets it up: a database a newer release upgraded is refused in words
// (schema/versions.h) at the first connection and at every one after a
// loss, so that a workstation still running when another one upgrades is
// stopped at its next act.
//
// Every session works in the department's time zone from its first
// statement: the zone set on the department's database (ALTER DATABASE ...
// SET TimeZone; risql --department --time-zone sets it, schema.h), which the
// server gives each new session and which the round trip that sets the
// connection up makes the session's again where the workstation's
// environment (PGTZ, PGOPTIONS), its service file or its role gave another.
// The server's clock is read in that zone (GETDATE(), rad.getdate()), and a
// moment the server writes with its zone is read as that zone's local time.
// A database without one keeps the server's own zone.
//
// Errors are platform::DbError with the hospital server's numbers where the
// program looks for them (2627 duplicate key, 547 a reference or check
// refused, 1205 chosen as the victim of a deadlock or serialisation failure,
// 208 invalid object name, 207 invalid column name, 8134 divide by zero), and
// the message naming the server. A connection lost (server restarted,
// network gone) raises the statement's error and marks the link lost; the
// next statement connects again. A transaction under way when it was lost is
// gone: until its caller rolls it back (or begins another), statements are
// refused with 3902, so that nothing of it is saved piecemeal outside it.
// A connection lost while the server had its COMMIT (platform::
// ErrCommitEndNotKnown) may still be committing there: the next connection
// takes no statement until the old connection's server process is gone
// (given time to finish a commit under way, ended otherwise), so that what
// its caller then reads of that transaction is final; while the process
// cannot be made to leave, connecting fails and says so. That wait is told
// (platform::ToldWait) and has one bound, Settings::settleLimit, for all the
// connections that try to learn that end; while it lasts the link takes no
// other statement.
//
// A pooler between the link and the server (libpq told another process
// id than the session's) settles a lost commit by waiting for the old
// process to stand idle or go, never by ending a process that may serve
// another workstation by then; one that hands
// server sessions from client to client between transactions (pgbouncer's
// transaction or statement mode) is refused in words at the connection or
// at the first sign of it, and the link's prepared statements bear its own
// name, so that another client's is never run.
//
// Every session works in read committed, the isolation the saves are
// written for, whatever the database or role gives by default.

#include "server/procedure.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct pg_conn;

namespace server::pg {

// Where the department's server is, as the workstation's settings name it.
struct Settings {
    QString service;  // a service of pg_service.conf; when set, the rest may be empty
    QString host;     // host name, address or Unix-socket folder
    int port = 0;     // 0: libpq's default
    QString database; // the department's database
    QString user;     // empty: libpq's default (the log-in user)
    QString sslmode;  // passed through ("require", "verify-full"...); empty: transport.h's rule
    QString caFile;   // the department's own file of certificate authorities (sslrootcert)
    // How the department makes those two choices, for the words of a
    // refusal at the encryption (transport.h): the settings' lines, or
    // risql's options.
    struct Words {
        QString allowClear = QStringLiteral("sslmode=disable (or sslmode=prefer)");
        QString ownAuthority = QStringLiteral("sslrootcert=FILE");
    } words;
    // The end of a commit whose answer was lost is waited for at most
    // `settleLimit` in all, however many connections try to learn it; a
    // server process still committing is given `commitGrace` of it to
    // finish before it is ended.
    std::chrono::milliseconds commitGrace{15000};
    std::chrono::milliseconds settleLimit{20000};
    // The libpq connection string, every value quoted for it.
    QString conninfo() const;
    // "host:port/database" or "service name", for messages.
    QString describe() const;
};

// What a link has sent and waited for since it was made: round trips to the
// server, statements among them, and the time spent waiting for answers.
struct Traffic {
    qint64 roundTrips = 0;
    qint64 statements = 0;
    qint64 waitNs = 0;
};

// A name as an SQL identifier in double quotes, its own double quotes
// doubled (a database's or a table's name is a name, not a value).
QString quotedIdentifier(const QString &name);

class Link;
// The time zone set on the department's database `link` is connected to,
// read now (empty: none).
QString departmentZoneOf(Link &link);

class Link {
public:
    // Connects; raises platform::DbError naming the server when it cannot.
    // `sessionScript` (setSessionScript's) is run in the round trip that
    // sets the connection up. `connected`, when given, is handed the
    // connection as soon as the server took it, before that round trip (a
    // caller on another thread may cancel what it waits for); what it
    // throws ends the connection and is raised here.
    explicit Link(Settings settings, const QString &sessionScript = {},
                  std::function<void(pg_conn *)> connected = {});
    ~Link();
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    // Runs one statement with its parameters; the rows it returns (fields
    // named as the server names them) and, in *rowsAffected, the rows it
    // changed.
    ResultSet exec(const QString &sql, const QVariantList &params = {}, long *rowsAffected = nullptr);
    // Runs one statement as exec does inside a savepoint of its own, set
    // before it and released after it in the same round trip to the server.
    // When the statement fails the savepoint is kept (the transaction can be
    // rolled back to it) and the statement's error raised.
    ResultSet execInSavepoint(const QString &savepoint, const QString &sql, const QVariantList &params = {},
                              long *rowsAffected = nullptr);
    // Runs one statement as exec does and then commits the open transaction,
    // in the same round trip. When the statement fails the commit is not
    // run: the transaction stays open, refusing further statements, for the
    // caller to roll back. When the commit fails the transaction is over.
    ResultSet execThenCommit(const QString &sql, const QVariantList &params = {},
                             long *rowsAffected = nullptr);
    // Runs reads (each one SELECT without parameters) in one round trip,
    // each in a sync of its own: each reads what was committed when it ran,
    // and one that fails fails alone, the others answered. Outside a
    // transaction, with nothing deferred; answers in order, each its rows or
    // its error. Empty when they were not sent: a transaction open,
    // statements deferred, or a connection the server closed while it stood
    // idle (the next statement connects again). Raises the error of a
    // connection lost while they were under way.
    struct Answer {
        std::optional<ResultSet> rows;
        std::optional<platform::DbError> error;
    };
    std::vector<Answer> readTogether(const QStringList &queries);
    // Sends one statement without parameters and does not wait for its
    // answer (a cursor declared on a long query, which the server runs
    // whole before it answers): the caller looks for the answer between its
    // other work (answered), so that a window waiting for it answers
    // meanwhile. The connection carries one conversation at a time: any
    // other statement, or another statement sent, waits for that answer
    // first and keeps it for its caller. Outside a transaction, with
    // nothing deferred; otherwise it runs as exec runs it, answered at
    // once. Answers the statement's ticket. Raises as exec does when it
    // could not be sent.
    quint64 send(const QString &sql);
    // Whether the answer of the statement sent under `ticket` came,
    // waiting for it at most `waitMs`; raises the statement's error (as
    // exec) once it came failed. Once true (or raised), the ticket is
    // spent.
    bool answered(quint64 ticket, int waitMs);
    // Gives the statement sent under `ticket` up: the server is asked to
    // cancel it while it runs, and its answer is read and dropped. True
    // when it had completed (what it did stands); false when it was
    // cancelled or failed. The ticket is spent.
    bool cancelSent(quint64 ticket);
    // Runs a script of several statements without parameters (schema files,
    // the session's settings); one found the connection closed before it
    // went fails as exec does (sentNothing).
    void execScript(const QString &sql);

    // A statement without parameters whose answer nobody waits for (a
    // savepoint set or released, a row inserted) sent to the server with the
    // next statement, in the same round trip; a failure of it is that
    // statement's error, and the server skips the statements after it in
    // the round trip.
    void defer(const QString &sql);
    // Takes back `sql` when it is the last statement deferred and not sent
    // yet; false when it went to the server.
    bool cancelDeferred(const QString &sql);
    // Statements deferred that have not gone to the server yet.
    bool hasDeferred() const;
    // Forgets every statement deferred (the transaction is rolled back).
    void dropDeferred();
    // Begins a transaction: its BEGIN goes to the server with the next
    // statement, in the same round trip. A connection lost before then
    // takes nothing of it: the BEGIN goes on the new connection. One lost
    // with the BEGIN or after it loses the transaction, as any other.
    void begin();
    // The transaction begun has sent nothing yet (its BEGIN still waits).
    bool beginUnsent() const;

    // Statements run now and after every new connection (the session's
    // search_path and settings), so a link connected again after a loss is
    // the same session to its caller; the script it runs already is not run
    // again. Outside a transaction "now" is before the next statement, in
    // its round trip when that statement is one SELECT alone (in a sync of
    // its own ahead of it: a failure of the read, which rolls back what its
    // sync ran, leaves the script in force), else alone; no statement runs
    // before it. A script the server refuses fails that statement and is not
    // kept: the one before stays in force.
    void setSessionScript(const QString &sql);
    // The script in force, or to be run before the next statement.
    const QString &sessionScript() const;

    // The caller has taken the transaction lost with the connection as
    // rolled back (its own rollback had nothing left to send, or the batch
    // that opened it failed whole): statements run again.
    void endLostTransaction();

    // True after the connection was lost; the next exec connects again.
    bool lost() const;
    // The last statement or script, outside any transaction, failed on a connection
    // the server had closed while it stood idle (a restart): the connection
    // is lost and nothing of the statement ran on a server.
    bool sentNothing() const;
    // In a transaction block (BEGIN without COMMIT/ROLLBACK yet).
    bool inTransaction() const;
    const Settings &settings() const;
    // The time zone set on the department's database, as the connection
    // found it (empty: none), and the one the session works in: that one,
    // or the server's where the database names none.
    QString departmentZone() const;
    QString sessionZone() const;
    // The program's schema as the round trip that set the connection up
    // read it, while no statement has gone on the connection since: what a
    // read now would answer. Empty after the first statement.
    struct SchemaRead {
        bool engineTables = false;                           // rad.rad_schema and rad.rad_server are there
        std::vector<std::pair<QString, qlonglong>> versions; // each database's, as rad.rad_schema holds it
        QString functions;                                   // the program functions' fingerprint
    };
    std::optional<SchemaRead> schemaReadAtConnect() const;
    pg_conn *handle() const;
    const Traffic &traffic() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace server::pg
