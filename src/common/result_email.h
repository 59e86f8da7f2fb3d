#pragma once
// E-mailing a verified result: the result is staged for the result report,
// exported as a PDF into Results_PDF under the program folder and sent to
// the patient's addresses through the mail service; the service then marks
// the result as sent (isReleased "1" when the request asked for e-mail, "2"
// otherwise).

#include <QString>

namespace platform {
class Form;
}

namespace ModFunc {

// Every failure is reported to the user and ends the sending. `busyWindow`
// (the worklist) shows the hourglass meanwhile.
void SendPatientResult(const QString &Gtype, const QString &HospNum, const QString &RequestNum,
                       const QString &IdNum, bool EmailRequested, platform::Form *busyWindow = nullptr);

// The PDF file of a request: <program folder>/Results_PDF/<HospNum>_<section><RequestNum>.pdf
QString ResultPdfPath(const QString &HospNum, const QString &RevenueID, const QString &RequestNum);
// "addr1;addr2;" in SortOrder order; "" when the patient has none.
QString PatientRecipientList(const QString &HospNum);

} // namespace ModFunc
