// The cashier's patient ledger, charge-slip reprint and credit memos: the
// patient header of a stay, the ledger lines of a stay in a section, a
// stay's charges by slip, the cancelled exams of an official receipt, the
// credit-memo counter and the credit advices.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// An admission number ends in a digit; a registration in letters.
bool isAdmission(const QString &idNum)
{
    return !idNum.isEmpty() && idNum.back().isDigit();
}

// One row for a hospital number and its stay (admission or registration):
// account, name, address lines, company (the account itself when no
// company has it, so a self-paying patient's company is his hospital
// number), dates and times of admission and discharge, room and rate.
void patientInfoForSOA(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..sp_Hemo_PatientInfoForSOA"), {2});
    const QString hospNum = lit(argText(args, 0).trimmed());
    const QString idNum = lit(argText(args, 1).trimmed());
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT TOP 1 x.AccountNum, "
            "%3 AS PatientName, "
            "ISNULL(m.HouseStreet, '') + ' ' + ISNULL(m.Barangay, '') AS Address1, "
            "CASE WHEN m.Town IS NULL THEN NULL ELSE m.Town + ', ' + ISNULL(m.Province, '') END AS Address2, "
            "ISNULL(c.Company, x.AccountNum) AS company, m.HospNum, "
            "convert(varchar(10), x.AdmDate, 101) AS AdmDate, convert(varchar(5), x.AdmDate, 108) AS "
            "AdmTime, "
            "convert(varchar(10), x.DcrDate, 101) AS DcrDate, convert(varchar(5), x.DcrDate, 108) AS "
            "DcrTime, "
            "x.RoomID, r.RoomRate "
            "FROM (SELECT HospNum, AccountNum, RoomID, AdmDate, DcrDate FROM PATIENT_DATA..tbPatient "
            "WHERE IDNum = %2 "
            "UNION ALL SELECT HospNum, AccountNum, NULL, RegDate, NULL FROM PATIENT_DATA..tbOutPatient "
            "WHERE IDNum = %2) x "
            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = x.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = x.AccountNum "
            "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = x.RoomID "
            "WHERE m.HospNum = %1")
            .arg(hospNum, idNum,
                 platform::SqlSurnameFirst(QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"),
                                           QStringLiteral("m.MiddleName"))));
}

// The bill table of a stay's kind ('I' admissions, anything else
// registrations).
QString billTable(const QString &patientType)
{
    return patientType == QLatin1String("I") ? QStringLiteral("BILLING..tbBillDailyBill")
                                             : QStringLiteral("BILLING..tbBillOPDailyOut");
}

// Writes the user's ledger lines for a stay in a section, the user's earlier
// lines cleared: the charges at their net (debits; a cancelling line lowers
// them whatever sign it was stored with), then what the stay paid as every
// report reads it: the payments received under official receipts and those
// made from the patient's company fund accounts (credits; a cancelled
// charge's fund reversal is negative and lowers them), and the credit memos
// that gave paid money back (debits).
void ledger(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_Ledger");
    expectArgs(ctx, args, procedure, {4});
    const QString type = argText(args, 0).trimmed().toUpper();
    const QString idNum = argText(args, 1).trimmed();
    const QString revenueId = argText(args, 2).trimmed();
    const QString user = argText(args, 3).trimmed();
    if (user.isEmpty()) ctx.raise(procedure + QStringLiteral(": the user is missing."));
    execute(ctx, QStringLiteral("DELETE FROM RADIOLOGY..tbRadioLedger WHERE UserID = %1").arg(lit(user)));
    const QString head = QStringLiteral("INSERT INTO RADIOLOGY..tbRadioLedger (UserID, IDNum, RevenueID, "
                                        "TransDate, RefNum, ItemID, Description, Debit, Credit) ");
    execute(ctx,
            head + QStringLiteral("SELECT %1, b.IDNum, b.RevenueID, b.TransDate, b.RefNum, b.ItemID, "
                                  "ISNULL(b.Description, b.ItemID), "
                                  "RADIOLOGY.dbo.fn_RadChargeNet(b.DrCr, b.Amount), 0 FROM %2 b "
                                  "WHERE b.IDNum = %3 AND b.RevenueID = %4 ORDER BY b.TransDate, b.ChargeID")
                       .arg(lit(user), billTable(type), lit(idNum), lit(revenueId)));
    execute(ctx, head + QStringLiteral("SELECT %1, %2, p.RevenueID, p.TransDate, p.RefNum, p.ItemID, "
                                       "p.Description, p.Debit, p.Credit "
                                       "FROM RADIOLOGY.dbo.fn_RadStayPayments(%2, %3) p "
                                       "ORDER BY p.Kind, p.TransDate, p.RefNum")
                            .arg(lit(user), lit(idNum), lit(revenueId)));
}

// The charges of a stay in a section, one row per charged item, in the
// order they were charged.
void chargesByPatient(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), {2});
    const QString revenueId = argText(args, 0).trimmed();
    const QString idNum = argText(args, 1).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT b.RefNum, b.TransDate, b.ItemID, b.Description, b.Quantity, b.Amount, "
                               "b.UserID FROM %1 b WHERE b.IDNum = %2 AND b.RevenueID = %3 "
                               "AND ISNULL(b.DrCr, 'D') = 'D' ORDER BY b.TransDate, b.RefNum, b.ChargeID")
                    .arg(billTable(isAdmission(idNum) ? QStringLiteral("I") : QStringLiteral("O")),
                         lit(idNum), lit(revenueId)));
}

