// The note the start shows while the data folder is checked after a run that
// did not end properly goes once the check is done, whichever of the
// program's connections ran it: the first, or one made later (a log-off's
// new user component, after every earlier connection had closed and the
// folder was started again).

#include "app/start_routine.h"
#include "components/currentuser.h"
#include "components/registry.h"
#include "entry/backend.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char *Checking = "Checking the data folder after a run that did not end properly...";

// The notes on the screen that say the folder is being checked.
QStringList checkingNotesShown()
{
    QStringList shown;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *note = qobject_cast<QLabel *>(window);
            note && note->isVisible() && note->text().startsWith(QLatin1String(Checking)))
            shown << note->text();
    return shown;
}

// The mark a copy of the program killed at work leaves in the folder.
void leaveMarkOfAKilledRun(const QString &data)
{
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    QFile mark(QDir(data).filePath(
        QStringLiteral("server.db.running-%1-%2-1").arg(ended).arg(QDateTime::currentMSecsSinceEpoch())));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
}

} // namespace

TEST(StartStepNote, TheCheckingNoteGoesOnceTheCheckIsDoneWhicheverConnectionRanIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.filePath(QStringLiteral("data"));
    qputenv("RADIOLOGY_DATA_DIR", QFile::encodeName(data));
    // The folder of an earlier run, which ended in order.
    backend::Choose([](const QString &) {});
    components::CreateObject<KESTRA_User::clsCurrentUser>();
    struct Case {
        const char *name;
        bool first; // the program's first connection, or one made later
    } cases[] = {{"the first connection", true}, {"a later connection", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The program's start.
        QStringList told;
        backend::Choose([&told](const QString &step) {
            told << step;
            app::ShowStartStep(step);
        });
        // Its first user component made and let go, the folder with it.
        if (!c.first) components::CreateObject<KESTRA_User::clsCurrentUser>();
        leaveMarkOfAKilledRun(data);
        told.clear();
        const auto user = components::CreateObject<KESTRA_User::clsCurrentUser>();
        ASSERT_EQ(told.value(0).toStdString(), Checking);
        EXPECT_TRUE(checkingNotesShown().isEmpty()) << checkingNotesShown().join('\n').toStdString();
    }
    KESTRA_User::clsCurrentUser::SetConnectionFactory({});
    qunsetenv("RADIOLOGY_DATA_DIR");
}
