/*
 * Identifies an employee and keeps the database connection that the program works on for that
 * user. A connection factory must be set before a clsCurrentUser is constructed, since its
 * constructor already makes the connection. ShowMain asks through the log-in window and Resume
 * takes a known employee; both then publish the object as the program's user session. The Belcor
 * class only checks who somebody is, on the current connection, and leaves that session alone.
 */
#include "components/currentuser.h"

#include "components/logindialog.h"
#include "platform/cipher/password_cipher.h"

#include <QDir>
#include <QtGlobal>

namespace KESTRA_User {

namespace {

clsCurrentUser::ConnectionFactory &connectionFactory()
{
    static clsCurrentUser::ConnectionFactory factory;
    return factory;
}

// A new connection gets the settings the whole program relies on, whatever
// the component replaced: the two used to be set only once at start-up, so
// the connection of a log-off's new component ran with the defaults.
void applyStartupSettings(platform::Connection &connection)
{
    connection.CommandTimeout = 120;
    connection.CursorLocationValue = platform::CursorLocation::Client;
}

// Opens the connection only if the factory returned it closed, then applies the settings in either
// case.
std::shared_ptr<platform::Connection> newConnection()
{
    if (!connectionFactory())
        throw platform::DbError(3709, QStringLiteral("No database was chosen for the program."));
    std::shared_ptr<platform::Connection> connection = connectionFactory()();
    if (connection->State() == 0) connection->Open();
    applyStartupSettings(*connection);
    return connection;
}

} // namespace

// Code and department are trimmed but the password is not, so its spaces count. No row means the
// log-in was refused; a database failure is not turned into an empty result here.
std::optional<EmployeeRecord> CheckLogin(platform::Connection &connection, const QString &employeeCode,
                                         const QString &password, const QString &departmentCode)
{
    if (!platform::cipher::carries(password)) return std::nullopt; // never sent collapsed
    const QString sql = QStringLiteral("PASSWORD..spPass_CheckLogin %1, %2, %3")
                            .arg(platform::SqlLiteral(employeeCode.trimmed()),
                                 platform::SqlLiteral(platform::cipher::encipher(password)),
                                 platform::SqlLiteral(departmentCode.trimmed()));
    platform::Recordset rs = connection.Execute(sql);
    if (rs.Eof()) return std::nullopt;
    EmployeeRecord e;
    e.EmployeeID = rs.Text("EmployeeID").trimmed();
    e.EmployeeName = rs.Text("EmployeeName").trimmed();
    e.Initial = rs.Text("Initial").trimmed();
    e.Department = rs.Text("OriginalDepartment").trimmed();
    e.Position = rs.Text("Position").trimmed();
    e.LetterRights = rs.Text("UserRights").trimmed();
    const QString canSetup = rs.Text("CanSetup").trimmed();
    // Accepts "1" and "true" in any case; everything else, including an empty value, means no.
    e.CanSetup =
        canSetup == QLatin1String("1") || canSetup.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return e;
}

clsCurrentUser::clsCurrentUser() : connection_(newConnection()) {}

clsCurrentUser::~clsCurrentUser() = default;

// A cancelled log-in leaves identified_ false but keeps the former employee's record, so callers
// must tell the outcome from the flag.
void clsCurrentUser::ShowMain()
{
    identified_ = false;
    // A caller may have closed the connection before identifying again.
    if (connection_->State() == 0) {
        connection_->Open();
        // The reopened connection gets the same timeout and cursor settings as a new one.
        applyStartupSettings(*connection_);
    }
    const auto employee = frmUserLogin::Ask(*connection_, PasswordDeptCode, QString());
    if (!employee) return;
    employee_ = *employee;
    Connected = true;
    identified_ = true;
    // The lock succeeds only when a shared pointer owns this object; otherwise the session is not
    // published.
    if (auto self = weak_from_this().lock()) platform::SetUserSession(self);
}

// Takes over an employee without showing the log-in window, and leaves identified_ as it was.
void clsCurrentUser::Resume(const EmployeeRecord &employee)
{
    if (connection_->State() == 0) {
        connection_->Open();
        applyStartupSettings(*connection_);
    }
    employee_ = employee;
    Connected = true;
    if (auto self = weak_from_this().lock()) platform::SetUserSession(self);
}

platform::Connection &clsCurrentUser::SQLConnection()
{
    return *connection_;
}

QString clsCurrentUser::ServerName() const
{
    const QString source = connection_->DataSource();
    if (!source.isEmpty()) return QDir::toNativeSeparators(source);
    return QStringLiteral("EMBEDDED");
}

QString clsCurrentUser::UserID() const
{
    return QStringLiteral("radiology");
}

// The embedded server has no log-on password of its own.
QString clsCurrentUser::serverpassword() const
{
    return QString();
}

QString clsCurrentUser::Database() const
{
    return QStringLiteral("RADIOLOGY");
}

bool clsCurrentUser::HAVE_RIGHTS(const QString &code) const
{
    const QString wanted = code.trimmed();
    // An empty code has to be refused explicitly, because every string contains the empty one.
    if (!Connected || wanted.isEmpty()) return false;
    // The code may stand anywhere in the rights and case is ignored: "b" is found in "ABC".
    return employee_.LetterRights.contains(wanted, Qt::CaseInsensitive);
}

// Affects only objects constructed later; existing ones keep their connection.
void clsCurrentUser::SetConnectionFactory(ConnectionFactory factory)
{
    connectionFactory() = std::move(factory);
}

} // namespace KESTRA_User

namespace Belcor {

// The former result is cleared before asking, so after a cancel neither a code nor the valid mark
// remains.
void clsMain::ShowMain()
{
    valid_ = false;
    employeecode_.clear();
    const auto employee = KESTRA_User::frmUserLogin::Ask(platform::Db(), PasswordDeptCode, Passwordtitle);
    if (!employee) return;
    employeecode_ = employee->EmployeeID;
    valid_ = true;
}

} // namespace Belcor
