// Stand-ins of the request cancellation: the loading of a charge slip's (or
// the picked requests') header and lines, and the procedures that reverse a
// charged line: the exam charge of a cash, out-patient or in-patient line
// with its revoke record, a doctor's fee, a request without a charge of its
// own, and the company (fund) payments of a line.
//
// A reversal adds a cancelling line (DrCr 'C', the charge's amount negated)
// to the daily bill the charge stands in, and marks the request cancelled
// ('C'). Each procedure checks that the request and code it is given name a
// charged line that is not cancelled yet before it writes anything, so a
// wrong number or a second cancellation is refused and changes nothing.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "platform/vb/currency.h"
#include "platform/vb/vb.h"

#include <QStringList>

namespace server {

using namespace procs;
using platform::Currency;

namespace {

QString requestTableOfForm(const QString &sectionForm)
{
    static const QHash<QString, QString> tables = {
        {QStringLiteral("XRAY"), QStringLiteral("tbXRRequest")},
        {QStringLiteral("CTSCAN"), QStringLiteral("tbCTRequest")},
        {QStringLiteral("ULTRA"), QStringLiteral("tbULRequest")},
        {QStringLiteral("MRI"), QStringLiteral("tbMRIRequest")},
        {QStringLiteral("MAMMO"), QStringLiteral("tbMammoMaster")},
        {QStringLiteral("OBULTRA"), QStringLiteral("tbOBULRequest")},
        {QStringLiteral("NUCLEAR"), QStringLiteral("tbNucMaster")},
        {QStringLiteral("OTHER"), QStringLiteral("tbRequestMaster")}};
    return tables.value(sectionForm.trimmed().toUpper(), QStringLiteral("tbRequestMaster"));
}

// The table of a request that is not cancelled and matches `condition` (on
// the requests view); "" when there is none.
QString liveRequestTable(ProcedureContext &ctx, const QString &condition,
                         const QHash<QString, QVariant> &values)
{
    const ResultSet rs =
        ctx.queryOne(QStringLiteral("SELECT TOP 1 SectionForm FROM RADIOLOGY..tbRadiologyRequests "
                                    "WHERE ISNULL(swfin, '') <> 'C' AND %1")
                         .arg(condition),
                     values);
    if (rs.rows.empty() || rs.rows.front().empty()) return {};
    return requestTableOfForm(platform::valueText(rs.rows.front().front()));
}

// The request's row held, written unchanged, until the caller's transaction
// ends: a cancellation of the same request at another workstation waits
// here for this one to end, and only then reads whether the request is
// still charged (a read alone would not wait on the department server and
// would see the charge this one is reversing as still standing). The
// request's table, cancelled or not; "" when no request matches
// `condition`.
QString holdRequest(ProcedureContext &ctx, const QString &condition, const QHash<QString, QVariant> &values)
{
    const ResultSet rs =
        ctx.queryOne(QStringLiteral("SELECT TOP 1 SectionForm FROM RADIOLOGY..tbRadiologyRequests WHERE %1")
                         .arg(condition),
                     values);
    if (rs.rows.empty() || rs.rows.front().empty()) return {};
    const QString table = requestTableOfForm(platform::valueText(rs.rows.front().front()));
    ctx.query(QStringLiteral("UPDATE RADIOLOGY..%1 SET swfin = swfin WHERE RequestNum = @request").arg(table),
              values);
    return table;
}

// Refused, and with it the caller's whole line, when the request reads
// cancelled by the time it is marked.
void markCancelled(ProcedureContext &ctx, const QString &procedure, const QString &table,
                   const QString &requestNum, const QString &user)
{
    long changed = 0;
    ctx.query(
        QStringLiteral("UPDATE RADIOLOGY..%1 SET swfin = 'C', CancelDate = GETDATE(), CancelledBy = @user "
                       "WHERE RequestNum = @request AND ISNULL(swfin, '') <> 'C'")
            .arg(table),
        {{QStringLiteral("@user"), user}, {QStringLiteral("@request"), requestNum}}, &changed);
    if (changed == 0)
        ctx.raise(QStringLiteral("%1: the request %2 is cancelled already.").arg(procedure, requestNum));
    ctx.addRowsAffected(1);
}

Currency sumOf(ProcedureContext &ctx, const QString &tsql, const QHash<QString, QVariant> &values)
{
    const ResultSet rs = ctx.queryOne(tsql, values);
    if (rs.rows.empty() || rs.rows.front().empty() || platform::valueIsNull(rs.rows.front().front()))
        return {};
    return Currency::parse(platform::valueText(rs.rows.front().front())).value_or(Currency());
}

// What is left of the charges matching `condition` in the bill table, each
// line at its net (a cancelling line stored positive takes its amount off).
QString netOfBillLines(const QString &bill, const QString &condition)
{
    return QStringLiteral("SELECT SUM(RADIOLOGY.dbo.fn_RadChargeNet(DrCr, Amount)) FROM BILLING..%1 WHERE %2")
        .arg(bill, condition);
}

// Adds the cancelling line of what is left of the charges matching
// `condition` in the bill table; the first of them gives the line its
// description and account. Returns what was cancelled (0: nothing was left).
Currency reverseBillLines(ProcedureContext &ctx, const QString &bill, const QString &condition,
                          const QHash<QString, QVariant> &values, const QString &user,
                          Currency upTo = Currency())
{
    const Currency left = sumOf(ctx, netOfBillLines(bill, condition), values);
    if (left <= Currency()) return {};
    const Currency amount = upTo > Currency() && upTo < left ? upTo : left;
    QHash<QString, QVariant> v = values;
    v.insert(QStringLiteral("@canceluser"), user);
    ctx.query(
        QStringLiteral("INSERT INTO BILLING..%1 (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, "
                       "Description, Quantity, Amount, TransDate, UserID, DrCr, AccountNum, RequestNum) "
                       "SELECT IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, Description, "
                       "-Quantity, %2, GETDATE(), @canceluser, 'C', AccountNum, RequestNum FROM BILLING..%1 "
                       "WHERE ChargeID = (SELECT MIN(ChargeID) FROM BILLING..%1 WHERE %3)")
            .arg(bill, moneyLiteral(-amount), condition),
        v);
    ctx.addRowsAffected(1);
    return amount;
}

enum class Stay { Cash, Out, In };

// spRadio_CashCancellation gtype, request, stay, code, amount, slip;
// spRadio_OutCancellation3 and spRadio_InCancellation3 the same and the
// employee and section: the exam line of the request on the slip is
// cancelled, its charge (when the stay's bill holds one) reversed.
void cancelExam(ProcedureContext &ctx, const QVariantList &args, Stay stay)
{
    const QString procedure = stay == Stay::Cash  ? QStringLiteral("spRadio_CashCancellation")
                              : stay == Stay::Out ? QStringLiteral("spRadio_OutCancellation3")
                                                  : QStringLiteral("spRadio_InCancellation3");
    expectArgs(ctx, args, procedure, {stay == Stay::Cash ? 6 : 8});
    const QString request =
        requireText(ctx, procedure, QStringLiteral("the request number"), argText(args, 1));
    const QString idNum = requireText(ctx, procedure, QStringLiteral("the stay number"), argText(args, 2));
    const QString code = requireText(ctx, procedure, QStringLiteral("the exam code"), argText(args, 3));
    moneyValue(ctx, procedure, QStringLiteral("the amount"), argText(args, 4));
    const QString slip = requireText(ctx, procedure, QStringLiteral("the charge slip"), argText(args, 5));
    const QString user = stay == Stay::Cash ? QString() : argText(args, 6).trimmed();
    if (stay != Stay::Cash && isAdmissionNumber(idNum) != (stay == Stay::In))
        ctx.raise(QStringLiteral("%1: %2 is no %3.")
                      .arg(procedure, idNum,
                           stay == Stay::In ? QStringLiteral("admission number")
                                            : QStringLiteral("registration number")));
    const QHash<QString, QVariant> values = {{QStringLiteral("@request"), request},
                                             {QStringLiteral("@code"), code},
                                             {QStringLiteral("@slip"), slip},
                                             {QStringLiteral("@idnum"), idNum}};
    const QString line =
        QStringLiteral("RequestNum = @request AND ItemID = @code AND RefNum = @slip AND IdNum = @idnum AND "
                       "ISNULL(issupply, '0') <> '1'");
    const QString charge =
        QStringLiteral("IDNum = @idnum AND RefNum = @slip AND ItemID = @code AND RequestNum = @request");
    const QString bill =
        stay == Stay::In ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut");
    // The request and its charges are held before what is left of them is
    // read, so that two workstations cancelling the line at once reverse it
    // once: the second finds it cancelled.
    QString table = holdRequest(ctx, line, values);
    if (!table.isEmpty()) {
        ctx.query(QStringLiteral("UPDATE BILLING..%1 SET Amount = Amount WHERE %2").arg(bill, charge),
                  values);
        table = liveRequestTable(ctx, line, values);
    }
    if (table.isEmpty())
        ctx.raise(QStringLiteral("%1: the request %2 names no charged line of %3 on the charge slip %4.")
                      .arg(procedure, request, code, slip));
    if (stay == Stay::Cash) {
        // A paid line may or may not stand in the out-patient bill.
        reverseBillLines(ctx, bill, charge, values, user);
    } else if (reverseBillLines(ctx, bill, charge, values, user) == Currency()) {
        ctx.raise(QStringLiteral("%1: the request %2 has no charge of %3 left to cancel.")
                      .arg(procedure, request, code));
    }
    markCancelled(ctx, procedure, table, request, user);
}

void cashCancellation(ProcedureContext &ctx, const QVariantList &args)
{
    cancelExam(ctx, args, Stay::Cash);
}
void outCancellation(ProcedureContext &ctx, const QVariantList &args)
{
    cancelExam(ctx, args, Stay::Out);
}
void inCancellation(ProcedureContext &ctx, const QVariantList &args)
{
    cancelExam(ctx, args, Stay::In);
}

// Radiology..spRadio_SaveRevokeCharges (in-patients) and _New
// (out-patients): section, request, employee, reason: the revoke record of a
// cancelled exam, and the reason on the request.
void saveRevoke(ProcedureContext &ctx, const QVariantList &args, const QString &procedure,
                const QString &kind)
{
    expectArgs(ctx, args, procedure, {4});
    const QString request =
        requireText(ctx, procedure, QStringLiteral("the request number"), argText(args, 1));
    const ResultSet rs = ctx.queryOne(
        QStringLiteral(
            "SELECT TOP 1 SectionForm FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = @request"),
        {{QStringLiteral("@request"), request}});
    if (rs.rows.empty()) ctx.raise(QStringLiteral("%1: there is no request %2.").arg(procedure, request));
    const QString table = requestTableOfForm(platform::valueText(rs.rows.front().front()));
    const QHash<QString, QVariant> values = {{QStringLiteral("@revenue"), argText(args, 0).trimmed()},
                                             {QStringLiteral("@request"), request},
                                             {QStringLiteral("@employee"), argText(args, 2).trimmed()},
                                             {QStringLiteral("@reason"), argText(args, 3)},
                                             {QStringLiteral("@kind"), kind}};
    ctx.query(
        QStringLiteral("INSERT INTO RADIOLOGY..tbRadioRevokeCharges (RevenueID, RequestNum, EmployeeID, "
                       "Reason, PatientKind, RevokeDate) VALUES (@revenue, @request, @employee, @reason, "
                       "@kind, GETDATE())"),
        values);
    ctx.query(QStringLiteral("UPDATE RADIOLOGY..%1 SET CancelReason = @reason WHERE RequestNum = @request")
                  .arg(table),
              values);
    ctx.addRowsAffected(1);
}

void saveRevokeIn(ProcedureContext &ctx, const QVariantList &args)
{
    saveRevoke(ctx, args, QStringLiteral("spRadio_SaveRevokeCharges"), QStringLiteral("I"));
}
void saveRevokeOut(ProcedureContext &ctx, const QVariantList &args)
{
    saveRevoke(ctx, args, QStringLiteral("spRadio_SaveRevokeCharges_New"), QStringLiteral("O"));
}

// RADIOLOGY..spRadio_CancelRequestOnly section, request: a request without a
// charge of its own (a doctor line, a supply) is cancelled; a number that
// names no such request is refused.
void cancelRequestOnly(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_CancelRequestOnly");
    expectArgs(ctx, args, procedure, {2});
    const QString request =
        requireText(ctx, procedure, QStringLiteral("the request number"), argText(args, 1));
    const QString line = QStringLiteral("RequestNum = @request AND issupply = '1'");
    const QHash<QString, QVariant> values = {{QStringLiteral("@request"), request}};
    QString table = holdRequest(ctx, line, values);
    if (!table.isEmpty()) table = liveRequestTable(ctx, line, values);
    if (table.isEmpty())
        ctx.raise(QStringLiteral("%1: the request %2 names no charged line without an exam.")
                      .arg(procedure, request));
    markCancelled(ctx, procedure, table, request, QString());
}

// The header of the requests to cancel: the first live request of the slip
// (of the picked requests, when numbers are given) with its patient and the
// account's billing state (an open account reads 01/01/1900).
void loadRequestHeader(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_LoadRequest_New");
    expectArgs(ctx, args, procedure, {2});
    const QString slip = argText(args, 0).trimmed();
    const QStringList picked = argText(args, 1).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QString condition = QStringLiteral("r.RefNum = %1").arg(lit(slip));
    if (!picked.isEmpty())
        condition += QStringLiteral(" AND r.RequestNum = %1").arg(lit(picked.front().trimmed()));
    returnQuery(
        ctx,
        QStringLiteral(
            "SELECT TOP 1 r.LastName, r.FirstName, r.MiddleName, r.HospNum, r.IdNum, ISNULL(r.RoomID, '') AS "
            "RoomID, "
            "r.RequestNum, r.RefNum, r.TransDate, m.BirthDate, "
            "Laboratory.dbo.fn_LabComputeAge(m.BirthDate, GETDATE()) AS Age, "
            "m.HouseStreet, m.Barangay, m.Town, m.Province, m.Sex, m.CivilStatus, "
            "CASE WHEN p.IDNum IS NOT NULL THEN ISNULL(p.BillingDate, '1900-01-01') "
            "ELSE ISNULL(o.BillingDate, '1900-01-01') END AS BillingDate, "
            "CASE WHEN ISNULL(p.OpenLateCharge, 0) = 1 OR ISNULL(o.OpenLateCharge, 0) = 1 THEN 1 ELSE 0 END "
            "AS OpenLateCharge "
            "FROM RADIOLOGY..tbRadiologyRequests r LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
            "r.HospNum "
            "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = r.IdNum "
            "LEFT JOIN PATIENT_DATA..tbOutPatient o ON o.IDNum = r.IdNum "
            "WHERE %1 AND ISNULL(r.swfin, '') <> 'C' ORDER BY r.RequestNum")
            .arg(condition));
}

// The lines to cancel, in request order: exam lines, doctor lines and
// supplies (a supply with the stock room and inventory its stock card names).
void returnLines(ProcedureContext &ctx, const QString &condition)
{
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT r.ItemID AS Code, r.Description, r.Amount, r.Quantity, r.RevenueID, r.RequestNum, "
                 "CASE WHEN r.issupply = '1' THEN ISNULL((SELECT MAX(s.LocationID) FROM "
                 "INVENTORY..tbInvStockCard s "
                 "WHERE s.Reference = r.RefNum AND s.ItemID = r.ItemID), '') ELSE '' END AS LocationID, "
                 "CASE WHEN r.issupply = '1' THEN ISNULL((SELECT MAX(s.InventoryCode) FROM "
                 "INVENTORY..tbInvStockCard s "
                 "WHERE s.Reference = r.RefNum AND s.ItemID = r.ItemID), '') ELSE '' END AS InventoryCode "
                 "FROM RADIOLOGY..tbRadiologyRequests r WHERE %1 AND ISNULL(r.swfin, '') <> 'C' ORDER BY "
                 "r.RequestNum")
                 .arg(condition));
}

