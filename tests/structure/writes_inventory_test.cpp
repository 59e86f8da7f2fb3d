// Every write the program sends (a statement that inserts, updates or
// deletes, a registered procedure that does, a recordset written back) has
// its row in writes_inventory.txt beside this file: the state it builds on
// and the test that shows the write checks that state when two workstations
// meet, or why it needs no such check. The writes are found by reading the
// sources and the procedure registry, never from a list kept by hand, so a
// write added without its row fails here, as does a row left behind by a
// write that is gone or naming a test that does not exist.
//
// How the writes are found:
// - statements: every function of src/ (the platform aside) and components/
//   whose string literals hold INSERT, UPDATE ... SET, DELETE, TRUNCATE or
//   MERGE on a table (not a #temporary table or @table variable); the key is
//   the function's name with its namespaces and class ("masters::sql::
//   InsertFilmType");
// - procedures: every procedure the registry holds whose code in server/procs
//   writes so, or draws a counter, itself or through a function it calls; the
//   key is the name the registry gives ("RADIOLOGY..spRadio_SaveBorrowedFilm1");
// - recordsets: every function of src/ and components/ that calls AddNew,
//   Update or Delete on a recordset; the key is the function's name.
//
// A write whose paths build on different states (an insert path beside an
// update path, a first save beside a later one, a mode or a flag) has a row
// per path, the path named in brackets after the write. A row with a state
// names at least one test in which two workstations meet at that write at
// once on the department server: a row of the at-once table
// (tests/server/pg/at_once_writes_test.cpp), cited "AtOnce[<name>]", or a
// test that runs on the department server (its file under tests/server/pg,
// a suite run there again, or a test the build registers there by name)
// and says it meets another workstation at once: its name says "AtOnce" or
// "TakeTurns", or it calls the shared two-workstation helpers.

#include "server/engine/registry.h"
#include "server/procs/all.h"
#include "support/holds_inventory.h"
#include "support/qt_print.h"
#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <vector>

