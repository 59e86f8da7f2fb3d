#include "server/pg/session.h"

#include "server/dialect/dialect.h"
#include "server/pg/pg_server.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>

#include <libpq-fe.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace server::pg {

using platform::DbError;
using Kind = dialect::Statement::Kind;

namespace {

// A literal of PostgreSQL text for a value a statement binds; nothing for a
// value text cannot carry (bytes).
std::optional<QString> literalOf(const QVariant &value)
{
    if (platform::valueIsNull(value)) return QStringLiteral("NULL");
    if (value.metaType() == QMetaType::fromType<platform::Currency>())
        return value.value<platform::Currency>().toFixed4();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
               QLatin1Char('\'');
    case QMetaType::QDate:
        return QLatin1Char('\'') + value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    case QMetaType::QByteArray:
        return std::nullopt;
    default:
        break;
    }
    QString text = value.toString();
    text.remove(QChar(u'\0'));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A write that goes with the next statement goes as text alone, its values
// written into it where its parameters ($1, $2...) stand: the link lifts a
// row of VALUES' literals into parameters of its own again, so its text is
// the same at every save. Nothing when a value cannot be written so.
std::optional<QString> withValuesWritten(const QString &sql, const QVariantList &values)
{
    QString out;
    out.reserve(sql.size() * 2);
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            out += c;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out += c;
            continue;
        }
        const bool placed =
            c == QLatin1Char('$') && i + 1 < sql.size() && sql.at(i + 1).isDigit() &&
            (i == 0 || !(sql.at(i - 1).isLetterOrNumber() || sql.at(i - 1) == QLatin1Char('_')));
        if (!placed) {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && sql.at(end).isDigit())
            ++end;
        const qsizetype k = sql.mid(i + 1, end - i - 1).toLongLong();
        if (k < 1 || k > values.size()) return std::nullopt;
        const std::optional<QString> literal = literalOf(values.at(k - 1));
        if (!literal) return std::nullopt;
        out += *literal;
        i = end - 1;
    }
    return out;
}

// The client's command time-out ran out: the error the server's provider
// gives for it.
DbError timeoutError(const QString &sql)
{
    return DbError(-2147217871, QStringLiteral("Query timeout expired"), sql);
}

bool isTimeout(const DbError &e)
{
    return e.Number() == -2147217871 || e.Description().contains(QLatin1String("statement timeout"));
}

