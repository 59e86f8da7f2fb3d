#include "entry/backend.h"

#include "app/start_routine.h"
#include "components/currentuser.h"
#include "platform/dialogs/dialogs.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <memory>
#include <optional>

namespace backend {

std::optional<server::pg::Settings> DepartmentServer()
{
    const QString application = QStringLiteral("KESTRARADIOLOGY");
    const QString group = QStringLiteral("Server");
    auto read = [&](const char *key) {
        return platform::GetSetting(application, group, QLatin1String(key)).trimmed();
    };
    if (read("Backend").compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0) return std::nullopt;
    server::pg::Settings settings;
    settings.service = read("Service");
    settings.host = read("Host");
    settings.port = read("Port").toInt();
    settings.database = read("Database");
    settings.user = read("User");
    settings.sslmode = read("SSLMode");
    settings.caFile = read("CAFile");
    // A refusal at the encryption names the lines that choose it here.
    const QString root = platform::SettingsRoot();
    const QString where =
        root.isEmpty() ? QStringLiteral("the workstation's settings (%1, group Server)").arg(application)
                       : QStringLiteral("the group [Server] of %1")
                             .arg(QDir(root).filePath(application + QStringLiteral(".ini")));
    settings.words.allowClear =
        QStringLiteral("the line SSLMode=disable (or SSLMode=prefer) in %1").arg(where);
    settings.words.ownAuthority = QStringLiteral("the line CAFile=FILE in %1").arg(where);
    return settings;
}

namespace {

// Opens a connection the component is handed. What its server's start
// shows while a step takes a while (a check of the folder, an upgrade) is
// taken down once it opened or failed, whichever of the program's
// connections started the server: a later one starts it again once every
// earlier one has closed.
void openShowingSteps(platform::Connection &connection)
{
    struct StepEnds {
        ~StepEnds() { app::EndStartStep(); }
    } stepEnds;
    connection.Open();
}

} // namespace

void Choose(const std::function<void(const QString &)> &tellStep)
{
    // A server that cannot be reached fails the first connection, and the
    // start-up says so naming the server (the link's error names it).
    if (const auto settings = DepartmentServer()) {
        // A connection brings the department's database up to the
        // program's schema when it is older: each step of that upgrade and
        // each wait (for workstations of an older release, for another
        // workstation's transaction) is shown while it runs.
        KESTRA_User::clsCurrentUser::SetConnectionFactory([settings = *settings, tellStep] {
            server::schema::UpgradeOptions upgrade;
            upgrade.tellStep = tellStep;
            auto connection = std::make_shared<server::PgConnection>(settings, true, upgrade);
            openShowingSteps(*connection);
            // The server's catalogue, which the first statement would wait
            // for, read while the log-in dialog is up.
            connection->ReadCatalogueAhead();
            return std::shared_ptr<platform::Connection>(connection);
        });
        return;
    }
    // The first connection opens the server; what it had to do to the
    // folder (the files of an older release set aside after their
    // conversion) is told to the user then, once, naming where they went.
    auto told = std::make_shared<bool>(false);
    KESTRA_User::clsCurrentUser::SetConnectionFactory([tellStep, told] {
        // The heap's free top made ready once, before the server's start:
        // the start's work and the user's first search write it without a
        // fault a page.
        static const bool heapReady = platform::ReadyHeapForWork(platform::FirstWorkBytes);
        (void)heapReady;
        server::ServerOptions options;
        options.tellStep = tellStep;
        // Told on the server's own thread: shown on the program's.
        options.tellTrouble = [](const QString &words) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [words] { platform::MsgBox(words, platform::vbExclamation); },
                Qt::QueuedConnection);
        };
        auto connection = std::make_shared<server::EmbeddedConnection>(QString(), options);
        openShowingSteps(*connection);
        if (!*told) {
            *told = true;
            for (const QString &note : connection->FolderNotes())
                platform::MsgBox(note, platform::vbInformation);
        }
        return std::shared_ptr<platform::Connection>(connection);
    });
}

} // namespace backend
