#pragma once
// The project's own files, read by the tests that keep an inventory of the
// sources (the saves, the writes, the name searches): a file's text and
// the files of a folder of the source tree.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace sourcetree {

// The source tree's root (the folder the build was configured from).
QString Root();
// The whole text of `path` (absolute), or nothing when it cannot be read.
QString Text(const QString &path);
// The files below `folder` (relative to the root) whose names match one of
// `patterns`, in order of their paths.
QStringList Files(const QString &folder, const QStringList &patterns);
// One function of a source file: its name as written before its parameters
// ("frmMain::CheckHoliday", "caseNum") and its body, comment lines left
// out. The sources are formatted so that a function's braces stand alone
// at the start of a line; a lambda or a class is no function here.
struct Function {
    QString name, body;
};
std::vector<Function> Functions(const QString &text);
// The string literals of a body, one after another, joined by `separator`.
QString Literals(const QString &body, const QString &separator = QStringLiteral(" "));
// One function of the source files below some folders, "<file>::<name>"
// (the file relative to the root) with its body, as Functions reads them.
struct PlacedFunction {
    QString where, body;
};
std::vector<PlacedFunction> FunctionsIn(const QStringList &folders, const QStringList &patterns);
// The name a line defines when it starts a function's definition at the
// first column, as the formatter leaves every one ("frmMain::CheckHoliday"),
// or nothing.
QString DefinedName(const QString &line);

// Every test of the tests' sources (TEST, TEST_F, TEST_P), "Suite.Name", for
// an inventory's rows that name the tests showing a place.
QSet<QString> TestNames();
// Each test's own text, from its TEST line to the next test of its file
// (or the file's end), by "Suite.Name".
QHash<QString, QString> TestTexts();

// The code of a text with its comments left out and its string and
// character literals blanked (each becomes "" or ''): what it does, not
// what it says. With Literal::Keep the literals stay whole, for a reading
// of what the code sends.
enum class Literal { Blank, Keep };
QString CodeOf(const QString &text, Literal literals = Literal::Blank);
// The end of the string or character literal opening at `i` in `text` (the
// index of its closing quote).
qsizetype LiteralEnd(const QString &text, qsizetype i);

// The functions the source file `path` defines, however it is formatted:
// each body opened at namespace or class level after a parameter list,
// named with its namespaces and classes ("platform::PrinterObject::EndDoc"),
// its body from its opening brace to its closing one as CodeOf gives it.
// Lambdas and blocks inside a body are part of it.
std::vector<Function> QualifiedFunctions(const QString &path);
// The same of a text as the caller made it (its literals kept or blanked).
std::vector<Function> QualifiedFunctionsIn(const QString &text);

// The rows of an inventory kept beside its test, "<place> | <how> | <tests>"
// and, where `cells` is 4, an optional fourth cell (blank lines and "#"
// lines skipped), by place, from `file` (relative to the root). A row of
// another shape fails the calling test.
struct InventoryRow {
    QString how, tests, fourth;
};
QMap<QString, InventoryRow> InventoryRows(const QString &file, int cells = 3);
// Fails the calling test when `tests` (names between ", ") names no test,
// or one that does not exist; `place` and `showing` (what the tests should
// show) word the failure.
void ExpectNamedTests(const QString &place, const QString &tests, const char *showing);

} // namespace sourcetree
