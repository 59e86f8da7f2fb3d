// The statements of the patient ledger, the charge-slip reprint and credit
// memos.
#include "cashier/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;
using platform::SqlLiterals;
using platform::SqlNumber;

namespace cashier::sql {

// The flag changes only the capitals of the database prefix; the procedure and its two values are
// the same either way.
QString PatientInfoForSOA(const QString &hospNum, const QString &idNum, bool ledgerSpelling)
{
    return (ledgerSpelling ? QStringLiteral("RADIOLOGY..sp_Hemo_PatientInfoForSOA ")
                           : QStringLiteral("Radiology..sp_Hemo_PatientInfoForSOA ")) +
           SqlLiterals({hospNum, idNum});
}

QString Ledger(const QString &patientType, const QString &idNum, const QString &revenueId,
               const QString &employeeCode)
{
    return QStringLiteral("RADIOLOGY..spRadio_Ledger ") +
           SqlLiterals({patientType, idNum, revenueId, employeeCode});
}

// The section comes before the stay here, the reverse of Ledger's order; swapped arguments would
// still compile.
QString ChargesByPatient(const QString &revenueId, const QString &idNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_ChargesbyPatient ") + SqlLiterals({revenueId, idNum});
}

QString ChargesBySlip(const QString &slip, const QString &employeeCode)
{
    return QStringLiteral("RADIOLOGY..spRadio_ChargesbySlip ") + SqlLiterals({slip, employeeCode});
}

QString RequestingDoctor(const QString &refNum, const QString &patientType)
{
    return QStringLiteral("Radiology..spRadio_GetRequestingDoctor ") +
           SqlLiterals({refNum, patientType}, {2});
}

QString EmployeeRecord(const QString &employeeId)
{
    return QStringLiteral("Select * from Password..tbPasswordMain where EmployeeID = ") +
           SqlLiteral(employeeId);
}

QString CancelledRequestsOfOR(const QString &orNumber)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_CM ") + SqlLiteral(orNumber);
}

// The join is by receipt number alone, so each memo row pairs with each advice line of the
// receipt: 2 memo rows and 3 advice lines give 6 rows. A memo row without advice is kept, with a
// Null AdviseNo.
QString CreditMemoRowsOfOR(const QString &orNumber)
{
    return QStringLiteral("SELECT A.CsNum,B.AdviseNo from Radiology..tbRadCreditMemo A LEFT JOIN "
                          "BILLING..tbCashCreditAdvise B ON A.OrNum = B.ORNumber WHERE ORNum = ") +
           SqlLiteral(orNumber);
}

QString DrawCreditMemoNumber()
{
    return QStringLiteral("BILLING..spCash_DrawCMAdviseNum");
}

// COUNT(*) gives one row even when nothing matches, so the caller must read the number and not
// test for a row.
QString CreditAdviceCount(const QString &orNumber, const QString &itemId)
{
    return QStringLiteral(
               "SELECT COUNT(*) FROM BILLING..tbCashCreditAdvise WHERE ORNumber = %1 and ItemID = %2")
        .arg(SqlLiteral(orNumber), SqlLiteral(itemId));
}

// Removes the receipt's memo rows whichever user wrote them; the statement leaves the advice lines
// in tbCashCreditAdvise alone.
QString DeleteCreditMemoRowsOfOR(const QString &orNumber)
{
    return QStringLiteral("DELETE Radiology..tbRadCreditMemo WHERE ORNum = ") + SqlLiteral(orNumber);
}

// Removes all memo rows of the user, whatever receipt they belong to.
QString DeleteCreditMemoRowsOfUser(const QString &employeeCode)
{
    return QStringLiteral("DELETE Radiology..tbRadCreditMemo WHERE UserID = ") + SqlLiteral(employeeCode);
}

// The quantity is a whole number here, while InsertCreditMemoRow takes a double: passing 2.5 would
// send 2. The numbers are turned into text first because SqlLiterals takes them in one list with
// the other values.
QString SaveCMAdvise(const QString &revenueId, const QString &memoNumber, const QString &orNumber,
                     const QString &patientName, const QString &itemId, double unitPrice, long long quantity,
                     double amount, const QString &employeeCode)
{
    return QStringLiteral("BILLING..spCash_SaveCMAdvise ") +
           SqlLiterals({revenueId, memoNumber, orNumber, patientName, itemId, SqlNumber(unitPrice),
                        QString::number(quantity), SqlNumber(amount), employeeCode},
                       {2});
}

// The INSERT names no columns, so the eight values must follow the table's own column order, and a
// change to the table's columns must be matched here. Amount and quantity go in as bare numbers,
// the rest as literals.
QString InsertCreditMemoRow(const QString &employeeCode, const QString &slip, const QString &itemId,
                            const QString &description, const QString &revenueId, double amount,
                            double quantity, const QString &orNumber)
{
    return QStringLiteral("INSERT INTO RADIOLOGY..tbRadCreditMemo VALUES(%1,%2,%3,%4,%5,%6,%7,%8)")
        .arg(SqlLiteral(employeeCode), SqlLiteral(slip), SqlLiteral(itemId), SqlLiteral(description),
             SqlLiteral(revenueId), SqlNumber(amount), SqlNumber(quantity), SqlLiteral(orNumber));
}

} // namespace cashier::sql
