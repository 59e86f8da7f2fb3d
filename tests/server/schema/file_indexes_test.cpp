// Every index of the embedded server's file has its row in
// tests/structure/file_indexes.txt: its size in the hospital of a million
// patients and what it serves. A row is checked against the file the demo
// department is built into:
//
// - "window: <statement>": one of the statements the built windows send
//   (window_statements.cpp, by its name there), and SQLite's plan of it (a
//   procedure's own statements included) reads the index;
// - "key: <what>": a UNIQUE index, which keeps the rows it names apart;
// - "trigger: <name>": a trigger of the index's table, or of a table whose
//   rows it copies, that finds its rows through the index;
// - "source: <file> <function>": a statement a save, a report or a
//   procedure sends, named by where it is written (the file holds the name).
//
// An index without a row fails, as does a row of no index, so that an
// index comes into the file only with what pays for it, and goes when
// nothing does.

#include "window_statements.h"

#include "support/source_tree.h"
#include "support/sqlite_plan_watch.h"

#include "common/session.h"
#include "server/connection/embedded_connection.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

namespace file_indexes {

struct Index {
    QString table;
    bool unique = false;
};

struct Row {
    QString megabytes, serves;
};

class FileIndexes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new QTemporaryDir;
        db = std::make_shared<server::EmbeddedConnection>(dir->path()); // the demo department
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
        // The databases the windows' statements read, attached.
        db->Execute(
            QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster m JOIN STATION..tbNurseLogbook n "
                           "ON n.Idnum = m.HospNum WHERE 1 = 0"));
    }
    static void TearDownTestSuite()
    {
        common::SetUserSession({});
        db.reset();
        delete dir;
    }

    static sqlite3 *handle() { return db->session()->handle(); }

    // The indexes written in the schema (a key's own index goes with its
    // table's definition and is not listed), by name.
    static std::map<QString, Index> indexes()
    {
        std::map<QString, Index> found;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(handle(),
                           "SELECT name, tbl_name, sql FROM main.sqlite_master "
                           "WHERE type = 'index' AND sql IS NOT NULL",
                           -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const auto text = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
            };
            found[text(0)] = {text(1),
                              text(2).startsWith(QLatin1String("CREATE UNIQUE"), Qt::CaseInsensitive)};
        }
        sqlite3_finalize(stmt);
        return found;
    }

    static QString triggerSql(const QString &name)
    {
        QString sql;
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(handle(),
                           "SELECT sql FROM main.sqlite_master WHERE type = 'trigger' AND name = ?1", -1,
                           &stmt, nullptr);
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return sql;
    }

    // Each index the windows' statements read, with the statements reading
    // it.
    static std::map<QString, std::set<QString>> readByWindows()
    {
        static const QRegularExpression uses(QStringLiteral(R"(USING (?:COVERING )?INDEX (\S+))"));
        std::map<QString, std::set<QString>> read;
        for (const plans::WindowStatement &statement : plans::windowStatements()) {
            SqlitePlanWatch watch(*db);
            try {
                db->ExecuteAll(statement.sql);
            } catch (const platform::DbError &) {
                continue; // the query plan test tells a statement that fails
            }
            for (const QString &sql : watch.statements())
                for (const sqliteplans::PlanLine &line : sqliteplans::planOf(handle(), sql))
                    for (auto m = uses.globalMatch(line.detail); m.hasNext();)
                        read[m.next().captured(1)].insert(statement.window);
        }
        return read;
    }

    static std::map<QString, Row> rows()
    {
        std::map<QString, Row> rows;
        QFile file(sourcetree::Root() + QStringLiteral("/tests/structure/file_indexes.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            const QStringList cells = line.split(QStringLiteral(" | "));
            if (cells.size() != 3) {
                ADD_FAILURE() << "a row not of three cells: " << line.toStdString();
                continue;
            }
            rows[cells[0].trimmed()] = {cells[1].trimmed(), cells[2].trimmed()};
        }
        return rows;
    }

    static QTemporaryDir *dir;
    static std::shared_ptr<server::EmbeddedConnection> db;
};

QTemporaryDir *FileIndexes::dir = nullptr;
std::shared_ptr<server::EmbeddedConnection> FileIndexes::db;

TEST_F(FileIndexes, EveryIndexOfTheFileHasItsRowNamingWhatItServes)
{
    const std::map<QString, Index> all = indexes();
    ASSERT_GT(all.size(), 100u) << "the file's indexes were not found";
    const std::map<QString, std::set<QString>> read = readByWindows();
    const std::map<QString, Row> listed = rows();
    QStringList missing;
    for (const auto &[name, index] : all) {
        const auto row = listed.find(name);
        if (row == listed.end()) {
            QStringList readers;
            if (const auto r = read.find(name); r != read.end())
                for (const QString &window : r->second)
                    readers << QStringLiteral("window: ") + window;
            missing << QStringLiteral("%1 | <MB at 1M> | %2")
                           .arg(name,
                                readers.isEmpty() ? QStringLiteral("<what it serves>") : readers.first());
            continue;
        }
        SCOPED_TRACE(name.toStdString() + " | " + row->second.serves.toStdString());
        const QString &serves = row->second.serves;
        bool megabytes = false;
        row->second.megabytes.toDouble(&megabytes);
        EXPECT_TRUE(megabytes) << "no size at a million patients";
        const qsizetype colon = serves.indexOf(QLatin1String(": "));
        const QString kind = serves.left(colon), what = serves.mid(colon + 2);
        if (kind == QLatin1String("window")) {
            const auto r = read.find(name);
            EXPECT_TRUE(r != read.end() && r->second.count(what))
                << "no plan of that window statement reads the index; read by: "
                << (r == read.end() ? std::string("no window statement")
                                    : QStringList(r->second.begin(), r->second.end())
                                          .join(QStringLiteral("; "))
                                          .toStdString());
        } else if (kind == QLatin1String("key")) {
            EXPECT_TRUE(index.unique) << "a key's row for an index that is not UNIQUE";
        } else if (kind == QLatin1String("trigger")) {
            const QString sql = triggerSql(what);
            EXPECT_FALSE(sql.isEmpty()) << "no such trigger";
            EXPECT_TRUE(sql.contains(index.table.section(QLatin1Char('.'), -1), Qt::CaseInsensitive))
                << "the trigger does not write the index's table";
        } else if (kind == QLatin1String("source")) {
            const QString file = what.section(QLatin1Char(' '), 0, 0),
                          function = what.section(QLatin1Char(' '), 1);
            const QString text = sourcetree::Text(sourcetree::Root() + QLatin1Char('/') + file);
            EXPECT_FALSE(text.isEmpty()) << "no such file: " << file.toStdString();
            EXPECT_TRUE(!function.isEmpty() && text.contains(function))
                << "the file holds no " << function.toStdString();
        } else {
            ADD_FAILURE() << "serves neither a window's statement, a key, a trigger nor a source's statement";
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << "indexes without their row in tests/structure/file_indexes.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (const auto &[name, row] : listed)
        EXPECT_TRUE(all.count(name)) << "a row of no index: " << name.toStdString();
}

} // namespace file_indexes
