// The program as the tests start it in a process of its own: the same start
// routine as the radiology executable, with a scripted user instead of a
// person at the keyboard. The user logs in with the employee code and
// password given, waits until the main window is up and idle, and leaves
// with Esc. Every message box is printed on standard error and answered with
// its default button, but for Retry, which would ask again for ever while
// nobody mends what failed: it is left as Esc leaves it. Any other window
// shown modal is closed.
//
//   radiology_scripted <employee code> <password>
//
// The data folder, settings and runtime folders come from the environment,
// as for the program itself; RAD_TEST_FULL_FOLDER names a folder whose disk
// is made full (support/full_disk.h).

#include "app/frmmain.h"
#include "app/start_routine.h"
#include "components/currentuser.h"
#include "components/logindialog.h"
#include "entry/backend.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"

#include "support/full_disk.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

class ScriptedUser : public platform::Dialogs {
public:
    ScriptedUser(QString code, QString password) : code_(std::move(code)), password_(std::move(password))
    {
        platform::InstallDialogs(this);
    }
    ~ScriptedUser() override { platform::InstallDialogs(nullptr); }

    int MessageBox(const platform::Message &message) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
        const int answer = message.defaultAnswer();
        return answer == platform::vbRetry ? message.escapeAnswer() : answer;
    }
    std::optional<QString> InputBox(const QString &prompt, const QString &, const QString &) override
    {
        std::fprintf(stderr, "input box: %s\n", qPrintable(prompt));
        return std::nullopt;
    }
    std::optional<QString> OpenFile(const platform::FileDialogRequest &) override { return std::nullopt; }
    std::optional<platform::SaveFileChoice> ChooseSaveFile(const platform::FileDialogRequest &) override
    {
        return std::nullopt;
    }
    std::optional<QColor> ChooseColor(const QColor &) override { return std::nullopt; }
    bool ChoosePrinter(QPrinter &) override { return false; }
    void PopupMenu(platform::Form &, platform::Menu &) override {}

    void ShowModal(platform::Form &form) override
    {
        QPointer<platform::Form> guard(&form);
        form.show();
        ui::Activate(form);
        if (form.Name() == QLatin1String("frmUserLogin")) {
            auto &login = static_cast<KESTRA_User::frmUserLogin &>(form);
            ui::Type(login.txtEmployeeCode, code_);
            ui::Type(login.txtPassword, password_);
            ui::Click(login.cmdOK);
            if (guard && guard->isVisible()) ui::Click(login.cmdCancel); // refused: give up
            leaveWhenIdle();
        } else {
            std::fprintf(stderr, "window: %s\n", qPrintable(form.Name()));
        }
        if (guard && guard->isVisible()) guard->Unload();
    }

private:
    // Esc on the main window once it is up and the program waits for the
    // user in its own event loop (no window modal, no start-up step running).
    void leaveWhenIdle()
    {
        auto *timer = new QTimer(QCoreApplication::instance());
        QObject::connect(timer, &QTimer::timeout, timer, [timer] {
            frmMain &main = frmMain::Default();
            if (QThread::currentThread()->loopLevel() != 1 || !main.IsLoaded() || !main.isVisible()) return;
            timer->stop();
            timer->deleteLater();
            std::fprintf(stderr, "leaving with Esc\n");
            QWidget *focus = main.focusWidget() ? main.focusWidget() : &main;
            ui::PressQt(focus, Qt::Key_Escape);
        });
        timer->start(50);
    }

    QString code_, password_;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fputs("usage: radiology_scripted <employee code> <password>\n", stderr);
        return 2;
    }
    ScriptedUser user(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    // A disk with no room left under the folder the environment names.
    std::unique_ptr<FullDisk> full;
    if (!qEnvironmentVariableIsEmpty("RAD_TEST_FULL_FOLDER"))
        full = std::make_unique<FullDisk>(qEnvironmentVariable("RAD_TEST_FULL_FOLDER"));
    int count = argc - 2;
    argv[2] = argv[0];
    // The backend the radiology executable chooses. What the start shows
    // while a step takes a while is printed too.
    return app::RunProgram(count, argv + 2, [] {
        backend::Choose([](const QString &step) {
            std::fprintf(stderr, "start step: %s\n", qPrintable(step));
            app::ShowStartStep(step);
        });
    });
}
