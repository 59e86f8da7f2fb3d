#pragma once
// The result and request inquiries, which chain two pick windows (first a
// patient from the request master picker, then one of that patient's
// results or requests), and the statements the polling timers run to count
// pending and package requests.
//
// The pick windows belong to other parts of the program; each registers how
// it is shown, once, when the program starts:
//
//   common::SetRequestMasterPicker([](QString *criteria, const QString &caption) {
//       auto &w = frmRequestMaster::Default();
//       if (criteria) w.SearchCriteria = *criteria;
//       w.SetCaption(caption);
//       w.Show(platform::vbModal);
//       if (criteria) *criteria = w.SearchCriteria;
//       return common::RequestMasterChoice{w.Valid, w.ResultCode, w.RecordName, w.RadCode};
//   });
//
// An inquiry whose windows are not registered answers "" without showing
// anything.

#include <QString>

#include <functional>
#include <optional>

namespace common {

struct RequestMasterChoice {
    bool Valid = false;
    QString ResultCode; // the patient's hospital number
    QString RecordName; // the patient's name
    QString RadCode;    // the radiologist code typed in its search
};

// criteria: nullptr when the caller sets nothing (the request inquiry).
using RequestMasterPicker = std::function<RequestMasterChoice(QString *criteria, const QString &caption)>;
// The chosen result's code, nullopt when the window closed without a choice.
using ResultsFilePicker = std::function<std::optional<QString>(
    const QString &hospNum, const QString &patientName, const QString &radCode, const QString &formTitle)>;
// The chosen request number, nullopt when the window closed without a choice.
using RequestFilePicker =
    std::function<std::optional<QString>(const QString &hospNum, const QString &patientName)>;

void SetRequestMasterPicker(RequestMasterPicker picker);
void SetResultsFilePicker(ResultsFilePicker picker);
void SetRequestFilePicker(RequestFilePicker picker);

// The caption of the request master picker in the result inquiry.
inline const QString ResultInquiryTitle = QStringLiteral("Result Inquiry");

} // namespace common

namespace ModFunc {
// The chosen result's code; "" when either window closed without a choice.
QString ShowResultInquiry(QString &SearchCriteria);
// The chosen request number; "" when either window closed without a choice.
QString ShowRequestInquiry();
} // namespace ModFunc

namespace StoredProcs {
// Counts pending requests (one row, TotalPending): every section when the
// set-up unifies them, else the current one.
QString PendingRequestsSql();
// Counts unprinted package requests of the wards (one row, TotalRequests);
// also left in Prog.SqlText.
QString PackageRequestsSql();
} // namespace StoredProcs
