#pragma once
// Translation of the T-SQL the system sends (SQL Server's dialect) into
// statements the embedded server runs on SQLite, or the department server
// on PostgreSQL.
//
// The client builds its SQL by concatenation and expects SQL Server's
// behaviour: three-part names, TOP, ISNULL, CONVERT styles, string `+`,
// case-insensitive comparisons that ignore trailing blanks, and procedure calls
// written as a name followed by values. translate() turns one batch of such
// text into a tree of statements; SQL parts are plain SQLite text that relies
// on the functions and collations registerSqlFunctions() installs.
//
// The same tokens and the same writer serve PostgreSQL (Target::PostgreSQL):
// there the text names each server database's schema ("BUILD_FILE".tbCoDoctor),
// binds @variables as $1, $2..., and calls the functions of schema rad that
// server/pg/functions.sql installs (rad.tsql_add, rad.datediff, ...) where the
// SQLite text calls the registered ones. What the PostgreSQL text cannot say
// as the server means it raises platform::DbError naming the construct.

#include "platform/database/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

namespace server::dialect {

class Catalogue;

// The engine a translation is written for.
enum class Target { SQLite, PostgreSQL };

// Who wrote a text: a program's window (its own statement, sent as it
// stands) or one of the server's procedures, which may count what it reads
// before it writes its conditions (a common name read newest first, a rare
// one through its own index).
enum class Author { Client, Procedure };

// A value passed to a procedure: a literal (quoted text as QString, bare
// numbers as qlonglong or double, NULL as a null QVariant) or a variable.
struct Argument {
    QVariant value;
    QString variable;    // "@name" when the value is a variable, else empty
    QString parameter;   // "@param" for the named form `@param = value`, else empty
    bool output = false; // OUTPUT / OUT after the value
};

struct Statement {
    enum class Kind {
        Query,   // `sql` returns rows (a result set for the caller)
        Command, // `sql` changes data or schema; count its rows affected
        Call,    // a stored procedure or EXEC
        If,      // `sql` is a SELECT giving one row, one 0/1 value
        While,   // same condition form as If; `body` repeats
        Block,   // BEGIN ... END
        BeginTransaction,
        Commit,
        Rollback,
        Declare, // `variables` declared (null values)
        Assign,  // SET @v = expr / SELECT @a = x, @b = y FROM ...:
                 // `sql` is a SELECT whose columns go to `variables`
                 // in order (last row wins; no row leaves them as they are)
        Print,   // `sql` is a SELECT of the message
        Return,
    };
    Kind kind = Kind::Command;

    // SQLite text (Query, Command, If, While, Assign, Print). @variables stay
    // in it as SQLite named parameters, in lower case ("@name", as variable
    // names ignore case); `parameters` lists them so the engine binds each by
    // name. The text calls the functions registerSqlFunctions() installs
    // (tsql_add, tsql_cmp, tsql_to_text, datediff, ...): run it only on a
    // connection that has them. For Target::PostgreSQL the text is
    // PostgreSQL's, each @variable written $k, k its 1-based position in
    // `parameters`.
    QString sql;
    QStringList parameters;
    // Canonical server database names the statement (and its sub-statements
    // for If/While/Block) references, e.g. {"RADIOLOGY", "BUILD_FILE"}.
    QStringList databases;

    // Call: the canonical database ("RADIOLOGY" when the name has none) and
    // the procedure name as written after its database and owner
    // ("spRadio_SaveResult"); `name` is the whole name as written, for the
    // "Could not find stored procedure '...'." message.
    QString procedureDatabase;
    QString procedure;
    QString name;
    std::vector<Argument> arguments;

    // Declare / Assign: "@name" targets.
    QStringList variables;

