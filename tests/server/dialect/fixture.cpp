/*
 * Gives each dialect test a fresh in-memory SQLite database with a few known rows and a fixed
 * clock, and runs T-SQL against it. A batch is translated with the catalogue learned from those
 * tables, then walked statement by statement, nested bodies included. One routine prepares, binds
 * and steps all the translated SQL, taking parameters from the variable map and putting assigned
 * columns back into it. Procedure calls are only written down, never carried out.
 */
#include "fixture.h"

#include "platform/database/database.h"
#include "server/engine/values.h"

namespace dialect_test {

using server::dialect::Statement;

void DialectFixture::SetUp()
{
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // SQLite keeps functions and collations per connection, so this follows the open and precedes
    // the CREATE statements, which name RADCI and RADDATE.
    server::dialect::registerSqlFunctions(db);
    // The fixed day has rows on both sides: R1 is one second before its midnight, R2 exactly on
    // it, R3 later the same day and R4 the day after.
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 1), QTime(14, 5, 9, 123)); });
    // As in the server's file: RADIOLOGY's tables under their own names,
    // BUILD_FILE's as "BUILD_FILE.<name>".
    exec("CREATE TABLE tbRequests (RequestNum TEXT COLLATE RADCI PRIMARY KEY, HospNum TEXT COLLATE "
         "RADCI,"
         " LastName TEXT COLLATE RADCI, FirstName TEXT COLLATE RADCI, DoctorID TEXT COLLATE RADCI,"
         " TransDate DATETIME COLLATE RADDATE, Amount MONEY, Qty INTEGER, isStat BIT, Status TEXT COLLATE "
         "RADCI)");
    exec("CREATE INDEX ixRequestsDate ON tbRequests (TransDate)");
    exec("CREATE TABLE \"BUILD_FILE.tbCoDoctor\" (DoctorID TEXT COLLATE RADCI PRIMARY KEY, LastName TEXT "
         "COLLATE "
         "RADCI,"
         " FirstName TEXT COLLATE RADCI, MiddleName TEXT COLLATE RADCI, Radiologist TEXT COLLATE RADCI)");
    exec("INSERT INTO tbRequests VALUES"
         " ('R1', 'H1', 'Cruz', 'Ana', 'D1', '2026-11-30 23:59:59.000', 150.10, 1, 1, 'X'),"
         " ('R2', 'H2', 'Reyes', 'Ben', 'D2', '2026-12-01 00:00:00.000', 0.20, 2, 0, 'V'),"
         " ('R3', 'H1', 'Cruz', NULL, 'D1', '2026-12-01 14:30:00.000', 0.10, NULL, 0, NULL),"
         " ('R4', 'H3', 'Santos', 'Cy', NULL, '2026-12-02 08:00:00.000', 1234.5678, 4, 1, 'V')");
    exec("INSERT INTO \"BUILD_FILE.tbCoDoctor\" VALUES ('D1', 'Lim', 'Jose', 'Perez', 'Y'),"
         " ('D2', 'Tan', 'Maria', NULL, 'N ')");
    // Comes last because it reads the tables made above.
    catalogue = server::dialect::Catalogue::learn(db);
}

void DialectFixture::TearDown()
{
    // The clock is set outside the fixture object and would otherwise carry over into later tests.
    server::dialect::setClock({});
    sqlite3_close(db);
}

void DialectFixture::exec(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // Copied before sqlite3_free releases the buffer it comes from.
    const QString message = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    ASSERT_EQ(rc, SQLITE_OK) << message.toStdString() << "\n" << sql.toStdString();
}

QString DialectFixture::value(const QString &sql)
{
    QStringList out;
    query(sql, true, &out);
    return out.join(QLatin1Char(';'));
}

QString DialectFixture::query(const QString &sql, bool collect, QStringList *out, const QStringList &assign)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // A failed prepare leaves stmt null, so there is nothing to finalize before the throw.
    if (const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
        rc != SQLITE_OK)
        throw server::engine::sqliteError(db, rc, sql);
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
        const int index = sqlite3_bind_parameter_index(stmt, it.key().toUtf8().constData());
        // Index 0 means the statement does not use this variable. A null one is left unbound,
        // which SQLite reads as NULL.
        if (index > 0 && !it.value().isNull()) {
            const QByteArray v = it.value().toString().toUtf8();
            sqlite3_bind_text(stmt, index, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Column c goes to the c-th name. Each row overwrites the last, so the final row wins, and
        // a query without rows leaves the variables as they were.
        for (int c = 0; c < assign.size(); ++c)
            variables[assign[c].toLower()] =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
        if (!collect) continue;
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // NULL is told by type, since its text would look like an empty string. Fifteen digits
            // hide binary rounding: 0.1 + 0.2 prints as 0.3.
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL)
                row << QStringLiteral("NULL");
            else if (sqlite3_column_type(stmt, c) == SQLITE_FLOAT)
                row << QString::number(sqlite3_column_double(stmt, c), 'g', 15);
            else
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
        }
        out->append(row.join(QLatin1Char('|')));
    }
    // The statement is finalized before the throw because sqlite3_close refuses a connection that
    // still has one open.
    if (rc != SQLITE_DONE) {
        const platform::DbError error = server::engine::sqliteError(db, rc, sql);
        sqlite3_finalize(stmt);
        throw error;
    }
    sqlite3_finalize(stmt);
    return {};
}

void DialectFixture::runStatements(const server::dialect::Batch &batch, QStringList &out)
{
    for (const Statement &s : batch) {
        switch (s.kind) {
        case Statement::Kind::Query:
            query(s.sql, true, &out);
            break;
        case Statement::Kind::Command:
            query(s.sql, false, nullptr);
            break;
        // Only a first row reading exactly "1" takes the body; "0", "NULL" or no row at all takes
        // elseBody.
        case Statement::Kind::If: {
            QStringList v;
            query(s.sql, true, &v);
            runStatements(v.value(0) == QLatin1String("1") ? s.body : s.elseBody, out);
            break;
        }
        case Statement::Kind::Block:
            runStatements(s.body, out);
            break;
        case Statement::Kind::Declare:
            for (const QString &v : s.variables)
                variables[v.toLower()] = QVariant();
            break;
        case Statement::Kind::Assign:
            query(s.sql, false, nullptr, s.variables);
            break;
        // A variable argument is recorded by its name, not its current value.
        case Statement::Kind::Call: {
            QStringList args;
            for (const auto &a : s.arguments)
                args << (a.variable.isEmpty()
                             ? (a.value.isNull() ? QStringLiteral("NULL") : a.value.toString())
                             : a.variable);
            calls << QStringLiteral("%1.%2(%3)")
                         .arg(s.procedureDatabase, s.procedure, args.join(QLatin1Char(',')));
            break;
        }
        default:
            break;
        }
    }
}

// Neither variables nor calls is cleared here, so a second run in the same test sees what the
// first left.
QString DialectFixture::run(const QString &tsql)
{
    const auto batch = server::dialect::translate(tsql, catalogue.get());
    QStringList out;
    runStatements(*batch, out);
    return out.join(QLatin1Char(';'));
}

} // namespace dialect_test
