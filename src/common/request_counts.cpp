#include "common/request_counts.h"

#include "common/state.h"
#include "platform/database/database.h"

namespace StoredProcs {

QString PendingRequestsSql()
{
    if (common::Prog.SetupUnifiedSections) return QStringLiteral("RADIOLOGY..spRadio_CheckPending_AllSecs");
    return QStringLiteral("RADIOLOGY..spRadio_CheckPending ") +
           platform::SqlLiteral(common::Prog.CurrentRevenueID);
}

QString PackageRequestsSql()
{
    const QString unprinted = QStringLiteral(
        " Where Nurse.Revenueid in (select RevenueID from RADIOLOGY..tbRadiologyRevenues where Active = '1')"
        " and IsNull(Nurse.Packageid,'') <> '' and"
        " Nurse.RequestPrintDate is NULL");
    QString &sql = common::Prog.SqlText;
    sql = QStringLiteral(" Select Sum(TotalRequests) as [TotalRequests]"
                         " From ("
                         " Select"
                         " Count(Distinct Nurse.ReferenceNum) as [TotalRequests]"
                         " From Station..tbNurseLogbook Nurse"
                         " Inner Join Patient_Data..tbOutpatient Patient"
                         " on Nurse.Idnum = Patient.IdNum") +
          unprinted +
          QStringLiteral(" Union All"
                         " Select"
                         " Count(Distinct Nurse.ReferenceNum) as [TotalRequests]"
                         " From Station..tbNurseLogbook Nurse"
                         " Inner Join Patient_Data..tbpatient Patient"
                         " on Nurse.Idnum = Patient.IdNum") +
          unprinted + QStringLiteral(" ) Requests");
    return sql;
}

} // namespace StoredProcs