    // If: `body` when the condition holds, else `elseBody`. While / Block: `body`.
    std::vector<Statement> body;
    std::vector<Statement> elseBody;
};

using Batch = std::vector<Statement>;

// Translates one batch. A text that comes again is translated once and
// cached (thread-safe, bounded); one seen once is not kept. Raises
// platform::DbError 102 "Incorrect syntax near '...'." for text it cannot
// read. With a catalogue (catalogue.h), columns of the tables it knows follow
// the rules of their declared types, and searches on their text columns are
// written so that their indexes serve them.
std::shared_ptr<const Batch> translate(const QString &tsql, const Catalogue *catalogue = nullptr,
                                       Target target = Target::SQLite, Author author = Author::Client);

// The error number of a construct the PostgreSQL writer refuses (its
// message names the construct): nothing is run in its place.
inline constexpr long kNotOnPostgreSQL = 40000;

// The bytes the translation cache holds: the texts it keeps and their
// translations, and what it keeps of the texts it has seen once.
std::size_t translationCacheBytes();

// Uncached translation, for tests and tools.
Batch translateUncached(const QString &tsql, const Catalogue *catalogue = nullptr,
                        Target target = Target::SQLite, Author author = Author::Client);

// The canonical name of a server database as the system writes it in any
// letter case ("Build_File" -> "BUILD_FILE"); empty when it is not one of ours.
QString canonicalDatabase(const QString &name);
// Every canonical database name, RADIOLOGY first.
const QStringList &databaseNames();

// Every server database lives in the server's one database file, so that one
// commit writes a transaction whole, whatever databases it touched. There
// RADIOLOGY's tables, views, indexes and triggers keep their own names; those
// of any other server database D are named "D.<name>" (BUILD_FILE's
// tbCoDoctor is the table "BUILD_FILE.tbCoDoctor").
QString storedName(const QString &database, const QString &name);
// The stored name as SQLite text: RADIOLOGY's as written (`quotedName`
// when asked), another database's in double quotes.
QString storedNameSql(const QString &database, const QString &name, bool quoteDefault = false);
// The server database (canonical) and own name of an object stored as
// `stored`: RADIOLOGY's unless the name starts with another database's
// name and a dot.
std::pair<QString, QString> splitStoredName(const QString &stored);

// Installs on a connection the collations RADCI (case-insensitive, trailing
// blanks ignored) and RADDATE (compares as date-times whatever accepted form
// each side is in), and the T-SQL functions the translated SQL calls; and
// reads names in double quotes as names only, as the server does.
void registerSqlFunctions(sqlite3 *db);
// Whether two texts are equal as the collation RADCI compares them.
bool sameText(QStringView a, QStringView b);
// RADCI orders text as the department server's collation does (ICU's) in a
// server file from this RADIOLOGY schema step on, the step that builds the
// file's indexes again in that order; registerSqlFunctions() installs that
// order. A file not yet upgraded to it is checked and upgraded in the order
// its indexes were built in: the start's checks and the upgrade install it
// (useTextOrderOf) from the file's RADIOLOGY version, and the upgrade
// installs ICU's again before that step.
constexpr qlonglong IcuTextOrderStep = 830;
// Installs on `db` RADCI as a file at RADIOLOGY's `radiologyVersion` orders
// text.
void useTextOrderOf(sqlite3 *db, qlonglong radiologyVersion);

// The server's clock, read by GETDATE(). Tests set a fixed moment; an empty
// function restores the system clock. The embedded server reads it as the
// workstation's local time.
void setClock(std::function<QDateTime()> clock);
QDateTime now();
// The moment of the clock set by setClock; empty while GETDATE() reads the
// system's clock. The department server's sessions pass it on to their
// server, whose GETDATE() then reads it too, in the session's zone as it
// reads its own clock.
std::optional<QDateTime> setClockNow();

// Reads a date-time in any form SQL Server accepts in US English
// ("12/1/2026", "12/1/2026 2:05 PM", "2026-12-01", "2026-12-01T14:05:09.000",
// "20261201", ...). Empty when the text is not a date.
std::optional<QDateTime> parseDateTime(const QString &text);
// The stored form of a date-time: 'YYYY-MM-DD HH:MM:SS.SSS'.
QString storageText(const QDateTime &value);
// The stored form of a value written into a DATETIME column: date texts and
// QDateTimes become storageText, anything else is returned unchanged.
QVariant normaliseDateValue(const QVariant &value);

// A name in double quotes, as SQLite reads an identifier ("a""b").
QString quotedName(const QString &name);

// The server's error number for a message raised by our SQL functions
// (245 "Conversion failed when converting the varchar value ...", 241 for
// dates, 8114, 8115, 536...); 0 when the message is not one of theirs.
long errorNumber(const QString &sqliteMessage);

// SQL functions the engine uses in triggers and upgrades to keep a value
// written into a DATETIME or MONEY column in its one stored form (for dates
// the rule of normaliseDateValue; money to four decimals). A value that is no
// date, or no amount, is the server's conversion error; with a second
// argument 1 it is returned as it is instead.
inline constexpr const char *kNormaliseDateFunction = "rad_datetime";
inline constexpr const char *kNormaliseMoneyFunction = "rad_money";
// rad_money_past(value): 1 for a number past money's range (which the rules
// above refuse, and another program may have stored), else 0.
inline constexpr const char *kMoneyPastRangeFunction = "rad_money_past";

} // namespace server::dialect
