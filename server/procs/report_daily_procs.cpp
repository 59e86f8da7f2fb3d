// The daily and period reports' procedures: each fills the work table its
// report file reads, under the employee who asked, and returns nothing.
//   films used or wasted  RADIOLOGY..tbRadioDailyFilmRep
//   census                RADIOLOGY..tbRadioDailyCensusRep
//   discharges            PATIENT_DATA..tbAdmDailyDischargeRep

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// A date as the report windows send it ("12/13/2026") or in the stored form;
// the day only. Anything else (a date box left half typed) is refused, so no
// work table is filled from a wrong day.
QDate reportDay(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(day, QLatin1String(format));
        if (date.isValid()) return date;
    }
    ctx.raise(QStringLiteral("%1: '%2' is not a date.").arg(procedure, text));
}

QString dayStart(const QDate &date)
{
    return lit(date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
}

// The condition "column lies on the days from..to".
QString onDays(const QString &column, const QDate &from, const QDate &to)
{
    return QStringLiteral("%1 >= %2 AND %1 < %3").arg(column, dayStart(from), dayStart(to.addDays(1)));
}

// An admission's number ends in a digit; an out-patient registration's in letters.
QString patientTypeCondition(const QString &column, bool inPatient)
{
    const QString digit =
        QStringLiteral("RIGHT(ISNULL(%1, ''), 1) IN ('0','1','2','3','4','5','6','7','8','9')").arg(column);
    return inPatient ? digit : QStringLiteral("NOT (%1)").arg(digit);
}

// Films of the period per section, film type and patient type. Films used
// are the request's Film1 to Film8 (the counts of the section group's film
// types 1 to 8), on the day of the request, given back on the day it is
// cancelled; films wasted are the waste records, also those whose request
// is no longer on file (an out-patient's then), as the film reports count them.
void fillFilms(ProcedureContext &ctx, const QString &kind, const QString &user, const QDate &from,
               const QDate &to)
{
    execute(ctx,
            QStringLiteral("DELETE FROM RADIOLOGY..tbRadioDailyFilmRep WHERE UserID = %1").arg(lit(user)));
    const QString head =
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioDailyFilmRep "
                       "(UserID, Kind, FromDate, ToDate, RevenueID, FilmCode, Film, PatientType, Quantity) ");
    const QString fixed =
        QStringLiteral("%1, %2, %3, %4").arg(lit(user), lit(kind), dayStart(from), dayStart(to));
    const QString patientType = QStringLiteral("CASE WHEN %1 THEN 'I' ELSE 'O' END")
                                    .arg(patientTypeCondition(QStringLiteral("q.IdNum"), true));
    if (kind == QLatin1String("WASTE")) {
        execute(ctx, head + QStringLiteral(
                                "SELECT %1, w.RevenueID, w.FilmCode, ISNULL(f.Description, w.FilmCode), %2, "
                                "SUM(w.Quantity) FROM RADIOLOGY..tbRadioFilmWaste w "
                                "LEFT JOIN RADIOLOGY..tbRadiologyRequests q ON q.RequestNum = w.RequestNum "
                                "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = w.RevenueID "
                                "LEFT JOIN RADIOLOGY..tbBuildFilms f ON f.GType = CAST(s.Gtype AS TEXT) "
                                "AND f.Code = w.FilmCode WHERE %3 "
                                "GROUP BY w.RevenueID, w.FilmCode, f.Description, %2")
                                .arg(fixed, patientType, onDays(QStringLiteral("w.TransDate"), from, to)));
        return;
    }
    // The requests of the days, and (taking their films back) the requests
    // cancelled on the days, whenever made: a day keeps the films its
    // requests used when one is cancelled later. A request cancelled
    // without its day counts as cancelled on its own day: read apart, so
    // that each part is read by its day from the cancelled requests alone.
    const QString cancelled = QStringLiteral(" UNION ALL SELECT x.RequestNum, x.RevenueID, x.IdNum, -1 FROM "
                                             "RADIOLOGY..tbRadiologyRequestCancellations x WHERE %1");
    const QString requests =
        QStringLiteral(
            "(SELECT r.RequestNum, r.RevenueID, r.IdNum, 1 AS Sign FROM RADIOLOGY..tbRadiologyRequests r "
            "WHERE %1")
            .arg(onDays(QStringLiteral("r.TransDate"), from, to)) +
        cancelled.arg(onDays(QStringLiteral("x.CancelDate"), from, to)) +
        cancelled.arg(QStringLiteral("x.CancelDate IS NULL AND ") +
                      onDays(QStringLiteral("x.TransDate"), from, to)) +
        QStringLiteral(")");
    for (int i = 1; i <= 8; ++i) {
        const QString film = QStringLiteral("d.Film%1").arg(i);
        execute(ctx, head + QStringLiteral(
                                "SELECT %1, q.RevenueID, '%2', ISNULL(f.Description, '%2'), %3, "
                                "SUM(q.Sign * CAST(%4 AS INTEGER)) FROM RADIOLOGY..tbRadioRequestDetails d "
                                "JOIN %5 q ON q.RequestNum = d.RequestNum "
                                "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = q.RevenueID "
                                "LEFT JOIN RADIOLOGY..tbBuildFilms f ON f.GType = CAST(s.Gtype AS TEXT) "
                                "AND f.Code = '%2' WHERE ISNULL(%4, '') NOT IN ('', '0') "
                                "GROUP BY q.RevenueID, f.Description, %3 "
                                "HAVING SUM(q.Sign * CAST(%4 AS INTEGER)) <> 0")
                                .arg(fixed, QString::number(i), patientType, film, requests));
    }
}

