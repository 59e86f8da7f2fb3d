// Two inventories of an upgrade as a department meets it, each found by
// reading the sources (a place added without its row fails here, as does a
// row whose place is gone or whose test does not exist):
//
// - every place the program opens a connection to a server (libpq's
//   PQconnectdb, SQLite's sqlite3_open_v2 under server/): a workstation's
//   connection names its release and checks the schema's versions at every
//   connect and act, so that an older program still running when a newer one
//   upgrades is refused in words; any other is the server's own (the start's
//   checks, the upgrade itself, the catalogue, the log's folding), and says
//   why it needs no check;
// - every kind of schema step that drops, renames or remakes what a
//   department's own object may hang on (the statements of the schema files,
//   and the money columns' conversion): what the step does to the
//   department's index, view, function, trigger or grant on each server,
//   alike on both, and the test that shows it.

#include "support/source_tree.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>

namespace upgrade_inventory {

struct Row {
    const char *place;
    const char *guard;
    const char *shownBy; // tests, ";"-separated
};

// "path:function" of each connection the program opens.
const Row ConnectionPlaces[] = {
    {"server/pg/link.cpp:connect",
     "a workstation's (and a tool's) connection to the department server, made again after a loss: named "
     "\"radiology <release>\" (schema/upgrade.h) and refused in words when the database records a schema "
     "newer than the program's",
     "UpgradeWhileConnected.ANewerReleaseRefusesThisOneAtItsNextAct"},
    {"server/engine/server.cpp:openSession",
     "a workstation's session on the embedded server: refused in words at opening, and at each act once the "
     "schema changed (the file's schema cookie), when a newer release upgraded the folder",
     "UpgradeWhileConnected.ANewerReleaseRefusesThisOneAtItsNextAct"},
    {"server/engine/server.cpp:openServerFile",
     "the start's own connection (building, converting, upgrading the folder) before any session opens; "
     "an upgrade waits for older copies first",
     "UpgradeWhileConnected.AnOlderWorkstationHoldsTheUpgradeUntilItLeaves"},
    {"server/engine/server.cpp:checkServerFile",
     "the start's read of the server's file before anything is opened: it writes nothing a schema governs",
     "UpgradeSteps.EachStepIsToldOnBothServers"},
    {"server/engine/server.cpp:faultOfTheFileAlone",
     "the start's read-only look at the server's file alone, its log left aside, to tell damage of the "
     "file's own: it writes nothing",
     "DataFolder.DamageUnderALogNotKnownTheFilesOwnIsToldAsDamage"},
    {"server/engine/server.cpp:conversionComplete",
     "the start's read-only look at a converted folder's stamp", "UpgradeSteps.EachStepIsToldOnBothServers"},
    {"server/engine/server.cpp:catalogue",
     "reads the tables' columns for the translations of a session whose act has just checked the schema",
     "UpgradeWhileConnected.ANewerReleaseRefusesThisOneAtItsNextAct"},
    {"server/engine/server.cpp:fold", "folds the log into the file: reads and writes no row",
     "UpgradeSteps.EachStepIsToldOnBothServers"},
    {"server/engine/moved_dates.cpp:MovingFile",
     "moves the dates of a ready folder's copy before it is put in place, alone on it",
     "UpgradeSteps.EachStepIsToldOnBothServers"},
    {"server/engine/second_read.cpp:ReadAgain",
     "the second read of the server's file before damage is told, its log read and nothing folded: it writes "
     "nothing",
     "DiskAtTheStart.EveryReadOfTheStartTheDiskFailsIsToldAsTheDisksAfterASecondRead"},
    {"server/engine/whole_file_check.cpp:checkTablesBySQLite",
     "SQLite's own check of the tables whose rows it judges, after an unclean end, before the start "
     "opens the folder",
     "UpgradeSteps.EachStepIsToldOnBothServers"},
    {"server/pg/demo_copy.cpp:copyDataFolder",
     "reads the ready demo folder, read-only, to copy it into a new department database",
     "UpgradeSteps.EachStepIsToldOnBothServers"},
};

// Each kind of step, as the schema files write it.
const Row StepKinds[] = {
    {"DROP VIEW",
     "PostgreSQL: the department's views over it (with their options, owner, grants and column grants, "
     "comments, defaults, triggers and rules) and the functions over their rows are set aside and made "
     "again at the end of the file; one that cannot be made again, or a materialized view, stops the "
     "upgrade naming it, nothing changed. Embedded: the department's views are set aside for the step and "
     "made again after it, one that cannot be stopping it naming it; every view is compiled again after the "
     "upgrade",
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"DROP TABLE",
     "a table replaced by another under its name: as DROP VIEW, the department's views and functions over "
     "it made again over the new one; an index or trigger of the department's on it stops the step naming it "
     "on both servers, rather than go with the table",
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"DROP COLUMN",
     "an index still reading the column stops the step naming it on both servers (the embedded server "
     "refuses to drop an indexed column; the department server no longer drops the index with it); a view "
     "over it stops it in each server's words",
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"ALTER COLUMN DROP DEFAULT",
     "the default alone goes (ALTER COLUMN ... DROP DEFAULT on PostgreSQL, the table's definition on the "
     "embedded server): the column, its rows and the department's index and view on it stay",
     "DepartmentObjects.ThePostingMomentStepKeepsTheDepartmentsIndexAndView;"
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"RENAME COLUMN", "both servers carry the new name into the department's index and view",
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"RENAME TO", "both servers carry the table's new name into the department's index and view",
     "DepartmentObjects.EachStepThatRemakesKeepsWhatTheDepartmentMadeOrStops"},
    {"DROP INDEX",
     "an index a file made (the converter refuses one no file made): nothing of the department's hangs on "
     "an index",
     "PgDdl.EachConstructBecomesItsPostgresForm"},
    {"DROP TRIGGER", "a trigger a file made (the converter refuses one no file made)",
     "PgDdl.EachConstructBecomesItsPostgresForm"},
    {"ALTER COLUMN TYPE",
     "money.sql: the views over the money columns set aside and made again (options, owner, grants, column "
     "grants, triggers, the functions over their rows); a materialized view stops the upgrade naming it",
     "DepartmentObjects.MoneyColumnsConvertedKeepTheDepartmentsViewFunctionTriggerAndGrants;"
     "DepartmentObjects.AMaterializedViewOverAMoneyColumnStopsTheUpgradeNamingIt"},
};

// The function the text at `at` is in: the innermost body around it whose
// head is a function's (a name and its parameters; not a lambda, a control
// statement or a class), read with its literals and comments skipped.
QString functionAt(const QString &text, qsizetype at)
{
    static const QRegularExpression head(
        QStringLiteral("([A-Za-z_]\\w*)\\s*\\([^()]*(?:\\([^()]*\\)[^()]*)*\\)[^(){};]*$"));
    static const QStringList control{"if", "for", "while", "switch", "catch", "return", "sizeof"};
    std::vector<QString> open; // the function each open body belongs to ("" for another body)
    qsizetype headStart = 0;
    for (qsizetype i = 0; i < at && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/')) {
            i = text.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            i = text.indexOf(QLatin1String("*/"), i) + 1;
            if (i <= 0) break;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != c; ++i)
                if (text.at(i) == QLatin1Char('\\')) ++i;
            continue;
        }
        if (c == QLatin1Char('{')) {
            QString before = text.mid(headStart, i - headStart);
            before.remove(QRegularExpression(QStringLiteral("//[^\\n]*")));
            before = before.simplified();
            // A constructor's initialisers are not its head.
            before.replace(QRegularExpression(QStringLiteral("\\)\\s*:[^:].*$")), QStringLiteral(")"));
            const QRegularExpressionMatch m = head.match(before);
            const bool function = m.hasMatch() && !control.contains(m.captured(1)) &&
                                  !before.contains(QLatin1Char('[')) && !before.contains(QLatin1Char('='));
            open.push_back(function ? m.captured(1) : QString());
            headStart = i + 1;
        } else if (c == QLatin1Char('}')) {
            if (!open.empty()) open.pop_back();
            headStart = i + 1;
        } else if (c == QLatin1Char(';')) {
            headStart = i + 1;
        }
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!it->isEmpty()) return *it;
    return {};
}

