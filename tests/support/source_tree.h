#pragma once
// The project's own files, read by the tests that keep an inventory of the
// sources (the saves, the writes, the name searches): a file's text and
// the files of a folder of the source tree.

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
// The string literals of a body, one after another, joined by a blank.
QString Literals(const QString &body);

// Every test of the tests' sources (TEST, TEST_F, TEST_P), "Suite.Name", for
// an inventory's rows that name the tests showing a place.
QSet<QString> TestNames();

} // namespace sourcetree