// The lines of one charge slip, of admissions and registrations.
void chargesBySlip(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_ChargesbySlip"), {1, 2});
    const QString slip = lit(argText(args, 0).trimmed());
    returnQuery(ctx, QStringLiteral("SELECT RefNum, IDNum, ItemID, Description, Quantity, Amount "
                                    "FROM BILLING..tbBillDailyBill WHERE RefNum = %1 "
                                    "UNION ALL SELECT RefNum, IDNum, ItemID, Description, Quantity, Amount "
                                    "FROM BILLING..tbBillOPDailyOut WHERE RefNum = %1")
                         .arg(slip));
}

// The cancelled exams paid under an official receipt and not credited yet,
// in the order they were requested: an exam credited once is not offered
// again, and the receipt's later cancellations can still be credited. The columns' positions are what the
// credit-memo window reads: 1 slip, 2 stay, 3 hospital number, 7 quantity, 8 item, 9 amount, 10 description,
// 13 section.
void searchRequestCancelCM(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_CM"), {1});
    const QString orNumber = argText(args, 0).trimmed();
    returnQuery(ctx,
                QStringLiteral("SELECT r.RefNum, r.IdNum AS [Adm #], r.HospNum, "
                               "%2 AS Patient, r.RequestNum, "
                               "convert(varchar(10), r.TransDate, 101) AS RequestDate, r.Quantity, "
                               "r.ItemID, r.Amount, r.Description, r.CancelReason, r.UserID, r.RevenueID "
                               "FROM RADIOLOGY..tbRadiologyRequests r "
                               "WHERE r.RefNum = %1 AND r.swfin = 'C' AND r.RevenueID <> 'MD' "
                               "AND NOT EXISTS (SELECT 1 FROM BILLING..tbCashCreditAdvise a "
                               "WHERE a.ORNumber = r.RefNum AND a.ItemID = r.ItemID) "
                               "ORDER BY r.RequestNum")
                    .arg(lit(orNumber), platform::SqlSurnameFirst(QStringLiteral("r.LastName"),
                                                                  QStringLiteral("r.FirstName"))));
}

// Draws the next credit-memo number (a NULL counter counts as 0): no two
// callers ever receive the same one. No counter row: no row.
void drawCMAdviseNum(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("BILLING..spCash_DrawCMAdviseNum"), {0});
    const auto drawn =
        drawCounter(ctx, QStringLiteral("BILLING..tbAssessmentNum"), QStringLiteral("CMAdvisenum"), {}, 0);
    ResultSet result;
    platform::FieldInfo field;
    field.name = QStringLiteral("CMAdvisenum");
    field.type = platform::FieldType::Integer;
    result.fields.push_back(field);
    if (drawn) result.rows.push_back({QVariant(*drawn)});
    ctx.returnResult(std::move(result));
}

// One credit-advice line: section, advice number, receipt, patient name,
// item, unit price, quantity, amount, employee. The stay and hospital
// number are the receipt's. Blanks, amounts that are no numbers and an item
// already credited under the receipt are refused.
void saveCMAdvise(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("BILLING..spCash_SaveCMAdvise");
    expectArgs(ctx, args, procedure, {9});
    QStringList v;
    for (int i = 0; i < 9; ++i)
        v << argText(args, i).trimmed();
    if (v[1].isEmpty() || v[2].isEmpty() || v[4].isEmpty())
        ctx.raise(procedure + QStringLiteral(": the advice number, receipt and item are required."));
    // The price and amount read exactly, as money.
    bool quantityOk = false;
    const std::optional<platform::Currency> price = platform::Currency::parse(v[5]);
    v[6].toLongLong(&quantityOk);
    const std::optional<platform::Currency> amount = platform::Currency::parse(v[7]);
    if (!price || !quantityOk || !amount)
        ctx.raise(procedure + QStringLiteral(": the price, quantity and amount must be numbers."));
    bool found = false;
    const QString earlier = scalarText(ctx,
                                       QStringLiteral("SELECT AdviseNo FROM BILLING..tbCashCreditAdvise "
                                                      "WHERE ORNumber = %1 AND ItemID = %2")
                                           .arg(lit(v[2]), lit(v[4])),
                                       &found);
    if (found)
        ctx.raise(
            QStringLiteral("Item %1 of OR %2 was already credited (advice %3).").arg(v[4], v[2], earlier));
    execute(ctx,
            QStringLiteral("INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, RevenueID, ORNumber, "
                           "PatientName, ItemID, UnitPrice, Quantity, Amount, UserID, IDNum, HospNum, "
                           "TransDate) SELECT %2, %1, %3, %4, %5, %6, %7, %8, %9, "
                           "(SELECT TOP 1 IDNum FROM BILLING..tbCashCommunication WHERE ORNumber = %3), "
                           "(SELECT TOP 1 HospNum FROM BILLING..tbCashCommunication WHERE ORNumber = %3), "
                           "getdate()")
                .arg(lit(v[0]), lit(v[1]), lit(v[2]), lit(v[3]), lit(v[4]), moneyLiteral(*price), v[6],
                     moneyLiteral(*amount), lit(v[8])));
}

} // namespace

void registerLedgerProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..sp_Hemo_PatientInfoForSOA"), patientInfoForSOA);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_Ledger"), ledger);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient"), chargesByPatient);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_ChargesbySlip"), chargesBySlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_CM"), searchRequestCancelCM);
    registry.addProcedure(QStringLiteral("BILLING..spCash_DrawCMAdviseNum"), drawCMAdviseNum);
    registry.addProcedure(QStringLiteral("BILLING..spCash_SaveCMAdvise"), saveCMAdvise);
}

} // namespace server
