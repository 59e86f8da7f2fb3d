// The statements of the request cancellation: loading the slip, the checks,
// the reversal of each kind of line and the marking of the whole slip.
#include "unitrequests/statements.h"

#include "platform/database/database.h"

namespace unitrequests::sql {

using platform::SqlLiteral;

namespace {

// "<procedure> 'a','b',..." with every value quoted.
QString call(const QString &procedure, const QStringList &values)
{
    // The procedures receive their values by position, so an empty value must still be passed as a
    // quoted literal; leaving it out would shift every later one. The order in each caller's list
    // is therefore part of its contract.
    QStringList quoted;
    for (const QString &v : values)
        quoted << SqlLiteral(v);
    return procedure + QLatin1Char(' ') + quoted.join(QLatin1Char(','));
}

} // namespace

// Several request numbers travel as one quoted value, not as separate arguments, and the second
// value is sent even when it is empty.
QString LoadRequestHeader(const QString &refNum, const QString &requestNumbers)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_New"), {refNum, requestNumbers});
}

QString LoadRequestBySlip(const QString &refNum)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_ByRefNum_New"), {refNum});
}

QString LoadRequestByItem(const QString &gtype, const QString &requestNumbers)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Byitem"), {gtype, requestNumbers});
}

// ISNULL turns a Null answer into '', so the caller compares plain text. The DBO part must stay,
// because SQL Server calls a scalar function only with its schema named.
QString CanCancelBilled(const QString &idNum)
{
    return QStringLiteral("SELECT ISNULL(RADIOLOGY.DBO.fn_LabCanCancelBilled(%1),'') AS CancelBilled")
        .arg(SqlLiteral(idNum));
}

QString ExamSupplies(const QString &revenueId, const QString &examCode)
{
    // Both values go into one arg() call, which fills the places in a single pass. Chained calls
    // would also replace a "%2" that happened to stand inside the first value.
    return QStringLiteral("Radiology..Radio_SaveBuildSupplies '0',%1, %2")
        .arg(SqlLiteral(revenueId), SqlLiteral(examCode));
}

// ISNULL covers a row whose mark is Null, but an unknown request number still gives no row at all.
QString RequestCancelMark(const QString &requestNum)
{
    return QStringLiteral("SELECT ISNULL(swfin, '') AS swfin FROM RADIOLOGY..tbRadiologyRequests WHERE "
                          "RequestNum = %1")
        .arg(SqlLiteral(requestNum));
}

// An aggregate without GROUP BY returns one row even when nothing matches, and Amount is then Null
// rather than 0. Entries of 50 and -50 add up to 0.
QString StockCardBalance(const QString &refNum, const QString &itemId)
{
    return QStringLiteral(
               "SELECT SUM(Amount) AS Amount FROM INVENTORY..tbInvStockCard WHERE Reference = %1 AND "
               "ItemID = %2")
        .arg(SqlLiteral(refNum), SqlLiteral(itemId));
}

// Only entries whose Amount is 0 or Null count. With uncharged quantities 2 and -1 and a charged
// quantity 5, the result is 1. Unlike StockCardBalance, it gives 0 when no entry matches.
QString BuiltInStockBalance(const QString &refNum, const QString &code)
{
    return QStringLiteral("SELECT ISNULL(SUM(Quantity), 0) AS Quantity FROM INVENTORY..tbInvStockCard WHERE "
                          "Reference = %1 AND ItemID = %2 AND ISNULL(Amount, 0) = 0")
        .arg(SqlLiteral(refNum), SqlLiteral(code));
}

// Takes six values; the out-patient and in-patient reversals take the same six in the same order
// and then add the employee and the section.
QString CashCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                         const QString &code, const QString &amount, const QString &refNum)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_CashCancellation"),
                {gtype, requestNum, idNum, code, amount, refNum});
}

QString OutCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                        const QString &code, const QString &amount, const QString &refNum,
                        const QString &employee, const QString &revenueId)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_OutCancellation3"),
                {gtype, requestNum, idNum, code, amount, refNum, employee, revenueId});
}

QString InCancellation(const QString &gtype, const QString &requestNum, const QString &idNum,
                       const QString &code, const QString &amount, const QString &refNum,
                       const QString &employee, const QString &revenueId)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_InCancellation3"),
                {gtype, requestNum, idNum, code, amount, refNum, employee, revenueId});
}