TEST(UpgradeInventory, EveryConnectionTheProgramOpensHasItsRow)
{
    std::map<QString, const Row *> rows;
    for (const Row &row : ConnectionPlaces)
        rows[QLatin1String(row.place)] = &row;
    const QRegularExpression opens(QStringLiteral("\\b(PQconnectdb|sqlite3_open_v2)\\("));
    QSet<QString> found;
    for (const QString &path : sourcetree::Files(QStringLiteral("server"), {QStringLiteral("*.cpp")})) {
        const QString text = sourcetree::Text(path);
        const QString relative = path.mid(sourcetree::Root().size() + 1);
        for (auto it = opens.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString place = relative + QLatin1Char(':') + functionAt(text, m.capturedStart());
            found.insert(place);
            EXPECT_TRUE(rows.count(place)) << qPrintable(place) << " opens a connection: give it its row";
        }
    }
    ASSERT_GE(found.size(), 5) << "the connections were not found";
    const QSet<QString> tests = sourcetree::TestNames();
    for (const auto &[place, row] : rows) {
        EXPECT_TRUE(found.contains(place)) << qPrintable(place) << " opens no connection any more";
        for (const QString &name : QString::fromLatin1(row->shownBy).split(QLatin1Char(';')))
            EXPECT_TRUE(tests.contains(name)) << qPrintable(place) << ": no test " << qPrintable(name);
    }
}

