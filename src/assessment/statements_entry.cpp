// The assessment window's entry statements: defaults, fees and addresses.
#include "assessment/statements.h"

#include "platform/database/database.h"

namespace assessment::sql {

using platform::SqlLiteral;

QString DefaultFilm(const QString &examCode, const QString &section)
{
    return QStringLiteral("SELECT * FROM Radiology..tbInvDefaultFilm WHERE ItemID = %1 and DepartmentID = %2")
        .arg(SqlLiteral(examCode), SqlLiteral(section));
}

QString ReaderFees(const QString &section, const QString &examCode, bool onlyToG)
{
    const QString columns =
        onlyToG ? QStringLiteral(
                      "SELECT ReaderFeeA,ReaderFeeB,ReaderFeeC,ReaderFeeD,ReaderFeeE,ReaderFeeF,ReaderFeeG")
                : QStringLiteral("SELECT ReaderFeeA,ReaderFeeB,ReaderFeeC,ReaderFeeD,ReaderFeeE,ReaderFeeF,"
                                 "ReaderFeeG,ReaderFeeH,ReaderFeeI ");
    return columns + QStringLiteral(" FROM Radiology..tbBillExamListing WHERE RevenueID = %1 and ItemID = %2")
                         .arg(SqlLiteral(section), SqlLiteral(examCode));
}

QString PatientEmailAddresses(const QString &hospNum)
{
    return QStringLiteral(
               "select TOP 3 EmailAddress,HospNum from radiology..tbRISPatientEmailAddresses where "
               "HospNum = %1")
        .arg(SqlLiteral(hospNum));
}

} // namespace assessment::sql
