#include "platform/session/session.h"

namespace platform {

namespace {
std::shared_ptr<UserSession> &sessionSlot()
{
    static std::shared_ptr<UserSession> session;
    return session;
}
} // namespace

void SetUserSession(std::shared_ptr<UserSession> session)
{
    sessionSlot() = std::move(session);
}

std::shared_ptr<UserSession> CurrentSession()
{
    return sessionSlot();
}

bool HasSession()
{
    return sessionSlot() != nullptr;
}

Connection &Db()
{
    if (!sessionSlot())
        throw DbError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    return sessionSlot()->SQLConnection();
}

QString UserEmployeeCode()
{
    return sessionSlot() ? sessionSlot()->employeecode() : QString();
}

Recordset Open(const QString &sql)
{
    return Db().Execute(sql);
}

void ReadAhead(const QStringList &statements)
{
    if (sessionSlot()) sessionSlot()->SQLConnection().ReadAhead(statements);
}

void UserWaits()
{
    if (sessionSlot()) sessionSlot()->SQLConnection().ReadAhead({});
}

long Run(const QString &sql)
{
    long affected = 0;
    Db().Execute(sql, &affected);
    return affected;
}

} // namespace platform