// RADIOLOGY..spRadio_InOutDailyRep '<date>', '<employee>': the films used that day.
void inOutDailyRep(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep");
    expectArgs(ctx, args, procedure, {2});
    const QDate day = reportDay(ctx, procedure, argText(args, 0));
    fillFilms(ctx, QStringLiteral("USED"), argText(args, 1).trimmed(), day, day);
}

// RADIOLOGY..spRadio_InOutDailyRep_Waste '<from>', '<employee>'[, '<to>']: the
// films wasted that day, or from..to when the end date is sent.
void inOutDailyRepWaste(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste");
    expectArgs(ctx, args, procedure, {2, 3});
    const QDate from = reportDay(ctx, procedure, argText(args, 0));
    const QDate to = args.size() > 2 ? reportDay(ctx, procedure, argText(args, 2)) : from;
    fillFilms(ctx, QStringLiteral("WASTE"), argText(args, 1).trimmed(), from, to);
}

// The requests of the sections of group `gtype`, of in- or out-patients,
// from..to, not cancelled.
void fillCensus(ProcedureContext &ctx, bool inPatient, const QString &gtype, const QDate &from,
                const QDate &to, const QString &user)
{
    execute(ctx,
            QStringLiteral("DELETE FROM RADIOLOGY..tbRadioDailyCensusRep WHERE UserID = %1").arg(lit(user)));
    execute(ctx,
            QStringLiteral(
                "INSERT INTO RADIOLOGY..tbRadioDailyCensusRep (UserID, PatientType, GType, FromDate, ToDate, "
                "RevenueID, SectionName, RequestNum, RefNum, TransDate, HospNum, IdNum, PatientName, RoomID, "
                "ItemID, Description, DoctorCode, Amount, Status) "
                "SELECT %1, %2, %3, %4, %5, q.RevenueID, s.SectionName, q.RequestNum, q.RefNum, q.TransDate, "
                "q.HospNum, q.IdNum, ISNULL(%8, ''), q.RoomID, q.ItemID, q.Description, q.RequestDoctorCode, "
                "q.Amount, "
                "q.Status FROM RADIOLOGY..tbRadiologyRequests q "
                "JOIN RADIOLOGY..tbRadiologyRevenues s ON s.RevenueID = q.RevenueID "
                "WHERE CAST(s.Gtype AS TEXT) = %3 AND %6 AND %7 AND ISNULL(q.swfin, '') <> 'C'")
                .arg(lit(user), lit(inPatient ? QStringLiteral("I") : QStringLiteral("O")), lit(gtype),
                     dayStart(from), dayStart(to), onDays(QStringLiteral("q.TransDate"), from, to),
                     patientTypeCondition(QStringLiteral("q.IdNum"), inPatient),
                     platform::SqlSurnameFirst(QStringLiteral("q.LastName"), QStringLiteral("q.FirstName"),
                                               QStringLiteral("q.MiddleName"))));
}

