// Every assumption the program makes of a department server's session has
// its row in server_assumptions.txt beside this file: a setting it relies
// on (set, read or named by the server), a privilege a step needs, what it
// reads of other sessions, a lock it holds. Each row says how the
// assumption is pinned (set in the session's own set-up, whatever the
// department's administrator gave the database, the role or the server),
// refused in words that name what to change, or counted as the unsafe case
// where it cannot be read, and names the tests that give the department's
// own value (or set the server up as docs/department-server.md does) and show it. The
// sources of the department server's code are read for each kind of
// reliance: one not listed, a file relying on it that its row does not
// name, a row of no reliance, or a row naming no test or an unknown one
// each fail here.
#include "support/source_tree.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace server_assumptions {

// The department server's code: what it sends and reads of the server.
const char *const Folders[] = {"server/pg", "server/connection", "tools", "src/entry"};

// A kind of reliance, found in the code by `pattern`; its row is named
// `<kind> <name>`, the name the pattern's first group caught (lower case),
// or `fixed` where it catches none.
struct Kind {
    const char *kind;
    QRegularExpression pattern;
    const char *fixed = nullptr;
};

// A setting: SET at a statement's start or on a function, set_config,
// current_setting, SHOW, or a parameter the server reports (PQparameterStatus).
// A SET of a table's column (UPDATE ... SET value =) names a column, not a
// setting: the server's settings are one word of letters and underscores
// with an underscore in it, or one of the few without.
const QRegularExpression
    SetPattern(QStringLiteral("\\bSET\\s+(?:LOCAL\\s+|SESSION\\s+)?([A-Za-z_][\\w.]*)\\s*(?:=|\\bTO\\b)"),
               QRegularExpression::CaseInsensitiveOption);
const QSet<QString> OneWordSettings = {QStringLiteral("datestyle"), QStringLiteral("intervalstyle"),
                                       QStringLiteral("timezone"), QStringLiteral("jit"),
                                       QStringLiteral("role")};

const Kind Kinds[] = {
    {"setting", QRegularExpression(QStringLiteral("\\b(?:set_config|current_setting)\\s*\\(\\s*'([\\w.]+)'"),
                                   QRegularExpression::CaseInsensitiveOption)},
    {"setting", QRegularExpression(QStringLiteral("\\bPQparameterStatus\\s*\\([^,]*,\\s*\"(\\w+)\""))},
    {"setting", QRegularExpression(QStringLiteral("\\bSHOW\\s+([a-z_]\\w*)"))},
    // A transaction's isolation, however it is asked for.
    {"setting",
     QRegularExpression(QStringLiteral("\\bISOLATION\\s+LEVEL\\b"),
                        QRegularExpression::CaseInsensitiveOption),
     "transaction_isolation"},
    {"sessions", QRegularExpression(QStringLiteral("\\b(pg_stat_activity|pg_locks)\\b"))},
    {"privilege", QRegularExpression(QStringLiteral("\\b(pg_terminate_backend|pg_cancel_backend)\\b"))},
    {"privilege", QRegularExpression(QStringLiteral("\\bCREATE\\s+DATABASE\\b")), "create database"},
    {"privilege", QRegularExpression(QStringLiteral("\\bALTER\\s+DATABASE\\b")), "alter database"},
    {"privilege",
     QRegularExpression(QStringLiteral("\\bCREATE\\s+TEMP(?:ORARY)?\\s+TABLE\\b"),
                        QRegularExpression::CaseInsensitiveOption),
     "temporary"},
    {"privilege",
     QRegularExpression(QStringLiteral("\\b(pg_read_file|pg_read_binary_file|pg_stat_file|lo_import|"
                                       "lo_export|pg_reload_conf)\\b"))},
    {"check", QRegularExpression(QStringLiteral("\\b(pg_has_role|has_\\w+_privilege)\\b"))},
    {"lock", QRegularExpression(QStringLiteral("\\b(pg_(?:try_)?advisory_(?:xact_)?lock(?:_shared)?)\\b"))},
    // What the program keeps in its server session between statements, or
    // knows it by: one client connection must be one server session for it.
    {"session", QRegularExpression(QStringLiteral("\\bPQ(?:send)?[Pp]repare\\b")), "prepared statements"},
    {"session", QRegularExpression(QStringLiteral("\\b(?:pg_backend_pid|PQbackendPID)\\b")),
     "server process"},
    {"session",
     QRegularExpression(QStringLiteral("\\bCURSOR\\s+WITH\\s+HOLD\\b"),
                        QRegularExpression::CaseInsensitiveOption),
     "held cursor"},
};

