/*
 * Chains pick windows through callbacks held in file-level std::function objects, and composes the
 * SQL text that counts requests. An inquiry asks the request master callback for a patient, passes
 * that patient's details to the second callback and flattens its optional answer into a plain
 * string. The Set functions must run before an inquiry can show anything, and a later call
 * replaces the earlier callback.
 */
#include "common/pickers.h"

#include "common/state.h"
#include "platform/database/database.h"

namespace common {

namespace {
RequestMasterPicker requestMaster;
ResultsFilePicker resultsFile;
RequestFilePicker requestFile;
} // namespace

void SetRequestMasterPicker(RequestMasterPicker picker)
{
    requestMaster = std::move(picker);
}
void SetResultsFilePicker(ResultsFilePicker picker)
{
    resultsFile = std::move(picker);
}
void SetRequestFilePicker(RequestFilePicker picker)
{
    requestFile = std::move(picker);
}

} // namespace common

namespace ModFunc {

QString ShowResultInquiry(QString &SearchCriteria)
{
    // Both callbacks are tested before the first window shows, so nobody picks a patient with no
    // second window to follow. Calling an empty std::function would throw.
    if (!common::requestMaster || !common::resultsFile) return {};
    const common::RequestMasterChoice patient =
        common::requestMaster(&SearchCriteria, common::ResultInquiryTitle);
    if (!patient.Valid) return {};
    // An empty title keeps the results window's own.
    return common::resultsFile(patient.ResultCode, patient.RecordName, patient.RadCode, QString())
        .value_or(QString());
}

QString ShowRequestInquiry()
{
    if (!common::requestMaster || !common::requestFile) return {};
    const common::RequestMasterChoice patient = common::requestMaster(nullptr, QString());
    if (!patient.Valid) return {};
    return common::requestFile(patient.ResultCode, patient.RecordName).value_or(QString());
}

} // namespace ModFunc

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
    // A reference, so the assignment below also fills the shared Prog.SqlText; the caller receives
    // a copy.
    QString &sql = common::Prog.SqlText;
    // Union All keeps both counts even when they are equal: 3 outpatient and 3 inpatient
    // references sum to 6, where a plain Union would merge the rows and give 3.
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