void loadRequestBySlip(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_LoadRequest_ByRefNum_New"), {1});
    returnLines(ctx, QStringLiteral("r.RefNum = %1").arg(lit(argText(args, 0).trimmed())));
}

void loadRequestByItem(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("spRadio_LoadRequest_Byitem"), {2});
    QStringList numbers;
    for (const QString &n : argText(args, 1).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        numbers << lit(n.trimmed());
    if (numbers.isEmpty()) numbers << QStringLiteral("''");
    returnLines(ctx, QStringLiteral("r.RequestNum IN (%1)").arg(numbers.join(QStringLiteral(", "))));
}

// BILLING..sp_PDAF_GetSavedPayment stay, slip, section, item: the company
// payments of the item still standing, by sequence number.
void getSavedPayment(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("sp_PDAF_GetSavedPayment"), {4});
    returnQuery(
        ctx, QStringLiteral("SELECT SeqNum AS RequestNum, MAX(CompanyID) AS CompanyID FROM "
                            "BILLING..tbCompanyPayment WHERE IDNum = %1 AND RefNum = %2 AND RevenueID = %3 "
                            "AND ItemID = %4 GROUP BY SeqNum HAVING SUM(Amount) > 0 ORDER BY SeqNum")
                 .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed()),
                      lit(argText(args, 2).trimmed()), lit(argText(args, 3).trimmed())));
}

