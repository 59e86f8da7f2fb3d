/*
 * Makes registered functions usable in a FROM clause by presenting each one as an SQLite virtual
 * table. connect declares the columns, bestIndex arranges for the call's arguments to be handed
 * over in parameter order, and filter runs the function and keeps its whole result in the cursor.
 * next, eof, column and rowid then only walk that stored result. The binding reaches the callbacks
 * as the module's client data, is shared by them and is not freed here.
 */
#include "server/engine/table_functions.h"

#include "server/dialect/dialect.h"
#include "server/engine/server_impl.h"
#include "server/engine/values.h"

#include <sqlite3.h>

#include <QStringList>

namespace server::engine {

namespace {

// The function's result columns, then one hidden column per parameter: the
// values in the call's parentheses arrive as equality constraints on them.
struct Table : sqlite3_vtab {
    FunctionBinding *binding = nullptr;
    int columns = 0;
    int parameters = 0;
};

struct Cursor : sqlite3_vtab_cursor {
    // Filled by filter and held until the next filter call or the closing of the cursor.
    ResultSet result;
    // The arguments of the current call, kept so that the hidden columns can be read back.
    QVariantList args;
    std::size_t row = 0;
};

const RegisteredFunction &functionOf(sqlite3_vtab *vtab)
{
    return *static_cast<Table *>(vtab)->binding->function;
}

void setError(sqlite3_vtab *vtab, const QString &message)
{
    // SQLite owns zErrMsg and frees it with sqlite3_free, so the text must come from
    // sqlite3_mprintf and an earlier one is released first. The "%s" keeps percent signs in the
    // message from being read as formats.
    sqlite3_free(vtab->zErrMsg);
    vtab->zErrMsg = sqlite3_mprintf("%s", message.toUtf8().constData());
}

int connect(sqlite3 *db, void *aux, int, const char *const *, sqlite3_vtab **out, char **)
{
    auto *binding = static_cast<FunctionBinding *>(aux);
    const RegisteredFunction &f = *binding->function;
    QStringList declared;
    for (const QString &column : f.columns)
        declared << dialect::quotedName(column);
    // Only the part before the first space is the name: an entry "a int" declares the hidden
    // column a.
    for (const QString &parameter : f.parameters)
        declared << dialect::quotedName(parameter.section(QLatin1Char(' '), 0, 0)) +
                        QStringLiteral(" HIDDEN");
    const QByteArray sql =
        QStringLiteral("CREATE TABLE x(%1)").arg(declared.join(QStringLiteral(", "))).toUtf8();
    const int rc = sqlite3_declare_vtab(db, sql.constData());
    if (rc != SQLITE_OK) return rc;
    auto *table = new Table;
    table->binding = binding;
    table->columns = int(f.columns.size());
    table->parameters = int(f.parameters.size());
    *out = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    sqlite3_free(vtab->zErrMsg);
    delete static_cast<Table *>(vtab);
    return SQLITE_OK;
}

// Every parameter must come as an equality (the call's values); a plan that
// cannot supply one yet is refused so that SQLite orders the join otherwise.
int bestIndex(sqlite3_vtab *vtab, sqlite3_index_info *info)
{
    const auto *table = static_cast<Table *>(vtab);
    // For each parameter, the index of the constraint that supplies it, or -1 while none does.
    std::vector<int> constraintOf(std::size_t(table->parameters), -1);
    bool unusable = false;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        // Hidden columns follow the result columns. With two result columns, iColumn 2 is
        // parameter 0 and 3 is parameter 1; conditions on result columns, and on the rowid (-1),
        // come out negative and are left to SQLite.
        const int parameter = c.iColumn - table->columns;
        if (parameter < 0) continue;
        if (!c.usable || c.op != SQLITE_INDEX_CONSTRAINT_EQ) {
            unusable = true;
            continue;
        }
        constraintOf[std::size_t(parameter)] = i;
    }
    for (int p = 0; p < table->parameters; ++p) {
        const int i = constraintOf[std::size_t(p)];
        if (i < 0) {
            // SQLITE_CONSTRAINT rejects just this plan, and the planner tries others. With no
            // unusable constraint seen, the argument is really absent from the call, which is an
            // error for the user.
            if (unusable) return SQLITE_CONSTRAINT;
            setError(vtab, argumentCountError(functionOf(vtab), p));
            return SQLITE_ERROR;
        }
        // argvIndex counts from 1, so parameter p arrives in filter as argv[p]. omit tells SQLite
        // that it need not test the equality again.
        info->aConstraintUsage[i].argvIndex = p + 1;
        info->aConstraintUsage[i].omit = 1;
    }
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = new Cursor;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor *cursor)
{
    delete static_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

// Starts a scan, and may be called many times on one cursor: in a join, once for each set of
// argument values. Everything from the previous call has to be replaced.
int filter(sqlite3_vtab_cursor *base, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = static_cast<Cursor *>(base);
    auto *table = static_cast<Table *>(base->pVtab);
    cursor->args.clear();
    for (int i = 0; i < argc; ++i)
        cursor->args << fromSqliteValue(argv[i]);
    cursor->row = 0;
    // An exception must not travel through SQLite's C code, so it becomes an error code with its
    // text left on the table.
    try {
        cursor->result = table->binding->session->callTableFunction(*table->binding->function, cursor->args);
    } catch (const std::exception &e) {
        cursor->result = {};
        setError(base->pVtab, QString::fromUtf8(e.what()));
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *base)
{
    ++static_cast<Cursor *>(base)->row;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = static_cast<Cursor *>(base);
    // True at once for an empty result, so column is not asked for a row that does not exist.
    return cursor->row >= cursor->result.rows.size();
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int i)
{
    const auto *cursor = static_cast<Cursor *>(base);
    const int columns = static_cast<Table *>(base->pVtab)->columns;
    if (i < columns) {
        const auto &row = cursor->result.rows[cursor->row];
        // A row shorter than the declared columns reads as NULL in the rest.
        setResult(context, std::size_t(i) < row.size() ? row[std::size_t(i)] : QVariant());
    } else {
        setResult(context, cursor->args.value(i - columns));
    }
    return SQLITE_OK;
}

// The row's position counted from 1, meaningful only within the current call's result.
int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *out)
{
    *out = sqlite3_int64(static_cast<Cursor *>(base)->row + 1);
    return SQLITE_OK;
}

// Eponymous only (no xCreate): the function exists on every connection
// without a CREATE VIRTUAL TABLE.
const sqlite3_module kModule = {
    0,           // iVersion
    nullptr,     // xCreate
    connect,     // xConnect
    bestIndex,   // xBestIndex
    disconnect,  // xDisconnect
    nullptr,     // xDestroy
    openCursor,  // xOpen
    closeCursor, // xClose
    filter,      // xFilter
    next,        // xNext
    eof,         // xEof
    column,      // xColumn
    rowid,       // xRowid
    nullptr,     // xUpdate
    nullptr,     // xBegin
    nullptr,     // xSync
    nullptr,     // xCommit
    nullptr,     // xRollback
    nullptr,     // xFindFunction
    nullptr,     // xRename
    nullptr,     // xSavepoint
    nullptr,     // xRelease
    nullptr,     // xRollbackTo
    nullptr,     // xShadowName
};

} // namespace

void addTableFunction(sqlite3 *db, FunctionBinding *binding)
{
    // No destructor is passed for the binding, so closing the connection leaves it to its owner.
    sqlite3_create_module_v2(db, binding->function->sqlName.constData(), &kModule, binding, nullptr);
}

} // namespace server::engine