bool isDataChange(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    for (const char *word : {"INSERT", "UPDATE", "DELETE", "MERGE", "WITH"})
        if (s.startsWith(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// One SELECT and nothing else: it reads and writes nothing (the program's
// functions it may call write nothing either), so a procedure outside a
// transaction runs it as it stands.
bool isPlainRead(const QString &sql)
{
    QStringView s = QStringView(sql).trimmed();
    while (s.startsWith(QLatin1Char('(')))
        s = s.mid(1).trimmed();
    if (!s.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) return false;
    if (s.size() > 6 && (s.at(6).isLetterOrNumber() || s.at(6) == QLatin1Char('_'))) return false;
    return !s.contains(QLatin1Char(';'));
}

// A semicolon outside the text's quoted values and names: another
// statement follows it ("'Saved; printed'" is one value).
bool endsBeforeItsEnd(QStringView sql)
{
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            return true;
        }
    }
    return false;
}

// A table of a server database made, altered or dropped: the catalogue the
// dialect translates with no longer holds. Temporary tables are in none.
bool changesSchema(const QString &sql)
{
    static const QRegularExpression ddl(
        QStringLiteral(R"(^\s*(CREATE|ALTER|DROP)\s+(OR\s+REPLACE\s+)?(TEMP\s+|TEMPORARY\s+)?)"
                       R"((TABLE|VIEW|INDEX)\s)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ddl.match(sql);
    return m.hasMatch() && m.capturedLength(3) == 0;
}

// The session's settings with the command's time-out (Session::prepareLink).
// A workstation's statements read a page of rows and stop: split among
// parallel workers, each worker walks its own share before the first rows
// are merged, several times the work of one walk (a request found by its
// number in every section: 25 ms against 1), and on a server thirty
// workstations share the workers only compete. No plan of a session is
// parallel, as none could be while every text comparison went through a
// function the server may not hand to a worker. The server's clock is its
// own unless the program fixes it (passClock): a rad.clock the database, the
// role or the workstation's PGOPTIONS gave the session is emptied.
QString sessionScript(int timeoutSeconds)
{
    return QStringLiteral("SET search_path = \"RADIOLOGY\", rad, public; SET DateStyle = 'ISO, MDY'; "
                          "SET jit = off; SET max_parallel_workers_per_gather = 0; "
                          "SET rad.clock = ''; SET statement_timeout = %1")
        .arg(qlonglong(timeoutSeconds) * 1000);
}

QVariant firstValue(const ResultSet &result)
{
    if (result.rows.empty() || result.rows.front().empty()) return {};
    return result.rows.front().front();
}

} // namespace

// The context a stored procedure runs in: the caller's session.
class CallContext : public BatchCallContext<Session> {
public:
    using BatchCallContext::BatchCallContext;
    // The department's one clock, so that workstations whose own clocks
    // differ stamp their rows alike: GETDATE()'s, the transaction's moment
    // in the department's zone (or the moment a test fixed, passed before
    // the batch): one read, no savepoint of its own (it cannot fail). In a
    // transaction that moment does not move: it is read once for it, not a
    // round trip at each call that stamps a row.
    QDateTime now() const override
    {
        if (session_.txDepth_ > 0 && session_.momentOfTransaction_) return *session_.momentOfTransaction_;
        session_.stopIfPlanning(QStringLiteral("SELECT rad.getdate()"), {QVariant()});
        session_.readAhead_.clear();
        const QVariant v = session_.onLink(
            [&] { return firstValue(session_.link().exec(QStringLiteral("SELECT rad.getdate()"))); });
        // Never the workstation's clock in its place: that is another day.
        if (v.typeId() != QMetaType::QDateTime)
            throw DbError(13, QStringLiteral("Type mismatch"), QStringLiteral("SELECT rad.getdate()"));
        if (session_.txDepth_ > 0) session_.momentOfTransaction_ = v.toDateTime();
        return v.toDateTime();
    }
    std::optional<QVariant> advanceCounter(const QString &table, const QString &column,
                                           const QString &where) override
    {
        return session_.advanceCounter(table, column, where);
    }
    ResultSet lookUp(const QString &tsql, const QHash<QString, QVariant> &values) override
    {
        return session_.lookUp(tsql, values);
    }
    bool keepsLookUps() const override { return session_.keepsLookUps(); }
    bool plansFromStatistics() const override { return true; }
    void executeWithNext(const QString &tsql) override
    {
        ++session_.withNext_;
        struct Done {
            int &asked;
            ~Done() { --asked; }
        } done{session_.withNext_};
        query(tsql, nullptr);
    }
    Session &session() const { return session_; }
};

Session::Session(std::shared_ptr<DepartmentServer> server)
    : server_(std::move(server)), link_(std::make_unique<Link>(server_->settings(), sessionScript(0)))
{
    prepareLink();
}

Session::~Session()
{
    if (txDepth_ > 0 && !link_->lost()) {
        try {
            link_->exec(QStringLiteral("ROLLBACK"));
        } catch (const DbError &) {
            // The connection goes with the session: nothing to undo is left.
        }
    }
}

// The session's settings, on this connection and on every new one after a
// loss (the link runs them again): unqualified names are RADIOLOGY's, then
// the program's own; a date typed 12/1/2026 is the first of December, as on
// the hospital's server; the command's time-out. No JIT compilation: it is
// for analytic queries of seconds, and costs a statement the server costs
// highly tens of milliseconds at every run (a save's, while it holds the
// department's counters, or a report's, whose reads go by indexes). Set
// outside transactions only: a rollback would undo them.
void Session::prepareLink()
{
    if (txDepth_ > 0) return;
    const QString script = sessionScript(commandTimeoutSeconds_);
    // The link's script is the one in force (one the server refused gave
    // way to the one before it).
    if (linkReady_ && link_->sessionScript() == script) return;
    // The link runs it before its next statement, in that statement's round
    // trip when it only reads (the time-out set before a connection's first
    // statement goes with the catalogue's read); a connection the server
    // closed meanwhile runs it in the new connection's set-up.
    onLink([&] { link_->setSessionScript(script); });
    linkReady_ = true;
}

void Session::connectionLost()
{
    lookUps_.clear();
    late_.clear();
    keyAliases_.clear();
    link_->dropDeferred();
    if (txDepth_ > 0) {
        txDepth_ = 0;
        transactionLost_ = true;
        ++transactionsLost_;
        tablesChangedInTransaction_ = false;
    }
}

// A statement outside any transaction that found the connection closed
// before it went (the server restarted while the workstation stood idle)
// did not run: it runs once more, on a new connection, so that the clerk
// never sees the restart. A statement of a transaction fails as it did: the
// transaction went with the connection.
bool Session::runsAgain(int attempt) const
{
    return attempt == 0 && txDepth_ == 0 && !transactionLost_ && link_->sentNothing();
}

// Work on the link other than a statement of the caller's (the session's
// settings, the catalogue's read, the clock's), run again as run() runs a
// statement again.
template <typename Work> auto Session::onLink(Work &&work) -> decltype(work())
{
    for (int attempt = 0;; ++attempt) {
        try {
            return work();
        } catch (const DbError &) {
            if (link_->lost()) connectionLost();
            if (runsAgain(attempt)) continue;
            throw;
        }
    }
}

// The server's catalogue, read on this session's link when no session has
// it yet.
std::shared_ptr<const dialect::Catalogue> Session::catalogue()
{
    return onLink([&] { return server_->catalogue(*link_); });
}

void Session::readCatalogueAhead()
{
    // Bounded as a command is by default: a read that cannot finish ends,
    // and the session reads its own.
    constexpr int Bound = 30;
    server_->readCatalogueAhead(sessionScript(commandTimeoutSeconds_ > 0 ? commandTimeoutSeconds_ : Bound));
}

// The transaction lost with the connection is over for its caller: the link
// refuses nothing more on its account.
void Session::lostTransactionEnded()
{
    transactionLost_ = false;
    link_->endLostTransaction();
}

// What this session keeps of a transaction that is rolled back, with the
// statements it had not sent yet.
void Session::forgetTransaction()
{
    txDepth_ = 0;
    lookUps_.clear();
    late_.clear();
    keyAliases_.clear();
    if (std::exchange(tablesChangedInTransaction_, false)) server_->schemaChanged();
    link_->dropDeferred();
}

// The server chose this transaction to end a deadlock, or could not
// serialize it with another workstation's: it is rolled back at once, not
// when its caller gets to it, so that the rows and turns it held let the
// other workstation through now rather than after this one's client has
// heard of it. Its caller's statements are refused until it rolls back.
void Session::endRolledBackTransaction()
{
    endedByServer_ = txDepth_;
    forgetTransaction();
    try {
        link_->exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError &) {
        // A connection lost has rolled the transaction back itself.
        if (link_->lost()) connectionLost();
    }
}

DbError Session::rolledBackError(const QString &sql) const
{
    return DbError(1205,
                   QStringLiteral("The server %1 rolled the transaction back to let another workstation's "
                                  "save through; nothing of it was saved.")
                       .arg(server_->settings().describe()),
                   sql);
}

DbError Session::lostTransactionError() const
{
    return DbError(3902, QStringLiteral("The connection to the server %1 was lost; the transaction was "
                                        "rolled back and nothing of it was saved.")
                             .arg(server_->settings().describe()));
}

// What a new transaction starts from: no look-up or provisional number of an
// earlier one, and the one lost with the connection over.
void Session::startAfresh()
{
    lookUps_.clear();
    late_.clear();
    keyAliases_.clear();
    lostTransactionEnded();
}

ResultSet Session::run(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    stopIfPlanning(sql, params);
    // A statement read ahead for the batch under way is answered; any other
    // drops the answers not taken.
    if (std::optional<ResultSet> answer = takeReadAhead(sql, params)) {
        if (rowsAffected) *rowsAffected = 0;
        return std::move(*answer);
    }
    if (endedByServer_ > 0) throw rolledBackError(sql);
    if (callsBeforeTransaction_ > 0 && txDepth_ == 0 && !isPlainRead(sql)) beginCallTransaction();
    if (!lookUps_.isEmpty() && isDataChange(sql)) forgetLookUps(sql);
    for (int attempt = 0;; ++attempt) {
        try {
            prepareLink();
            return runGuarded(sql, params, rowsAffected);
        } catch (const DbError &e) {
            if (link_->lost()) connectionLost();
            if (runsAgain(attempt)) continue;
            if (isTimeout(e)) throw timeoutError(sql);
            // A statement the link prepared before a table it reads changed
            // its columns did not run: the link prepares it again.
            if (attempt == 0 && !link_->lost() &&
                e.Description().contains(QLatin1String("cached plan must not change result type")))
                continue;
            throw;
        }
    }
}

// Inside a transaction a statement that fails is undone alone: PostgreSQL
// would otherwise refuse every statement after it until the rollback.
ResultSet Session::runGuarded(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    if (txDepth_ == 0) return link_->exec(sql, params, rowsAffected);
    // Inside a call of a save that draws its numbers at its end, the call's
    // savepoint undoes a statement that fails with the rest of the call:
    // the call fails with the statement, and the save with the call.
    if (callsInSavepoint_ > 0 && late_.active()) {
        try {
            return link_->exec(sql, params, rowsAffected);
        } catch (const DbError &e) {
            lookUps_.clear();
            if (e.Number() == 1205 && !link_->lost()) endRolledBackTransaction();
            throw;
        }
    }
    ResultSet result;
    try {
        result = link_->execInSavepoint(QStringLiteral("rad_statement"), sql, params, rowsAffected);
    } catch (const DbError &e) {
        // What the statement changed before it failed is undone: so are the
        // look-ups read since. A deadlock or a serialization failure takes
        // the whole transaction (as the hospital's server takes it).
        lookUps_.clear();
        if (e.Number() == 1205 && !link_->lost()) {
            endRolledBackTransaction();
        } else if (!link_->lost()) {
            try {
                link_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT rad_statement"));
                link_->exec(QStringLiteral("RELEASE SAVEPOINT rad_statement"));
            } catch (const DbError &) {
                // The statement's own error is the one to report.
            }
        }
        throw;
    }
    return result;
}

// Savepoints and transaction control: never inside a statement's own
// savepoint, which would take them with it when released.
void Session::control(const QString &sql)
{
    try {
        link_->exec(sql);
    } catch (const DbError &) {
        if (link_->lost()) connectionLost();
        throw;
    }
}

ResultSet Session::native(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    return run(sql, params, rowsAffected);
}

void Session::describeSources(const QString &tsql, std::vector<platform::FieldInfo> &fields)
{
    readAhead_.clear();
    prepareLink();
    const auto batch =
        dialect::translate(tsql, catalogue().get(), dialect::Target::PostgreSQL, procedures.author());
    const dialect::Statement *query = nullptr;
    for (const auto &statement : *batch)
        if (statement.kind == Kind::Query) {
            query = &statement;
            break;
        }
    if (!query) return;
    // Described, not run: the server names each column's table and place.
    const QByteArray text = query->sql.toUtf8();
    std::vector<std::pair<qlonglong, int>> sources;
    // In an open transaction a statement the server refuses to prepare must
    // not end the transaction with it.
    if (txDepth_ > 0) control(QStringLiteral("SAVEPOINT rad_describe"));
    bool described = false;
    {
        std::unique_ptr<PGresult, decltype(&PQclear)> prepared(
            PQprepare(link_->handle(), "", text.constData(), int(query->parameters.size()), nullptr),
            &PQclear);
        std::unique_ptr<PGresult, decltype(&PQclear)> description(nullptr, &PQclear);
        if (PQresultStatus(prepared.get()) == PGRES_COMMAND_OK)
            description.reset(PQdescribePrepared(link_->handle(), ""));
        if (description && PQresultStatus(description.get()) == PGRES_COMMAND_OK) {
            described = true;
            for (int i = 0; i < PQnfields(description.get()); ++i)
                sources.emplace_back(qlonglong(PQftable(description.get(), i)),
                                     PQftablecol(description.get(), i));
        }
    }
    if (txDepth_ > 0) {
        if (!described) control(QStringLiteral("ROLLBACK TO SAVEPOINT rad_describe"));
        control(QStringLiteral("RELEASE SAVEPOINT rad_describe"));
    }
    QStringList tables;
    for (const auto &[table, column] : sources)
        if (table != 0 && column > 0) tables << QString::number(table);
    if (tables.isEmpty()) return;
    tables.removeDuplicates();
    const ResultSet names = run(QStringLiteral("SELECT c.oid::bigint, n.nspname::text, c.relname::text, "
                                               "a.attnum::int, a.attname::text FROM pg_attribute a "
                                               "JOIN pg_class c ON c.oid = a.attrelid "
                                               "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                               "WHERE a.attnum > 0 AND c.oid IN (%1)")
                                    .arg(tables.join(QLatin1String(", "))),
                                {});
    for (size_t i = 0; i < sources.size() && i < fields.size(); ++i) {
        for (const auto &row : names.rows) {
            if (row[0].toLongLong() != sources[i].first || row[3].toInt() != sources[i].second) continue;
            fields[i].baseDatabase = row[1].toString();
            fields[i].baseTable = row[2].toString();
            fields[i].baseColumn = row[4].toString();
        }
    }
}

void Session::checkDeadline(const QString &sql) const
{
    if (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_) throw timeoutError(sql);
}

void Session::readAhead(const QStringList &tsqls)
{
    readAhead_.clear();
    if (tsqls.size() < 2 || txDepth_ > 0 || callsBeforeTransaction_ > 0 || endedByServer_ > 0 ||
        transactionLost_ || link_->hasDeferred() || clockPassed_ || setClockMoment() || planning_)
        return;
    std::vector<ReadAhead> reads;
    QStringList queries;
    try {
        prepareLink();
        catalogue();
        for (const QString &tsql : tsqls)
            if (const std::optional<QString> sql = firstRead(tsql)) {
                reads.push_back({tsql, *sql, {}});
                queries << *sql;
            }
        if (queries.size() < 2) return;
        std::vector<Link::Answer> answers = link_->readTogether(queries);
        if (answers.size() != reads.size()) return;
        for (size_t i = 0; i < reads.size(); ++i)
            reads[i].answer = std::move(answers[i]);
    } catch (const DbError &) {
        // Not read ahead: each runs, and fails, when the window runs it.
        if (link_->lost()) connectionLost();
        return;
    }
    readAhead_ = std::move(reads);
}

// What the batch would send first (its query, or the first of its
// procedure's), found by running it with nothing sent: its text when it is
// one SELECT without values to bind, which nothing written before it in the
// batch could change; none for anything else (a write, a transaction, a
// number drawn, the clock read first), and none when the batch fails.
std::optional<QString> Session::firstRead(const QString &tsql)
{
    struct Planning {
        bool &on;
        explicit Planning(bool &flag) : on(flag) { on = true; }
        ~Planning() { on = false; }
    } planning(planning_);
    try {
        runText(tsql, nullptr);
    } catch (const FirstStatement &first) {
        if (first.params.isEmpty() && isPlainRead(first.sql)) return first.sql;
    } catch (const DbError &) {
        // Not read ahead: it fails when the window runs it.
    }
    return std::nullopt;
}

// While the first statement of a batch is being found, nothing goes to the
// server: the statement about to go stops the batch there.
void Session::stopIfPlanning(const QString &sql, const QVariantList &params) const
{
    if (planning_) throw FirstStatement{sql, params};
}

// The answer read ahead for `sql`, sent by the batch it was read ahead for,
// taken; none (and every answer dropped) for any other statement.
std::optional<ResultSet> Session::takeReadAhead(const QString &sql, const QVariantList &params)
{
    if (readAhead_.empty()) return std::nullopt;
    // A clock set for the process since: read again under it.
    if (setClockMoment()) readAhead_.clear();
    const auto it = std::find_if(readAhead_.begin(), readAhead_.end(), [&](const ReadAhead &read) {
        return params.isEmpty() && read.sql == sql && read.tsql == batchText_;
    });
    if (it == readAhead_.end()) {
        readAhead_.clear();
        return std::nullopt;
    }
    Link::Answer answer = std::move(it->answer);
    readAhead_.erase(it);
    if (answer.error) throw isTimeout(*answer.error) ? timeoutError(sql) : *answer.error;
    return std::move(answer.rows);
}

std::vector<ResultSet> Session::execute(const QString &tsql, long *rowsAffected)
{
    if (endedByServer_ > 0) throw rolledBackError(tsql);
    // The batch's text, for the answers read ahead for it.
    struct BatchText {
        QString &text;
        QString before;
        BatchText(QString &t, const QString &now) : text(t), before(std::exchange(t, now)) {}
        ~BatchText() { text = std::move(before); }
    } batchText(batchText_, tsql);
    // The command time-out counts from here, for the whole batch.
    const bool outermost = !hasDeadline_ && commandTimeoutSeconds_ > 0;
    if (outermost) {
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(commandTimeoutSeconds_);
        hasDeadline_ = true;
    }
    struct ClearDeadline {
        Session &s;
        bool armed;
        ~ClearDeadline()
        {
            if (armed) s.hasDeadline_ = false;
        }
    } clear{*this, outermost};
    struct ClearBatchClock {
        std::optional<QDateTime> &clock;
        ~ClearBatchClock() { clock.reset(); }
    } clearClock{clockOfBatch_};
    passClock();
    return runText(withKeyAliases(tsql, keyAliases_), rowsAffected);
}

// A clock set for the process (dialect::setClock, for tests) goes to the
// server before each batch as the session's rad.clock, which rad.getdate()
// reads before the server's own clock; once the clock is unset, rad.clock is
// emptied. It goes as the moment it is (in UTC), so that the server reads it
// in the session's zone as it reads its own clock. Inside a transaction a
// rollback would bring back the value set before it: emptied there, it is
// emptied again on the next batch.
void Session::passClock()
{
    const std::optional<QDateTime> fixed = setClockMoment();
    clockOfBatch_ = fixed;
    if (!fixed && !clockPassed_) return;
    const QString text =
        fixed ? fixed->toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) + QStringLiteral("+00")
              : QString();
    run(QStringLiteral("SELECT set_config('rad.clock', $1, false)"), {text});
    clockPassed_ = fixed.has_value() || txDepth_ > 0;
}

std::vector<ResultSet> Session::runText(const QString &tsql, long *rowsAffected,
                                        const QHash<QString, QVariant> *values)
{
    std::vector<ResultSet> results;
    Frame frame;
    frame.results = &results;
    frame.countsWanted = rowsAffected != nullptr;
    if (values) frame.variables = *values;
    // Inside a procedure that has not begun its transaction yet, what the
    // batch begins is the procedure's.
    const bool outermost = txDepth_ == 0 && callsBeforeTransaction_ == 0;
    const int lostBefore = transactionsLost_;
    try {
        prepareLink();
        const auto names = catalogue();
        const auto batch =
            dialect::translate(tsql, names.get(), dialect::Target::PostgreSQL, procedures.author());
        // A batch of one query ending the transaction (executeAndCommit)
        // sends the commit with it, where nothing waits for the commit's
        // own checks: no rows under provisional numbers.
        soleQueryCommits_ = committingWith_ && txDepth_ == 1 && callsInSavepoint_ == 0 &&
                            callsBeforeTransaction_ == 0 && !late_.pending() && batch->size() == 1 &&
                            batch->front().kind == Kind::Query && batch->front().parameters.isEmpty();
        runBlock(*batch, frame);
        soleQueryCommits_ = false;
    } catch (const DbError &e) {
        soleQueryCommits_ = false;
        if (link_->lost()) connectionLost();
        // A transaction this batch opened and did not finish would hold its
        // rows locked from every other workstation: it ends with the batch.
        if (outermost && txDepth_ > 0) rollback();
        // One it opened (a procedure's own) and lost with the connection
        // ends with the batch's error too: its caller, who began none, sends
        // no rollback for it; so does one the server rolled back.
        if (outermost && transactionsLost_ != lostBefore) lostTransactionEnded();
        if (outermost) endedByServer_ = 0;
        throw DbError(e.Number(), e.Description(), tsql);
    } catch (const std::exception &e) {
        // A fault in a procedure's own code reaches the caller as the
        // server's error, not as a crash of the program.
        soleQueryCommits_ = false;
        if (outermost && txDepth_ > 0) rollback();
        throw DbError(50000, QString::fromUtf8(e.what()), tsql);
    }
    if (rowsAffected) *rowsAffected = frame.rowsAffected;
    return results;
}

QVariantList Session::bind(const dialect::Statement &statement, const Frame &frame) const
{
    if (statement.parameters.isEmpty()) return {};
    // A value the text does not use still travels, typed: an untyped NULL
    // nothing places would be refused.
    QSet<int> used;
    static const QRegularExpression place(QStringLiteral(R"(\$(\d+))"));
    for (auto it = place.globalMatch(statement.sql); it.hasNext();)
        used.insert(it.next().captured(1).toInt());
    QVariantList values;
    values.reserve(statement.parameters.size());
    for (const QString &name : statement.parameters) {
        auto it = frame.variables.constFind(name.toLower());
        if (it == frame.variables.constEnd())
            throw DbError(137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(name),
                          statement.sql);
        values << (used.contains(int(values.size()) + 1) ? *it : QVariant(QStringLiteral("")));
    }
    return values;
}

// A variable still NULL where nothing around it tells its type (SELECT @v,
// @v IS NULL) is read as text, as the server reads a NULL of no type.
ResultSet Session::runBound(const QString &sql, const QVariantList &params, long *rowsAffected)
{
    QString text = sql;
    for (qsizetype attempt = 0;; ++attempt) {
        try {
            return run(text, params, rowsAffected);
        } catch (const DbError &e) {
            static const QRegularExpression untyped(
                QStringLiteral(R"(could not determine data type of parameter \$(\d+))"));
            const auto m = untyped.match(e.Description());
            if (!m.hasMatch() || attempt >= params.size()) throw;
            const QString k = m.captured(1);
            text.replace(QRegularExpression(QStringLiteral(R"(\$%1(?!\d))").arg(k)),
                         QStringLiteral("($%1::text)").arg(k));
        }
    }
}

// A query's rows read a slice at a time on the workstation's own session,
// between its other statements (platform::Connection::ReadForward): the
// department's server takes one connection per running copy of the
// program, however many viewers it has open.
//
// The query runs whole when its cursor is declared, WITH HOLD and outside
// any transaction: the server keeps its result (in memory, or in a file of
// its own past work_mem) until the read ends, and nothing else: no
// transaction stays open, no snapshot, no lock. So the session's own
// statements and saves go on between two slices, each save its own
// transaction, and another workstation's save waits for nothing; every
// slice comes from the one snapshot the query read. The cost is the
// query's whole run before the first slice (the first page does not wait
// for it: it is read on its own, with TOP); the declaration is sent without
// waiting for its answer (Link::send), which each slice looks for a moment
// before it gives the window back, so that a window never waits for the
// whole run (a statement of the session meanwhile waits for it on the one
// connection; a read given up cancels it on the server). The other ways
// weighed: a cursor in a transaction of the session would keep the session
// "idle in transaction" (holding back vacuum and the schema's upgrades) and make
// every other statement of the workstation wait for the rest of the read
// first; paging by the report's order reads rows from several snapshots,
// and rows whose order keys are equal twice or not at all.
class Session::HeldRows : public platform::RowReader {
public:
    // The cursor's declaration was sent (Link::send) and is answered once
    // the server has run the query whole.
    HeldRows(const std::shared_ptr<Session> &session, QString cursor, quint64 declaration)
        : session_(session), cursor_(std::move(cursor)), backend_(PQbackendPID(session->link_->handle())),
          server_(session->server_->settings().describe()), declaration_(declaration)
    {
    }
    ~HeldRows() override { end(); }

    bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override
    {
        if (done_) return false;
        const std::shared_ptr<Session> session = session_.lock();
        if (!session) throw lost();
        Session &s = *session;
        const int wanted = std::max(1, count);
        const QString sql = QStringLiteral("FETCH FORWARD %1 FROM %2").arg(wanted).arg(cursor_);
        if (!s.connectedTo(backend_)) throw lost();
        if (declaring_) {
            // The query runs whole before its first row: meanwhile each call
            // waits a moment for it and gives the caller back its window,
            // with no rows and more to come.
            try {
                if (!s.link_->answered(declaration_, DeclarationWaitMs)) return true;
            } catch (const DbError &e) {
                declaring_ = false;
                done_ = true;
                if (s.link_->lost()) s.connectionLost();
                if (!s.connectedTo(backend_)) throw lost();
                if (isTimeout(e)) throw timeoutError(e.Sql());
                throw;
            }
            declaring_ = false;
        }
        ResultSet slice;
        try {
            // In the caller's transaction (a save under way in a window
            // while the viewer reads) in a savepoint, which a fetch that
            // fails takes back alone.
            slice = s.txDepth_ > 0 ? s.runGuarded(sql, {}, nullptr) : s.link_->exec(sql);
        } catch (const DbError &e) {
            if (s.link_->lost()) s.connectionLost();
            if (!s.connectedTo(backend_)) throw lost();
            if (isTimeout(e)) throw timeoutError(sql);
            throw;
        }
        for (auto &row : slice.rows)
            rows.push_back(std::move(row));
        if (int(slice.rows.size()) < wanted) end();
        return !done_;
    }

private:
    // The rows the server keeps for the read go when it ends; a cursor that
    // went with its connection has nothing left to close.
    void end()
    {
        if (std::exchange(done_, true)) return;
        const std::shared_ptr<Session> session = session_.lock();
        if (!session || !session->connectedTo(backend_)) return;
        Session &s = *session;
        // A read given up while its query runs: the server stops it, and
        // no cursor is left unless it had completed.
        if (std::exchange(declaring_, false) && !s.link_->cancelSent(declaration_)) return;
        const QString sql = QStringLiteral("CLOSE ") + cursor_;
        try {
            if (s.txDepth_ > 0)
                s.runGuarded(sql, {}, nullptr);
            else
                s.link_->exec(sql);
        } catch (const DbError &) {
            // Left to go with the session.
            if (s.link_->lost()) s.connectionLost();
        }
    }
    // The read is over with its connection: the server restarted, the
    // network went, or the program closed the connection. The rows are to
    // be read again from the start (platform::ErrConnectionLost).
    DbError lost() const
    {
        return DbError(platform::ErrConnectionLost,
                       QStringLiteral("The connection to the server %1 was lost while the rows were read; "
                                      "they are read again from the start on a new connection.")
                           .arg(server_));
    }

    // How long one call waits for the declaration's answer before it gives
    // the caller back its window.
    static constexpr int DeclarationWaitMs = 20;

    std::weak_ptr<Session> session_;
    QString cursor_;
    int backend_;
    QString server_;      // as messages name it
    quint64 declaration_; // the declaration's ticket (Link::send)
    bool done_ = false;
    bool declaring_ = true;
};

// Whether this session's connection is still the one a cursor was declared
// on (the server's process for it), and not lost.
bool Session::connectedTo(int backend) const
{
    return !link_->lost() && PQbackendPID(link_->handle()) == backend;
}

std::unique_ptr<platform::RowReader> Session::readForward(std::shared_ptr<Session> session,
                                                          const QString &tsql)
{
    Session &s = *session;
    s.readAhead_.clear();
    try {
        if (s.endedByServer_ > 0) throw s.rolledBackError(tsql);
        s.passClock();
        s.prepareLink();
        const auto batch =
            dialect::translate(tsql, s.catalogue().get(), dialect::Target::PostgreSQL, s.procedures.author());
        // Anything but one plain query (a batch, a procedure call) is run
        // whole and handed out; so is a read inside the caller's
        // transaction, which sees what that transaction wrote and ends with
        // it (a cursor declared there would go at its rollback).
        if (batch->size() != 1 || batch->front().kind != Kind::Query ||
            !batch->front().parameters.isEmpty() || s.txDepth_ > 0) {
            std::vector<ResultSet> results = s.execute(tsql);
            return std::make_unique<platform::RowsInSlices>(
                results.empty() ? std::vector<std::vector<QVariant>>() : std::move(results.front().rows));
        }
        const QString cursor = QStringLiteral("rad_read_%1").arg(++s.reads_);
        const QString declare =
            QStringLiteral("DECLARE %1 NO SCROLL CURSOR WITH HOLD FOR ").arg(cursor) + batch->front().sql;
        // The declaration runs the query whole, which may take seconds: it
        // is sent, and its answer looked for at each slice, between the
        // window's events. Another statement of the session meanwhile waits
        // for it on the connection (one conversation at a time).
        quint64 declaration = 0;
        for (int attempt = 0;; ++attempt) {
            try {
                s.stopIfPlanning(declare, {});
                s.prepareLink();
                declaration = s.link_->send(declare);
                break;
            } catch (const DbError &e) {
                if (s.link_->lost()) s.connectionLost();
                if (s.runsAgain(attempt)) continue;
                if (isTimeout(e)) throw timeoutError(declare);
                throw;
            }
        }
        return std::make_unique<HeldRows>(session, cursor, declaration);
    } catch (const DbError &e) {
        throw DbError(e.Number(), e.Description(), tsql);
    }
}

void Session::nameFields(ResultSet &result)
{
    // Columns of `*` come back as PostgreSQL keeps their names, in lower
    // case; the program reads them (and shows them as headings) as declared.
    for (auto &field : result.fields) {
        if (field.name.isEmpty() || field.name != field.name.toLower()) continue;
        const QString declared = server_->declaredName(field.name);
        if (!declared.isEmpty()) field.name = declared;
    }
}

void Session::runQuery(const dialect::Statement &statement, Frame &frame)
{
    // executeAndCommit's batch of one query: the commit goes with it.
    if (std::exchange(soleQueryCommits_, false)) {
        committingWith_ = false;
        ResultSet result = endTransactionWith(statement.sql, {});
        nameFields(result);
        if (frame.results) frame.results->push_back(std::move(result));
        return;
    }
    ResultSet result = runBound(statement.sql, bind(statement, frame));
    nameFields(result);
    if (frame.results) frame.results->push_back(std::move(result));
}

void Session::runCommand(const dialect::Statement &statement, Frame &frame)
{
    const std::optional<QString> written = statement.parameters.isEmpty()
                                               ? std::optional<QString>(statement.sql)
                                               : withValuesWritten(statement.sql, bind(statement, frame));
    if (written && (sendsWithNext(statement, frame) || sentWithNextAsAsked(statement))) {
        stopIfPlanning(*written, {});
        readAhead_.clear();
        if (!lookUps_.isEmpty()) forgetLookUps(*written);
        prepareLink();
        link_->defer(*written);
        ++frame.rowsAffected; // one row of VALUES (an update's count unread)
        return;
    }
    long rows = 0;
    runBound(statement.sql, bind(statement, frame), &rows);
    if (isDataChange(statement.sql)) {
        frame.rowsAffected += rows;
    } else if (changesSchema(statement.sql)) {
        server_->schemaChanged();
        // Other sessions see the change once this transaction ends: the
        // catalogue is read again then.
        if (txDepth_ > 0) tablesChangedInTransaction_ = true;
    }
}

bool Session::holds(const dialect::Statement &statement, Frame &frame)
{
    return truthy(firstValue(runBound(statement.sql, bind(statement, frame))));
}

// The last row wins; no row leaves the variables as they were.
void Session::runAssign(const dialect::Statement &statement, Frame &frame)
{
    const ResultSet result = runBound(statement.sql, bind(statement, frame));
    if (result.rows.empty()) return;
    const auto &row = result.rows.back();
    for (qsizetype i = 0; i < statement.variables.size() && size_t(i) < row.size(); ++i)
        frame.variables.insert(statement.variables.at(i).toLower(), row[size_t(i)]);
}

void Session::runPrint(const dialect::Statement &statement, Frame &frame)
{
    const ResultSet result = runBound(statement.sql, bind(statement, frame));
    if (!result.rows.empty()) messages_.push_back(platform::valueText(firstValue(result)));
}

void Session::runTransactionControl(Kind kind)
{
    beginCallTransaction();
    if (kind == Kind::BeginTransaction)
        beginTransaction();
    else if (kind == Kind::Commit)
        commit();
    else
        rollback();
}

void Session::callProcedure(const dialect::Statement &statement, Frame &frame)
{
    const auto procedure = procedureOf(server_->registry(), statement);
    const QVariantList args = argumentsOf(statement, frame);
    CallContext context(*this, &frame);
    // One transaction per call, or a savepoint of the caller's open one: a
    // call that raises is undone whole, and the caller's transaction goes on.
    // The call's own transaction begins with its first statement that
    // writes (beginCallTransaction): until then its queries run as they
    // stand, and a call that only reads sends neither a BEGIN nor a COMMIT
    // nor a savepoint around each query.
    if (txDepth_ == 0) {
        // As a BEGIN would: a new call ends the transaction lost before it,
        // and reads its look-ups afresh.
        if (callsBeforeTransaction_ == 0) startAfresh();
        ++callsBeforeTransaction_;
        try {
            (*procedure)(context, args);
        } catch (...) {
            // Whatever transaction is open began inside this call.
            --callsBeforeTransaction_;
            if (txDepth_ > 0) rollback();
            if (callsBeforeTransaction_ == 0) lookUps_.clear();
            throw;
        }
        // A call made inside another that had not begun its transaction
        // leaves the transaction it began to the outer one.
        if (--callsBeforeTransaction_ == 0) {
            if (txDepth_ > 0) {
                txDepth_ = 1;
                commit();
            }
            lookUps_.clear();
        }
    } else {
        // The savepoint goes with the call's first statement, and its release
        // with the next statement after the call: no round trip of their own.
        // A call that ran no statement has nothing to undo or release.
        const QString open = QStringLiteral("SAVEPOINT rad_call");
        link_->defer(open);
        struct Inside {
            int &calls;
            explicit Inside(int &c) : calls(++c) {}
            ~Inside() { --calls; }
        };
        const quint64 deferredBefore = withNextDeferred_;
        try {
            const Inside inside(callsInSavepoint_);
            (*procedure)(context, args);
            sendCallsWritesLeft(deferredBefore);
        } catch (...) {
            lookUps_.clear();
            if (txDepth_ > 0 && !link_->lost() && !link_->cancelDeferred(open)) {
                try {
                    link_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT rad_call"));
                    link_->exec(QStringLiteral("RELEASE SAVEPOINT rad_call"));
                } catch (const DbError &) {
                    if (link_->lost()) connectionLost();
                }
            }
            throw;
        }
        if (txDepth_ > 0 && !link_->cancelDeferred(open))
            link_->defer(QStringLiteral("RELEASE SAVEPOINT rad_call"));
    }
    keepOutputs(statement, context.outputs, frame);
}

// A save that draws its numbers at its end keeps nothing of itself when any
// of its statements fails: the rows it inserts (one row of values, nothing
// read back), by its procedures or its own statements, and the rows updated
// without reading the count go to the server with the next statement that
// waits for an answer, in the same round trip, and a failure of one is that
// statement's error (or the commit's).
bool Session::sendsWithNext(const dialect::Statement &statement, const Frame &frame) const
{
    if (txDepth_ == 0 || !late_.active()) return false;
    const QStringView sql = QStringView(statement.sql).trimmed();
    if (sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive) || sql.contains(QLatin1Char(';')))
        return false;
    if (sql.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive))
        return sql.contains(QLatin1String(" VALUES ("), Qt::CaseInsensitive);
    return !frame.countsWanted && sql.startsWith(QLatin1String("UPDATE "), Qt::CaseInsensitive);
}

