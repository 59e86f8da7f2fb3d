/*
 * Keeps the installed session in a single static slot and runs statements on its connection.
 * Callers look the slot up at each use, so a replaced session takes effect at the next call.
 * HeldConnection extends this to longer holders by remembering a flag instead of the session's
 * pointer.
 */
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
    // Gives up the slot's share of the previous session, which lives on only while someone else
    // still holds a share.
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

HeldConnection HeldConnection::Of(Connection *connection)
{
    HeldConnection held;
    if (!connection) return held;
    // Compared by address, against the session in force at this moment.
    if (sessionSlot() && &sessionSlot()->SQLConnection() == connection)
        held.session_ = true;
    else
        held.given_ = connection;
    return held;
}

Connection *HeldConnection::get() const
{
    // A default-made holder also ends here, with given_ still null.
    if (!session_) return given_;
    const std::shared_ptr<UserSession> &session = sessionSlot();
    if (!session || !session->LoggedIn()) return nullptr;
    return &session->SQLConnection();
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
