#pragma once
// The database connection and recordset, as the system's code uses them.
//
// The system builds T-SQL text and sends it over one connection; answers come
// back as client-side recordsets (every row read at once, so RecordCount is
// exact). The embedded server (server/) implements Connection; a real server
// can take its place behind the same interface.
//
// Values are QVariants of these kinds: null (an invalid or null QVariant),
// bool, qlonglong, double, platform::Currency, QString, QDateTime, QByteArray.

#include "platform/vb/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

// A database error: the server's error number and text, with the SQL that
// raised it.
class DbError : public std::runtime_error {
public:
    DbError(long number, const QString &description, const QString &sql = {});
    long Number() const { return number_; }
    const QString &Description() const { return description_; }
    const QString &Sql() const { return sql_; }

private:
    long number_;
    QString description_;
    QString sql_;
};

// The error of a commit whose answer never came (the connection went while
// the server had it): the transaction may have been kept or not, and only
// what it wrote, looked up on a new connection, can tell.
constexpr long ErrCommitEndNotKnown = 12;
// The error of a statement whose connection went before it completed; a
// transaction under way was not kept.
constexpr long ErrConnectionLost = 11;
// The refusal of a database a newer release of the program upgraded, at a
// connection or at the act that found it so: nothing of the act was done,
// and its words name the release the database now needs. A window whose
// work meets it keeps its work; nothing it does goes on until that release
// is started. (A number of the server's own refusals, which no error of the
// language shares.)
constexpr long ErrNewerRelease = 50010;
// The refusal of a statement or a value holding half a character (a UTF-16
// surrogate without its other half), which either server would store as
// "?": nothing of it was done. (A number of the program's own.)
constexpr long ErrHalfCharacter = 50011;

// What a user is told of a database error. The refusals a user meets when
// another workstation saves at the same moment are told in words: a key
// that keeps a value once (2627, 2601) and a transaction the server rolled
// back to break a deadlock or a serialization failure (1205); the server's
// own text names its tables and keys, which tell a clerk nothing. Any other
// error is told as the server gave it.
QString DbErrorText(const DbError &error);
// The server refused a value its table keeps once (2627 a primary key,
// 2601 a unique index): another workstation stored it, maybe at the same
// moment.
bool StoredOnceAlready(const DbError &error);
// The server rolled the whole transaction back to break a deadlock, or
// because it could not serialize it with another (1205): nothing of it was
// kept.
bool RolledBackByServer(const DbError &error);
// What a user is told of any error a window caught: a database error in
// DbErrorText's words, any other in its own text. Every message box, label
// and status text that shows a caught error shows this (or DbErrorText);
// the error's Number() and Description() stay as the server gave them, for
// the logs and for code that decides on them.
QString ErrorText(const std::exception &error);
// What a window adds to the fixed words it tells a failure in ("unable to
// update as isReleased."): for the refusal of a database a newer release
// upgraded (ErrNewerRelease), a blank line and the refusal's words, which
// name the release the workstation must start; nothing for any other error.
QString NewerReleaseNote(const std::exception &error);

enum class FieldType { Empty, Integer, Double, Currency, Text, DateTime, Boolean, Binary };

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Text;
    // Where the column came from, for updatable recordsets ("" for expressions).
    QString baseDatabase;
    QString baseTable;
    QString baseColumn;
};

// The text form of a value, as the system reads every field: Null is "",
// Boolean "True"/"False", a date-time in the workstation's general date form
// ("12/1/2026 2:05:09 PM", the time left out at midnight), money exact with up
// to four decimals ("150", "150.5"), a double with 15 significant digits.
QString valueText(const QVariant &value);
bool valueIsNull(const QVariant &value);

// Writes changed or added rows back to their base table. Supplied by the
// connection that produced an updatable recordset.
class RecordsetWriter {
public:
    virtual ~RecordsetWriter() = default;
    // `original` is empty for a new row. Returns the row as stored (with
    // identity and default values filled in).
    virtual std::vector<QVariant> writeRow(const std::vector<FieldInfo> &fields,
                                           const std::vector<QVariant> &original,
                                           const std::vector<QVariant> &changed) = 0;
    virtual void deleteRow(const std::vector<FieldInfo> &fields, const std::vector<QVariant> &original) = 0;
};

