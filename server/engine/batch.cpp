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

// The context a stored procedure or function runs in: the caller's session.
class CallContext : public ProcedureContext {
public:
    CallContext(Session::Impl &session, Frame *caller) : session_(session), caller_(caller) {}

    std::vector<ResultSet> query(const QString &tsql, long *rowsAffected) override
    {
        return session_.runText(tsql, rowsAffected);
    }
    std::vector<ResultSet> query(const QString &tsql, const QHash<QString, QVariant> &values,
                                 long *rowsAffected) override
    {
        return session_.runText(tsql, rowsAffected, &values);
    }
    void returnResult(ResultSet result) override
    {
        if (caller_ && caller_->results) caller_->results->push_back(std::move(result));
    }
    void addRowsAffected(long count) override
    {
        if (caller_) caller_->rowsAffected += count;
    }
    QDateTime now() const override { return dialect::now(); }
    qlonglong nextNumber(const QString &counter, qlonglong first) override
    {
        return session_.nextNumber(counter, first);
    }
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first) override
    {
        return session_.nextNumbers(counter, count, first);
    }
    LateNumbers *lateNumbers(bool start) override { return session_.lateNumbers(start); }
    void setOutput(int position, const QVariant &value) override { outputs[position] = value; }

    QHash<int, QVariant> outputs;

private:
    Session::Impl &session_;
    Frame *caller_;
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

bool truthy(const QVariant &value)
{
    if (platform::valueIsNull(value)) return false;
    if (value.typeId() == QMetaType::QString) return value.toString().toDouble() != 0;
    return value.toDouble() != 0;
}

} // namespace

ResultSet readResult(CachedStatement &statement)
{
    sqlite3_stmt *stmt = statement.get();
    ResultSet result;
    const int columns = sqlite3_column_count(stmt);
    result.fields.resize(size_t(columns));
    std::vector<FieldType> kinds(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        auto &field = result.fields[size_t(i)];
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
    while (statement.step()) {
        std::vector<QVariant> row;
        row.reserve(size_t(columns));
        for (int i = 0; i < columns; ++i)
            row.push_back(engine::columnValue(stmt, i, kinds[size_t(i)]));
        result.rows.push_back(std::move(row));
    }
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

std::vector<ResultSet> Session::Impl::runText(const QString &tsql, long *rowsAffected,
                                              const QHash<QString, QVariant> *values)
{
    registerNewFunctions();
    const auto catalogue = server.catalogue();
    const auto batch = dialect::translate(tsql, catalogue.get());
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

void Session::Impl::runBlock(const dialect::Batch &statements, Frame &frame)
{
    for (const auto &statement : statements) {
        runStatement(statement, frame);
        if (frame.returned) return;
    }
}

void Session::Impl::runStatement(const dialect::Statement &statement, Frame &frame)
{
    checkDeadline(statement.sql);
    switch (statement.kind) {
    case Kind::Query: {
        CachedStatement stmt(*this, statement.sql);
        stmt.bindVariables(frame.variables);
        ResultSet result = readResult(stmt);
        if (frame.results) frame.results->push_back(std::move(result));
        return;
    }
    case Kind::Command: {
        CachedStatement stmt(*this, statement.sql);
        stmt.bindVariables(frame.variables);
        while (stmt.step()) {
        }
        if (isDataChange(statement.sql))
            frame.rowsAffected += long(sqlite3_changes(db));
        else if (changesSchema(statement.sql))
            tablesChanged();
        return;
    }
    case Kind::Call:
        callProcedure(statement, frame);
        return;
    case Kind::If:
    case Kind::While: {
        auto holds = [&] {
            CachedStatement stmt(*this, statement.sql);
            stmt.bindVariables(frame.variables);
            return stmt.step() && truthy(engine::columnValue(stmt.get(), 0, FieldType::Empty));
        };
        if (statement.kind == Kind::If) {
            runBlock(holds() ? statement.body : statement.elseBody, frame);
            return;
        }
        for (long guard = 0; holds(); ++guard) {
            if (guard > 10'000'000) throw DbError(50000, QStringLiteral("A WHILE loop did not end."));
            checkDeadline(statement.sql);
            runBlock(statement.body, frame);
            if (frame.returned) return;
        }
        return;
    }
    case Kind::Block:
        runBlock(statement.body, frame);
        return;
    case Kind::BeginTransaction:
        begin();
        return;
    case Kind::Commit:
        commit();
        return;
    case Kind::Rollback:
        rollback();
        return;
    case Kind::Declare:
        for (const QString &v : statement.variables)
            frame.variables.insert(v.toLower(), QVariant());
        return;
    case Kind::Assign: {
        CachedStatement stmt(*this, statement.sql);
        stmt.bindVariables(frame.variables);
        sqlite3_stmt *s = stmt.get();
        while (stmt.step()) {
            for (int i = 0; i < statement.variables.size() && i < sqlite3_column_count(s); ++i)
                frame.variables.insert(
                    statement.variables.at(i).toLower(),
                    engine::columnValue(s, i, engine::fieldTypeOfDeclared(sqlite3_column_decltype(s, i))));
        }
        return;
    }
    case Kind::Print: {
        CachedStatement stmt(*this, statement.sql);
        stmt.bindVariables(frame.variables);
        if (stmt.step())
            messages.push_back(platform::valueText(engine::columnValue(stmt.get(), 0, FieldType::Empty)));
        return;
    }
    case Kind::Return:
        frame.returned = true;
        return;
    }
}

void Session::Impl::callProcedure(const dialect::Statement &statement, Frame &frame)
{
    const auto procedure = server.registry.findProcedure(statement.procedureDatabase, statement.procedure);
    if (!procedure)
        throw DbError(2812, QStringLiteral("Could not find stored procedure '%1'.")
                                .arg(statement.name.isEmpty() ? statement.procedure : statement.name));
    QVariantList args;
    args.reserve(qsizetype(statement.arguments.size()));
    for (const auto &a : statement.arguments) {
        if (a.variable.isEmpty()) {
            args << a.value;
            continue;
        }
        auto it = frame.variables.constFind(a.variable.toLower());
        if (it == frame.variables.constEnd())
            throw DbError(137, QStringLiteral("Must declare the scalar variable \"%1\".").arg(a.variable));
        args << *it;
    }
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
    for (auto it = context.outputs.cbegin(); it != context.outputs.cend(); ++it) {
        if (it.key() < 0 || size_t(it.key()) >= statement.arguments.size()) continue;
        const auto &argument = statement.arguments[size_t(it.key())];
        if (argument.output && !argument.variable.isEmpty())
            frame.variables.insert(argument.variable.toLower(), it.value());
    }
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
    const QString name = QString::fromUtf8(function.sqlName);
    if (count < function.parameters.size())
        return QStringLiteral(
                   "An insufficient number of arguments were supplied for the procedure or function %1.")
            .arg(name);
    if (count > function.parameters.size())
        return QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(name);
    return {};
}

} // namespace server