// A procedure's statement it asked to go with the next one
// (ProcedureContext::executeWithNext): a row inserted or rows updated or
// deleted, nothing read back. It goes in the call's transaction, begun for
// it when it is the call's first write, and the transaction's end takes it
// along when no statement comes first.
bool Session::sentWithNextAsAsked(const dialect::Statement &statement)
{
    if (withNext_ == 0) return false;
    const QStringView sql = QStringView(statement.sql).trimmed();
    if (sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive) || endsBeforeItsEnd(sql)) return false;
    if (!sql.startsWith(QLatin1String("INSERT INTO "), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("UPDATE "), Qt::CaseInsensitive) &&
        !sql.startsWith(QLatin1String("DELETE FROM "), Qt::CaseInsensitive))
        return false;
    if (endedByServer_ > 0) throw rolledBackError(statement.sql);
    beginCallTransaction();
    if (txDepth_ == 0) return false;
    ++withNextDeferred_;
    return true;
}

// A call inside the caller's transaction that ends with writes still
// waiting for a statement sends them now, with nothing after them: a
// refusal of one is the call's (undone with its savepoint, and the
// caller's transaction goes on, as after any call that raises), not the
// caller's next statement's, which would end the caller's transaction
// even where the caller passes the call's failure over (an audit remark).
// A save drawing its numbers at its end fails whole at any failure: its
// writes wait for its next statement.
void Session::sendCallsWritesLeft(quint64 deferredBefore)
{
    if (withNextDeferred_ == deferredBefore || txDepth_ == 0 || late_.active() || !link_->hasDeferred())
        return;
    run(QStringLiteral("SELECT 1"), {});
}

