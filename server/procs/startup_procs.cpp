// Stand-ins read and written at start-up and log-in: the section set-up row,
// workstation access, log-in rows and remarks, the shared user log, holidays,
// the background picture and the user-rights work table.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// Columns of the set-up row by position of the save call (position 1 is the
// mode). Empty entries are positions the row does not keep.
const char *const SetupSaveColumns[] = {nullptr,
                                        nullptr,
                                        "Department",
                                        "CashBasis",
                                        nullptr,
                                        "UpdatedBy",
                                        "Markup",
                                        "PMarkUp",
                                        "Operator",
                                        "Pacs",
                                        "company",
                                        "CompanyMarkUp",
                                        "FileNoSetup",
                                        "FileNumber",
                                        "FileNoPrefix",
                                        "Bonzi",
                                        "Merlin",
                                        "Dictation",
                                        "HighestMarkUpLimit",
                                        "HMarkUpLimitOperator",
                                        "BeyondRegHrsMarkUp",
                                        "BeyondRegHrsMarkUpOperator",
                                        "BeyondRegHrsFrom",
                                        "BeyondRegHrsTo",
                                        "MarkUpOperator",
                                        "ERPatientMarkUp",
                                        "ERPatientOperator",
                                        "HolidayMarkUp",
                                        "HolidayOperator",
                                        "ResultUpdateOnlyByRadiologist",
                                        "VerifyByFingerPrint",
                                        "ResultDLL",
                                        "ResultFormatted",
                                        "ExStat",
                                        "ExPortable",
                                        "ExBeyond",
                                        "ExER",
                                        "ExHoliday",
                                        "Signature",
                                        "ImagingReason",
                                        "AddNurseRequests",
                                        "CompanyRates",
                                        "OPDRequestForm",
                                        "CashRequestForm",
                                        "AdmRequestForm",
                                        "UnifiedSections",
                                        "AutoPrintForms",
                                        "MultipleFormat",
                                        "SelectFormat",
                                        "Film",
                                        "FilmStockCard",
                                        "MerovinIn",
                                        "MerovinOut",
                                        "MerovinCash",
                                        "ERIn",
                                        "EROut",
                                        "ERCash",
                                        "OutsideDoctors",
                                        "SupplyNoPrice",
                                        "HMOFileNum",
                                        "CashFileNum",
                                        "ColorScheme",
                                        "WalkIn",
                                        "MerovinFileNum",
                                        "ClientForm",
                                        "LoginID",
                                        "ResultEdit",
                                        "BGImage",
                                        "ItemPF",
                                        "ItemReader",
                                        "ZeroSupply",
                                        "ReasonEdit",
                                        "VerifyByPassword",
                                        "EditResultSameUser",
                                        "DraftBySameUser",
                                        "cancelRequestby",
                                        "CancelRequestByStatus",
                                        "EvaluCashBaseWalkIn",
                                        "EvaluCashBaseOPD",
                                        "EvaluCashBaseIPD",
                                        "PACSProvider",
                                        "AllowOPDRequest",
                                        "AllowPrepaidRequest",
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        "SeparateRFCS",
                                        "SchedPerExam"};
constexpr int SetupLastPosition = 87;

bool isTruthColumn(const QString &column)
{
    return column == QLatin1String("FileNoSetup") || column == QLatin1String("SeparateRFCS") ||
           column == QLatin1String("SchedPerExam");
}

// A truth-value column takes "1"/"True" as 1, "0"/"False" as 0, empty as NULL.
QString truthLiteral(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty()) return QStringLiteral("NULL");
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return QStringLiteral("1");
    bool ok = false;
    const double number = v.toDouble(&ok);
    return ok && number != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

void radioSetup(ProcedureContext &ctx, const QVariantList &args)
{
    const QString mode = argText(args, 0).trimmed();
    if (mode == QLatin1String("1")) {
        returnQuery(ctx, QStringLiteral("SELECT * FROM RADIOLOGY..tbRadioSetup WHERE Department = %1")
                             .arg(lit(argText(args, 1).trimmed())));
        return;
    }
    if (mode != QLatin1String("2")) ctx.raise(QStringLiteral("Sp_RadioSetup: unknown mode '%1'.").arg(mode));
    const QString department = argText(args, 1).trimmed();
    if (department.isEmpty()) ctx.raise(QStringLiteral("Sp_RadioSetup: the section code is missing."));

    QStringList columns, values, updates;
    for (int position = 3; position <= SetupLastPosition; ++position) {
        const char *name = SetupSaveColumns[position];
        if (!name || position - 1 >= args.size()) continue;
        const QString column = QString::fromLatin1(name);
        const QString text = argText(args, position - 1);
        const QString value = isTruthColumn(column) ? truthLiteral(text) : lit(text);
        columns << column;
        values << value;
        updates << QStringLiteral("%1 = %2").arg(column, value);
    }
    const QString now = lit(ctx.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    updates << QStringLiteral("LastUpdate = ") + now;
    // Two first saves of a section's set-up at once: the second updates the
    // first's row (the last save wins).
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioSetup"), {department});
    const long changed =
        execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET %1 WHERE Department = %2")
                         .arg(updates.join(QStringLiteral(", ")), lit(department)));
    if (changed == 0)
        execute(ctx,
                QStringLiteral(
                    "INSERT INTO RADIOLOGY..tbRadioSetup (Department, %1, LastUpdate) VALUES (%2, %3, %4)")
                    .arg(columns.join(QStringLiteral(", ")), lit(department),
                         values.join(QStringLiteral(", ")), now));
}