// A client-side recordset. Copies share one cursor and one set of rows, as
// object references do.
class Recordset {
public:
    Recordset(); // a closed recordset
    Recordset(std::vector<FieldInfo> fields, std::vector<std::vector<QVariant>> rows,
              std::shared_ptr<RecordsetWriter> writer = {});

    bool IsOpen() const;
    void Close();

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long RecordCount() const;
    // 1-based position of the current row; 0 at BOF or EOF.
    long AbsolutePosition() const;
    void SetAbsolutePosition(long position);

    int FieldCount() const;
    const FieldInfo &Field(int index) const;
    QStringList FieldNames() const;
    // Index of a field by name (case-insensitive), -1 when there is none.
    int FieldIndex(const QString &name) const;

    // Current row's values. An unknown field raises DbError 3265; reading at
    // BOF or EOF raises DbError 3021.
    QVariant Value(const QString &name) const;
    QVariant Value(int index) const;
    QString Text(const QString &name) const { return valueText(Value(name)); }
    QString Text(int index) const { return valueText(Value(index)); }
    bool IsNull(const QString &name) const { return valueIsNull(Value(name)); }
    bool IsNull(int index) const { return valueIsNull(Value(index)); }
    // rs("Field") / rs!Field: the text form.
    QString operator[](const QString &name) const { return Text(name); }

    // Editing (updatable recordsets): change fields of the current row or of
    // a row begun by AddNew, then Update writes it.
    void SetValue(const QString &name, const QVariant &value);
    void SetValue(int index, const QVariant &value);
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    bool EditPending() const;

    // Every row, for grids bound to a recordset.
    const std::vector<std::vector<QVariant>> &Rows() const;

private:
    struct Data;
    std::shared_ptr<Data> d_;
    void requireRow() const;
};

// A query's rows read forward a slice at a time (Connection::ReadForward).
// Destroying the reader ends the read: its statement and whatever it read
// on are closed, and nothing of it stays on the database.
class RowReader {
public:
    virtual ~RowReader() = default;
    // Appends up to `count` more rows to `rows`; false once every row of the
    // result has been read. Raises DbError.
    virtual bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) = 0;
};

// Hands out rows already read whole, a slice at a time.
class RowsInSlices : public RowReader {
public:
    explicit RowsInSlices(std::vector<std::vector<QVariant>> rows) : rows_(std::move(rows)) {}
    bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override;

private:
    std::vector<std::vector<QVariant>> rows_;
    size_t next_ = 0;
};

// The Errors collection: what the last failed statement said.
struct ConnectionError {
    long number = 0;
    QString description;
};

enum class CursorLocation { Server = 2, Client = 3 };

class Connection {
public:
    virtual ~Connection() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;
    // 1 when open, 0 when closed (as adStateOpen and adStateClosed).
    virtual int State() const = 0;