// The code of a file: comments left out, its text kept.
QString codeOf(const QString &path)
{
    const QString text = sourcetree::Text(path);
    if (!path.endsWith(QLatin1String(".sql"))) return sourcetree::CodeOf(text, sourcetree::Literal::Keep);
    QString code;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const qsizetype comment = line.indexOf(QLatin1String("--"));
        code += (comment < 0 ? line : line.left(comment)) + QLatin1Char('\n');
    }
    return code;
}

// Each reliance found, with the files relying on it.
QMap<QString, QSet<QString>> reliancesInSources()
{
    QMap<QString, QSet<QString>> found;
    for (const char *folder : Folders)
        for (const QString &path :
             sourcetree::Files(QString::fromLatin1(folder),
                               {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.sql")})) {
            const QString file = path.mid(sourcetree::Root().size() + 1);
            const QString code = codeOf(path);
            for (auto it = SetPattern.globalMatch(code); it.hasNext();) {
                const QString name = it.next().captured(1).toLower();
                if (name.contains(QLatin1Char('_')) || name.contains(QLatin1Char('.')) ||
                    OneWordSettings.contains(name))
                    found[QStringLiteral("setting ") + name].insert(file);
            }
            for (const Kind &k : Kinds)
                for (auto it = k.pattern.globalMatch(code); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    const QString name = k.fixed ? QString::fromLatin1(k.fixed) : m.captured(1).toLower();
                    found[QLatin1String(k.kind) + QLatin1Char(' ') + name].insert(file);
                }
        }
    return found;
}

TEST(ServerAssumptions, EveryAssumptionOfTheServersSessionIsPinnedRefusedOrCountedUnsafeAndShown)
{
    const QMap<QString, QSet<QString>> found = reliancesInSources();
    ASSERT_GE(found.size(), 10) << "the reliances were not found in the sources";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/server_assumptions.txt"), 4);
    static const QRegularExpression how(QStringLiteral("^(pinned|refused|unsafe|granted|own): "));
    QStringList missing;
    for (auto it = found.begin(); it != found.end(); ++it) {
        QStringList files(it.value().begin(), it.value().end());
        files.sort();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | pinned: | - | ") + files.join(QStringLiteral(", "));
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const std::string where = it.key().toStdString();
        EXPECT_TRUE(how.match(row.how).hasMatch())
            << where
            << ": say how it is held, \"pinned: ...\", \"refused: ...\", \"unsafe: ...\" (the unknown "
            << "counted as the unsafe case), \"granted: ...\" (by docs/department-server.md's set-up) "
            << "or \"own: ...\" (the program's own, on what it made), not " << row.how.toStdString();
        sourcetree::ExpectNamedTests(it.key(), row.tests,
                                     "gives the department's own value and shows it held");
        QStringList listed = row.fourth.split(QStringLiteral(", "), Qt::SkipEmptyParts);
        listed.sort();
        EXPECT_EQ(listed, files) << where << ": the files relying on it";
    }
    EXPECT_TRUE(missing.isEmpty())
        << "reliances without their row in tests/structure/server_assumptions.txt:\n"
        << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(found.contains(it.key())) << "a row of no reliance: " << it.key().toStdString();
}

} // namespace server_assumptions
