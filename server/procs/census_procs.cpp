// The in-patient census the census reports read: each procedure prepares
// the patients in the hospital at the end of the given day into
// PATIENT_DATA..tbCensusReport, under its arrangement, replacing what an
// earlier preparation of that day and arrangement left. Both take the day
// ("yyyy/mm/dd", the census window's form, or another form a workstation
// writes) and a second value the census leaves empty.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

QDate censusDay(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *format : {"yyyy/MM/dd", "yyyy/M/d", "MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(day, QLatin1String(format));
        if (date.isValid()) return date;
    }
    ctx.raise(QStringLiteral("%1: '%2' is not a date.").arg(procedure, text));
}

void prepareCensus(ProcedureContext &ctx, const QVariantList &args, const QString &procedure,
                   const QString &arrangement)
{
    expectArgs(ctx, args, procedure, {2});
    const QDate day = censusDay(ctx, procedure, argText(args, 0));
    const QString dayLit = lit(day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
    const QString nextLit =
        lit(day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
    // Every user's census of the day shares these rows.
    takeTurn(ctx, QStringLiteral("PATIENT_DATA..tbCensusReport %1 %2")
                      .arg(day.toString(QStringLiteral("yyyy-MM-dd")), arrangement));
    execute(ctx, QStringLiteral("DELETE FROM PATIENT_DATA..tbCensusReport WHERE CensusDate = %1 AND "
                                "Arrangement = %2")
                     .arg(dayLit, lit(arrangement)));
    execute(
        ctx,
        QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbCensusReport (CensusDate, Arrangement, IDNum, HospNum, LastName, "
            "FirstName, MiddleName, Sex, BirthDate, AdmDate, RoomID, RoomClassID, StationID, Station, "
            "AttendingDoctor) "
            "SELECT %1, %2, p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex, m.BirthDate, "
            "p.AdmDate, p.RoomID, r.RoomClassID, r.stationID, s.Description, "
            "ISNULL(%4, '') "
            "FROM PATIENT_DATA..tbPatient p "
            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
            "LEFT OUTER JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
            "LEFT OUTER JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.stationID "
            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDR1 "
            "WHERE p.AdmDate < %3 AND (p.DcrDate IS NULL OR p.DcrDate >= %3)")
            .arg(dayLit, lit(arrangement), nextLit,
                 platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname"))));
}

void censusAllPatients(ProcedureContext &ctx, const QVariantList &args)
{
    prepareCensus(ctx, args, QStringLiteral("Patient_Data..sp_adm_censusallpatient"), QStringLiteral("A"));
}

void censusByStation(ProcedureContext &ctx, const QVariantList &args)
{
    prepareCensus(ctx, args, QStringLiteral("Patient_Data..sp_adm_censusbystation"), QStringLiteral("S"));
}

} // namespace

void registerCensusProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Patient_Data..sp_adm_censusallpatient"), censusAllPatients);
    registry.addProcedure(QStringLiteral("Patient_Data..sp_adm_censusbystation"), censusByStation);
}

} // namespace server
