// The statements of the package and prepaid list, the requesting doctor's
// change, the ER charges of admitted patients and the charge-slip number
// entry.
#include "unitrequests/statements.h"

#include "platform/database/database.h"

namespace unitrequests::sql {

using platform::SqlLiteral;
using platform::SqlTextBody;

// Lists a section's package requests that have not been recognized yet. RecognizePackageSlip fills
// RequestPrintDate, and the test for Null at the end then keeps that slip out of the next listing.
QString PackageRequests(const QString &revenueId)
{
    // The quotes around the revenue code are written out here, so the value goes in through
    // SqlTextBody; SqlLiteral would add a second pair. A RecordStatus of Null or 'X' shows as
    // Pending and any other as Processed. The description puts the package first: package BASIC
    // with item Chest reads "(BASIC) -Chest". Requests without a package code are left out by the
    // IsNull test on Packageid.
    return QStringLiteral(" Select"
                          "  A.HospNum,"
                          "  A.Idnum,"
                          "  B.LastName,"
                          "  B.FirstName,"
                          "  B.MiddleName,"
                          "  A.ItemID,"
                          "  '('+Package.Package +') -'+ A.Description as [Description],"
                          "  A.ReferenceNum as Chargeslip,"
                          "   Case When isnull(A.RecordStatus,'X') = 'X'"
                          "  Then 'Pending'"
                          "  Else 'Processed' End Status,"
                          "  convert(varchar(25),A.RequestDate, 101) as RequestDate,"
                          "  '' as RoomID,"
                          "  B.Age,"
                          "  convert(VarChar(10), b.BirthDate, 101) As BirthDate,"
                          "  A.PackageID"
                          "  From Station..tbNurseLogbook A"
                          "      Left Outer Join Build_file..tbcoAdmPackage Package"
                          "             on A.PackageId = Package.PackageId"
                          "      Left Outer Join PATIENT_DATA..tbmaster B"
                          "              on A.HospNum = B.HospNum"
                          "  Where   A.Revenueid = '") +
           SqlTextBody(revenueId) +
           QStringLiteral("' and"
                          "          IsNull(A.Packageid,'') <> '' and"
                          "          LastName Like '%' + '' + '%' and"
                          "          A.RequestPrintDate is NULL");
}

QString PrepaidRequests(const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest %1").arg(SqlLiteral(revenueId));
}

// Stamps every log book row of the slip within the section, using the server's clock rather than
// the workstation's. Running it again overwrites the earlier time and employee.
QString RecognizePackageSlip(const QString &slip, const QString &employee, const QString &revenueId)
{
    return QStringLiteral(
               " Update Station..tbNurseLogbook  set RequestPrintDate = GETDATE(), RequestPrintedBy = "
               "%1 where ReferenceNum = %2 and RevenueID = %3")
        .arg(SqlLiteral(employee), SqlLiteral(slip), SqlLiteral(revenueId));
}

// The prepaid counterpart of RecognizePackageSlip: it only sets a flag, and keeps neither the time
// nor the employee.
QString RecognizePrepaidSlip(const QString &slip, const QString &revenueId)
{
    return QStringLiteral("Update Prepaid..tbPrepaidCharges Set PrintStatus = 1  Where ChargeSlip = %1 and "
                          "RevenueId = %2")
        .arg(SqlLiteral(slip), SqlLiteral(revenueId));
}

QString RequestingDoctorOfSlip(const QString &slip, const QString &typeCode)
{
    return QStringLiteral("Radiology..spRadio_GetRequestingDoctor %1, %2")
        .arg(SqlLiteral(slip), SqlLiteral(typeCode));
}

QString PackageNameOfSlip(const QString &slip)
{
    return QStringLiteral("Radiology..spRadio_GetPackageName %1").arg(SqlLiteral(slip));
}

// Select * brings the whole employee row, so a caller should read from it by column name and only
// what it needs.
QString EmployeeByCode(const QString &employee)
{
    return QStringLiteral("Select * from Password..tbPasswordMain where EmployeeID = %1")
        .arg(SqlLiteral(employee));
}

// Shares its stored procedure with ChangeRequestingDoctor; the third argument tells the two apart.
// Here it is '2' and no doctor is sent.
QString FindSlipForDoctorChange(const QString &number, const QString &revenueId)
{
    return QStringLiteral("RADIOLOGY..spRadioChangeRequestDoctor %1, %2, '2'")
        .arg(SqlLiteral(number), SqlLiteral(revenueId));
}

// The third argument '1' asks for the change and is followed by the doctor's code and name. Mixing
// up the two digits would turn a lookup into a change.
QString ChangeRequestingDoctor(const QString &number, const QString &revenueId, const QString &doctorId,
                               const QString &doctorName)
{
    // All four values go through a single arg call, which fills the markers in one pass. With
    // chained calls, a doctor's name containing "%1" would itself be taken for a marker and
    // replaced.
    return QStringLiteral("RADIOLOGY..spRadioChangeRequestDoctor %1, %2, '1', %3, %4")
        .arg(SqlLiteral(number), SqlLiteral(revenueId), SqlLiteral(doctorId), SqlLiteral(doctorName));
}

// The dates are passed on as the text the caller gives; nothing here checks their format or that
// start comes before end.
QString AdmittedERCharges(const QString &criteria, const QString &start, const QString &end,
                          const QString &revenueId)
{
    return QStringLiteral("Radiology..Radio_CheckAdmittedER %1, %2, %3, %4")
        .arg(SqlLiteral(criteria), SqlLiteral(start), SqlLiteral(end), SqlLiteral(revenueId));
}

QString UsedChargeSlips()
{
    return QStringLiteral("RADIOLOGY..spRadio_CheckCSlip");
}

// The arguments go by position: section, slip, then employee. All three are text, so a swapped
// pair would still compile.
QString StoreChargeSlip(const QString &revenueId, const QString &slip, const QString &employee)
{
    return QStringLiteral("RADIOLOGY..spRadio_InsertUpdateChargeSlip %1, %2, %3")
        .arg(SqlLiteral(revenueId), SqlLiteral(slip), SqlLiteral(employee));
}

} // namespace unitrequests::sql
