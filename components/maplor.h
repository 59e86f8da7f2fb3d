#pragma once
// The in-house image viewer bridge: opens the archive's viewer for a
// request, as the user the program hands it.
//
//   auto viewer = components::CreateObject<Maplor::clsthisclass>();
//   viewer->SetKestraUser(components::Program.CurrentUser);
//   viewer->viewertype = "Radiologist";
//   viewer->ShowViewer();
//   viewer->GetPACS(requestNum);

#include "platform/forms/forms.h"

#include <QString>

#include <memory>

namespace KESTRA_User {
class clsCurrentUser;
}

namespace Maplor {

// The viewer's own small window: for whom and which request it shows.
class frmImageViewer : public platform::Form {
    RAD_FORM(frmImageViewer)
public:
    RAD_CONTROL(Label, lblStudy);

protected:
    void Design() override;
};

class clsthisclass {
public:
    static constexpr const char *ProgID = "Maplor.clsthisclass";

    void SetKestraUser(const std::shared_ptr<KESTRA_User::clsCurrentUser> &user) { user_ = user; }
    QString viewertype;
    // Shows the viewer's window (one per bridge).
    void ShowViewer();
    // Loads the request's study into the viewer.
    void GetPACS(const QString &requestNum);

    // What the viewer shows: for whom, as what, which request.
    QString ViewerUser() const;
    const QString &LoadedRequest() const { return request_; }

private:
    std::shared_ptr<KESTRA_User::clsCurrentUser> user_;
    QString request_;
};

} // namespace Maplor
