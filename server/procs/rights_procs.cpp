// The user-rights and verification-rights rows an administrator saves, and
// the program access entries.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// Employee, rights list, sections list, saving employee: the employee's one
// row is written and put in force (isActive 1).
void saveUserRights(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_SaveUserRights"), {4});
    const QString employee = lit(argText(args, 0).trimmed());
    const QString rights = lit(argText(args, 1));
    const QString sections = lit(argText(args, 2));
    const QString saver = lit(argText(args, 3));
    // The last save of an employee's rights wins, also over a first one.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioUserRights"), {argText(args, 0)});
    if (hasRow(ctx,
               QStringLiteral("SELECT EmployeeID FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = %1")
                   .arg(employee))) {
        execute(ctx,
                QStringLiteral("UPDATE RADIOLOGY..tbRadioUserRights SET EmployeeRights = %1, "
                               "RadioSectionID = %2, isActive = 1, UpdatedBy = %3, DateUpdated = GETDATE() "
                               "WHERE EmployeeID = %4")
                    .arg(rights, sections, saver, employee));
        return;
    }
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadioUserRights (EmployeeID, EmployeeRights, "
                           "RadioSectionID, isActive, UpdatedBy, DateUpdated) VALUES (%1, %2, %3, 1, %4, "
                           "GETDATE())")
                .arg(employee, rights, sections, saver));
}

// Employee, access list (section group types), saving employee.
void saveVerify(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_SaveVerify"), {3});
    const QString employee = lit(argText(args, 0).trimmed());
    const QString access = lit(argText(args, 1));
    const QString saver = lit(argText(args, 2));
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbVerifyRights"), {argText(args, 0)});
    if (hasRow(ctx, QStringLiteral("SELECT EmployeeId FROM RADIOLOGY..tbVerifyRights WHERE EmployeeId = %1")
                        .arg(employee))) {
        execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbVerifyRights SET Access = %1, UpdatedBy = %2, "
                                    "DateUpdated = GETDATE() WHERE EmployeeId = %3")
                         .arg(access, saver, employee));
        return;
    }
    execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbVerifyRights (EmployeeId, Access, UpdatedBy, "
                                "DateUpdated) VALUES (%1, %2, %3, GETDATE())")
                     .arg(employee, access, saver));
}

// The entries whose description starts with the text, by number: code,
// description, status.
void searchProgramAccess(ProcedureContext &ctx, const QVariantList &args)
{
    const QString text = argText(args, 0).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT AccessID AS Code, Description, Status FROM "
                               "RADIOLOGY..tbRadioProgramAccess WHERE Description LIKE %1 ORDER BY AccessID")
                    .arg(prefixLike(text)));
}

// Mode "A" adds an entry under the next free number (the code sent is "0");
// mode "B" writes the entry of the code, adding it when there is none.
void saveProgramSettings(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_SaveProgramSettings"), {4});
    const QString mode = argText(args, 0).trimmed().toUpper();
    const QString description = lit(argText(args, 2));
    const QString status = lit(argText(args, 3).trimmed());
    QString code = argText(args, 1).trimmed();
    if (mode == QLatin1String("B") && !isDigits(code))
        ctx.raise(QStringLiteral("spRadio_SaveProgramSettings: the entry to change has no number."));
    // The entries' numbering turn before the look: a new entry's number is
    // drawn only once another drawn at the same moment is stored, so two new
    // entries get two numbers, and an entry added under its own number is
    // looked for only once one drawn meanwhile is there to be found.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioProgramAccess"), {});
    if (mode == QLatin1String("B") &&
        hasRow(ctx, QStringLiteral("SELECT AccessID FROM RADIOLOGY..tbRadioProgramAccess WHERE AccessID = %1")
                        .arg(code))) {
        execute(ctx,
                QStringLiteral("UPDATE RADIOLOGY..tbRadioProgramAccess SET Description = %1, Status = %2, "
                               "DateUpdated = GETDATE() WHERE AccessID = %3")
                    .arg(description, status, code));
        return;
    }
    if (mode != QLatin1String("B"))
        code = scalarText(ctx, QStringLiteral("SELECT ISNULL(MAX(AccessID), 0) + 1 FROM "
                                              "RADIOLOGY..tbRadioProgramAccess"));
    execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioProgramAccess (AccessID, Description, Status, "
                                "DateUpdated) VALUES (%1, %2, %3, GETDATE())")
                     .arg(code, description, status));
}

} // namespace

void registerRightsProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveUserRights"), saveUserRights);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveVerify"), saveVerify);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchProgramAccess"), searchProgramAccess);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveProgramSettings"), saveProgramSettings);
}

} // namespace server
