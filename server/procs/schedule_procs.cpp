// Stand-ins behind patient scheduling and the printing of out-patient
// requests: booking an exam for a later day, the section's bookings of a
// date range as the scheduling window lists them, and the out-patient
// clinics' requests whose forms the department prints.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>
#include <QTime>

namespace server {

using namespace procs;

namespace {

// A date as the windows send it ("12/10/2026"), as a stored literal; the
// server's conversion error otherwise.
QString dateLiteral(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!date.isValid()) date = QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!date.isValid())
        ctx.raise(QStringLiteral("Conversion failed when converting date and/or time from character string. "
                                 "(%1: '%2')")
                      .arg(procedure, text),
                  241);
    return lit(date.toString(Qt::ISODate) + QStringLiteral(" 00:00:00.000"));
}

// RADIOLOGY..spRadio_SaveSchedule '', '<exam date>', '<exam time>',
// '<hospital number>', '<IDNum>', '<reference>', '<exam code>', '<user>',
// '<section>', '<doctor>': one booked exam. A new booking carries no status
// (booked); its sequence number is the table's next.
void saveSchedule(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_SaveSchedule");
    expectArgs(ctx, args, procedure, {10});
    const QString date = dateLiteral(ctx, procedure, argText(args, 1));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 4));
    const QString item = requireText(ctx, procedure, QStringLiteral("the exam"), argText(args, 6));
    const QString section = requireSection(ctx, procedure, argText(args, 8).trimmed()).revenueId;
    execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, "
                                "ExamTime, HospNum, RefNum, ItemID, UserID, DoctorID, isportable, DateSaved) "
                                "VALUES (%1, %2, '', %3, %4, %5, %6, %7, %8, %9, 0, GETDATE())")
                     .arg(lit(section), lit(idNum), date, lit(argText(args, 2).trimmed()),
                          lit(argText(args, 3).trimmed()), lit(argText(args, 5).trimmed()), lit(item),
                          lit(argText(args, 7).trimmed()), lit(argText(args, 9).trimmed())));
}

// RADIOLOGY..spRadio_GetSchedule '<section>', '<from>', '<to>': the
// section's bookings of those days still to be charged (neither charged nor
// cancelled), earliest first. The scheduling window reads the columns by
// position: 3 hospital number, 4 IDNum, 5 and 6 names, 8 exam code, 9
// sequence number, 11 age, 12 to 14 names, 16 doctor, 17 gender, 18 house
// and street, 19 town, 20 civil status, 21 barangay.
void getSchedule(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_GetSchedule");
    expectArgs(ctx, args, procedure, {3});
    const QString section = argText(args, 0).trimmed();
    const QString from = dateLiteral(ctx, procedure, argText(args, 1));
    QDate last = QDate::fromString(argText(args, 2).trimmed(), QStringLiteral("MM/dd/yyyy"));
    if (!last.isValid()) last = QDate::fromString(argText(args, 2).trimmed(), QStringLiteral("M/d/yyyy"));
    if (!last.isValid()) dateLiteral(ctx, procedure, argText(args, 2));
    const QString until = lit(last.addDays(1).toString(Qt::ISODate) + QStringLiteral(" 00:00:00.000"));
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT CONVERT(varchar(10), s.ExamDate, 101) AS [Exam Date], ISNULL(s.ExamTime, '') AS [Exam "
            "Time], "
            "ISNULL(s.HospNum, '') AS [Hosp. No.], s.IDNum AS [Adm/Reg No.], ISNULL(m.LastName, '') AS [Last "
            "Name], "
            "ISNULL(m.FirstName, '') AS [First Name], ISNULL(e.Description, s.ItemID) AS Exam, s.ItemID AS "
            "Code, "
            "s.SequenceNum AS [Seq. No.], ISNULL(s.Status, '') AS Status, "
            "ISNULL(CONVERT(varchar(5), Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE())), '') AS "
            "Age, "
            "ISNULL(m.LastName, '') AS LastName, ISNULL(m.FirstName, '') AS FirstName, "
            "ISNULL(m.MiddleName, '') AS MiddleName, ISNULL(RADIOLOGY.dbo.fn_GetDoctorsName(s.DoctorID), '') "
            "AS "
            "[Req. Doctor], ISNULL(s.DoctorID, '') AS DoctorID, "
            "CASE m.Sex WHEN 'M' THEN 'Male' WHEN 'F' THEN 'Female' ELSE '' END AS Gender, "
            "ISNULL(m.HouseStreet, '') AS HouseStreet, ISNULL(m.Town, '') AS Town, "
            "ISNULL(c.CivilStatus, '') AS CivilStatus, ISNULL(m.Barangay, '') AS Barangay "
            "FROM RADIOLOGY..tbRadioSchedule s "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = s.HospNum "
            "LEFT JOIN RADIOLOGY..tbBillExamListing e ON e.RevenueID = s.RevenueID AND e.ItemID = s.ItemID "
            "LEFT JOIN BUILD_FILE..tbCoCivilStatus c ON c.CivilStatusID = m.CivilStatus "
            "WHERE s.RevenueID = %1 AND s.ExamDate >= %2 AND s.ExamDate < %3 "
            "AND ISNULL(s.Status, '') NOT IN ('X', 'C') "
            "ORDER BY s.ExamDate, s.ExamTime, s.SequenceNum")
            .arg(lit(section), from, until));
}

