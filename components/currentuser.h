#pragma once
// The current-user component: the log-in dialog, the program's one database
// connection and the logged-in employee's identity and rights.
//
//   auto user = components::CreateObject<KESTRA_User::clsCurrentUser>();
//   user->PasswordDeptCode = "IMG";
//   user->hwndParentForm = someHandle;         // kept for callers; unused
//   user->ShowMain();                          // modal log-in dialog
//   if (user->Connected) { user->employeecode(); ... }
//
// A successful log-in installs the component as the program's session
// (platform::SetUserSession), so platform::Db() is its SQLConnection. The
// connection is opened when the component is created, with the start-up
// settings (120-second time-out, client-side cursor), so a component
// created at log-off is as ready as the first one.
//
// Where the connection goes is the program's choice, made once at start-up
// (SetConnectionFactory): the program hands every new component a
// connection on the embedded server; tests hand one of their own.

#include "platform/database/database.h"
#include "platform/session/session.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

namespace KESTRA_User {

// What a successful log-in tells about the employee.
struct EmployeeRecord {
    QString EmployeeID;
    QString EmployeeName;
    QString Initial;
    QString Department;
    QString Position;
    QString LetterRights; // e.g. "AS": letter rights HAVE_RIGHTS asks about
    bool CanSetup = false;
};

// Checks an employee code and a typed password against the server for a
// department code ("IMG" also admits department "00"; empty admits any).
// The password is enciphered before it leaves the program and checked on
// the server against its stored hash. Answers the employee when accepted; a
// password the cipher cannot carry is not accepted (nor sent).
std::optional<EmployeeRecord> CheckLogin(platform::Connection &connection, const QString &employeeCode,
                                         const QString &password, const QString &departmentCode);

class clsCurrentUser : public platform::UserSession, public std::enable_shared_from_this<clsCurrentUser> {
public:
    static constexpr const char *ProgID = "KESTRA_User.clsCurrentUser";

    clsCurrentUser();
    ~clsCurrentUser() override;
    clsCurrentUser(const clsCurrentUser &) = delete;
    clsCurrentUser &operator=(const clsCurrentUser &) = delete;

    // Set before ShowMain.
    QString PasswordDeptCode;
    qintptr hwndParentForm = 0;

    // Shows the modal log-in dialog and returns when it closes. After a log-in
    // Connected is True and the identity is that person's. A cancelled dialog
    // changes nothing of the session: a new component stays unconnected, a
    // connected one stays connected as the same person.
    // May be called again on a connected component to identify someone else;
    // such a caller tells a cancel from a log-in by Identified(), since
    // Connected (and the identity) may still be those of the user logged in.
    void ShowMain();
    // True when the last ShowMain ended in a log-in.
    bool Identified() const { return identified_; }

    bool Connected = false;

    // Takes on again, with the connection reopened, the identity of a user
    // whose component was set aside: the program is never left without a
    // user.
    void Resume(const EmployeeRecord &employee);

    // The program's connection (always open while the component lives,
    // unless a caller closed it).
    platform::Connection &SQLConnection() override;
    std::shared_ptr<platform::Connection> Connection() const { return connection_; }

    QString employeecode() const override { return employee_.EmployeeID; }
    QString employeename() const { return employee_.EmployeeName; }
    QString Initial() const { return employee_.Initial; }
    // Report tables are logged on with these.
    QString ServerName() const;
    QString UserID() const;
    QString serverpassword() const;
    QString Database() const;

    // Letter rights of the employee ("A", "S"); case-insensitive.
    bool HAVE_RIGHTS(const QString &code) const;
    bool CheckUserSettings() const override { return Connected && employee_.CanSetup; }
    bool LoggedIn() const override { return Connected; }

    const EmployeeRecord &employee() const { return employee_; }

    // --- Where new components connect ----------------------------------
    // Without a factory a new component raises DbError: the program chose
    // no database.
    using ConnectionFactory = std::function<std::shared_ptr<platform::Connection>()>;
    static void SetConnectionFactory(ConnectionFactory factory); // empty: none

private:
    friend class frmUserLogin;
    std::shared_ptr<platform::Connection> connection_;
    EmployeeRecord employee_;
    bool identified_ = false;
};

} // namespace KESTRA_User

namespace Belcor {

// The administrator log-in: a second log-in on the program's connection of
// the moment, used by the administrator gate.
class clsMain {
public:
    static constexpr const char *ProgID = "Belcor.clsMain";

    QString PasswordDeptCode;
    QString Passwordtitle; // the dialog's caption
    void ShowMain();
    QString employeecode() const { return employeecode_; }
    // True when the last ShowMain ended in an accepted log-in.
    bool Valid() const { return valid_; }

private:
    QString employeecode_;
    bool valid_ = false;
};

} // namespace Belcor
