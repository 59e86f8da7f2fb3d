/*
 * Opens a request's images by the route that Prog.SetupPACSProvider names, then writes the audit
 * entry. The URL route looks up the study, passes it to the server's address procedure and gives
 * the joined answer to the desktop; the KESTRA route drives a viewer component directly. A
 * database or component error on either route ends in a message and skips the audit entry.
 */
#include "results/image_viewer_link.h"

#include "common/clsfunction.h"
#include "common/session.h"
#include "common/state.h"
#include "components/maplor.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/services/services.h"

#include <QStringList>

using platform::SqlLiteral;

namespace results {

namespace {

// The procedure takes its values by position: nine common ones, then the tail. Opening adds two
// for eleven in all, closing adds one for ten.
QString viewerCall(const ViewerRequest &r, const QString &mode, const QStringList &tail)
{
    QStringList values = {SqlLiteral(r.requestNum), SqlLiteral(r.revenueId),    SqlLiteral(r.hospNum),
                          SqlLiteral(mode),         SqlLiteral(PacsCredential), SqlLiteral(PacsCredential),
                          SqlLiteral(r.birth),      SqlLiteral(r.patientName),  SqlLiteral(r.radiologist)};
    for (const QString &t : tail)
        values << SqlLiteral(t);
    return QStringLiteral("radiology..spRadio_GenerateURL") + values.join(QLatin1Char(','));
}

QString studyUid(const ViewerRequest &r)
{
    // One arg call with all three values fills the markers in a single pass, so a value that
    // itself contains %2 is left as it is.
    platform::Recordset rs = common::Open(
        QStringLiteral("Select studyUID from Radiology..tbradiologyrequests  where hospnum = %1 and "
                       "RequestNum = %2 and RevenueID = %3")
            .arg(SqlLiteral(r.hospNum), SqlLiteral(r.requestNum), SqlLiteral(r.revenueId)));
    // With no matching request the study is an empty text, and the address procedure is still
    // called with it.
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("studyUID"));
}

void openByAddress(const ViewerRequest &r)
{
    platform::Recordset rs = common::Open(GenerateUrlStatement(r, studyUid(r)));
    QString address;
    // The address may be spread over several rows and is joined in the order they arrive, without
    // separators: "a?x=" with "1", then "&y=" with "2", gives "a?x=1&y=2".
    while (!rs.Eof()) {
        address += rs.Text(QStringLiteral("urlstring")) + rs.Text(QStringLiteral("urlfldvalue"));
        rs.MoveNext();
    }
    rs.Close();
    if (!address.isEmpty()) platform::OpenWithDesktop(address);
}

void openByBridge(const ViewerRequest &r)
{
    // User and viewer type are set before the viewer is shown, and GetPACS comes last. It receives
    // transNo, while the URL route identifies the request by requestNum.
    auto viewer = components::CreateObject<Maplor::clsthisclass>();
    viewer->SetKestraUser(components::Program.CurrentUser);
    viewer->viewertype = QStringLiteral("Radiologist");
    viewer->ShowViewer();
    viewer->GetPACS(r.transNo);
}

} // namespace

QString GenerateUrlStatement(const ViewerRequest &r, const QString &studyUid)
{
    return viewerCall(r, QStringLiteral("OEM_LOAD"), {QStringLiteral("1"), studyUid});
}

QString CloseViewerStatement(const ViewerRequest &r)
{
    return viewerCall(r, QStringLiteral("OEM_UNLOAD"), {QStringLiteral("2")});
}

void OpenImageViewer(const ViewerRequest &r)
{
    const QString provider = common::Prog.SetupPACSProvider;
    const bool url = provider == QLatin1String("URL"), bridge = provider == QLatin1String("KESTRA");
    if (url || bridge) {
        try {
            if (url)
                openByAddress(r);
            else
                openByBridge(r);
        } catch (const platform::DbError &e) {
            platform::MsgBox(
                QStringLiteral("[%1] Image Viewer is not installed (%2)").arg(provider).arg(e.Number()),
                platform::vbOKOnly);
            return;
        } catch (const components::ComponentError &e) {
            platform::MsgBox(
                QStringLiteral("[%1] Image Viewer is not installed (%2)").arg(provider).arg(e.Number()),
                platform::vbOKOnly);
            return;
        }
    }
    common::FunctionLib().Update_LogFile(
        common::Prog.CurrentEmployeeCode,
        QStringLiteral("Opened PACS Viewer of Patient: %1 and Request: %2. ").arg(r.hospNum, r.transNo));
}

} // namespace results
