#pragma once

// A database an earlier release made, holding rows that release saved,
// upgraded by this one on each server, and what given queries read there
// afterwards: the upgrade tests' one way of asking "did old rows get what
// new rows get?" alike of both servers.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace servertest {

struct ReadAfterUpgrade {
    QStringList department; // each query's rows on the department server, "a|b;c|d"
    QStringList embedded;   // the same on the embedded server
};

// The schema files numbered up to `version` make the database, the
// statements of `rowsBefore` (run in RADIOLOGY, "$B." standing for the
// billing database as each server names it from there) write the earlier
// release's rows, this release upgrades it, and each of `queries` is read.
ReadAfterUpgrade readAfterUpgrade(int version, const std::vector<const char *> &rowsBefore,
                                  const QStringList &queries);
template <std::size_t N>
ReadAfterUpgrade readAfterUpgrade(int version, const char *const (&rowsBefore)[N], const QStringList &queries)
{
    return readAfterUpgrade(version, std::vector<const char *>(rowsBefore, rowsBefore + N), queries);
}

} // namespace servertest
