// Running translated batches: statements, procedure calls, control flow and
// transactions, in one session.
#include "server/engine/server_impl.h"
#include "server/engine/values.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <tuple>

namespace server {

using platform::DbError;
using platform::FieldType;
using Kind = dialect::Statement::Kind;

namespace {

// The context one of the server's procedures (or functions) runs in: the
// caller's session.
class CallContext : public BatchCallContext<Session::Impl> {
public:
    using BatchCallContext::BatchCallContext;
    QDateTime now() const override { return session_.now(); }
};

bool isDataChange(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    for (const char *word : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"})
        if (s.startsWith(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// A table of a server database made, altered or dropped: the catalogue the
// dialect translates with no longer holds. A session's own #tables are in
// no catalogue.
bool changesSchema(const QString &sql)
{
    static const QRegularExpression ddl(
        QStringLiteral(R"(^\s*(CREATE|ALTER|DROP)\s+(TABLE|VIEW|INDEX)\s+(IF\s+(NOT\s+)?EXISTS\s+)?("#)?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = ddl.match(sql);
    return m.hasMatch() && m.capturedLength(5) == 0;
}

} // namespace

namespace {

// The fields of a statement's result, each typed by its declared column type
// (an expression's left Empty), and those types for reading its rows.
std::vector<FieldType> describeResult(sqlite3_stmt *stmt, std::vector<platform::FieldInfo> &fields)
{
    const int columns = sqlite3_column_count(stmt);
    fields.resize(size_t(columns));
    std::vector<FieldType> kinds(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        auto &field = fields[size_t(i)];
        field.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
        kinds[size_t(i)] = engine::fieldTypeOfDeclared(sqlite3_column_decltype(stmt, i));
        field.type = kinds[size_t(i)];
        if (const char *table = sqlite3_column_table_name(stmt, i)) {
            field.baseTable = QString::fromUtf8(table);
            field.baseDatabase = QString::fromUtf8(sqlite3_column_database_name(stmt, i));
            // The server's file holds every database: a table is known by
            // its database and its own name.
            if (field.baseDatabase == QLatin1String("main"))
                std::tie(field.baseDatabase, field.baseTable) = dialect::splitStoredName(field.baseTable);
            field.baseColumn = QString::fromUtf8(sqlite3_column_origin_name(stmt, i));
        }
    }
    return kinds;
}

std::vector<QVariant> currentRow(sqlite3_stmt *stmt, const std::vector<FieldType> &kinds)
{
    std::vector<QVariant> row;
    row.reserve(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        row.push_back(engine::columnValue(stmt, int(i), kinds[i]));
    return row;
}

} // namespace

ResultSet readResult(CachedStatement &statement)
{
    sqlite3_stmt *stmt = statement.get();
    ResultSet result;
    const std::vector<FieldType> kinds = describeResult(stmt, result.fields);
    const int columns = int(kinds.size());
    while (statement.step())
        result.rows.push_back(currentRow(stmt, kinds));
    // Expressions take the kind of their first value.
    for (int i = 0; i < columns; ++i) {
        auto &field = result.fields[size_t(i)];
        if (field.type != FieldType::Empty) continue;
        for (const auto &row : result.rows) {
            if (!platform::valueIsNull(row[size_t(i)])) {
                field.type = engine::fieldTypeOfValue(row[size_t(i)]);
                break;
            }
        }
    }
    return result;
}

namespace {

// One query's statement stepped a slice at a time on a session of its own.
// SQLite keeps the statement's read transaction (one snapshot of the WAL
// file, which holds no writer back) until the statement is finalized; the
// statement goes before its session.
class ForwardRows : public platform::RowReader {
public:
    ForwardRows(std::shared_ptr<Session> session, Session::Impl &impl, const QString &sql)
        : session_(std::move(session)), statement_(std::make_unique<CachedStatement>(impl, sql))
    {
        statement_->bindVariables({});
        std::vector<platform::FieldInfo> fields;
        kinds_ = describeResult(statement_->get(), fields);
    }

    bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override
    {
        for (int i = 0; statement_ && i < std::max(1, count); ++i) {
            if (!statement_->step()) {
                statement_.reset();
                break;
            }
            rows.push_back(currentRow(statement_->get(), kinds_));
        }
        return statement_ != nullptr;
    }

private:
    // In this order: members are destroyed last first, so the statement is
    // finalized while its session is still there.
    std::shared_ptr<Session> session_;
    std::unique_ptr<CachedStatement> statement_;
    std::vector<FieldType> kinds_;
};

} // namespace

std::unique_ptr<platform::RowReader> Session::readForward(std::shared_ptr<Session> session,
                                                          const QString &tsql)
{
    Impl &d = *session->d_;
    d.refuseNewerSchema();
    d.registerNewFunctions();
    try {
        const auto batch = d.translated(tsql);
        // Anything but one plain query (a batch, a procedure call) is run
        // whole and handed out.
        if (batch->size() != 1 || batch->front().kind != Kind::Query) {
            std::vector<ResultSet> results = session->execute(tsql);
            return std::make_unique<platform::RowsInSlices>(
                results.empty() ? std::vector<std::vector<QVariant>>() : std::move(results.front().rows));
        }
        return std::make_unique<ForwardRows>(session, d, batch->front().sql);
    } catch (const DbError &e) {
        throw DbError(e.Number(), e.Description(), tsql);
    }
}

std::shared_ptr<const dialect::Batch> Session::Impl::translated(const QString &tsql)
{
    const auto catalogue = server.catalogue();
    const dialect::Author author = procedures.author();
    if (!callTranslations) return dialect::translate(tsql, catalogue.get(), dialect::Target::SQLite, author);
    const auto it = callTranslations->constFind(tsql);
    if (it != callTranslations->constEnd() && it->catalogue == catalogue && it->author == author)
        return it->batch;
    auto batch = dialect::translate(tsql, catalogue.get(), dialect::Target::SQLite, author);
    callTranslations->insert(tsql, {catalogue, author, batch});
    return batch;
}

std::vector<ResultSet> Session::Impl::runText(const QString &tsql, long *rowsAffected,
                                              const QHash<QString, QVariant> *values)
{
    registerNewFunctions();
    const auto batch = translated(tsql);
    std::vector<ResultSet> results;
    Frame frame;
    frame.results = &results;
    if (values) frame.variables = *values;
    const int depthBefore = txDepth;
    try {
        runBlock(*batch, frame);
    } catch (const DbError &e) {
        // A transaction this batch opened and did not finish would hold every
        // other writer back: it ends with the batch that failed.
        if (depthBefore == 0 && txDepth > 0) rollback();
        throw DbError(e.Number(), e.Description(), tsql);
    } catch (const std::exception &e) {
        // A fault in a procedure's own code reaches the caller as the
        // server's error, not as a crash of the program.
        if (depthBefore == 0 && txDepth > 0) rollback();
        throw DbError(50000, QString::fromUtf8(e.what()), tsql);
    }
    if (rowsAffected) *rowsAffected = frame.rowsAffected;
    return results;
}

void Session::Impl::runQuery(const dialect::Statement &statement, Frame &frame)
{
    CachedStatement stmt(*this, statement.sql);
    stmt.bindVariables(frame.variables);
    ResultSet result = readResult(stmt);
    if (frame.results) frame.results->push_back(std::move(result));
}

void Session::Impl::runCommand(const dialect::Statement &statement, Frame &frame)
{
    CachedStatement stmt(*this, statement.sql);
    stmt.bindVariables(frame.variables);
    while (stmt.step()) {
    }
    if (isDataChange(statement.sql))
        frame.rowsAffected += long(sqlite3_changes(db));
    else if (changesSchema(statement.sql))
        tablesChanged();
}

bool Session::Impl::holds(const dialect::Statement &statement, Frame &frame)
{
    CachedStatement stmt(*this, statement.sql);
    stmt.bindVariables(frame.variables);
    return stmt.step() && truthy(engine::columnValue(stmt.get(), 0, FieldType::Empty));
}

void Session::Impl::runAssign(const dialect::Statement &statement, Frame &frame)
{
    CachedStatement stmt(*this, statement.sql);
    stmt.bindVariables(frame.variables);
    sqlite3_stmt *s = stmt.get();
    while (stmt.step()) {
        for (int i = 0; i < statement.variables.size() && i < sqlite3_column_count(s); ++i)
            frame.variables.insert(
                statement.variables.at(i).toLower(),
                engine::columnValue(s, i, engine::fieldTypeOfDeclared(sqlite3_column_decltype(s, i))));
    }
}

void Session::Impl::runPrint(const dialect::Statement &statement, Frame &frame)
{
    CachedStatement stmt(*this, statement.sql);
    stmt.bindVariables(frame.variables);
    if (stmt.step())
        messages.push_back(platform::valueText(engine::columnValue(stmt.get(), 0, FieldType::Empty)));
}

void Session::Impl::runTransactionControl(Kind kind)
{
    if (kind == Kind::BeginTransaction)
        begin();
    else if (kind == Kind::Commit)
        commit();
    else
        rollback();
}

void Session::Impl::callProcedure(const dialect::Statement &statement, Frame &frame)
{
    const auto procedure = procedureOf(server.registry, statement);
    const QVariantList args = argumentsOf(statement, frame);
    CallContext context(*this, &frame);
    const size_t resultsBefore = frame.results ? frame.results->size() : 0;
    const long rowsBefore = frame.rowsAffected;
    const size_t messagesBefore = messages.size();
    atomically([&] { (*procedure)(context, args); },
               [&] {
                   // A call that began as a reader gives back what it gives
                   // only once, from its run as a writer.
                   if (frame.results) frame.results->resize(resultsBefore);
                   frame.rowsAffected = rowsBefore;
                   messages.resize(messagesBefore);
                   context.outputs.clear();
               });
    keepOutputs(statement, context.outputs, frame);
}

QVariant Session::Impl::callFunction(const engine::RegisteredFunction &function, const QVariantList &args)
{
    CallContext context(*this, nullptr);
    return function.function(context, args);
}

ResultSet Session::Impl::callTableFunction(const engine::RegisteredFunction &function,
                                           const QVariantList &args)
{
    CallContext context(*this, nullptr);
    return function.table(context, args);
}

QString argumentCountError(const engine::RegisteredFunction &function, int count)
{
    // Asked at every call of a function, once per row of a list: the
    // function's name is made into text only for the message.
    if (count < function.parameters.size())
        return QStringLiteral(
                   "An insufficient number of arguments were supplied for the procedure or function %1.")
            .arg(QString::fromUtf8(function.sqlName));
    if (count > function.parameters.size())
        return QStringLiteral("Procedure or function %1 has too many arguments specified.")
            .arg(QString::fromUtf8(function.sqlName));
    return {};
}

} // namespace server
