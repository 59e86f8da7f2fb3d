// Stand-ins of the request status board: the start and end of an exam,
// marked at the moment or entered, kept per request and section group and
// copied onto the request row (ExamStart, ExamEnd: the worklist's ongoing
// exam); the next case number of a section; a patient's age.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/functions.h"
#include "server/procs/proc_support.h"

#include "server/dialect/dialect.h"

#include <QDate>
#include <QSet>

#include <algorithm>

namespace server {

using namespace procs;

namespace {

// The request table of a section group, or the call refused.
QString requestTableOfGroup(ProcedureContext &ctx, const QString &procedure, const QString &gtype)
{
    if (!isDigits(gtype.trimmed()))
        ctx.raise(QStringLiteral("%1: '%2' is no section group.").arg(procedure, gtype));
    const QString table = scalarText(
        ctx,
        QStringLiteral("SELECT TOP 1 RequestTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE Gtype = %1 "
                       "AND ISNULL(RequestTableName, '') <> '' ORDER BY RevenueID")
            .arg(gtype.trimmed()));
    static const QStringList known = {"tbXRRequest",   "tbCTRequest",   "tbULRequest", "tbMRIRequest",
                                      "tbMammoMaster", "tbOBULRequest", "tbNucMaster", "tbRequestMaster"};
    for (const QString &k : known)
        if (k.compare(table, Qt::CaseInsensitive) == 0) return k;
    ctx.raise(QStringLiteral("%1: the section group %2 has no request table.").arg(procedure, gtype));
    return QString();
}

QString requireRequest(ProcedureContext &ctx, const QString &procedure, const QString &table,
                       const QString &requestNum)
{
    const QString number = requireText(ctx, procedure, QStringLiteral("the request number"), requestNum);
    if (!hasRow(ctx, QStringLiteral("SELECT RequestNum FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                         .arg(table, lit(number))))
        ctx.raise(QStringLiteral("%1: there is no request %2 in %3.").arg(procedure, number, table));
    return number;
}

QString stamp(const QDateTime &when)
{
    return lit(dialect::storageText(when));
}

// Writes the start or the end of the exam, adding the row when needed.
void writeTime(ProcedureContext &ctx, const QString &table, const QString &requestNum, const QString &gtype,
               const QString &hospNum, const QString &column, const QString &value, const QString &byColumn,
               const QString &user)
{
    const QString key = QStringLiteral("RequestNum = %1 AND DeptID = %2").arg(lit(requestNum), gtype);
    // The start and the end written at once add one row between them.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioDateofProcedureDone"), {requestNum, gtype});
    if (!hasRow(ctx,
                QStringLiteral("SELECT RequestNum FROM RADIOLOGY..tbRadioDateofProcedureDone WHERE ") + key))
        execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDateofProcedureDone (RequestNum, DeptID, "
                                    "HospNum) VALUES (%1, %2, %3)")
                         .arg(lit(requestNum), gtype, lit(hospNum)));
    QString set = QStringLiteral("%1 = %2").arg(column, value);
    if (!byColumn.isEmpty()) set += QStringLiteral(", %1 = %2").arg(byColumn, lit(user));
    execute(ctx,
            QStringLiteral("UPDATE RADIOLOGY..tbRadioDateofProcedureDone SET %1 WHERE %2").arg(set, key));
    const QString requestColumn =
        column == QLatin1String("StartDate") ? QStringLiteral("ExamStart") : QStringLiteral("ExamEnd");
    execute(ctx, QStringLiteral("UPDATE RADIOLOGY..%1 SET %2 = %3 WHERE RequestNum = %4")
                     .arg(table, requestColumn, value, lit(requestNum)));
}

// Radiology..sp_saveProcedureExam: request, group, hospital number, flag
// ("1" started now, "0" ended now), user twice.
void saveProcedureExam(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("sp_saveProcedureExam");
    expectArgs(ctx, args, procedure, {6});
    const QString gtype = argText(args, 1).trimmed();
    const QString table = requestTableOfGroup(ctx, procedure, gtype);
    const QString requestNum = requireRequest(ctx, procedure, table, argText(args, 0));
    const QString flag = argText(args, 3).trimmed();
    if (flag != QLatin1String("1") && flag != QLatin1String("0"))
        ctx.raise(QStringLiteral("%1: the flag '%2' is neither 1 nor 0.").arg(procedure, flag));
    const bool start = flag == QLatin1String("1");
    writeTime(ctx, table, requestNum, gtype, argText(args, 2).trimmed(),
              start ? QStringLiteral("StartDate") : QStringLiteral("DateandTime"), stamp(ctx.now()),
              start ? QStringLiteral("StartedBy") : QStringLiteral("EndedBy"), argText(args, 4).trimmed());
}

QDateTime requireDateTime(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const auto value = dialect::parseDateTime(text.trimmed());
    if (!value || !value->isValid())
        ctx.raise(QStringLiteral("Conversion failed when converting date and/or time from character string. "
                                 "(%1: '%2')")
                      .arg(procedure, text),
                  241);
    return *value;
}

// Radiology..sp_saveDateandtimeofProcedure: request, group, hospital number,
// end, start ("mm/dd/yyyy hh:mm AM"). An end before the start is refused.
void saveDateAndTimeOfProcedure(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("sp_saveDateandtimeofProcedure");
    expectArgs(ctx, args, procedure, {5});
    const QString gtype = argText(args, 1).trimmed();
    const QString table = requestTableOfGroup(ctx, procedure, gtype);
    const QString requestNum = requireRequest(ctx, procedure, table, argText(args, 0));
    const QDateTime end = requireDateTime(ctx, procedure, argText(args, 3));
    const QDateTime start = requireDateTime(ctx, procedure, argText(args, 4));
    if (end < start)
        ctx.raise(QStringLiteral("%1: the exam cannot end (%2) before it started (%3).")
                      .arg(procedure, argText(args, 3), argText(args, 4)));
    const QString hospNum = argText(args, 2).trimmed();
    writeTime(ctx, table, requestNum, gtype, hospNum, QStringLiteral("StartDate"), stamp(start), QString(),
              QString());
    writeTime(ctx, table, requestNum, gtype, hospNum, QStringLiteral("DateandTime"), stamp(end), QString(),
              QString());
}

// Radiology..spRadio_CaseNum: the next case number of the section (X-ray,
// CT and ultrasound keep them): the section code, the year's two digits, a
// dash and a running number of at least five digits ("XR26-00012"). The
// number after the greatest running number the year holds, read as a number
// (a typed "XR26-2" is 2, "XR26-100000" past "XR26-99999"), and free of any
// request's; a number whose tail is no running number ("XR26-2A") is left
// out. No row for another section.
void caseNum(ProcedureContext &ctx, const QVariantList &args)
{
    const QString section = argText(args, 0).trimmed().toUpper();
    QString table;
    if (section == QLatin1String("XR")) table = QStringLiteral("tbXRRequest");
    if (section == QLatin1String("CT")) table = QStringLiteral("tbCTRequest");
    if (section == QLatin1String("US")) table = QStringLiteral("tbULRequest");
    if (table.isEmpty()) {
        ctx.returnResult(textResult({QStringLiteral("AccessNum")}));
        return;
    }
    const QString prefix = section + ctx.now().toString(QStringLiteral("yy")) + QLatin1Char('-');
    const std::vector<ResultSet> held =
        ctx.query(QStringLiteral("SELECT AccessNum FROM RADIOLOGY..%1 WHERE AccessNum LIKE %2")
                      .arg(table, lit(prefix + QLatin1Char('%'))));
    QSet<QString> taken;
    qlonglong greatest = 0;
    for (const ResultSet &set : held)
        for (const std::vector<QVariant> &row : set.rows) {
            const QString number = row.front().toString().trimmed();
            taken.insert(number.toUpper());
            const QString tail = number.mid(prefix.size());
            bool ok = tail.size() <= 15;
            for (const QChar c : tail)
                ok = ok && c.isDigit() && c.unicode() < 128;
            if (ok && !tail.isEmpty()) greatest = std::max(greatest, tail.toLongLong());
        }
    QString next;
    for (qlonglong n = greatest + 1; next.isEmpty() || taken.contains(next.toUpper()); ++n)
        next = prefix + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
    ctx.returnResult(textResult({QStringLiteral("AccessNum")}, {{next}}));
}

} // namespace

namespace functions {

// Laboratory.dbo.fn_LabComputeAge: the age in whole years on a day, Null
// without a birth date.
QVariant labComputeAge(ProcedureContext &, const QVariantList &args)
{
    // A missing date is no date (the server would read an empty text as
    // 1 January 1900 and give a patient with no birth date 126 years).
    if (argText(args, 0).trimmed().isEmpty() || argText(args, 1).trimmed().isEmpty()) return QVariant();
    const auto birth = dialect::parseDateTime(argText(args, 0));
    const auto on = dialect::parseDateTime(argText(args, 1));
    if (!birth || !on || !birth->isValid() || !on->isValid()) return QVariant();
    const QDate b = birth->date(), d = on->date();
    int years = d.year() - b.year();
    if (d.month() < b.month() || (d.month() == b.month() && d.day() < b.day())) --years;
    return QVariant(std::max(years, 0));
}

} // namespace functions

void registerBoardProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..sp_saveProcedureExam"), saveProcedureExam);
    registry.addProcedure(QStringLiteral("Radiology..sp_saveDateandtimeofProcedure"),
                          saveDateAndTimeOfProcedure);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_CaseNum"), caseNum);
}

} // namespace server