// RADIOLOGY..spRadio_OPDRequestPrinting '<mode>', '<section>', '<text>': the
// section's out-patient requests, one row per exam, newest request first;
// mode 0 all of them, 1 by the start of the last name, 2 by registration
// number, 3 by hospital number. Revoked requests are left out.
void opdRequestPrinting(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_OPDRequestPrinting");
    expectArgs(ctx, args, procedure, {3});
    const QString mode = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    const QString text = argText(args, 2).trimmed();
    QString condition;
    if (mode == QLatin1String("1"))
        condition = QStringLiteral(" AND ") + platform::SqlNameStarts(QStringLiteral("m.LastName"), text);
    else if (mode == QLatin1String("2"))
        condition = QStringLiteral(" AND o.IdNum = %1").arg(lit(text));
    else if (mode == QLatin1String("3"))
        condition = QStringLiteral(" AND ISNULL(o.HospNum, v.HospNum) = %1").arg(lit(text));
    else if (mode != QLatin1String("0"))
        ctx.raise(QStringLiteral("%1: unknown mode '%2'.").arg(procedure, mode));
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT ISNULL(o.HospNum, v.HospNum) AS [Hosp. No.], o.IdNum AS [Adm. No.], "
            "ISNULL(%3, '') AS "
            "[Patient Name], o.RevenueID, o.ItemID AS [Item Code], ISNULL(e.Description, o.ItemID) AS "
            "Description, "
            "o.Quantity, o.Amount, ISNULL(o.Printed, '') AS Printed, o.RequestNum AS [Request Num] "
            "FROM PATIENT_DATA..tbOPDCommunicationFile o "
            "LEFT JOIN PATIENT_DATA..tbOutPatient v ON v.IDNum = o.IdNum "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = ISNULL(o.HospNum, v.HospNum) "
            "LEFT JOIN RADIOLOGY..tbBillExamListing e ON e.RevenueID = o.RevenueID AND e.ItemID = o.ItemID "
            "WHERE o.RevenueID = %1 AND ISNULL(o.RecordStatus, '') <> 'R'%2 "
            "ORDER BY o.RequestDate DESC, o.RequestNum, o.ItemID")
            .arg(lit(section), condition,
                 platform::SqlSurnameFirst(QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"),
                                           QStringLiteral("m.MiddleName"))));
}

} // namespace

void registerScheduleProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveSchedule"), saveSchedule);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_GetSchedule"), getSchedule);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting"), opdRequestPrinting);
}

} // namespace server
