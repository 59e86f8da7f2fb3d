#pragma once
// The program reaches the database through the logged-in user's session
// (platform/session/session.h); the shared procedures know it by these names.

#include "platform/session/session.h"

namespace common {

using platform::CurrentSession;
using platform::Db;
using platform::FixedUserSession;
using platform::HasSession;
using platform::Open;
using platform::Run;
using platform::SetUserSession;
using platform::UserEmployeeCode;
using platform::UserSession;

// The first row's field, "" when no row comes back.
inline QString FirstText(const QString &statement, const QString &field)
{
    platform::Recordset rs = Open(statement);
    return rs.Eof() ? QString() : rs.Text(field);
}

} // namespace common