    // Runs one T-SQL batch (statements, procedure calls) and returns its
    // first result set (a closed recordset when there is none). Raises DbError.
    virtual Recordset Execute(const QString &sql, long *rowsAffected = nullptr) = 0;
    // Every result set of the batch, in order.
    virtual std::vector<Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) = 0;
    // Opens an updatable recordset on a single-table SELECT.
    virtual Recordset OpenUpdatable(const QString &sql) = 0;
    // Reads the rows of one query forward, a slice at a time, for a reader
    // who goes on with other work between the slices (a long report read
    // between a window's events), in one snapshot of the data, while this
    // connection's own statements and transactions go on and a write from
    // anywhere waits for nothing: the embedded server reads it on a session
    // of its own, the department server on this connection (the server
    // keeps the result outside any transaction while it is read). A read
    // whose connection was lost raises ErrConnectionLost: its rows are read
    // again from the start by a new read. This one reads the whole result
    // at once and hands it out in slices. Raises DbError.
    virtual std::unique_ptr<RowReader> ReadForward(const QString &sql);

    // Reads the caller runs next, one after another, with nothing written
    // between them (a window's reads at its opening): a server across a
    // network may be sent them now, together, in one round trip, and hand
    // each its answer when the caller runs that very text with Execute;
    // each reads what was committed when it was sent, and one that fails
    // raises its error only when the caller runs it. Any other statement,
    // or a transaction begun, drops the answers not taken, and what runs
    // after it reads afresh. Raises nothing: a read not sent ahead runs when
    // the caller runs it. An empty list drops the answers not taken (the
    // user is about to wait). This one sends nothing ahead.
    virtual void ReadAhead(const QStringList &statements) { Q_UNUSED(statements); }

    // One transaction across every database of the server.
    virtual void BeginTrans() = 0;
    virtual void CommitTrans() = 0;
    virtual void RollbackTrans() = 0;
    virtual bool InTransaction() const = 0;
    // Runs `sql` as the last batch of the open transaction and commits it
    // (as ExecuteAll, then CommitTrans): a server across a network may take
    // the commit with the batch's last statement, so that what the batch
    // locks is held only while the server runs it. When the batch fails
    // nothing is committed and the transaction is still the caller's to
    // roll back.
    virtual std::vector<Recordset> ExecuteAndCommit(const QString &sql)
    {
        std::vector<Recordset> sets = ExecuteAll(sql);
        CommitTrans();
        return sets;
    }

    // Where the data is, as report log-ons name the server ("" when the
    // connection has no place to name).
    virtual QString DataSource() const { return {}; }

    int CommandTimeout = 30;
    CursorLocation CursorLocationValue = CursorLocation::Server;

    // The last error, cleared by the next successful Execute.
    const std::vector<ConnectionError> &Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

    // Sees the text of every statement sent on this connection (Execute,
    // ExecuteAll, OpenUpdatable) before it goes, whether it then succeeds or
    // fails; an empty hook sees nothing. Tests check what the program sends
    // through it.
    using StatementHook = std::function<void(const QString &sql)>;
    void SetStatementHook(StatementHook hook) { statementHook_ = std::move(hook); }

protected:
    // Every implementation hands each statement text to the hook.
    void NoteStatement(const QString &sql) const
    {
        if (statementHook_) statementHook_(sql);
    }

    std::vector<ConnectionError> errors_;

private:
    StatementHook statementHook_;
};

// Rolls back on destruction unless committed: one save, one transaction.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    void Commit();
    // Runs the transaction's last batch and commits (Connection::
    // ExecuteAndCommit); its first result set.
    Recordset CommitWith(const QString &sql);
    // Committed by Commit or CommitWith.
    bool Committed() const { return done_; }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &connection_;
    bool done_ = false;
};

// Every value put into SQL text goes through these: a quoted literal with
// apostrophes doubled ("O'Neil" -> 'O''Neil'). A NUL, which SQL text cannot
// carry (it ends the statement's text), is left out.
QString SqlLiteral(const QString &value);
// The values of a procedure call, each quoted as above and joined by a comma;
// before the values named in `blankBefore` (1-based) the comma is followed by
// a blank, as the procedures have always been called.
QString SqlLiterals(const QStringList &values, std::initializer_list<int> blankBefore = {});
// The same without the enclosing apostrophes, for a value that stands inside
// a quoted literal of a statement ('##%').
QString SqlTextBody(const QString &value);
// A number as SQL text (no quotes), "0" when the text is not a number.
QString SqlNumber(double value);
QString SqlNumber(Currency value);
// A date-time as a quoted ISO literal the server reads unambiguously
// ('2026-12-01T14:05:09.000').
QString SqlDate(const QDateTime &value);

// A person's name joined in SQL text from its parts (column expressions).
// On the server text + Null is Null, so a name joined with + loses the whole
// name when one part is Null (a doctor without a middle name). Here each part
// that is there is trimmed and follows the one before it after one blank; a
// Null or blank part adds nothing, not even its blank. A name none of whose
// parts is there is Null, as the name of a row that is not there is, so that
// ISNULL(name, code) still tells a missing row.
//   SqlJoinedName({"d.Firstname", "d.Middlename", "d.Lastname"})
//       Maria Lopez Santos; Maria Santos when Middlename is Null
QString SqlJoinedName(const QStringList &parts);
// The same with the last name first and a comma after it when a given name
// follows: "Santos, Maria Lopez", "Santos, Maria", "Santos"; "Maria" when
// only the first name is there.
QString SqlSurnameFirst(const QString &last, const QString &first, const QString &middle = QString());

} // namespace platform
