#include "lookups/inquiries.h"

#include "lookups/frmpatientfiles.h"
#include "lookups/frmrequestmaster.h"

#include <optional>

namespace {

struct PickedPatient {
    QString hospNum;
    QString name;
    QString radCode; // the radiologist code typed in the master file's search
};

// The first step: the requests master file. criteria and caption: nullptr
// when the caller sets nothing (the request inquiry), so the window keeps
// its own caption. The plain search text goes in before the caption, whose
// setting loads the window.
std::optional<PickedPatient> pickPatient(QString *criteria, const QString *caption)
{
    auto &w = frmRequestMaster::Default();
    if (criteria) w.SearchCriteria = *criteria;
    if (caption) w.SetCaption(*caption);
    w.Show(platform::vbModal);
    if (criteria) *criteria = w.SearchCriteria;
    if (!w.Valid) return std::nullopt;
    return PickedPatient{w.ResultCode, w.RecordName, w.RadCode};
}

} // namespace

namespace ModFunc {

QString ShowResultInquiry(QString &SearchCriteria)
{
    const auto patient = pickPatient(&SearchCriteria, &lookups::ResultInquiryTitle);
    if (!patient) return {};
    auto &w = frmResultsFile::Default();
    w.HospNum = patient->hospNum;
    w.PatientName = patient->name;
    w.RadCode = patient->radCode;
    w.FormTitle = QString(); // an empty title keeps the results window's own
    w.Show(platform::vbModal);
    return w.Valid ? w.ResultCode : QString();
}

QString ShowRequestInquiry()
{
    const auto patient = pickPatient(nullptr, nullptr);
    if (!patient) return {};
    auto &w = frmRequestFile::Default();
    w.HospNum = patient->hospNum;
    w.PatientName = patient->name;
    w.Show(platform::vbModal);
    return w.Valid ? w.ResultCode : QString();
}

} // namespace ModFunc
