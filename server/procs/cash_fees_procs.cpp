// The cashier's look-ups of a charge slip and of its doctors' fees, the
// professional-fee census with the charges and payments of a visit, the
// manual bills (doctors' fees paid by official receipt) and the back-log
// entry of a manual receipt against an assessed charge slip.

#include "platform/vb/wall_clock.h"
#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"
#include "platform/vb/vb.h"

#include <QDateTime>

namespace server {

using namespace procs;

namespace {

// A date as the workstation writes it ("12/13/2026", "12/13/2026 8:30:00
// AM") or in the stored form; "" gives an invalid date, other text that is
// no date is refused.
QDateTime feesDateOf(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    for (const char *format : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy"}) {
        const QDateTime at = platform::ReadWallClock(t, QLatin1String(format));
        if (at.isValid()) return at;
    }
    const QDateTime stored = platform::ReadWallClock(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (stored.isValid()) return stored;
    const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) return platform::WallClock(day);
    ctx.raise(QStringLiteral("%1: '%2' is not a date.").arg(procedure, text));
}

QString feesDateLiteral(const QDateTime &at)
{
    if (!at.isValid()) return QStringLiteral("NULL");
    return lit(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.000")));
}

const QString feesPatientName = platform::SqlSurnameFirst(
    QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"), QStringLiteral("m.MiddleName"));
const QString feesDoctorName =
    platform::SqlJoinedName({QStringLiteral("d.Firstname"), QStringLiteral("d.Lastname")});

// Every line of a charge slip on the daily bills, in the order they were
// written: admission, code, description, quantity, amount and the employee
// who wrote it (by last name). A cancellation's credit lines follow the
// charges they cancel, marked, so that a cancelled slip reads as cancelled
// and nets to what is left.
void verifySlip(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_VerifySlip"), {1});
    const QString slip = argText(args, 0).trimmed();
    const QString select =
        QStringLiteral("SELECT %1 AS Bill, b.ChargeID, b.IDNum, b.ItemID, "
                       "CASE WHEN ISNULL(b.DrCr, 'D') = 'C' THEN 'CANCELLED: ' + ISNULL(b.Description, '') "
                       "ELSE b.Description END AS Description, b.Quantity, "
                       "RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount) AS Amount, "
                       "ISNULL(p.LastName, b.UserID) AS Encoder FROM BILLING..%2 b "
                       "LEFT OUTER JOIN PASSWORD..tbPasswordMain p ON p.EmployeeID = b.UserID "
                       "WHERE b.RefNum = %3 AND ISNULL(b.DrCr, 'D') IN ('D', 'C')");
    returnQuery(ctx,
                QStringLiteral("SELECT x.IDNum AS [ADM #.], x.ItemID AS CODE, x.Description AS DESCRIPTION, "
                               "x.Quantity AS QUANTITY, x.Amount AS AMOUNT, x.Encoder AS ENCODER FROM (") +
                    select.arg(QStringLiteral("1"), QStringLiteral("tbBillDailyBill"), lit(slip)) +
                    QStringLiteral(" UNION ALL ") +
                    select.arg(QStringLiteral("2"), QStringLiteral("tbBillOPDailyOut"), lit(slip)) +
                    QStringLiteral(") x ORDER BY x.Bill, x.ChargeID"));
}

// The census of a section over a period (whole days), by the start of the
// patient's name written "Lastname, Firstname M." (every patient when
// empty). An unsettled fee reads "1/1/1900" as settled.
void searchDailyCensusPF(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF");
    expectArgs(ctx, args, procedure, {4});
    const QDateTime start = feesDateOf(ctx, procedure, argText(args, 0));
    const QDateTime end = feesDateOf(ctx, procedure, argText(args, 1));
    if (!start.isValid() || !end.isValid())
        ctx.raise(QStringLiteral("%1 needs the first and last day of the period.").arg(procedure));
    QString criteria = argText(args, 3).trimmed();
    if (criteria.endsWith(QLatin1Char('.'))) criteria.chop(1);
    QString byName;
    if (!criteria.isEmpty())
        byName = QStringLiteral(" AND ") + platform::SqlNameStarts(feesPatientName, criteria);
    returnQuery(ctx, QStringLiteral("SELECT %1 AS Name, c.IDNum AS IdNum, c.Description, %2 AS DoctorsName, "
                                    "convert(varchar(10), c.TransDate, 101) AS TransDate, c.RefNum, c.ORNum, "
                                    "CASE WHEN c.DateSettled IS NULL THEN '1/1/1900' "
                                    "ELSE convert(varchar(10), c.DateSettled, 101) END AS DateSettled, "
                                    "c.ItemPrice, c.ProfFee, c.PaymentType, c.SectionID "
                                    "FROM RADIOLOGY..tbRadDailyCensusPF c "
                                    "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                                    "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID "
                                    "WHERE c.RevenueID = %3 AND c.TransDate >= %4 AND c.TransDate < %5%6 "
                                    "ORDER BY c.TransDate, c.CensusID")
                         .arg(feesPatientName, feesDoctorName, lit(argText(args, 2).trimmed()),
                              feesDateLiteral(platform::WallClock(start.date())),
                              feesDateLiteral(platform::WallClock(end.date().addDays(1))), byName));
}

void searchPFCharges(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..Radio_SearchPFCharges"), {1});
    returnQuery(
        ctx, QStringLiteral("SELECT %1 AS Name, c.IDNum AS IdNum, %2 AS DoctorsName, "
                            "convert(varchar(10), c.TransDate, 101) AS TransDate, c.RefNum, "
                            "c.ItemPrice AS Amount, ISNULL(r.SectionName, c.SectionID) AS DepartmentName "
                            "FROM RADIOLOGY..tbRadDailyCensusPF c "
                            "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID "
                            "LEFT OUTER JOIN RADIOLOGY..tbRadiologyRevenues r ON r.RevenueID = c.SectionID "
                            "WHERE c.IDNum = %3 ORDER BY c.TransDate, c.CensusID")
                 .arg(feesPatientName, feesDoctorName, lit(argText(args, 0).trimmed())));
}

void searchPFPayments(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..Radio_SearchPFPayments"), {1});
    returnQuery(
        ctx, QStringLiteral("SELECT %1 AS Name, b.IDNum AS IdNum, %2 AS DoctorsName, "
                            "convert(varchar(10), b.TransDate, 101) AS TransDate, b.RefNum, b.Amount, "
                            "ISNULL(r.SectionName, b.RevenueID) AS DepartmentName, b.SequenceNum, "
                            "b.DoctorID AS ItemID FROM RADIOLOGY..tbRadManualBill b "
                            "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = b.HospNum "
                            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = b.DoctorID "
                            "LEFT OUTER JOIN RADIOLOGY..tbRadiologyRevenues r ON r.RevenueID = b.RevenueID "
                            "WHERE b.IDNum = %3 ORDER BY b.SequenceNum")
                 .arg(feesPatientName, feesDoctorName, lit(argText(args, 0).trimmed())));
}

// A doctor's fee paid by official receipt: the visit, doctor, receipt,
// amount, the fee's charge date, the day settled, the employee, the payment
// (its sequence), whether a new entry is wanted beside one of the same
// receipt ("0": correct that one) and the delete flag. A sequence or a
// delete acts only on a payment of the same visit; a sequence of another
// visit records a new payment.
void manualInsertBill(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..Radio_ManualInsertBill");
    expectArgs(ctx, args, procedure, {10});
    const QString idNum = argText(args, 0).trimmed();
    const QString doctor = argText(args, 1).trimmed();
    const QString orNum = argText(args, 2).trimmed();
    const QString amountText = argText(args, 3).trimmed();
    const QString employee = argText(args, 6).trimmed();
    const QString sequence = argText(args, 7).trimmed();
    const QString insertNew = argText(args, 8).trimmed();
    const bool deleting = argText(args, 9).trimmed() == QLatin1String("1");
    if (idNum.isEmpty())
        ctx.raise(QStringLiteral("A payment needs the patient's visit: choose a census row."));
    const QString ofVisit = QStringLiteral("SequenceNum = %1 AND IDNum = %2")
                                .arg(isDigits(sequence) ? sequence : QStringLiteral("0"), lit(idNum));
    const bool paymentOfVisit =
        isDigits(sequence) &&
        hasRow(ctx,
               QStringLiteral("SELECT SequenceNum FROM RADIOLOGY..tbRadManualBill WHERE %1").arg(ofVisit));
    if (deleting) {
        if (!paymentOfVisit)
            ctx.raise(QStringLiteral("Visit %1 has no payment %2 to delete.").arg(idNum, sequence));
        execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbRadManualBill WHERE %1").arg(ofVisit));
        return;
    }
    if (!hasRow(ctx, QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = %1")
                         .arg(lit(doctor))))
        ctx.raise(QStringLiteral("There is no doctor %1.").arg(doctor));
    if (orNum.isEmpty()) ctx.raise(QStringLiteral("A payment needs its official receipt number."));
    // Read exactly, as money: every digit of a large payment is kept.
    const std::optional<platform::Currency> amount = platform::Currency::parse(amountText);
    if (!amount)
        ctx.raise(platform::vb::IsNumeric(amountText)
                      ? beyondMoneyText(QStringLiteral("The amount paid"))
                      : QStringLiteral("The amount '%1' is not a number.").arg(amountText));
    if (amount->raw() < 0) ctx.raise(QStringLiteral("The amount paid cannot be below zero."));
    const QDateTime charged = feesDateOf(ctx, procedure, argText(args, 4));
    const QDateTime settled = feesDateOf(ctx, procedure, argText(args, 5));
    const QString values = QStringLiteral("DoctorID = %1, RefNum = %2, Amount = %3, TransDate = %4, "
                                          "DateSettled = %5, UserID = %6")
                               .arg(lit(doctor), lit(orNum), moneyLiteral(*amount), feesDateLiteral(charged),
                                    feesDateLiteral(settled), lit(employee));
    if (paymentOfVisit) {
        execute(ctx,
                QStringLiteral("UPDATE RADIOLOGY..tbRadManualBill SET %1 WHERE %2").arg(values, ofVisit));
        return;
    }
    if (insertNew == QLatin1String("0")) {
        const QString same = scalarText(
            ctx, QStringLiteral("SELECT MIN(SequenceNum) FROM RADIOLOGY..tbRadManualBill WHERE IDNum = %1 "
                                "AND RefNum = %2")
                     .arg(lit(idNum), lit(orNum)));
        if (isDigits(same)) {
            execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadManualBill SET %1 WHERE SequenceNum = %2")
                             .arg(values, same));
            return;
        }
    }
    // The patient and section of the visit's census.
    const QString hospNum = scalarText(
        ctx, QStringLiteral("SELECT TOP 1 HospNum FROM RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = %1 "
                            "ORDER BY CensusID")
                 .arg(lit(idNum)));
    const QString revenueId = scalarText(
        ctx, QStringLiteral("SELECT TOP 1 RevenueID FROM RADIOLOGY..tbRadDailyCensusPF WHERE IDNum = %1 "
                            "ORDER BY CASE WHEN DoctorID = %2 THEN 0 ELSE 1 END, CensusID")
                 .arg(lit(idNum), lit(doctor)));
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadManualBill (IDNum, HospNum, DoctorID, RefNum, "
                           "Amount, TransDate, DateSettled, RevenueID, UserID, DateEntered) VALUES "
                           "(%1, %2, %3, %4, %5, %6, %7, %8, %9, getdate())")
                .arg(lit(idNum), hospNum.isEmpty() ? QStringLiteral("NULL") : lit(hospNum), lit(doctor),
                     lit(orNum), moneyLiteral(*amount), feesDateLiteral(charged), feesDateLiteral(settled),
                     revenueId.isEmpty() ? QStringLiteral("NULL") : lit(revenueId), lit(employee)));
}

// The doctor of a reader's fee on a cash assessment: its reader, whom the
// line carries as its item (and its ReaderID); its DoctorID is the doctor
// who requested the exam.
const char *const kAssessedFeeDoctor = "ISNULL(NULLIF(a.ReaderID, ''), a.ItemID)";

// The doctors' fees of a charge slip: on the daily bills and on the cash
// assessment. The window sizes the columns by position: the doctor, the
// slip, the visit, the quantity, the description, two hidden codes, the
// patient, the amount, the date and a hidden item code. A doctor's fee on
// the bills is listed once, at what stands of it once its reversals are
// taken off (a fee reversed whole is not listed), dated the day it was
// charged.
void procedurePF(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_Procedure_PF"), {1});
    const QString slip = lit(argText(args, 0).trimmed());
    const QString bills = QStringLiteral(
        "SELECT MAX(%2) AS DoctorName, b.RefNum, b.IDNum, "
        "SUM(CASE WHEN ISNULL(b.DrCr, 'D') = 'C' THEN 0 ELSE b.Quantity END) AS Qty, "
        "MAX(b.Description) AS Description, b.DoctorID, b.RevenueID, MAX(%1) AS PatientName, "
        "SUM(RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount)) AS Amount, "
        "convert(varchar(10), MIN(b.TransDate), 101) AS TransDate, MAX(b.ItemID) AS ItemID FROM BILLING..%3 "
        "b "
        "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = b.HospNum "
        "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = b.DoctorID "
        "WHERE b.RefNum = %4 AND b.RevenueID IN ('MD', 'RS', 'SN', 'RD') "
        "AND ISNULL(b.DrCr, 'D') IN ('D', 'C') GROUP BY b.RefNum, b.IDNum, b.DoctorID, b.RevenueID "
        "HAVING SUM(RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount)) > 0");
    returnQuery(ctx,
                bills.arg(feesPatientName, feesDoctorName, QStringLiteral("tbBillDailyBill"), slip) +
                    QStringLiteral(" UNION ALL ") +
                    bills.arg(feesPatientName, feesDoctorName, QStringLiteral("tbBillOPDailyOut"), slip) +
                    QStringLiteral(" UNION ALL ") +
                    QStringLiteral("SELECT %1 AS DoctorName, a.RefNum, a.IDNum, a.Quantity AS Qty, "
                                   "'PROFESSIONAL FEE' AS Description, %3 AS DoctorID, a.RevenueID, "
                                   "a.Name AS PatientName, a.Amount, convert(varchar(10), a.TransDate, 101) "
                                   "AS TransDate, a.ItemID FROM BILLING..tbCashAssessment a "
                                   "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = %3 "
                                   "WHERE a.RefNum = %2 AND a.isDoctorFee = '1' "
                                   "AND ISNULL(a.RecordStatus, '') NOT IN ('R', 'C')")
                        .arg(feesDoctorName, slip, QLatin1String(kAssessedFeeDoctor)));
}

// Records a manual official receipt on the unpaid lines of a cash
// assessment of the department's sections. Blanks, a charge slip the
// department has not assessed, a slip with nothing left to pay and a receipt
// already recorded against another slip (or being recorded against one at
// another workstation) are refused, so nothing is written.
void backEntry(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_BackEntry"), {2});
    const QString slip = argText(args, 0).trimmed();
    const QString orNum = argText(args, 1).trimmed();
    if (slip.isEmpty()) ctx.raise(QStringLiteral("Charge slip number is required!"));
    if (orNum.isEmpty()) ctx.raise(QStringLiteral("OR Number is required!"));
    if (!hasRow(ctx, QStringLiteral("SELECT AssessID FROM BILLING..tbCashAssessment WHERE RefNum = %1 AND "
                                    "RevenueID IN (SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues)")
                         .arg(lit(slip))))
        ctx.raise(QStringLiteral("Charge slip %1 is not a cash assessment of the department.").arg(slip));
    // A receipt about to be recorded has no line yet to hold while it is
    // looked for, and two slips share no line: the assessment counter's one
    // row is held instead, so a receipt recorded against two slips at once
    // is looked for by the second only once the first has recorded it.
    ctx.query(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum"));
    const QString other = scalarText(
        ctx, QStringLiteral("SELECT TOP 1 RefNum FROM BILLING..tbCashAssessment WHERE ORNumber = %1 AND "
                            "RefNum <> %2")
                 .arg(lit(orNum), lit(slip)));
    if (!other.isEmpty())
        ctx.raise(QStringLiteral("Official receipt %1 is already recorded against charge slip %2.")
                      .arg(orNum, other));
    const long paid =
        execute(ctx, QStringLiteral("UPDATE BILLING..tbCashAssessment SET ORNumber = %1, RecordStatus = '1' "
                                    "WHERE RefNum = %2 AND ISNULL(RecordStatus, '') = ''")
                         .arg(lit(orNum), lit(slip)));
    if (paid == 0)
        ctx.raise(QStringLiteral("Charge slip %1 has nothing left to pay: it is paid, revoked or cancelled.")
                      .arg(slip));
}

} // namespace

void registerCashFeesProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_VerifySlip"), verifySlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF"), searchDailyCensusPF);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_SearchPFCharges"), searchPFCharges);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_SearchPFPayments"), searchPFPayments);
    registry.addProcedure(QStringLiteral("RADIOLOGY..Radio_ManualInsertBill"), manualInsertBill);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_Procedure_PF"), procedurePF);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_BackEntry"), backEntry);
}

} // namespace server
