// The section master: the department's sections (modalities) with their
// codes, and the save of one section, new or changed.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// Every section, by its type number: type, description, form, revenue code,
// department code, section name, request table, reference suffix, active,
// common, location.
void getRevenues(ProcedureContext &ctx, const QVariantList &)
{
    returnQuery(ctx,
                QStringLiteral("SELECT Gtype AS GType, Description, Form, RevenueID, DeptNum, SectionName, "
                               "RequestTableName, RefNumSuffix, Active, Common, LocationID "
                               "FROM RADIOLOGY..tbRadiologyRevenues ORDER BY Gtype, RevenueID"));
}

// Type, description, revenue code, form, department code, section name,
// suffix, active, common, location: the section of the revenue code is
// changed, or added when the master does not have it. A new section takes
// its request, result and history tables from a section of the same form,
// else the department's general tables, and starts its slip counter at 1.
void saveRevenues(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..Radiology_SaveRevenues"), {10});
    const QString revenueId = argText(args, 2).trimmed();
    const QString form = argText(args, 3).trimmed();
    const QString type = argText(args, 0).trimmed();
    const QString gtype = isDigits(type) ? type : QStringLiteral("NULL");
    const QString values =
        QStringLiteral("Gtype = %1, Description = %2, Form = %3, DeptNum = %4, SectionName = %5, "
                       "RefNumSuffix = %6, Active = %7, Common = %8, LocationID = %9")
            .arg(gtype, lit(argText(args, 1)), lit(form), lit(argText(args, 4)), lit(argText(args, 5)),
                 lit(argText(args, 6)), lit(argText(args, 7)), lit(argText(args, 8)), lit(argText(args, 9)));
    const QString where = QStringLiteral(" WHERE RevenueID = %1").arg(lit(revenueId));
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadiologyRevenues"), {revenueId});
    if (hasRow(ctx, QStringLiteral("SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues") + where)) {
        execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadiologyRevenues SET ") + values + where);
        return;
    }
    QString request = QStringLiteral("tbRequestMaster"), result = QStringLiteral("tbResultMaster"),
            history = QStringLiteral("tbRadioResultHistory");
    bool found = false;
    const QString sameForm =
        QStringLiteral(" FROM RADIOLOGY..tbRadiologyRevenues WHERE Form = %1 ORDER BY Gtype").arg(lit(form));
    const QString r = scalarText(ctx, QStringLiteral("SELECT TOP 1 RequestTableName") + sameForm, &found);
    if (found && plainName(r)) {
        const QString s = scalarText(ctx, QStringLiteral("SELECT TOP 1 resultTableName") + sameForm);
        const QString h = scalarText(ctx, QStringLiteral("SELECT TOP 1 HistoryTableName") + sameForm);
        if (plainName(s) && plainName(h)) {
            request = r;
            result = s;
            history = h;
        }
    }
    const QStringList row = {lit(revenueId),        gtype,
                             lit(argText(args, 1)), lit(form),
                             lit(argText(args, 4)), lit(argText(args, 5)),
                             lit(argText(args, 6)), lit(argText(args, 7)),
                             lit(argText(args, 8)), lit(argText(args, 9)),
                             lit(request),          lit(result),
                             lit(history),          QStringLiteral("1")};
    execute(ctx, QStringLiteral(
                     "INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, Form, "
                     "DeptNum, SectionName, RefNumSuffix, Active, Common, LocationID, RequestTableName, "
                     "resultTableName, HistoryTableName, ChargeSlipNum) VALUES (") +
                     row.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

} // namespace

void registerSectionProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..Radiology_GetRevenues"), getRevenues);
    registry.addProcedure(QStringLiteral("Radiology..Radiology_SaveRevenues"), saveRevenues);
}

} // namespace server
