/*
 * Carries a run from the application object to its exit status: the one-copy lock, the backend
 * choice, the hooks, the main window, the event loop and the tear-down, in that order. Each step
 * relies on the ones before it, and a failure before the hooks returns with nothing to tear down.
 * The main window reports the end through a callback that sets a flag and stops the loop, so an
 * end during its own load is noticed too. The start-step functions share one note window, which
 * they can open and close at any point of the start.
 */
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
#include "platform/settings/settings.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

namespace app {

namespace {
QPointer<QLabel> &startStepWindow()
{
    // Holds no ownership: the pointer turns null by itself when the label is deleted, and the next
    // step then makes a new one.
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
    // Cleared first: the callback refers to a local variable of RunProgram, and a window going
    // down in the next step must not call it.
    frmMain::SetProgramEnd({});
    platform::DestroyAllForms();
    components::ReleaseComponents();
    common::SetUserSession({});
}

int RunProgram(int argc, char **argv, const std::function<void()> &chooseBackend)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("radiology"));

    platform::SingleInstance instance;
    // Two cases end here: a lock that could not be taken has a failure text and gives status 1,
    // another running copy has none and gives 0.
    if (!instance.isFirst()) {
        if (!instance.failure().isEmpty()) {
            platform::MsgBox(
                instance.failure() +
                    QStringLiteral(".\n\nNo other copy of the program is running, but without its "
                                   "lock the program does not start."),
                platform::vbCritical, common::ProgramTitle);
            return 1;
        }
        platform::MsgBox(QStringLiteral("Another instance of an application is already running.\n"
                                        "Check on machine's application list."),
                         platform::vbInformation, common::ProgramTitle);
        return 0;
    }
    if (chooseBackend) {
        try {
            chooseBackend();
        } catch (const platform::SettingsError &e) {
            platform::MsgBox(e.message() +
                                 QStringLiteral(".\n\nThe program does not start without the workstation's "
                                                "settings: they name the department's server. Have the file "
                                                "put right, then start the program again."),
                             platform::vbCritical, common::ProgramTitle);
            return 1;
        }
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
    // An exit asked for before the loop runs has no effect on a later exec, so the flag decides
    // whether to enter it at all.
    if (!programEnded && frmMain::Default().IsLoaded()) code = QApplication::exec();
    TearDownProgram();
    return code;
}

} // namespace app
