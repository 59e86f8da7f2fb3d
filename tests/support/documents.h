#pragma once
// The project's documents, each read by the tests whose sentences live in
// it: a test names the document that holds what it follows (a SQL block, a
// command, a day), so that a sentence moved to another document takes its
// test along, and a document gone fails the test in words naming it.

#include <QString>

namespace documents {

// The documents by reader, as the README's "Where to read next" names them
// (paths from the source tree's root).
inline constexpr const char *Readme = "README.md";
inline constexpr const char *Windows = "docs/windows.md";
inline constexpr const char *Workstation = "docs/workstation.md";
inline constexpr const char *DepartmentServer = "docs/department-server.md";
inline constexpr const char *SourceMap = "src/README.md";

// The text of the document `name`, as it stands in the source tree; throws
// std::runtime_error naming it when it cannot be read.
QString Text(const QString &name);

} // namespace documents