// RADIOLOGY..spRadio_DailyIn / _DailyOut '<group>', '<date>', '<employee>'.
void dailyCensus(ProcedureContext &ctx, const QVariantList &args, bool inPatient)
{
    const QString procedure = inPatient ? QStringLiteral("RADIOLOGY..spRadio_DailyIn")
                                        : QStringLiteral("RADIOLOGY..spRadio_DailyOut");
    expectArgs(ctx, args, procedure, {3});
    const QDate day = reportDay(ctx, procedure, argText(args, 1));
    fillCensus(ctx, inPatient, argText(args, 0).trimmed(), day, day, argText(args, 2).trimmed());
}

// RADIOLOGY..spRadio_MonthlyIn / _MonthlyOut '<group>', '<from>', '<to>', '<employee>'.
void monthlyCensus(ProcedureContext &ctx, const QVariantList &args, bool inPatient)
{
    const QString procedure = inPatient ? QStringLiteral("RADIOLOGY..spRadio_MonthlyIn")
                                        : QStringLiteral("RADIOLOGY..spRadio_MonthlyOut");
    expectArgs(ctx, args, procedure, {4});
    const QDate from = reportDay(ctx, procedure, argText(args, 1));
    const QDate to = reportDay(ctx, procedure, argText(args, 2));
    if (to < from) ctx.raise(QStringLiteral("%1: the period ends before it begins.").arg(procedure));
    fillCensus(ctx, inPatient, argText(args, 0).trimmed(), from, to, argText(args, 3).trimmed());
}

// patient_data..sp_Adm_DailyDischarges '<date>': the admissions discharged that day.
void dailyDischarges(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("PATIENT_DATA..sp_Adm_DailyDischarges");
    expectArgs(ctx, args, procedure, {1});
    const QDate day = reportDay(ctx, procedure, argText(args, 0));
    // Every user's list of the day shares these rows.
    takeTurn(ctx, QStringLiteral("PATIENT_DATA..tbAdmDailyDischargeRep %1")
                      .arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
    execute(ctx, QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmDailyDischargeRep WHERE DischargeDate = %1")
                     .arg(dayStart(day)));
    execute(ctx,
            QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmDailyDischargeRep (DischargeDate, IDNum, HospNum, "
                           "PatientName, RoomID, AdmDate, DcrDate, AttendingDR1) "
                           "SELECT %1, p.IDNum, p.HospNum, ISNULL(%3, ''), p.RoomID, p.AdmDate, "
                           "p.DcrDate, p.AttendingDR1 FROM PATIENT_DATA..tbPatient p "
                           "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE %2")
                .arg(dayStart(day), onDays(QStringLiteral("p.DcrDate"), day, day),
                     platform::SqlSurnameFirst(QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"),
                                               QStringLiteral("m.MiddleName"))));
}

} // namespace

void registerReportDailyProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep"), inOutDailyRep);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste"), inOutDailyRepWaste);
    registry.addProcedure(
        QStringLiteral("RADIOLOGY..spRadio_DailyIn"),
        [](ProcedureContext &ctx, const QVariantList &args) { dailyCensus(ctx, args, true); });
    registry.addProcedure(
        QStringLiteral("RADIOLOGY..spRadio_DailyOut"),
        [](ProcedureContext &ctx, const QVariantList &args) { dailyCensus(ctx, args, false); });
    registry.addProcedure(
        QStringLiteral("RADIOLOGY..spRadio_MonthlyIn"),
        [](ProcedureContext &ctx, const QVariantList &args) { monthlyCensus(ctx, args, true); });
    registry.addProcedure(
        QStringLiteral("RADIOLOGY..spRadio_MonthlyOut"),
        [](ProcedureContext &ctx, const QVariantList &args) { monthlyCensus(ctx, args, false); });
    registry.addProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_DailyDischarges"), dailyDischarges);
}

} // namespace server