std::optional<QDateTime> Session::setClockMoment() const
{
    const std::optional<QDateTime> fixed = dialect::setClockNow();
    if (!fixed) return std::nullopt;
    if (txDepth_ > 0 && clockOfTransaction_) return clockOfTransaction_;
    if (clockOfBatch_) return clockOfBatch_;
    return fixed;
}

void Session::begin()
{
    stopIfPlanning(QStringLiteral("BEGIN"), {});
    if (txDepth_ == 0) {
        // The moment of the transaction: that of the batch that begins it.
        clockOfTransaction_.reset();
        momentOfTransaction_.reset();
        clockOfTransaction_ = setClockMoment();
        // A new transaction ends the one lost, even when its BEGIN cannot
        // reach the server yet.
        startAfresh();
        prepareLink();
        // Sent with the transaction's first statement: no round trip of its
        // own.
        link_->begin();
    }
    ++txDepth_;
}

void Session::beginTransaction()
{
    readAhead_.clear();
    // Inside a transaction the server rolled back nothing begins: the
    // BEGIN waits for its own rollback, as the statements are refused.
    if (endedByServer_ > 0) {
        ++endedByServer_;
        return;
    }
    begin();
}

// The transaction of a procedure call under way that has not begun one yet,
// begun before its first statement that writes (or its own transaction
// control). One lost with the connection since it began is not begun again:
// what the call wrote before is gone, and the rest of it must not be saved
// alone.
void Session::beginCallTransaction()
{
    if (callsBeforeTransaction_ == 0 || txDepth_ > 0) return;
    if (transactionLost_) throw lostTransactionError();
    begin();
}

