// Password checks. The workstation sends a typed password enciphered with the
// password cipher; the stand-in deciphers it and verifies it against the
// employee's stored Argon2 hash. A password is never compared in clear text
// and never stored.

#include "platform/cipher/password_cipher.h"
#include "server/procs/all.h"
#include "server/procs/password_hash.h"
#include "server/procs/proc_support.h"

#include "platform/database/database.h"

namespace server {

using namespace procs;

namespace {

struct Employee {
    bool found = false;
    bool active = false;
    QString hash;
    // The code as the employee master stores it, whatever case was typed:
    // every record of the session carries this one.
    QString code;
    QString lastName, firstName, middleName, initial, position, department, letterRights, canSetup;
};

Employee loadEmployee(ProcedureContext &ctx, const QString &code)
{
    Employee e;
    const ResultSet rs = ctx.queryOne(
        QStringLiteral(
            "SELECT Password, LastName, FirstName, MiddleName, Initial, Position, OriginalDepartment, "
            "UserRights, CanSetup, Status, EmployeeID FROM PASSWORD..tbPasswordMain WHERE EmployeeID = %1")
            .arg(lit(code)));
    if (rs.rows.empty()) return e;
    const auto &row = rs.rows.front();
    auto text = [&](int i) { return platform::valueText(row.at(i)); };
    e.found = true;
    e.hash = text(0);
    e.lastName = text(1);
    e.firstName = text(2);
    e.middleName = text(3);
    e.initial = text(4);
    e.position = text(5);
    e.department = text(6);
    e.letterRights = text(7);
    e.canSetup = text(8);
    e.active = text(9).trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    e.code = text(10).trimmed();
    return e;
}

// The verification check of one code and enciphered password: a row with
// VerifyName when accepted, no row otherwise. The section id is not a
// restriction: any active employee with the right password may identify.
void checkIfCanVerify(ProcedureContext &ctx, const QVariantList &args)
{
    const QString code = argText(args, 1).trimmed();
    const QString password = platform::cipher::decipher(argText(args, 2)).trimmed();
    ResultSet result = textResult({QStringLiteral("EmployeeID"), QStringLiteral("VerifyName")});
    const Employee e = loadEmployee(ctx, code);
    // Checked whatever the code, so that the refusal takes the same time.
    const bool matches = password::verify(e.hash, password);
    if (e.found && e.active && matches) {
        result.rows.push_back(
            {QVariant(e.code),
             QVariant((e.firstName.trimmed() + QLatin1Char(' ') + e.lastName.trimmed()).trimmed())});
    }
    ctx.returnResult(std::move(result));
}

// The log-in of the current-user component: employee code, enciphered
// password and the department code the dialog asks for ("IMG" accepts the
// imaging department and the administrators' "00"; empty accepts any).
// Returns one row describing the employee when accepted, no row otherwise.
void checkLogin(ProcedureContext &ctx, const QVariantList &args)
{
    const QString code = argText(args, 0).trimmed();
    const QString password = platform::cipher::decipher(argText(args, 1)).trimmed();
    const QString department = argText(args, 2).trimmed();
    ResultSet result =
        textResult({QStringLiteral("EmployeeID"), QStringLiteral("EmployeeName"), QStringLiteral("Initial"),
                    QStringLiteral("OriginalDepartment"), QStringLiteral("Position"),
                    QStringLiteral("UserRights"), QStringLiteral("CanSetup")});
    const Employee e = loadEmployee(ctx, code);
    bool departmentOk =
        department.isEmpty() || e.department.trimmed().compare(department, Qt::CaseInsensitive) == 0;
    if (department.compare(QLatin1String("IMG"), Qt::CaseInsensitive) == 0)
        departmentOk = departmentOk || e.department.trimmed() == QLatin1String("00");
    // Checked whatever the code, the employee's state and department, so
    // that the refusal takes the same time.
    const bool matches = password::verify(e.hash, password);
    if (e.found && e.active && departmentOk && matches) {
        const QString name = (e.firstName.trimmed() + QLatin1Char(' ') + e.lastName.trimmed()).trimmed();
        result.rows.push_back({QVariant(e.code), QVariant(name), QVariant(e.initial), QVariant(e.department),
                               QVariant(e.position), QVariant(e.letterRights), QVariant(e.canSetup)});
    }
    ctx.returnResult(std::move(result));
}

// Sets an employee's password: code, enciphered old password (ignored when
// the employee has none yet), enciphered new password. Returns Result 1 on
// success, 0 when the old password is wrong or the employee is unknown.
void changePassword(ProcedureContext &ctx, const QVariantList &args)
{
    const QString code = argText(args, 0).trimmed();
    const QString oldPassword = platform::cipher::decipher(argText(args, 1)).trimmed();
    const QString newPassword = platform::cipher::decipher(argText(args, 2)).trimmed();
    const Employee e = loadEmployee(ctx, code);
    const bool matches = password::verify(e.hash, oldPassword);
    const bool ok = e.found && (e.hash.trimmed().isEmpty() || matches);
    if (ok)
        execute(ctx, QStringLiteral("UPDATE PASSWORD..tbPasswordMain SET Password = %1 WHERE EmployeeID = %2")
                         .arg(lit(password::hash(newPassword)), lit(code)));
    ctx.returnResult(
        textResult({QStringLiteral("Result")}, {{ok ? QStringLiteral("1") : QStringLiteral("0")}}));
}

} // namespace

void registerPasswordProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CheckIfCanVerify"), checkIfCanVerify);
    registry.addProcedure(QStringLiteral("PASSWORD..spPass_CheckLogin"), checkLogin);
    registry.addProcedure(QStringLiteral("PASSWORD..spPass_ChangePassword"), changePassword);
}

} // namespace server
