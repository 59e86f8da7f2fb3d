#pragma once
// The project's own files, read by the tests that keep an inventory of the
// sources (the saves, the writes, the name searches): a file's text and
// the files of a folder of the source tree.

#include <QSet>
#include <QString>
#include <QStringList>

namespace sourcetree {

// The source tree's root (the folder the build was configured from).
QString Root();
// The whole text of `path` (absolute), or nothing when it cannot be read.
QString Text(const QString &path);
// The files below `folder` (relative to the root) whose names match one of
// `patterns`, in order of their paths.
QStringList Files(const QString &folder, const QStringList &patterns);
// Every test of the tests' sources (TEST, TEST_F, TEST_P), "Suite.Name", for
// an inventory's rows that name the tests showing a place.
QSet<QString> TestNames();

} // namespace sourcetree
