#pragma once
// The one way the program reaches the database: the connection of the
// logged-in user's session. The log-in installs the session (the current-user
// component is one); tools and tests install one over a connection of their
// own. Everything that runs statements takes the connection from here at
// each use, so a log-off that replaces the session leaves nothing dangling.

#include "platform/database/database.h"

#include <QString>

#include <memory>

namespace platform {

// What the program needs of a logged-in user's session.
class UserSession {
public:
    virtual ~UserSession() = default;
    virtual Connection &SQLConnection() = 0;
    // The employee code of the person identified last (the log-in, or a
    // re-identification that replaced it).
    virtual QString employeecode() const = 0;
    // The user may open the section set-up window.
    virtual bool CheckUserSettings() const { return false; }
    // Someone is logged in on the session (a session made for the log-in
    // dialog is not, until the dialog is answered).
    virtual bool LoggedIn() const { return true; }
};

// A session over a given connection, for the program's own tools and tests.
class FixedUserSession : public UserSession {
public:
    FixedUserSession(std::shared_ptr<Connection> connection, QString employeeCode,
                     bool checkUserSettings = false)
        : connection_(std::move(connection)), employeeCode_(std::move(employeeCode)),
          checkUserSettings_(checkUserSettings)
    {
    }
    Connection &SQLConnection() override { return *connection_; }
    QString employeecode() const override { return employeeCode_; }
    bool CheckUserSettings() const override { return checkUserSettings_; }
    void setEmployeeCode(const QString &code) { employeeCode_ = code; }

private:
    std::shared_ptr<Connection> connection_;
    QString employeeCode_;
    bool checkUserSettings_;
};

void SetUserSession(std::shared_ptr<UserSession> session);

// A connection kept beyond one call (a report, and the read of its rows
// between a viewer's events). The session's connection is held as the
// session: each use takes the connection of the session in force, so that
// a log-off, the idle lock or the connection made again after a loss never
// leaves the holder on a connection the session gave up (closed, or freed
// with its session). Any other connection is a tool's or a test's own,
// which its owner keeps open while the holder lives.
class HeldConnection {
public:
    HeldConnection() = default; // none
    // `connection` as held: the session's when it is the session's
    // connection (Db()), else that very connection; none for nullptr.
    static HeldConnection Of(Connection *connection);
    // The connection to use now: the given one, or the session's while
    // someone is logged in on it; nullptr when there is none, or nobody is
    // logged in (the log-in dialog is up after a log-off).
    Connection *get() const;
    // Held as the session's: nobody logged in is a wait, not a fault.
    bool followsSession() const { return session_; }
    bool operator==(const HeldConnection &other) const = default;

private:
    Connection *given_ = nullptr;
    bool session_ = false;
};
std::shared_ptr<UserSession> CurrentSession();
bool HasSession();

// The session's connection. Raises DbError when nobody is logged in.
Connection &Db();
// The session's employee code, "" when nobody is logged in.
QString UserEmployeeCode();

// Runs a statement on the session's connection and returns its first result.
Recordset Open(const QString &sql);
// Runs a statement that returns no rows; answers the rows affected.
long Run(const QString &sql);
// The reads the caller runs next with Open, in one round trip where the
// server is across a network (Connection::ReadAhead); nothing when nobody
// is logged in.
void ReadAhead(const QStringList &statements);
// The user is about to wait (a message box, an input box, a modal window):
// answers read ahead and not taken are dropped, and read afresh after.
void UserWaits();

} // namespace platform
