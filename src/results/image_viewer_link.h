#pragma once
// Opening a request's images in the archive's viewer from result entry: by
// an address the server builds (provider "URL") or through the in-house
// viewer bridge (provider "KESTRA"). Every opening is noted in the user's
// audit trail. Result entry calls OpenImageViewer with the window's values.

#include <QString>

namespace results {

// The archive's fixed credential, passed as both user name and password when
// the viewer is opened and closed. Never written to a log.
inline const QString PacsCredential = QStringLiteral("wevik");

// The window's values the viewer needs, as the fields show them.
struct ViewerRequest {
    QString requestNum;  // txtTransNum
    QString transNo;     // txtTransNo
    QString revenueId;   // propRevenueID
    QString hospNum;     // txtHospitalNo
    QString birth;       // txtBirth
    QString patientName; // txtPatientName
    QString radiologist; // txtRadio
};

// The server's viewer-address call for opening ("OEM_LOAD", '1' and the
// study) or for closing ("OEM_UNLOAD", '2', no study).
QString GenerateUrlStatement(const ViewerRequest &r, const QString &studyUid);
QString CloseViewerStatement(const ViewerRequest &r);

// Opens the viewer as the section's provider says; a failure on the way
// shows "[<provider>] Image Viewer is not installed (<number>)" and notes
// nothing.
void OpenImageViewer(const ViewerRequest &r);

} // namespace results