// BILLING..sp_PARS_CancelCompanyPayment stay, hospital number, company,
// amount, slip, DrCr, section, sequence, employee, item: the cancelling
// lines of an item's company payment. The client sends one call per item,
// naming its first payment line; an item paid from several fund accounts
// has each of its standing lines cancelled under its own sequence and
// account (the one named first), so every account gets back what it paid
// and no more: never beyond the amount, nor beyond what stands (a part of
// the item the fund did not pay, or a payment cancelled already, gives
// nothing back).
void cancelCompanyPayment(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("sp_PARS_CancelCompanyPayment");
    expectArgs(ctx, args, procedure, {10});
    const Currency amount = moneyValue(ctx, procedure, QStringLiteral("the amount"), argText(args, 3));
    const QString idNum = argText(args, 0).trimmed(), slip = argText(args, 4).trimmed(),
                  section = argText(args, 6).trimmed(), sequence = argText(args, 7).trimmed(),
                  item = argText(args, 9).trimmed();
    auto cancelLine = [&](const QString &seq, const QString &account, const QString &company, Currency part) {
        ctx.query(QStringLiteral(
                      "INSERT INTO BILLING..tbCompanyPayment (IDNum, HospNum, CompanyID, AccountNum, Amount, "
                      "RefNum, DrCr, RevenueID, SeqNum, UserID, ItemID, TransDate) VALUES (%1, %2, %3, %4, "
                      "%5, %6, %7, %8, %9, %10, %11, GETDATE())")
                      .arg(lit(idNum), lit(argText(args, 1).trimmed()), lit(company),
                           account.isEmpty() ? QStringLiteral("NULL") : lit(account), moneyLiteral(-part),
                           lit(slip), lit(argText(args, 5).trimmed()), lit(section), lit(seq))
                      .arg(lit(argText(args, 8).trimmed()), lit(item)));
        ctx.addRowsAffected(1);
    };
    Currency left = amount > Currency() ? amount : -amount;
    const ResultSet standing = ctx.queryOne(
        QStringLiteral(
            "SELECT SeqNum, MAX(AccountNum) AS AccountNum, MAX(CompanyID) AS CompanyID, SUM(Amount) AS "
            "Amount FROM BILLING..tbCompanyPayment WHERE IDNum = %1 AND RefNum = %2 AND RevenueID = %3 "
            "AND ItemID = %4 GROUP BY SeqNum HAVING SUM(Amount) > 0 ORDER BY CASE WHEN SeqNum = %5 THEN "
            "0 ELSE 1 END, SeqNum")
            .arg(lit(idNum), lit(slip), lit(section), lit(item), lit(sequence)));
    for (const auto &row : standing.rows) {
        if (left <= Currency()) break;
        const Currency paid = platform::vb::CCur(row[3]);
        const Currency part = paid < left ? paid : left;
        cancelLine(row[0].toString(), row[1].isNull() ? QString() : row[1].toString(), row[2].toString(),
                   part);
        left = left - part;
    }
}

} // namespace

