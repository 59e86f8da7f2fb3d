#include "app/start_routine.h"

#include "app/frmmain.h"
#include "app/hooks.h"
#include "common/messages.h"
#include "common/session.h"
#include "components/program.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"

#include <QApplication>

namespace app {

void TearDownProgram()
{
    frmMain::SetProgramEnd({});
    platform::DestroyAllForms();
    components::ReleaseComponents();
    common::SetUserSession({});
}

int RunProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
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
    bool programEnded = false;
    frmMain::SetProgramEnd([&programEnded] {
        programEnded = true;
        QCoreApplication::exit(0);
    });
    QApplication::setQuitOnLastWindowClosed(false);

    InstallProgramHooks();
    frmMain::Default().Show();
    int code = 0;
    if (!programEnded && frmMain::Default().IsLoaded()) code = QApplication::exec();
    TearDownProgram();
    return code;
}

} // namespace app
