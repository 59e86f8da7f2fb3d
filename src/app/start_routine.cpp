#include "app/start_routine.h"

#include "app/frmmain.h"
#include "app/hooks.h"
#include "app/wait_note.h"
#include "common/messages.h"
#include "common/session.h"
#include "components/program.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace app {

namespace {
QPointer<QLabel> &startStepWindow()
{
    static QPointer<QLabel> window;
    return window;
}
} // namespace

void ShowStartStep(const QString &text)
{
    if (!qApp) return;
    ShowNote(startStepWindow(), text);
    // Painted before the step holds the program up; nothing the user does
    // is taken meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void EndStartStep()
{
    EndNote(startStepWindow());
}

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
