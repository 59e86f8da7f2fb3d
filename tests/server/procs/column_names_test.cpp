// A window reads a result's columns by their names, whatever their case, and
// takes the first column of a name: two columns of one result whose names
// differ only in case leave the second unread (the result header gave the
// request's day for the result's exam date that way). Every statement the
// windows send, and every procedure of the server, is run on the demo
// department and its columns' names compared.
#include "procs_fixture.h"

#include "../schema/window_statements.h"

#include "server/engine/registry.h"
#include "server/procs/all.h"

#include <QHash>

namespace {

class ColumnNames : public procstest::DemoProcs {
protected:
    // The names of the result sets' columns that another column of the same
    // set repeats in another case: "examDate/ExamDate".
    static QStringList clashes(const std::vector<platform::Recordset> &sets)
    {
        QStringList found;
        for (const platform::Recordset &rs : sets) {
            if (!rs.IsOpen()) continue;
            QHash<QString, QString> seen;
            for (const QString &name : rs.FieldNames()) {
                const QString key = name.toLower();
                const auto it = seen.constFind(key);
                if (it != seen.cend() && *it != name) found << *it + QLatin1Char('/') + name;
                seen.insert(key, name);
            }
        }
        return found;
    }
    // Runs a batch in a transaction undone afterwards (a procedure called
    // with no meaningful values may still write); its result sets, or
    // nothing when the server refused it.
    std::optional<std::vector<platform::Recordset>> run(const QString &sql)
    {
        db->BeginTrans();
        std::optional<std::vector<platform::Recordset>> sets;
        try {
            sets = db->ExecuteAll(sql);
        } catch (const platform::DbError &) {
        }
        if (db->InTransaction()) db->RollbackTrans();
        return sets;
    }
};

TEST_F(ColumnNames, NoResultHasTwoColumnsWhoseNamesDifferOnlyInCase)
{
    QStringList failures, called;
    int checked = 0;
    for (const plans::WindowStatement &s : plans::windowStatements()) {
        const auto sets = run(s.sql);
        if (!sets) continue;
        ++checked;
        called << s.sql.toLower();
        for (const QString &clash : clashes(*sets))
            failures << s.window + QStringLiteral(": ") + clash;
    }
    // The procedures no window statement above calls: with as many empty
    // values as the first call the procedure accepts, which still gives the
    // columns of its result (rows or none).
    server::engine::Registry registry;
    server::registerAllProcedures(registry);
    int procedures = 0;
    for (const QString &name : registry.procedureNames()) {
        const QString own = server::engine::Registry::splitName(name).second.toLower();
        if (std::any_of(called.cbegin(), called.cend(),
                        [&](const QString &sql) { return sql.contains(own); }))
            continue;
        for (int count = 0; count <= 12; ++count) {
            QStringList values;
            for (int i = 0; i < count; ++i)
                values << QStringLiteral("''");
            const auto sets = run(name + QLatin1Char(' ') + values.join(QStringLiteral(", ")));
            if (!sets) continue;
            ++procedures;
            for (const QString &clash : clashes(*sets))
                failures << name + QStringLiteral(": ") + clash;
            break;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(procedures, 50);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

} // namespace
