// The program's entry: it chooses the backend, then runs the start routine.
#include "app/start_routine.h"
#include "components/currentuser.h"
#include "platform/dialogs/dialogs.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"

#include <memory>
#include <optional>

namespace {

// The department's server as the workstation's settings name it, in the
// group "Server" of the program's settings:
//   Backend=postgresql, then Service (a service of pg_service.conf) or Host,
//   Port and Database; User and SSLMode when the department wants them.
// The password is never among them: libpq reads it from ~/.pgpass or the
// service file. Without Backend=postgresql the program works on the
// embedded server of the user's data folder.
std::optional<server::pg::Settings> departmentServer()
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
    return settings;
}

// A connection to the embedded server of the user's data folder. The first
// one opens the server; what it had to do to the folder (the files of an
// older release set aside after their conversion) is told to the user then,
// once, naming where they went.
std::shared_ptr<platform::Connection> embeddedConnection()
{
    server::ServerOptions options;
    // A step of the first open that takes a while is shown while it runs.
    options.tellStep = app::ShowStartStep;
    auto connection = std::make_shared<server::EmbeddedConnection>(QString(), options);
    static bool told = false;
    if (!told) {
        {
            struct StepEnds {
                ~StepEnds() { app::EndStartStep(); }
            } stepEnds;
            connection->Open();
        }
        told = true;
        for (const QString &note : connection->FolderNotes())
            platform::MsgBox(note, platform::vbInformation);
    }
    return connection;
}

// A connection to the department's server. The first one brings the
// department's database up to the program's schema when it is older: each
// step of that upgrade and each wait (for workstations of an older release,
// for another workstation's transaction) is shown while it runs.
std::shared_ptr<platform::Connection> departmentConnection(const server::pg::Settings &settings)
{
    server::schema::UpgradeOptions upgrade;
    upgrade.tellStep = app::ShowStartStep;
    auto connection = std::make_shared<server::PgConnection>(settings, true, upgrade);
    static bool opened = false;
    if (!opened) {
        struct StepEnds {
            ~StepEnds() { app::EndStartStep(); }
        } stepEnds;
        connection->Open();
        opened = true;
    }
    return connection;
}

} // namespace

int main(int argc, char **argv)
{
    platform::KeepFreedMemoryForReuse();
    // A server that cannot be reached fails the first connection, and the
    // start-up says so naming the server (the link's error names it).
    if (const auto settings = departmentServer()) {
        KESTRA_User::clsCurrentUser::SetConnectionFactory(
            [settings = *settings] { return departmentConnection(settings); });
    } else {
        KESTRA_User::clsCurrentUser::SetConnectionFactory(embeddedConnection);
    }
    return app::RunProgram(argc, argv);
}
