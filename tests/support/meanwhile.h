#pragma once
// The other workstation's work run between two statements of this one's,
// as it would be at the same moment on the department server.

#include "platform/database/database.h"

#include <QString>

#include <functional>

namespace pgtest {

// Runs `second` once, just before the first statement `first` sends on
// `connection` after the one that contains `after` (case-insensitive); true
// when it ran.
inline bool RunBetween(platform::Connection &connection, const QString &after,
                       const std::function<void()> &second, const std::function<void()> &first)
{
    bool read = false, ran = false;
    connection.SetStatementHook([&](const QString &sql) {
        if (ran) return;
        if (read) {
            ran = true;
            second();
        } else if (sql.contains(after, Qt::CaseInsensitive)) {
            read = true;
        }
    });
    first();
    connection.SetStatementHook({});
    return ran;
}

} // namespace pgtest
