// The statements of the slip look-ups, the professional-fee statistics with
// their manual bills, and the cash back-log entry.
#include "cashier/statements.h"

#include "platform/database/database.h"

namespace cashier::sql {

using platform::SqlLiteral;

QString VerifySlip(const QString &slip)
{
    return QStringLiteral("RADIOLOGY..spRadio_VerifySlip ") + SqlLiteral(slip);
}

QString DailyCensusPF(const QString &start, const QString &end, const QString &revenueId,
                      const QString &criteria)
{
    return QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF ") +
           platform::SqlLiterals({start, end, revenueId, criteria}, {2, 3});
}

QString PFCharges(const QString &idNum)
{
    return QStringLiteral("RADIOLOGY..Radio_SearchPFCharges ") + SqlLiteral(idNum);
}

QString PFPayments(const QString &idNum)
{
    return QStringLiteral("RADIOLOGY..Radio_SearchPFPayments ") + SqlLiteral(idNum);
}

namespace {

// Shared by the three receipt look-ups, which differ only in the table. The table name goes in as
// bare SQL text, without SqlLiteral, so it must stay a constant of the code and never come from
// input. Visit and receipt must both match.
QString receiptOfVisit(const char *table, const QString &idNum, const QString &orNum)
{
    return QStringLiteral("Select * from %1 where IDNum =  %2 and RefNum = %3")
        .arg(QLatin1String(table), SqlLiteral(idNum), SqlLiteral(orNum));
}

} // namespace

QString ManualBillOfReceipt(const QString &idNum, const QString &orNum)
{
    return receiptOfVisit("Radiology..tbRadManualBill", idNum, orNum);
}

// The visit is part of the condition, so a sequence number that belongs to another visit finds no
// row. Blanks around the sequence are dropped; the visit number is matched as given.
QString ManualBillPayment(const QString &sequence, const QString &idNum)
{
    return QStringLiteral(
               "SELECT SequenceNum FROM Radiology..tbRadManualBill WHERE SequenceNum = %1 AND IDNum = %2")
        .arg(SqlLiteral(sequence.trimmed()), SqlLiteral(idNum));
}

// Setting UserID to itself changes no data but takes the row's lock, which lasts until the
// transaction ends; run outside a transaction it holds nothing afterwards. The condition must stay
// the same as ManualBillPayment's, so that the row held is the row looked up.
QString HoldManualBillPayment(const QString &sequence, const QString &idNum)
{
    return QStringLiteral(
               "UPDATE Radiology..tbRadManualBill SET UserID = UserID WHERE SequenceNum = %1 AND IDNum = %2")
        .arg(SqlLiteral(sequence.trimmed()), SqlLiteral(idNum));
}

// Locks census rows, not manual bills: a visit's first manual bill has no earlier bill row on
// which two saves could meet. A visit without census rows matches nothing, and then nothing is
// held.
QString HoldManualBillVisit(const QString &idNum)
{
    return QStringLiteral("UPDATE Radiology..tbRadDailyCensusPF SET IDNum = IDNum WHERE IDNum = %1")
        .arg(SqlLiteral(idNum));
}

QString DailyBillOfReceipt(const QString &idNum, const QString &orNum)
{
    return receiptOfVisit("Billing..tbBillDailyBill", idNum, orNum);
}

QString OPDailyOutOfReceipt(const QString &idNum, const QString &orNum)
{
    return receiptOfVisit("Billing..tbBillOPDailyOut", idNum, orNum);
}

// The list is passed on as it comes, with no check of its length here; the caller must supply all
// ten values in order.
QString ManualInsertBill(const QStringList &values)
{
    return QStringLiteral("RADIOLOGY..Radio_ManualInsertBill ") + platform::SqlLiterals(values);
}

QString ProfessionalFeesOfSlip(const QString &slip)
{
    return QStringLiteral("Radiology..spRadio_Procedure_PF ") + SqlLiteral(slip);
}

QString BackLogAssessment(const QString &slip)
{
    // Without an ORDER BY, "top 1" may return any of the slip's matching lines, so only what the
    // lines share can be relied on. The subquery limits the match to sections listed among the
    // radiology revenues.
    return QStringLiteral("Select top 1 AssessID,HospNum,Name as [Patient Name],TransDate,Revenueid as "
                          "DepartmentID from billing..tbcashassessment where refnum =%1 and revenueid in "
                          "(select revenueid from radiology..tbradiologyrevenues)")
        .arg(SqlLiteral(slip));
}

QString BackEntry(const QString &slip, const QString &orNum)
{
    return QStringLiteral("Radiology..spRadio_BackEntry ") + platform::SqlLiterals({slip, orNum});
}

} // namespace cashier::sql