void radioAccess(ProcedureContext &ctx, const QVariantList &args)
{
    const QString mode = argText(args, 0).trimmed();
    const QString user = argText(args, 1).trimmed();
    if (mode == QLatin1String("2")) {
        returnQuery(ctx, QStringLiteral("SELECT WindowsUserName, ResultEntry, Charging, PrevResults "
                                        "FROM RADIOLOGY..tbRadioAccess WHERE WindowsUserName = %1")
                             .arg(lit(user)));
        return;
    }
    if (mode != QLatin1String("1")) ctx.raise(QStringLiteral("Sp_RadioAccess: unknown mode '%1'.").arg(mode));
    const QString r = lit(argText(args, 2).trimmed()), c = lit(argText(args, 3).trimmed()),
                  p = lit(argText(args, 4).trimmed());
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioAccess"), {user});
    if (execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadioAccess SET ResultEntry = %1, Charging = %2, "
                                    "PrevResults = %3 WHERE WindowsUserName = %4")
                         .arg(r, c, p, lit(user))) == 0)
        execute(ctx, QStringLiteral(
                         "INSERT INTO RADIOLOGY..tbRadioAccess (WindowsUserName, ResultEntry, Charging, "
                         "PrevResults) VALUES (%1, %2, %3, %4)")
                         .arg(lit(user), r, c, p));
}

// A log-in row. The sequence the workstation proposes (the maximum it read
// plus one) is kept when it is still free; otherwise, or when it is empty, the
// next free number is taken in the same statement, so two workstations logging
// in at once never share a sequence. No log-out time is ever written: every
// row of an employee stays open, and the newest one takes the remarks of the
// log-in period (the open rows are read newest first, see the schema).
void userLogin(ProcedureContext &ctx, const QVariantList &args)
{
    const QString proposed = argText(args, 0).trimmed();
    const QString employee = argText(args, 1).trimmed();
    const QString remarks = argText(args, 2);
    const QString workstationDate = argText(args, 3);
    const QString proposedValue = isDigits(proposed) ? proposed : QStringLiteral("0");
    for (int attempt = 0;; ++attempt) {
        try {
            execute(
                ctx,
                QStringLiteral(
                    "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
                    "Remarks, WorkstationDate) "
                    "SELECT CASE WHEN %1 > 0 AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadiology_UserLogin "
                    "WHERE logsequence = %1) THEN %1 ELSE ISNULL(MAX(logsequence), 0) + 1 END, %2, "
                    "GETDATE(), %3, %4 "
                    "FROM RADIOLOGY..tbRadiology_UserLogin")
                    .arg(proposedValue, lit(employee), lit(remarks), lit(workstationDate)));
            return;
        } catch (const platform::DbError &) {
            // Another session took the same number between our read and write.
            if (attempt >= 20) throw;
        }
    }
}

void updateLogRemarks(ProcedureContext &ctx, const QVariantList &args)
{
    const QString employee = argText(args, 0).trimmed();
    const QString remarks = argText(args, 1);
    // An empty text comes only when the employee has no open row; it must not
    // wipe remarks already written.
    if (remarks.isEmpty()) return;
    const QString update =
        QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = %1 WHERE logsequence = "
                       "(SELECT MAX(logsequence) FROM RADIOLOGY..tbRadiology_UserLogin "
                       "WHERE EmployeeID = %2 AND LogOutDate IS NULL)")
            .arg(lit(remarks), lit(employee));
    // A save that draws its slip at its end names it under its provisional
    // value: the slip drawn takes its place in the text. Its count unread,
    // the row goes to a server that can take it so with the save's last
    // statement: the clerk's log-in row, which each of his saves rewrites, is
    // held no longer than the save's numbers.
    if (LateNumbers *late = ctx.lateNumbers(); late && late->named(remarks)) {
        ctx.query(update);
        late->noteText({QStringLiteral("RADIOLOGY..tbRadiology_UserLogin"), QStringLiteral("Remarks"),
                        QStringLiteral("EmployeeID"), employee});
        return;
    }
    // Nothing waits for the row: it goes with the commit that ends the call.
    ctx.executeWithNext(update);
}

void insertLogRemarks(ProcedureContext &ctx, const QVariantList &args)
{
    QStringList values;
    for (int i = 0; i < 7; ++i)
        values << lit(argText(args, i));
    ctx.executeWithNext(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioLogRemarks (EmployeeID, Remark1, Remark2, Remark3, "
                       "Remark4, Remark5, Remark6, LogDate) VALUES (%1, GETDATE())")
            .arg(values.mid(0, 7).join(QStringLiteral(", "))));
}