// The kinds of statement of a schema text that drop, rename or remake.
QSet<QString> stepKindsIn(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("--[^\\n]*")));
    const std::pair<const char *, const char *> kinds[] = {
        {"DROP VIEW", "\\bDROP\\s+VIEW\\b"},
        {"DROP TABLE", "\\bDROP\\s+TABLE\\b"},
        {"DROP COLUMN", "\\bALTER\\s+TABLE\\s+\\S+\\s+DROP\\b"},
        {"ALTER COLUMN DROP DEFAULT", "\\bALTER\\s+COLUMN\\s+\\S+\\s+DROP\\s+DEFAULT\\b"},
        {"ALTER COLUMN TYPE", "\\bALTER\\s+COLUMN\\s+\\S+\\s+TYPE\\b"},
        {"RENAME COLUMN", "\\bRENAME\\s+COLUMN\\b"},
        {"RENAME TO", "\\bRENAME\\s+TO\\b"},
        {"DROP INDEX", "\\bDROP\\s+INDEX\\b"},
        {"DROP TRIGGER", "\\bDROP\\s+TRIGGER\\b"},
    };
    QSet<QString> found;
    for (const auto &[kind, pattern] : kinds)
        if (QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption)
                .match(text)
                .hasMatch())
            found.insert(QLatin1String(kind));
    // Any other ALTER or DROP than those is a kind of its own: named (its
    // first words) so that it gets its row.
    const char *const others[] = {
        "\\b(ALTER\\s+(?!TABLE\\b|COLUMN\\b)\\w+)",
        "\\b(ALTER\\s+TABLE)\\s+\\S+\\s+((?!ADD\\b|DROP\\b|RENAME\\b|ALTER\\b)\\w+)",
        "\\b(ALTER\\s+COLUMN)\\s+\\S+\\s+((?!DROP\\s+DEFAULT\\b|TYPE\\b)\\w+)",
        "\\b(DROP\\s+(?!VIEW\\b|TABLE\\b|INDEX\\b|TRIGGER\\b|COLUMN\\b|DEFAULT\\b|ROUTINE\\b|FUNCTION\\b|"
        "AS\\b)\\w+)",
    };
    for (const char *pattern : others)
        for (auto it = QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption)
                           .globalMatch(text);
             it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            found.insert((m.captured(1) + QLatin1Char(' ') + m.captured(2)).simplified().toUpper());
        }
    return found;
}

TEST(UpgradeInventory, EveryKindOfStepThatRemakesHasItsRow)
{
    std::map<QString, const Row *> rows;
    for (const Row &row : StepKinds)
        rows[QLatin1String(row.place)] = &row;
    QSet<QString> found;
    QStringList files = sourcetree::Files(QStringLiteral("server/schema"), {QStringLiteral("*.sql")});
    files << sourcetree::Root() + QStringLiteral("/server/pg/money.sql");
    for (const QString &path : files) {
        const QSet<QString> kinds = stepKindsIn(sourcetree::Text(path));
        for (const QString &kind : kinds) {
            found.insert(kind);
            EXPECT_TRUE(rows.count(kind)) << qPrintable(path) << ": a step of the kind " << qPrintable(kind)
                                          << " meets what a department made: give the kind its row";
        }
    }
    ASSERT_GE(found.size(), 4) << "the schema files were not found";
    // A kind no file uses today keeps its row: the converter and the engine
    // still take it, and the next step may.
    const QSet<QString> tests = sourcetree::TestNames();
    for (const auto &[kind, row] : rows) {
        for (const QString &name : QString::fromLatin1(row->shownBy).split(QLatin1Char(';')))
            EXPECT_TRUE(tests.contains(name)) << qPrintable(kind) << ": no test " << qPrintable(name);
    }
}

} // namespace upgrade_inventory