QString OutRevokeRecord(const QString &revenueId, const QString &requestNum, const QString &employee,
                        const QString &reason)
{
    // The space at the end of the procedure name joins the one call() adds; SQL reads the two as
    // one separator.
    return call(QStringLiteral("Radiology..spRadio_SaveRevokeCharges_New "),
                {revenueId, requestNum, employee, reason});
}

QString InRevokeRecord(const QString &revenueId, const QString &requestNum, const QString &employee,
                       const QString &reason)
{
    return call(QStringLiteral("Radiology..spRadio_SaveRevokeCharges"),
                {revenueId, requestNum, employee, reason});
}

// The amount is passed on unchanged, so the caller must already have turned its sign: a fee of 500
// is handed in as "-500".
QString DoctorFeeReversal(const QString &patientKind, const QString &refNum, const QString &idNum,
                          const QString &code, const QString &negatedAmount, const QString &employee,
                          const QString &hospNum, const QString &accountNum)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_DoctorCharge1"),
                {patientKind, refNum, idNum, code, negatedAmount, employee, hospNum, accountNum});
}

// The section comes first here but second in DeleteRequestQueueNumber. Both are plain strings, so
// the compiler does not notice a swap.
QString CancelRequestOnly(const QString &revenueId, const QString &requestNum)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_CancelRequestOnly"), {revenueId, requestNum});
}

QString CancelSupplyRequest(const QString &requestNum)
{
    return QStringLiteral("update Radiology..tbRequestMaster set swfin = 'C' where Requestnum = %1")
        .arg(SqlLiteral(requestNum));
}

QString DeleteRequestQueueNumber(const QString &requestNum, const QString &revenueId)
{
    return QStringLiteral(
               " delete from Radiology..tbRISPatientQueueNo  where  Requestnum = %1 and Revenueid = %2")
        .arg(SqlLiteral(requestNum), SqlLiteral(revenueId));
}

// There is no section condition, so the queue entries of the whole slip go, whichever section they
// belong to; DeleteRequestQueueNumber removes those of one request in one section.
QString DeleteSlipQueueNumber(const QString &refNum)
{
    return QStringLiteral(" delete from Radiology..tbRISPatientQueueNo  where  Refnum =%1")
        .arg(SqlLiteral(refNum));
}

// Picks the table by section code after trimming and upper-casing, so "xr " updates tbXRRequest.
// The caller must run every statement in the list: for "RI" there are two, and running only the
// first would leave tbMRIRequest1 unmarked.
QStringList MarkSlipCancelled(const QString &revenueId, const QString &refNum)
{
    const QString id = revenueId.trimmed().toUpper();
    // Table and column are identifiers and cannot be quoted as values, so they must come from the
    // constants below; only the slip number passes through SqlLiteral. The column is a parameter
    // because the mark is not named swfin in every table.
    auto mark = [&](const char *table, const char *column) {
        return QStringLiteral("update Radiology..%1 set %2 = 'C' where RefNum = %3")
            .arg(QLatin1String(table), QLatin1String(column), SqlLiteral(refNum));
    };
    if (id == QLatin1String("CT")) return {mark("tbCTRequest", "swfin")};
    if (id == QLatin1String("XR")) return {mark("tbXRRequest", "swfin")};
    if (id == QLatin1String("US")) return {mark("tbULRequest", "swfin")};
    if (id == QLatin1String("RI")) return {mark("tbMRIRequest", "swfin"), mark("tbMRIRequest1", "swfin")};
    if (id == QLatin1String("MR") || id == QLatin1String("MI")) return {mark("tbMRIRequest", "swfin")};
    if (id == QLatin1String("MM") || id == QLatin1String("MG")) return {mark("tbMammoMaster", "swmrk")};
    // The department's own OB ultrasound keeps its requests with the other
    // OB sections' requests.
    if (id == QLatin1String("WC") || id == QLatin1String("PG") || id == QLatin1String("O1") ||
        id == QLatin1String("WH") || id == QLatin1String("OB"))
        return {mark("tbOBULRequest", "swfin")};
    if (id == QLatin1String("NU")) return {mark("tbNucMaster", "RequestStatus")};
    // Sections without a table of their own share tbRequestMaster, so the added condition keeps
    // another section's rows with the same slip number unmarked. The last arg() applies only to
    // the appended piece, leaving the finished first part untouched.
    return {mark("tbRequestMaster", "swfin") +
            QStringLiteral(" and revenueid = %1").arg(SqlLiteral(revenueId))};
}

} // namespace unitrequests::sql