void logUserUpdate(ProcedureContext &ctx, const QVariantList &args)
{
    ctx.executeWithNext(
        QStringLiteral("INSERT INTO BUILD_FILE..tbUserLog (EmployeeID, Module, Activity, LogDate) "
                       "VALUES (%1, %2, %3, GETDATE())")
            .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()), lit(argText(args, 2))));
}

void getUserName(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(ctx, QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName, Initial, Position "
                                    "FROM PASSWORD..tbPasswordMain WHERE EmployeeID = %1")
                         .arg(lit(argText(args, 0).trimmed())));
}

// Today's active holidays by the server's clock, read by the query itself.
void checkIfHoliday(ProcedureContext &ctx, const QVariantList &)
{
    returnQuery(ctx, QStringLiteral("SELECT HolidayName, HolidayDate FROM BUILD_FILE..tbcoHolidays "
                                    "WHERE Status = '1' AND DATEDIFF(day, HolidayDate, GETDATE()) = 0"));
}

// Mode '1' reads the stored picture; mode '2' (with the picture as binary)
// replaces it.
void saveBackgroundImage(ProcedureContext &ctx, const QVariantList &args)
{
    const QString mode = argText(args, 0).trimmed();
    if (mode == QLatin1String("1")) {
        returnQuery(ctx, QStringLiteral("SELECT TOP 1 BGImage FROM RADIOLOGY..tbRadBG ORDER BY ID"));
        return;
    }
    ctx.raise(QStringLiteral("Radiology_SaveBGImage: the picture is stored through the set-up window."));
}

// The work table of one employee's rights, one row per right number: those
// of his rights row while it is in force (isActive 1, as the verification
// rights and the cancellation of a verified result read it), none otherwise.
// Each piece between the bars is a row as it is written (blanks around it
// kept, a number given twice written twice, in the order written); an empty
// or blank piece is none. One statement reads the rights row and writes its
// pieces, split by the server: each log-in runs this twice, and neither the
// row read nor a row written costs a round trip of its own; the rows
// cleared and written go with the caller's next statement.
void getSavedUserRights(ProcedureContext &ctx, const QVariantList &args)
{
    const QString employee = lit(argText(args, 0).trimmed());
    ctx.executeWithNext(
        QStringLiteral("DELETE FROM RADIOLOGY..tbRadioDumpUserRights WHERE EmployeeID = %1").arg(employee));
    // A piece of blanks alone (spaces, tabs, line ends) is none.
    QString blanked = QStringLiteral("p.strName");
    for (const int blank : {9, 10, 11, 12, 13})
        blanked = QStringLiteral("REPLACE(%1, CHAR(%2), ' ')").arg(blanked).arg(blank);
    ctx.executeWithNext(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDumpUserRights (EmployeeID, RightsID) "
                       "SELECT %1, p.strName FROM LABORATORY.dbo.fn_LabSplit((SELECT TOP 1 EmployeeRights "
                       "FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = %1 AND isActive = '1'), '|') p "
                       "WHERE LTRIM(RTRIM(%2)) <> '' ORDER BY p.code")
            .arg(employee, blanked));
}

void searchRadioUsers(ProcedureContext &ctx, const QVariantList &args)
{
    const QString text = argText(args, 1).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT EmployeeID, %2 AS EmployeeName, Position "
                               "FROM PASSWORD..tbPasswordMain WHERE Status = 'A' AND (EmployeeID LIKE %1 "
                               "OR %3 OR %4) ORDER BY LastName, FirstName")
                    .arg(lit(text + QLatin1Char('%')),
                         platform::SqlSurnameFirst(QStringLiteral("LastName"), QStringLiteral("FirstName")),
                         platform::SqlNameStarts(QStringLiteral("LastName"), text),
                         platform::SqlNameStarts(QStringLiteral("FirstName"), text)));
}

} // namespace

void registerStartupProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..Sp_RadioSetup"), radioSetup);
    registry.addProcedure(QStringLiteral("Radiology..Sp_RadioAccess"), radioAccess);
    registry.addProcedure(QStringLiteral("Radiology..SP_Radiology_UserLogin"), userLogin);
    registry.addProcedure(QStringLiteral("Radiology..sp_Radio_UpdateLogRemarks"), updateLogRemarks);
    registry.addProcedure(QStringLiteral("Radiology..sp_Radio_InsertLogRemarks"), insertLogRemarks);
    registry.addProcedure(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"), logUserUpdate);
    registry.addProcedure(QStringLiteral("PASSWORD..spPass_GetUserName"), getUserName);
    registry.addProcedure(QStringLiteral("Radiology..CheckIfHoliday"), checkIfHoliday);
    registry.addProcedure(QStringLiteral("Radiology..Radiology_SaveBGImage"), saveBackgroundImage);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetSavedUserRights"), getSavedUserRights);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearcRadioUsers"), searchRadioUsers);
}

} // namespace server
