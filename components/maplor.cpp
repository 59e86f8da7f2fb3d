/*
 * Writes a single label on the shared default form. ShowViewer sets it to viewer type and user and
 * opens the window; GetPACS then adds the request number without calling Show, so ShowViewer comes
 * first.
 */
#include "components/maplor.h"

#include "components/currentuser.h"

namespace Maplor {

void frmImageViewer::Design()
{
    SetCaption(QStringLiteral("Image Viewer"));
    Move(0, 0, 6000, 1800);
    lblStudy->Move(240, 240, 5400, 900);
}

QString clsthisclass::ViewerUser() const
{
    return user_ ? user_->employeecode() : QString();
}

void clsthisclass::ShowViewer()
{
    auto &w = frmImageViewer::Default();
    w.lblStudy->SetCaption(QStringLiteral("%1 %2").arg(viewertype, ViewerUser()));
    w.Show();
}

void clsthisclass::GetPACS(const QString &requestNum)
{
    request_ = requestNum;
    frmImageViewer::Default().lblStudy->SetCaption(
        QStringLiteral("%1 %2: request %3").arg(viewertype, ViewerUser(), requestNum));
}

} // namespace Maplor
