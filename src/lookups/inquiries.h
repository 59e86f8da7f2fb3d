#pragma once
// The result and request inquiries: first a patient from the requests master
// file, then one of that patient's results (frmResultsFile) or requests
// (frmRequestFile). Both windows are look-ups, so the chain is too.
//
//   QString criteria;
//   const QString requestNum = ModFunc::ShowResultInquiry(criteria);
//   if (!requestNum.isEmpty()) ...

#include <QString>

namespace lookups {
// The caption of the requests master file in the result inquiry.
inline const QString ResultInquiryTitle = QStringLiteral("Result Inquiry");
} // namespace lookups

namespace ModFunc {
// The chosen result's request number; "" when either window closed without
// a choice. `SearchCriteria` is the master file's search text, given and
// taken back.
QString ShowResultInquiry(QString &SearchCriteria);
// The chosen request number; "" when either window closed without a choice.
QString ShowRequestInquiry();
} // namespace ModFunc