// Named, so that a unity batch can hold it beside another check of the
// sources with helpers of the same names.
namespace writes_inventory {

const QString SourceRoot = QStringLiteral(RAD_SOURCE_DIR);
const QString InventoryFile = QStringLiteral(RAD_SOURCE_DIR "/tests/structure/writes_inventory.txt");
const QString AtOnceTable = QStringLiteral("tests/server/pg/at_once_writes_test.cpp");

using sourcetree::Files;
using sourcetree::Text;
// A file's text with its comments left out and its literals kept whole.
QString withoutComments(const QString &path)
{
    return sourcetree::CodeOf(Text(path), sourcetree::Literal::Keep);
}

struct Function {
    QString file;
    QString name;      // with its namespaces and class: "masters::sql::InsertFilmType"
    QString shortName; // "InsertFilmType"
    QString body;      // from its opening brace to its closing one
};

// The functions a source file defines: each body opened at namespace or
// class level after a parameter list. Lambdas and blocks inside a body are
// part of it.
std::vector<Function> functionsOf(const QString &path)
{
    std::vector<Function> found;
    for (const sourcetree::Function &f : sourcetree::QualifiedFunctionsIn(withoutComments(path)))
        found.push_back({path, f.name, f.name.section(QStringLiteral("::"), -1), f.body});
    return found;
}

// The string literals of a text, one after another: a keyword and its table
// written in two literals ("UPDATE " + table + " SET ...") still meet.
QString literalsOf(const QString &text)
{
    return sourcetree::Literals(text, QStringLiteral(" \u00a4 "));
}

bool writesInSql(const QString &code)
{
    static const QList<QRegularExpression> writes = [] {
        QList<QRegularExpression> list;
        for (const char *p :
             {"\\binsert\\s+into\\s+(?![#@])", "\\binsert\\s+(?![#@])[\\w\\[\\]]*\\.", "\\binsert\\s+%\\d",
              "\\bdelete\\s+from\\s+(?![#@])", "\\bdelete\\s+(?![#@])[\\w\\[\\]]*\\.", "\\bdelete\\s+%\\d",
              "\\bupdate\\s+(?![#@])\\S+(\\s+\\S+)?\\s+set\\b", "\\btruncate\\s+table\\b",
              "\\bmerge\\s+into\\b"})
            list << QRegularExpression(QString::fromLatin1(p), QRegularExpression::CaseInsensitiveOption);
        return list;
    }();
    const QString sql = literalsOf(code);
    for (const QRegularExpression &w : writes)
        if (w.match(sql).hasMatch()) return true;
    return false;
}

bool drawsACounter(const QString &code)
{
    static const QRegularExpression draw(QStringLiteral("\\b(nextNumber|nextNumbers|advanceCounter)\\s*\\("));
    return draw.match(code).hasMatch();
}

bool writesARecordset(const QString &code)
{
    static const QRegularExpression write(
        QStringLiteral("\\b\\w+\\s*(\\.|->)\\s*(AddNew|Update|Delete)\\(\\s*\\)"));
    return write.match(code).hasMatch();
}

QSet<QString> namesCalled(const QString &code)
{
    static const QRegularExpression call(QStringLiteral("\\b([A-Za-z_]\\w*)\\s*\\("));
    QSet<QString> names;
    for (auto it = call.globalMatch(code); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

enum class Kind { Statement, Procedure, Recordset };

QString kindWord(Kind kind)
{
    switch (kind) {
    case Kind::Statement:
        return QStringLiteral("statement");
    case Kind::Procedure:
        return QStringLiteral("procedure");
    case Kind::Recordset:
        return QStringLiteral("recordset");
    }
    return {};
}

// "statement masters::sql::InsertFilmType": what a row of the inventory
// names. Procedure names are compared without regard to letter case, as the
// server calls them.
QString writeKey(Kind kind, const QString &name)
{
    return kindWord(kind) + QLatin1Char(' ') + (kind == Kind::Procedure ? name.toLower() : name);
}

struct Write {
    Kind kind;
    QString name;
    QString where; // the file that holds it
};

// The program's statements and recordsets that write.
std::vector<Write> programWrites()
{
    std::vector<Write> writes;
    QStringList files;
    for (const char *folder : {"src", "components"})
        for (const QString &file :
             Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
            if (!file.contains(QLatin1String("/src/platform/"))) files << file;
    for (const QString &file : files)
        for (const Function &f : functionsOf(file)) {
            const QString where = file.mid(SourceRoot.size() + 1);
            if (writesInSql(f.body)) writes.push_back({Kind::Statement, f.name, where});
            if (writesARecordset(f.body)) writes.push_back({Kind::Recordset, f.name, where});
        }
    return writes;
}

struct Registration {
    QString name;    // as registered
    QString file;    // the file that registers it
    QString handler; // the function registered, or empty for an expression
    QString code;    // the expression registered when it is not a function's name
};

// The registered procedures that write, by the registry's spelling; and
// every registration the code in server/procs makes, to check that the
// reading misses none.
struct ProcedureReading {
    QStringList writing;
    QStringList registeredInCode;
};

ProcedureReading readProcedures()
{
    std::vector<Function> functions;
    std::vector<Registration> registrations;
    static const QRegularExpression added(
        QStringLiteral("addProcedure\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)\\s*,\\s*"));
    static const QRegularExpression plainHandler(QStringLiteral("^([\\w:]+)\\s*\\)"));
    for (const QString &file : Files(QStringLiteral("server/procs"), {QStringLiteral("*.cpp")})) {
        for (Function &f : functionsOf(file))
            functions.push_back(std::move(f));
        const QString text = withoutComments(file);
        for (auto it = added.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString rest = text.mid(m.capturedEnd());
            const QRegularExpressionMatch plain = plainHandler.match(rest);
            if (plain.hasMatch()) {
                registrations.push_back(
                    {m.captured(1), file, plain.captured(1).section(QStringLiteral("::"), -1), {}});
                continue;
            }
            // A lambda or other expression: up to the parenthesis that closes
            // the call.
            int depth = 1;
            qsizetype end = 0;
            for (; end < rest.size() && depth > 0; ++end) {
                if (rest.at(end) == QLatin1Char('"') || rest.at(end) == QLatin1Char('\''))
                    end = sourcetree::LiteralEnd(rest, end);
                else if (rest.at(end) == QLatin1Char('('))
                    ++depth;
                else if (rest.at(end) == QLatin1Char(')'))
                    --depth;
            }
            registrations.push_back({m.captured(1), file, {}, rest.left(end)});
        }
    }

    // A function writes when its own text does or when it calls one that
    // writes (by name: a helper's name is one across server/procs).
    QSet<QString> writers;
    for (const Function &f : functions)
        if (writesInSql(f.body) || drawsACounter(f.body)) writers.insert(f.shortName);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Function &f : functions) {
            if (writers.contains(f.shortName)) continue;
            if (namesCalled(f.body).intersects(writers)) {
                writers.insert(f.shortName);
                grew = true;
            }
        }
    }

    ProcedureReading reading;
    QSet<QString> writing;
    for (const Registration &r : registrations) {
        const QString key = server::engine::Registry::splitName(r.name).first + QLatin1Char('.') +
                            server::engine::Registry::splitName(r.name).second.toLower();
        reading.registeredInCode << key;
        const bool writes = r.handler.isEmpty() ? writesInSql(r.code) || drawsACounter(r.code) ||
                                                      namesCalled(r.code).intersects(writers)
                                                : writers.contains(r.handler);
        // A procedure registered again over an earlier registration (which
        // it calls) writes when either does.
        if (writes) writing.insert(key);
    }
    server::engine::Registry registry;
    server::registerAllProcedures(registry);
    for (const QString &name : registry.procedureNames()) {
        const auto [database, object] = server::engine::Registry::splitName(name);
        if (writing.contains(database + QLatin1Char('.') + object.toLower())) reading.writing << name;
    }
    return reading;
}

// A test the suites define: where, and its text up to the next test.
struct DefinedTest {
    QString file; // from the source root: "tests/server/pg/save_test.cpp"
    QString body;
};

// The tests the suites define, by "Suite.Name"; and the rows of the at-once
// table, by "AtOnce[<name>]".
QHash<QString, DefinedTest> definedTests()
{
    static const QRegularExpression test(
        QStringLiteral("\\bTEST(?:_F|_P)?\\(\\s*(\\w+)\\s*,\\s*(\\w+)\\s*\\)"));
    static const QRegularExpression atOnceRow(QStringLiteral("\\bAtOnceWrite\\{\\s*\"(\\w+)\""));
    QHash<QString, DefinedTest> tests;
    for (const QString &file : Files(QStringLiteral("tests"), {QStringLiteral("*.cpp")})) {
        const QString text = Text(file);
        const QString where = file.mid(SourceRoot.size() + 1);
        std::vector<QRegularExpressionMatch> found;
        for (auto it = test.globalMatch(text); it.hasNext();)
            found.push_back(it.next());
        for (size_t i = 0; i < found.size(); ++i) {
            const qsizetype end = i + 1 < found.size() ? found[i + 1].capturedStart() : text.size();
            tests.insert(found[i].captured(1) + QLatin1Char('.') + found[i].captured(2),
                         {where, text.mid(found[i].capturedStart(), end - found[i].capturedStart())});
        }
        if (where == AtOnceTable)
            for (auto it = atOnceRow.globalMatch(text); it.hasNext();)
                tests.insert(QStringLiteral("AtOnce[%1]").arg(it.next().captured(1)), {where, {}});
    }
    return tests;
}

// The tests the build runs on the department server besides those of
// tests/server/pg and the suites it runs there again: the patterns of
// tests/CMakeLists.txt's rad_pg_test(<program> MATCHING "<pattern>").
QList<QRegularExpression> departmentPatterns()
{
    static const QRegularExpression registered(
        QStringLiteral("rad_pg_test\\(\\s*test_\\w+\\s+MATCHING\\s+\"((?:[^\"\\\\]|\\\\.)*)\""));
    QList<QRegularExpression> patterns;
    const QString lists = Text(SourceRoot + QStringLiteral("/tests/CMakeLists.txt"));
    for (auto it = registered.globalMatch(lists); it.hasNext();) {
        QString pattern = it.next().captured(1);
        pattern.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        patterns << QRegularExpression(pattern);
    }
    return patterns;
}

// Whether the test shows two workstations meeting at once on the
// department server.
bool meetsAtOnceOnTheDepartmentServer(const QString &name, const DefinedTest &test)
{
    if (test.file == AtOnceTable && name.startsWith(QLatin1String("AtOnce["))) return true;
    static const QList<QRegularExpression> patterns = departmentPatterns();
    bool onTheDepartmentServer = test.file.startsWith(QLatin1String("tests/server/pg/")) ||
                                 test.file.startsWith(QLatin1String("tests/server/procs/"));
    for (const QRegularExpression &p : patterns)
        onTheDepartmentServer = onTheDepartmentServer || p.match(name).hasMatch();
    if (!onTheDepartmentServer) return false;
    static const QRegularExpression saysSo(QStringLiteral("AtOnce|TakeTurns"));
    static const QRegularExpression helper(QStringLiteral("\\b(RunBetween|ProcedureWatch|RunAtOnce)\\b"));
    return saysSo.match(name).hasMatch() || helper.match(test.body).hasMatch();
}

// One row of the inventory:
//   <kind> <name> | <the state the write builds on, or "none"> | <guard>
// where <guard> is the tests that show the check ("Suite.Name, ..."), or
// "needs none: <why>", or "TODO-guard" (a check being added) or
// "LACKS-guard" (a write known to build on a state it does not check).
struct Row {
    int line = 0;
    QString key;
    QString path;    // the path of the write the row is about, or ""
    QString written; // the first cell as the row writes it
    QString state;
    QString guard;
    QStringList tests;
};

const QLatin1String NeedsNone("needs none:");
const QLatin1String HoldsWord("holds ");
const QLatin1String Todo("TODO-guard");
const QLatin1String Lacks("LACKS-guard");

std::vector<Row> inventoryRows(QStringList &faults)
{
    std::vector<Row> rows;
    const QStringList lines = Text(InventoryFile).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(HoldsWord)) continue; // a save's holds (holdLines)
        const QStringList cells = line.split(QLatin1Char('|'));
        if (cells.size() != 3) {
            faults << QStringLiteral("line %1: not three cells: %2").arg(i + 1).arg(line);
            continue;
        }
        Row row;
        row.line = i + 1;
        row.written = cells.at(0).trimmed();
        QString first = row.written;
        static const QRegularExpression pathPart(QStringLiteral("\\s*\\[([^\\]]*)\\]$"));
        const QRegularExpressionMatch path = pathPart.match(first);
        if (path.hasMatch()) {
            row.path = path.captured(1).trimmed();
            first = first.left(path.capturedStart());
            if (row.path.isEmpty()) faults << QStringLiteral("line %1: an empty path").arg(i + 1);
        }
        const QString name = first.section(QLatin1Char(' '), 1).trimmed();
        const QString kind = first.section(QLatin1Char(' '), 0, 0);
        if (kind == kindWord(Kind::Statement))
            row.key = writeKey(Kind::Statement, name);
        else if (kind == kindWord(Kind::Procedure))
            row.key = writeKey(Kind::Procedure, name);
        else if (kind == kindWord(Kind::Recordset))
            row.key = writeKey(Kind::Recordset, name);
        else
            faults << QStringLiteral("line %1: \"%2\" is no kind of write (statement, procedure, recordset)")
                          .arg(i + 1)
                          .arg(kind);
        row.state = cells.at(1).trimmed();
        row.guard = cells.at(2).trimmed();
        if (row.state.isEmpty()) faults << QStringLiteral("line %1: no state (write \"none\")").arg(i + 1);
        if (row.guard.startsWith(NeedsNone)) {
            if (row.guard.mid(NeedsNone.size()).trimmed().isEmpty())
                faults << QStringLiteral("line %1: \"needs none\" without the reason").arg(i + 1);
        } else if (row.guard != Todo && row.guard != Lacks) {
            for (const QString &t : row.guard.split(QLatin1Char(','), Qt::SkipEmptyParts))
                row.tests << t.trimmed();
            if (row.tests.isEmpty())
                faults << QStringLiteral("line %1: neither a test nor a reason").arg(i + 1);
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(WritesInventory, TheReadingFindsTheWritesItShould)
{
    QStringList statements;
    QStringList recordsets;
    for (const Write &w : programWrites())
        (w.kind == Kind::Statement ? statements : recordsets) << w.name;
    // A statement in a statements file, one in a window's statements of its
    // own, one of a component, each a different kind of write.
    for (const char *name : {"masters::sql::InsertFilmType", "worklist::sql::CancelSchedule",
                             "cashier::sql::DeleteCreditMemoRowsOfOR", "Lensik::PostPhysicalCount"})
        EXPECT_TRUE(statements.contains(QString::fromLatin1(name))) << name;
    // A caption or a message with the word in it is no write.
    for (const char *name : {"frmSetup::Design", "masters::sql::FilmTypeList", "frmPFStat::Design"})
        EXPECT_FALSE(statements.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(recordsets.contains(QStringLiteral("setup::StoreBackgroundPicture")))
        << recordsets.join(QStringLiteral(", ")).toStdString();

    const ProcedureReading procedures = readProcedures();
    // Every procedure the registry holds is found in the code that registers
    // it: the reading of what each one does misses none.
    server::engine::Registry registry;
    server::registerAllProcedures(registry);
    QStringList unread;
    for (const QString &name : registry.procedureNames()) {
        const auto [database, object] = server::engine::Registry::splitName(name);
        if (!procedures.registeredInCode.contains(database + QLatin1Char('.') + object.toLower()))
            unread << name;
    }
    EXPECT_EQ(unread, QStringList());
    // Writing directly, through a helper, through a wrapping registration,
    // by drawing a counter; and reading only.
    for (const char *name : {"RADIOLOGY..spRadio_SaveBorrowedFilm1", "RADIOLOGY..spRadio_SaveInCharge",
                             "RADIOLOGY..spRadio_DrawChargeSlip", "RADIOLOGY..spRadio_Ledger"})
        EXPECT_TRUE(procedures.writing.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
    for (const char *name :
         {"RADIOLOGY..spRadio_LastFileNum", "RADIOLOGY..spRadio_NumbersAtEnd", "RADIOLOGY..spRadio_SelectQA"})
        EXPECT_FALSE(procedures.writing.contains(QString::fromLatin1(name), Qt::CaseInsensitive)) << name;
}

TEST(WritesInventory, EveryWriteHasItsRowAndEveryRowItsWrite)
{
    QStringList faults;
    const std::vector<Row> rows = inventoryRows(faults);
    ASSERT_FALSE(rows.empty()) << "no rows read from " << InventoryFile.toStdString();

    std::map<QString, QString> writes; // key -> the row to add for it
    for (const Write &w : programWrites())
        writes.emplace(writeKey(w.kind, w.name),
                       QStringLiteral("# %3\n%1 %2 | <state, or none> | <tests, or needs none: why>")
                           .arg(kindWord(w.kind), w.name, w.where));
    for (const QString &name : readProcedures().writing)
        writes.emplace(
            writeKey(Kind::Procedure, name),
            QStringLiteral("procedure %1 | <state, or none> | <tests, or needs none: why>").arg(name));

    QHash<QString, int> rowOf;
    QHash<QString, int> pathOf; // the write and its path
    for (const Row &row : rows) {
        if (row.key.isEmpty()) continue;
        // A write of several rows names the path of each.
        const QString keyAndPath = row.key + QStringLiteral(" [") + row.path + QLatin1Char(']');
        if (pathOf.contains(keyAndPath))
            faults << QStringLiteral("line %1: the write and path of line %2 again")
                          .arg(row.line)
                          .arg(pathOf.value(keyAndPath));
        else if (rowOf.contains(row.key) &&
                 (row.path.isEmpty() || pathOf.contains(row.key + QStringLiteral(" []"))))
            faults << QStringLiteral("line %1: the write of line %2 again without naming each one's path")
                          .arg(row.line)
                          .arg(rowOf.value(row.key));
        pathOf.insert(keyAndPath, row.line);
        rowOf.insert(row.key, row.line);
        if (!writes.count(row.key))
            faults
                << QStringLiteral("line %1: \"%2\" writes nothing or is gone").arg(row.line).arg(row.written);
    }
    QStringList missing;
    for (const auto &[key, template_] : writes)
        if (!rowOf.contains(key)) missing << template_;
    // One write a line, ready to paste.
    EXPECT_TRUE(missing.isEmpty()) << "writes without a row in " << InventoryFile.toStdString()
                                   << ": add each with the state it builds on and its guard's test:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();

    const QHash<QString, DefinedTest> tests = definedTests();
    for (const Row &row : rows)
        for (const QString &t : row.tests)
            if (!tests.contains(t))
                faults << QStringLiteral("line %1: no test %2 is defined under tests/").arg(row.line).arg(t);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A row that builds on a state names a test in which two workstations meet
// at the write at once on the department server, where nothing but the
// write's own guard keeps them apart: a test on the embedded server (whose
// writer lock puts every save in turn) or of one workstation after the
// other shows no guard of that moment.
TEST(WritesInventory, EveryGuardIsShownByTwoWorkstationsAtOnceOnTheDepartmentServer)
{
    QStringList faults;
    const QHash<QString, DefinedTest> tests = definedTests();
    QStringList unshown;
    for (const Row &row : inventoryRows(faults)) {
        if (row.tests.isEmpty() || row.state.startsWith(QLatin1String("none"))) continue;
        bool shown = false;
        for (const QString &t : row.tests)
            shown = shown || (tests.contains(t) && meetsAtOnceOnTheDepartmentServer(t, tests.value(t)));
        if (!shown)
            unshown << QStringLiteral("line %1: %2 (%3): %4")
                           .arg(row.line)
                           .arg(row.written, row.state, row.tests.join(QStringLiteral(", ")));
    }
    EXPECT_TRUE(unshown.isEmpty())
        << "rows whose tests show no two workstations at once on the department server:\n"
        << unshown.join(QLatin1Char('\n')).toStdString();
    // The rule tells the kinds apart: a row of the at-once table, a test on
    // the department server that meets another workstation, one on the
    // embedded server, one that runs the other workstation first.
    EXPECT_TRUE(
        meetsAtOnceOnTheDepartmentServer(QStringLiteral("AtOnce[FirstLateChargesOfABill]"),
                                         tests.value(QStringLiteral("AtOnce[FirstLateChargesOfABill]"))));
    for (const char *yes : {"TypedAtOnce.AFileNumberTypedForTwoPatientsAtOnceIsStoredOnce",
                            "HeldRows.WhatARegistrationsFundPaidIsWhatItsLinesAddUpTo"})
        EXPECT_TRUE(
            meetsAtOnceOnTheDepartmentServer(QString::fromLatin1(yes), tests.value(QString::fromLatin1(yes))))
            << yes;
    for (const char *no : {"PFStatTest.APaymentDeletedElsewhereOnTheWayToTheSaveIsNotWrittenAgain",
                           "ListLoadedBefore.CancelExamCancelsOnlyABookingStillOpen"})
        EXPECT_FALSE(
            meetsAtOnceOnTheDepartmentServer(QString::fromLatin1(no), tests.value(QString::fromLatin1(no))))
            << no;
}

// The writes that build on a state no check covers yet.
TEST(WritesInventory, EveryWriteThatBuildsOnAStateChecksIt)
{
    QStringList faults;
    QStringList open;
    for (const Row &row : inventoryRows(faults))
        if (row.guard == Todo || row.guard == Lacks)
            open << QStringLiteral("line %1: %2 (%3): %4")
                        .arg(row.line)
                        .arg(row.written, row.guard, row.state);
    EXPECT_TRUE(open.isEmpty()) << "writes that build on a state they do not check yet:\n"
                                << open.join(QLatin1Char('\n')).toStdString();
}

// ---- The holds of the saves ----------------------------------------------
//
// A save's holds (key turns, counters' rows, rows held by a write that
// leaves them as they are) are kept to its end. Two saves that take two of
// them in opposite orders wait for each other in a circle, which the
// department server ends by rolling one back; so every save takes its holds
// in the one order the inventory's "holds" lines give (one line a save, its
// holds in the order it takes them), and every write that takes a hold is
// on a line. A hold is named by its kind and what it holds: "turn <table>",
// "counter <table>.<column>" or "counter <name>", "row <table>", then what
// keys it in brackets; a hold taken for several keys says "each ..." and
// takes them in one order of the keys.

// What a write holds, read from its code: a key's turn of a table named
// in the call, a counter drawn by name or by table and column, a row a
// statement updates to itself ("SET c = c").
QSet<QString> holdsOfCode(const QString &code)
{
    static const QRegularExpression turn(QStringLiteral(
        "\\btake(?:KeyTurns?|Turn)\\s*\\(\\s*\\w+\\s*,\\s*(?:QStringLiteral\\(\"([A-Za-z_]+\\.\\.\\w+))?"));
    static const QRegularExpression drawn(
        QStringLiteral("\\bdrawCounter\\s*\\(\\s*\\w+\\s*,\\s*QStringLiteral\\(\"([^\"]+)\"\\)\\s*,\\s*"
                       "QStringLiteral\\(\"(\\w+)\""));
    static const QRegularExpression numbered(
        QStringLiteral("\\bnextNumbers?\\s*\\(\\s*QStringLiteral\\(\"(\\w+)\"\\)"));
    static const QRegularExpression slips(QStringLiteral("\\badvanceCounter\\s*\\("));
    // A row updated to itself, or a counter's row moved on by one; a table
    // the code chooses as it runs is read as "?".
    static const QRegularExpression held(
        QStringLiteral(
            "\\bupdate\\s+((?:[A-Za-z_]+\\.\\.)?(?:\\w+|%\\d))\\s+set\\s+(\\w+)\\s*=\\s*(?:\u00a4\\s*)?\\2\\b"
            "(\\s*\\+\\s*1\\b)?(?!\\s*[-+*/])"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> holds;
    for (auto it = turn.globalMatch(code); it.hasNext();) {
        const QString table = it.next().captured(1);
        holds.insert(QStringLiteral("turn ") + (table.isEmpty() ? QStringLiteral("?") : table));
    }
    for (auto it = drawn.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        holds.insert(QStringLiteral("counter %1.%2").arg(m.captured(1), m.captured(2)));
    }
    for (auto it = numbered.globalMatch(code); it.hasNext();)
        holds.insert(QStringLiteral("counter ") + it.next().captured(1));
    if (slips.match(code).hasMatch()) holds.insert(QStringLiteral("counter charge slips"));
    for (auto it = held.globalMatch(literalsOf(code)); it.hasNext();) {
        const auto m = it.next();
        const QString table =
            m.captured(1).contains(QLatin1Char('%')) || !m.captured(1).contains(QLatin1String(".."))
                ? QStringLiteral("?")
                : m.captured(1);
        holds.insert(m.captured(3).isEmpty() ? QStringLiteral("row ") + table
                                             : QStringLiteral("counter %1.%2").arg(table, m.captured(2)));
    }
    QSet<QString> lower;
    for (const QString &h : holds)
        lower.insert(h.toLower());
    return lower;
}

// Whether a line's hold names the hold a write's code shows: the same, or
// one of its kind where the code chooses the table as it runs ("row ?").
bool namesHold(const QStringList &names, const QString &hold)
{
    if (!hold.endsWith(QLatin1String(" ?"))) return names.contains(hold);
    const QString kind = hold.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ');
    for (const QString &name : names)
        if (name.startsWith(kind)) return true;
    return false;
}

// Every write that takes a hold, by its inventory key ("procedure
// radiology..sp_radiofilenosetup", "statement charges::sql::HoldWardRequest"):
// the holds its code shows (through the functions it calls, for a
// procedure).
std::map<QString, QSet<QString>> holdingWrites()
{
    std::map<QString, QSet<QString>> writes;
    // The program's statements.
    QStringList files;
    for (const char *folder : {"src", "components"})
        for (const QString &file :
             Files(QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}))
            if (!file.contains(QLatin1String("/src/platform/"))) files << file;
    // A statement that hands on another's (a window's statements sending
    // the same words as another's) holds what that one holds.
    std::vector<Function> statements;
    QHash<QString, QSet<QString>> byShortName;
    for (const QString &file : files)
        for (Function &f : functionsOf(file)) {
            byShortName[f.shortName] += holdsOfCode(f.body);
            statements.push_back(std::move(f));
        }
    for (const Function &f : statements) {
        QSet<QString> holds = holdsOfCode(f.body);
        if (namesCalled(f.body).contains(f.shortName)) holds += byShortName.value(f.shortName);
        if (!holds.isEmpty()) writes[writeKey(Kind::Statement, f.name)] += holds;
    }
    // The procedures, through the helpers they call.
    std::vector<Function> functions;
    for (const QString &file : Files(QStringLiteral("server/procs"), {QStringLiteral("*.cpp")}))
        for (Function &f : functionsOf(file))
            functions.push_back(std::move(f));
    QHash<QString, QSet<QString>> holdsOf;
    for (const Function &f : functions)
        holdsOf[f.shortName] += holdsOfCode(f.body);
    for (bool grew = true; grew;) {
        grew = false;
        for (const Function &f : functions) {
            QSet<QString> &mine = holdsOf[f.shortName];
            const qsizetype before = mine.size();
            for (const QString &called : namesCalled(f.body))
                if (called != f.shortName && holdsOf.contains(called)) mine += holdsOf.value(called);
            grew = grew || mine.size() != before;
        }
    }
    static const QRegularExpression added(
        QStringLiteral("addProcedure\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)\\s*,\\s*([\\w:]+)\\s*\\)"));
    for (const QString &file : Files(QStringLiteral("server/procs"), {QStringLiteral("*.cpp")})) {
        const QString text = withoutComments(file);
        for (auto it = added.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QSet<QString> holds = holdsOf.value(m.captured(2).section(QStringLiteral("::"), -1));
            if (!holds.isEmpty()) writes[writeKey(Kind::Procedure, m.captured(1))] += holds;
        }
    }
    return writes;
}

// A line of the inventory's saves' holds, its writes as writeKey names them.
struct HoldLine {
    int line = 0;
    QString save;
    QStringList writes;
    QStringList names; // each hold without what keys it (holdsinventory::HoldName)
    bool several = false;
    QStringList tests;
};

std::vector<HoldLine> holdLines(QStringList &faults)
{
    std::vector<HoldLine> lines;
    for (const holdsinventory::SaveHolds &s : holdsinventory::ReadSaveHolds()) {
        if (!s.fault.isEmpty()) faults << QStringLiteral("line %1: %2").arg(s.line).arg(s.fault);
        HoldLine h{s.line, s.save, {}, s.names, s.several, s.tests};
        for (const QString &w : s.writes) {
            const QString kind = w.section(QLatin1Char(' '), 0, 0);
            const QString name = w.section(QLatin1Char(' '), 1).trimmed();
            if (kind == kindWord(Kind::Statement))
                h.writes << writeKey(Kind::Statement, name);
            else if (kind == kindWord(Kind::Procedure))
                h.writes << writeKey(Kind::Procedure, name);
            else
                faults << QStringLiteral("line %1: \"%2\" is neither a statement nor a procedure")
                              .arg(s.line)
                              .arg(w);
        }
        lines.push_back(h);
    }
    return lines;
}

// The first pair of holds two lines take in opposite orders, as "a, then
// b": empty when they agree. A save waits for a hold only where it takes it
// first: taken again later, it is held already.
QString oppositeOrders(const HoldLine &one, const HoldLine &other)
{
    for (qsizetype a = 0; a < one.names.size(); ++a)
        for (qsizetype b = a + 1; b < one.names.size(); ++b) {
            if (one.names.indexOf(one.names[a]) != a || one.names.indexOf(one.names[b]) != b) continue;
            const qsizetype a2 = other.names.indexOf(one.names[a]);
            const qsizetype b2 = other.names.indexOf(one.names[b]);
            if (a2 >= 0 && b2 >= 0 && b2 < a2)
                return QStringLiteral("%1, then %2").arg(one.names[a], one.names[b]);
        }
    return {};
}

TEST(WritesInventory, EveryWriteThatTakesAHoldIsOnASavesLineWithItsHolds)
{
    QStringList faults;
    const std::vector<HoldLine> lines = holdLines(faults);
    ASSERT_GT(lines.size(), 10u) << "no saves' holds read from " << InventoryFile.toStdString();
    const std::map<QString, QSet<QString>> holding = holdingWrites();
    // The reading finds the holds it should: a turn through two helpers, a
    // counter drawn by table and column, a row a statement holds.
    EXPECT_TRUE(holding.count(QStringLiteral("procedure radiology..sp_radiofilenosetup")) &&
                holding.at(QStringLiteral("procedure radiology..sp_radiofilenosetup"))
                    .contains(QStringLiteral("turn radiology..tbradiofilenumbers")) &&
                holding.at(QStringLiteral("procedure radiology..sp_radiofilenosetup"))
                    .contains(QStringLiteral("counter radiology..tbradiosetup.filenumber")));
    EXPECT_TRUE(holding.count(QStringLiteral("statement charges::sql::HoldWardRequest")) &&
                holding.at(QStringLiteral("statement charges::sql::HoldWardRequest"))
                    .contains(QStringLiteral("row station..tbnursecommunicationfile")));

    QSet<QString> named;
    for (const HoldLine &h : lines)
        for (const QString &write : h.writes) {
            named.insert(write);
            const auto found = holding.find(write);
            if (found == holding.end()) {
                faults << QStringLiteral("line %1: %2 takes no hold, or is gone").arg(h.line).arg(write);
                continue;
            }
            for (const QString &hold : found->second)
                if (!namesHold(h.names, hold))
                    faults << QStringLiteral("line %1: %2 takes %3, which the line does not name")
                                  .arg(h.line)
                                  .arg(write, hold);
        }
    QStringList missing;
    for (const auto &[write, holds] : holding)
        if (!named.contains(write))
            missing << QStringLiteral("%1 (%2)").arg(write,
                                                     QStringList(holds.begin(), holds.end()).join(", "));
    EXPECT_TRUE(missing.isEmpty()) << "writes that take a hold and are on no save's line of holds in "
                                   << InventoryFile.toStdString() << ":\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();

    const QHash<QString, DefinedTest> tests = definedTests();
    for (const HoldLine &h : lines) {
        if (!h.several) continue;
        if (h.tests.isEmpty())
            faults << QStringLiteral("line %1: %2 takes several holds and names no test")
                          .arg(h.line)
                          .arg(h.save);
        bool shown = false;
        for (const QString &t : h.tests) {
            if (!tests.contains(t))
                faults << QStringLiteral("line %1: no test %2 is defined under tests/").arg(h.line).arg(t);
            shown = shown || (tests.contains(t) && meetsAtOnceOnTheDepartmentServer(t, tests.value(t)));
        }
        if (!h.tests.isEmpty() && !shown)
            faults << QStringLiteral(
                          "line %1: no test of %2 meets another workstation at once on the department "
                          "server")
                          .arg(h.line)
                          .arg(h.save);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Two saves that take two holds in opposite orders can wait for each
// other in a circle: every two lines agree on the order of the holds they
// both take.
TEST(WritesInventory, NoTwoSavesTakeTwoHoldsInOppositeOrders)
{
    QStringList faults;
    const std::vector<HoldLine> lines = holdLines(faults);
    ASSERT_GT(lines.size(), 10u);
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i; j < lines.size(); ++j) {
            const QString opposite = oppositeOrders(lines[i], lines[j]);
            if (!opposite.isEmpty())
                faults << QStringLiteral("line %1 (%2) takes %3; line %4 (%5) the other way round")
                              .arg(lines[i].line)
                              .arg(lines[i].save, opposite)
                              .arg(lines[j].line)
                              .arg(lines[j].save);
        }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The rule tells them apart: a typed number's save and a drawn one's,
    // as each took its two holds before they were put in one order.
    HoldLine typed, drawn;
    typed.names =
        QStringList{"turn radiology..tbradiofilenumbers", "counter radiology..tbradiosetup.filenumber"};
    drawn.names =
        QStringList{"counter radiology..tbradiosetup.filenumber", "turn radiology..tbradiofilenumbers"};
    EXPECT_FALSE(oppositeOrders(typed, drawn).isEmpty());
    EXPECT_TRUE(oppositeOrders(typed, typed).isEmpty());
    // A hold taken again later (a turn held already) is no other order.
    drawn.names.prepend(QStringLiteral("turn radiology..tbradiofilenumbers"));
    EXPECT_TRUE(oppositeOrders(typed, drawn).isEmpty()) << drawn.names.join(", ").toStdString();
    EXPECT_TRUE(oppositeOrders(drawn, typed).isEmpty()) << drawn.names.join(", ").toStdString();
}

} // namespace writes_inventory