void Session::commit()
{
    if (txDepth_ == 0 && endedByServer_ > 0) {
        --endedByServer_;
        throw rolledBackError(QStringLiteral("COMMIT"));
    }
    if (txDepth_ == 0 && transactionLost_) {
        lostTransactionEnded();
        throw lostTransactionError();
    }
    if (txDepth_ == 0)
        throw DbError(
            3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (txDepth_ == 1) {
        lookUps_.clear();
        if (late_.pending()) {
            // Rows still under provisional numbers must never be kept.
            rollback();
            throw DbError(50000, QStringLiteral("The transaction wrote rows under provisional numbers and "
                                                "drew no real ones for them; nothing of it was saved."));
        }
        late_.clear();
        keyAliases_.clear();
        if (link_->beginUnsent() && link_->cancelDeferred(QStringLiteral("BEGIN"))) {
            // Nothing of it reached the server: nothing to commit.
            txDepth_ = 0;
            if (std::exchange(tablesChangedInTransaction_, false)) server_->schemaChanged();
            prepareLink();
            return;
        }
        if (PQtransactionStatus(link_->handle()) == PQTRANS_INERROR) {
            // The server refuses the rest of a transaction after an error
            // that no savepoint caught: COMMIT would quietly roll it back.
            rollback();
            throw DbError(3902, QStringLiteral("The transaction was rolled back by the server after an "
                                               "error; nothing of it was saved."));
        }
        try {
            link_->exec(QStringLiteral("COMMIT"));
        } catch (const DbError &) {
            // A commit refused (a deferred check, a serialisation failure) or
            // lost leaves no transaction open; nor does a statement sent with
            // it that failed, the commit then skipped.
            if (link_->lost()) connectionLost();
            if (!link_->lost() && link_->inTransaction()) {
                try {
                    link_->exec(QStringLiteral("ROLLBACK"));
                } catch (const DbError &) {
                    if (link_->lost()) connectionLost();
                }
            }
            late_.clear();
            keyAliases_.clear();
            txDepth_ = 0;
            tablesChangedInTransaction_ = false;
            server_->schemaChanged();
            throw;
        }
        txDepth_ = 0;
        if (std::exchange(tablesChangedInTransaction_, false)) server_->schemaChanged();
        prepareLink();
        return;
    }
    --txDepth_;
}

void Session::rollback()
{
    if (txDepth_ == 0 && endedByServer_ > 0) {
        // Rolled back already, when the server ended it.
        --endedByServer_;
        return;
    }
    if (txDepth_ == 0 && transactionLost_) {
        // Nothing left to undo on the server.
        lostTransactionEnded();
        return;
    }
    if (txDepth_ == 0)
        throw DbError(
            3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // Savepoints not yet sent go with the transaction; one whose BEGIN is
    // among them sent nothing, and has nothing to undo on the server.
    const bool sent = !link_->beginUnsent();
    forgetTransaction();
    try {
        if (sent && !link_->lost()) link_->exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError &) {
        // A connection lost has rolled the transaction back itself.
        if (link_->lost()) {
            connectionLost();
            return;
        }
        throw;
    }
}

bool Session::inTransaction() const
{
    return txDepth_ > 0 || endedByServer_ > 0;
}

std::vector<QString> Session::takeMessages()
{
    return std::exchange(messages_, {});
}

void Session::setCommandTimeout(int seconds)
{
    // Answers read ahead under another time-out are read again under this one.
    if (std::max(0, seconds) != commandTimeoutSeconds_) readAhead_.clear();
    commandTimeoutSeconds_ = std::max(0, seconds);
    prepareLink();
}

qlonglong Session::nextNumber(const QString &counter, qlonglong first)
{
    return nextNumbers(counter, 1, first);
}

qlonglong Session::nextNumbers(const QString &counter, qlonglong count, qlonglong first)
{
    count = std::max<qlonglong>(1, count);
    // The counter holds the last number issued. One statement draws the
    // numbers and holds the counter's row until the caller's transaction
    // ends: another workstation's draw waits for it and then reads the
    // numbers after them.
    const ResultSet result =
        run(QStringLiteral("INSERT INTO rad.rad_counter AS c (name, value) VALUES ($1, $2) "
                           "ON CONFLICT (name) DO UPDATE SET value = c.value + $3 "
                           "RETURNING c.value - $3 + 1"),
            {counter, first + count - 1, count});
    return firstValue(result).toLongLong();
}

void Session::takeTurns(const QStringList &names)
{
    if (names.isEmpty()) return;
    // A turn is a lock of the transaction: held from the call's first
    // statement that holds anything.
    beginCallTransaction();
    // Each name's key is the first 64 bits of its digest: two distinct
    // names meet on one key once in 2^64 pairs, and never by a key the
    // program chose. Taken in the order of their keys, so that every
    // session's several turns are taken in one order; as the server's
    // locks of two keys, apart from the program's other locks of one.
    std::vector<quint64> keys;
    keys.reserve(size_t(names.size()));
    for (const QString &name : names) {
        const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
        quint64 key = 0;
        for (int i = 0; i < 8; ++i)
            key = key << 8 | quint8(digest.at(i));
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QStringList high, low;
    for (const quint64 key : keys) {
        high << QString::number(qint32(quint32(key >> 32)));
        low << QString::number(qint32(quint32(key)));
    }
    run(QStringLiteral(
            "SELECT count(pg_advisory_xact_lock(h, l)) FROM unnest($1::int4[], $2::int4[]) AS t(h, l)"),
        {QStringLiteral("{%1}").arg(high.join(QLatin1Char(','))),
         QStringLiteral("{%1}").arg(low.join(QLatin1Char(',')))});
}

std::optional<QVariant> Session::advanceCounter(const QString &table, const QString &column,
                                                const QString &where)
{
    // The update as the dialect writes it for this server, and what it wrote
    // returned by it: the increment and its read in one round trip.
    const QString tsql =
        QStringLiteral("UPDATE %1 SET %2 = ISNULL(%2, 1) + 1%3")
            .arg(table, column, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    prepareLink();
    const auto batch =
        dialect::translate(tsql, catalogue().get(), dialect::Target::PostgreSQL, procedures.author());
    static const QRegularExpression target(QStringLiteral(R"(\bSET\s+("[^"]+"|[A-Za-z_][A-Za-z_0-9]*)\s*=)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch set =
        batch->size() == 1 && batch->front().kind == Kind::Command && batch->front().parameters.empty()
            ? target.match(batch->front().sql)
            : QRegularExpressionMatch();
    if (!set.hasMatch())
        throw DbError(50000, QStringLiteral("The counter %1 of %2 cannot be advanced.").arg(column, table),
                      tsql);
    const ResultSet result = run(batch->front().sql + QStringLiteral(" RETURNING ") + set.captured(1), {});
    if (result.rows.empty()) return std::nullopt;
    return result.rows.front().front();
}

LateNumbers *Session::lateNumbers(bool start)
{
    if (start) beginCallTransaction();
    if (start && txDepth_ > 0 && !late_.active()) {
        late_.clear();
        late_.key = QStringLiteral("%1.%2").arg(PQbackendPID(link_->handle())).arg(++lateSerial_);
    }
    return &late_;
}

bool Session::keepsLookUps() const
{
    return txDepth_ > 0 || callsBeforeTransaction_ > 0;
}

ResultSet Session::lookUp(const QString &tsql, const QHash<QString, QVariant> &values)
{
    auto first = [&] {
        std::vector<ResultSet> sets = runText(tsql, nullptr, &values);
        return sets.empty() ? ResultSet{} : std::move(sets.front());
    };
    // Kept while a transaction or a procedure call lasts.
    if (!keepsLookUps()) return first();
    QStringList names = values.keys();
    names.sort();
    QString key = tsql;
    for (const QString &name : names)
        key += QChar(0x1f) + name + QLatin1Char('=') + QString::number(values.value(name).typeId()) +
               QLatin1Char(':') + values.value(name).toString();
    if (auto it = lookUps_.constFind(key); it != lookUps_.constEnd()) return it->result;
    ResultSet result = first();
    // The batch may have ended the transaction or written (it should not).
    if (txDepth_ > 0 || callsBeforeTransaction_ > 0) lookUps_.insert(key, {tsql.toLower(), result});
    return result;
}

// A statement that writes to a table: the look-ups naming it are read again.
// One whose table cannot be told takes every look-up with it.
void Session::forgetLookUps(const QString &written)
{
    static const QRegularExpression target(
        QStringLiteral(R"re(^\s*(?:INSERT\s+INTO|UPDATE|DELETE\s+FROM|DELETE|MERGE\s+INTO)\s+)re"
                       R"re((?:(?:"[^"]+"|[A-Za-z_][A-Za-z_0-9]*)\s*\.\s*)*"?([A-Za-z_#][A-Za-z_0-9#]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = target.match(written);
    if (written.isEmpty() || !m.hasMatch()) {
        lookUps_.clear();
        return;
    }
    // The table's name as a whole word of a look-up's text (a save writes
    // dozens of rows: no pattern is made for each).
    const QString name = m.captured(1).toLower();
    const auto word = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'#';
    };
    const auto names = [&](const QString &text) {
        for (qsizetype at = text.indexOf(name); at >= 0; at = text.indexOf(name, at + 1)) {
            const qsizetype end = at + name.size();
            if ((at == 0 || !word(text.at(at - 1))) && (end >= text.size() || !word(text.at(end))))
                return true;
        }
        return false;
    };
    for (auto it = lookUps_.begin(); it != lookUps_.end();)
        it = names(it->text) ? lookUps_.erase(it) : std::next(it);
}

// ---- A batch that ends its transaction ---------------------------------------

Session *sessionOf(ProcedureContext &context)
{
    auto *call = dynamic_cast<CallContext *>(&context);
    return call ? &call->session() : nullptr;
}

std::vector<ResultSet> Session::executeAndCommit(const QString &tsql)
{
    std::vector<ResultSet> results;
    endedByLast_ = false;
    committingWith_ = txDepth_ == 1;
    try {
        results = execute(tsql);
    } catch (...) {
        committingWith_ = endedByLast_ = false;
        throw;
    }
    committingWith_ = false;
    // The batch did not end it with its last statement.
    if (!std::exchange(endedByLast_, false)) commit();
    return results;
}

ResultSet Session::runLast(const QString &sql, const QVariantList &params)
{
    // Only the outermost call of the batch, straight inside the transaction,
    // ends it: a call made from within another has more of it to run.
    if (!std::exchange(committingWith_, false) || txDepth_ != 1 || callsInSavepoint_ != 1 ||
        callsBeforeTransaction_ > 0)
        return native(sql, params);
    return endTransactionWith(sql, params);
}

// The statement that ends the open transaction, its commit sent with it.
ResultSet Session::endTransactionWith(const QString &sql, const QVariantList &params)
{
    readAhead_.clear();
    lookUps_.clear();
    ResultSet result;
    try {
        prepareLink();
        result = link_->execThenCommit(sql, params);
    } catch (const DbError &e) {
        if (link_->lost()) {
            connectionLost();
        } else if (!link_->inTransaction()) {
            // The commit was refused: the transaction is over, nothing of it kept.
            late_.clear();
            keyAliases_.clear();
            txDepth_ = 0;
            tablesChangedInTransaction_ = false;
            server_->schemaChanged();
        } else if (e.Number() == 1205) {
            endRolledBackTransaction();
        }
        if (isTimeout(e)) throw timeoutError(sql);
        throw;
    }
    late_.clear();
    keyAliases_.clear();
    txDepth_ = 0;
    endedByLast_ = true;
    if (std::exchange(tablesChangedInTransaction_, false)) server_->schemaChanged();
    prepareLink();
    return result;
}

} // namespace server::pg
