// The start routine: one running copy per workstation user, then the main
// window, whose load logs the user in and prepares the department.
#include "app/frmmain.h"
#include "app/hooks.h"
#include "common/messages.h"
#include "components/currentuser.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"
#include "server/connection/embedded_connection.h"

#include <QApplication>

namespace {
bool programEnded = false;
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("radiology"));

    platform::SingleInstance instance;
    if (!instance.isFirst()) {
        platform::MsgBox(QStringLiteral("Another instance of an application is already running.\n"
                                        "Check on machine's application list."),
                         platform::vbInformation, common::ProgramTitle);
        return 0;
    }

    // The program ends when the main window unloads or the user exits: the
    // event loop stops (or never starts when the start-up failed).
    frmMain::SetProgramEnd([] {
        programEnded = true;
        QCoreApplication::exit(0);
    });
    QApplication::setQuitOnLastWindowClosed(false);

    // The program works on the embedded server of the user's data folder.
    KESTRA_User::clsCurrentUser::SetConnectionFactory(
        [] { return std::make_shared<server::EmbeddedConnection>(); });
    app::InstallProgramHooks();
    frmMain::Default().Show();
    int code = 0;
    if (!programEnded && frmMain::Default().IsLoaded()) code = QApplication::exec();
    platform::DestroyAllForms();
    return code;
}