namespace procs {

void reverseDoctorFee(ProcedureContext &ctx, const QString &procedure, bool inPatient, const QString &idNum,
                      const QString &slip, const QString &doctorId, Currency fee, const QString &user)
{
    const QHash<QString, QVariant> values = {{QStringLiteral("@idnum"), idNum},
                                             {QStringLiteral("@slip"), slip},
                                             {QStringLiteral("@doctor"), doctorId}};
    const QString bill = inPatient ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut");
    const QString condition = QStringLiteral("IDNum = @idnum AND RefNum = @slip AND DoctorID = @doctor");
    const Currency left = sumOf(ctx, netOfBillLines(bill, condition), values);
    if (left > Currency() && -fee > left)
        ctx.raise(
            QStringLiteral("%1: the charge slip %2 has only %3 of the fee of %4 left to cancel, not %5.")
                .arg(procedure, slip, moneyText(left), doctorId, moneyText(-fee)));
    const Currency reversed = reverseBillLines(ctx, bill, condition, values, user, -fee);
    if (reversed == Currency())
        ctx.raise(QStringLiteral("%1: the charge slip %2 has no fee of %3 left to cancel.")
                      .arg(procedure, slip, doctorId));
    reverseFeeCensus(ctx, idNum, slip, doctorId, reversed);
}

} // namespace procs

void registerCancelProcedures(ProcedureRegistry &registry)
{
    // Reading only.
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_New"), loadRequestHeader);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_ByRefNum_New"), loadRequestBySlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Byitem"), loadRequestByItem);
    registry.addProcedure(QStringLiteral("BILLING..sp_PDAF_GetSavedPayment"), getSavedPayment);
    // Writing.
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CashCancellation"), cashCancellation);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_OutCancellation3"), outCancellation);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InCancellation3"), inCancellation);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SaveRevokeCharges"), saveRevokeIn);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_SaveRevokeCharges_New"), saveRevokeOut);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), cancelRequestOnly);
    registry.addProcedure(QStringLiteral("BILLING..sp_PARS_CancelCompanyPayment"), cancelCompanyPayment);
}

} // namespace server
