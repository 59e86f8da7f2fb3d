// The department's server reached over a network, as a workstation reaches
// it with the settings docs/department-server.md gives (Backend, Host, Port, Database, no
// SSLMode): encrypted, and only when the server's certificate is signed by
// an authority the workstation trusts and made out to the name it reaches
// the server by. A cluster of the test's own listens on this machine's
// address that is not on loopback (so not "this machine" by the rule) and
// serves, in turn, a certificate of the test's authority for that address,
// one for another name, and no TLS at all; what pg_stat_ssl says of the
// session shows whether it is encrypted. Refusals name the settings file
// and the line that allows the server on purpose.

#include "entry/backend.h"
#include "platform/database/database.h"
#include "platform/settings/settings.h"
#include "server/pg/link.h"
#include "server/pg/transport.h"
#include "support/pg_test.h"
#include "support/test_authority.h"
#include "tools/risql_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <memory>
#include <optional>

namespace {

using platform::DbError;
using server::pg::Link;
using server::pg::Settings;

// This machine's own address off loopback (IPv4 first): reached without
// leaving the machine, yet not on this machine by the rule's words.
std::optional<QString> ownAddress()
{
    ifaddrs *all = nullptr;
    if (getifaddrs(&all) != 0) return std::nullopt;
    std::optional<QString> v4, v6;
    for (ifaddrs *i = all; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET6_ADDRSTRLEN] = {};
        if (i->ifa_addr->sa_family == AF_INET && !v4) {
            const auto *a = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
            if ((ntohl(a->sin_addr.s_addr) >> 24) == 127) continue;
            if (inet_ntop(AF_INET, &a->sin_addr, text, sizeof text)) v4 = QString::fromLatin1(text);
        } else if (i->ifa_addr->sa_family == AF_INET6 && !v6) {
            const auto *a = reinterpret_cast<const sockaddr_in6 *>(i->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr) || IN6_IS_ADDR_LOOPBACK(&a->sin6_addr) ||
                IN6_IS_ADDR_V4MAPPED(&a->sin6_addr))
                continue;
            if (inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text)) v6 = QString::fromLatin1(text);
        }
    }
    freeifaddrs(all);
    return v4 ? v4 : v6;
}

// What the test's server offers.
enum class Offer { ItsCertificate, AnotherNamesCertificate, NoTls };

// A cluster of the test's own (scripts/pg-cluster) on loopback, its socket
// and `address`, offering TLS with the certificates of `certificates`.
class NetworkCluster {
public:
    NetworkCluster(const QString &address, const QString &certificates)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PG_CLUSTER_LISTEN"), address);
        env.insert(QStringLiteral("PG_CLUSTER_SSL_DIR"), certificates);
        script(QStringLiteral("start"), env);
        QFile file(folder_.filePath(QStringLiteral("conninfo")));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("the test cluster gave no conninfo");
        maintenance_ = pgtest::settingsOf(QString::fromUtf8(file.readAll()).trimmed());
    }
    ~NetworkCluster()
    {
        try {
            script(QStringLiteral("stop"), QProcessEnvironment::systemEnvironment());
        } catch (const std::exception &e) {
            ADD_FAILURE() << e.what();
        }
    }

    int port() const { return maintenance_.port; }
    // Serves `offer` from the next connection on (the server restarted).
    void offer(Offer offer)
    {
        if (offer == offered_) return;
        Link admin(maintenance_);
        const char *name = offer == Offer::AnotherNamesCertificate ? "another" : "server";
        admin.exec(QStringLiteral("ALTER SYSTEM SET ssl = %1")
                       .arg(QLatin1String(offer == Offer::NoTls ? "off" : "on")));
        admin.exec(QStringLiteral("ALTER SYSTEM SET ssl_cert_file = 'ssl/%1.crt'").arg(QLatin1String(name)));
        admin.exec(QStringLiteral("ALTER SYSTEM SET ssl_key_file = 'ssl/%1.key'").arg(QLatin1String(name)));
        script(QStringLiteral("restart"), QProcessEnvironment::systemEnvironment());
        offered_ = offer;
    }

private:
    void script(const QString &action, const QProcessEnvironment &env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(RAD_SOURCE_DIR "/scripts/pg-cluster"), {action, folder_.path()});
        // Waited for to its end, however long a loaded machine takes (the
        // test's own time limit ends a hang).
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw std::runtime_error(
                ("pg-cluster " + action + " failed: " + QString::fromUtf8(p.readAll())).toStdString());
    }

    QTemporaryDir folder_;
    Settings maintenance_;
    Offer offered_ = Offer::ItsCertificate;
};

class ReachedEncrypted : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<QString> found = ownAddress();
        if (!found) GTEST_SKIP() << "This machine has no address but loopback to reach a server at.";
        address = *found;
        ASSERT_FALSE(server::pg::isLocalHost(address)) << address.toStdString();
        const QString names = QStringLiteral("IP:") + address;
        const testtls::Issued its = authority.issue("department server", names);
        const testtls::Issued another =
            authority.issue("department server", QStringLiteral("DNS:db.elsewhere.example"));
        const QString certificates = folder.filePath(QStringLiteral("certificates"));
        QDir().mkpath(certificates);
        testtls::writeFile(certificates + QStringLiteral("/server.crt"), its.certificate);
        testtls::writeFile(certificates + QStringLiteral("/server.key"), its.key);
        testtls::writeFile(certificates + QStringLiteral("/another.crt"), another.certificate);
        testtls::writeFile(certificates + QStringLiteral("/another.key"), another.key);
        authorityFile = folder.filePath(QStringLiteral("department-authority.pem"));
        testtls::writeFile(authorityFile, authority.pem());
        strangerFile = folder.filePath(QStringLiteral("stranger-authority.pem"));
        testtls::writeFile(strangerFile, testtls::Authority("Another department's authority").pem());
        cluster = std::make_unique<NetworkCluster>(address, certificates);
        platform::SetSettingsRoot(folder.filePath(QStringLiteral("settings")));
    }
    void TearDown() override { platform::SetSettingsRoot({}); }

    // The workstation's settings as docs/department-server.md gives them, with `more`
    // lines, read as the program reads them.
    Settings workstation(const QString &more = {}, const QString &host = {})
    {
        const QString dir = folder.filePath(QStringLiteral("settings"));
        QDir().mkpath(dir);
        settingsFile = dir + QStringLiteral("/KESTRARADIOLOGY.ini");
        QFile::remove(settingsFile);
        testtls::writeFile(settingsFile, QStringLiteral("[Server]\nBackend=postgresql\nHost=%1\nPort=%2\n"
                                                        "Database=postgres\nUser=postgres\n%3")
                                             .arg(host.isEmpty() ? address : host)
                                             .arg(cluster->port())
                                             .arg(more)
                                             .toUtf8());
        const std::optional<Settings> settings = backend::DepartmentServer();
        if (!settings) throw std::runtime_error("the settings name no department server");
        return *settings;
    }
    // Whether the session the settings open is encrypted, as the server
    // sees it; empty when it was refused (`refusal` holds why).
    std::optional<bool> encrypted(const Settings &settings)
    {
        refusal.clear();
        try {
            Link link(settings);
            return link.exec(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()"))
                .rows.at(0)
                .at(0)
                .toBool();
        } catch (const DbError &e) {
            refusal = e.Description();
            return std::nullopt;
        }
    }

    QTemporaryDir folder;
    testtls::Authority authority{"The department's own authority"};
    QString address, authorityFile, strangerFile, settingsFile, refusal;
    std::unique_ptr<NetworkCluster> cluster;
};

TEST_F(ReachedEncrypted, AWorkstationReachesOnlyTheServerItCanVerifyUnlessItsSettingsAllowOtherwise)
{
    struct Case {
        const char *name;
        Offer offer;
        QString lines;                 // besides the guide's
        std::optional<bool> encrypted; // nothing: refused
        const char *why = "";          // libpq's words of a refusal
        QString host = {};             // the guide's Host: this machine's address
    };
    const QString ca = QStringLiteral("CAFile=%1\n").arg(authorityFile);
    const Case cases[] = {
        {"the department's authority named", Offer::ItsCertificate, ca, true},
        {"the system's authorities only", Offer::ItsCertificate, QString(), std::nullopt,
         "certificate verify failed"},
        {"another authority named", Offer::ItsCertificate, QStringLiteral("CAFile=%1\n").arg(strangerFile),
         std::nullopt, "certificate verify failed"},
        {"no check, chosen on purpose", Offer::ItsCertificate, QStringLiteral("SSLMode=disable\n"), false},
        // On this machine nothing crosses a network: libpq's own default.
        {"reached on loopback", Offer::ItsCertificate, QString(), true, "", QStringLiteral("127.0.0.1")},
        {"a certificate for another name", Offer::AnotherNamesCertificate, ca, std::nullopt,
         "does not match host name"},
        {"another name, the name's check left out on purpose", Offer::AnotherNamesCertificate,
         ca + QStringLiteral("SSLMode=verify-ca\n"), true},
        {"no TLS offered", Offer::NoTls, ca, std::nullopt, "does not support SSL"},
        {"no TLS, allowed on purpose", Offer::NoTls, QStringLiteral("SSLMode=prefer\n"), false},
        {"no TLS on loopback", Offer::NoTls, QString(), false, "", QStringLiteral("127.0.0.1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cluster->offer(c.offer);
        const std::optional<bool> got = encrypted(workstation(c.lines, c.host));
        EXPECT_EQ(got, c.encrypted) << refusal.toStdString();
        if (c.encrypted) continue;
        EXPECT_TRUE(refusal.contains(QLatin1String(c.why))) << refusal.toStdString();
        EXPECT_TRUE(
            refusal.contains(QStringLiteral("the line SSLMode=disable (or SSLMode=prefer) in the group "
                                            "[Server] of %1")
                                 .arg(settingsFile)))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QStringLiteral("CAFile=FILE"))) << refusal.toStdString();
    }
}

TEST_F(ReachedEncrypted, RisqlDepartmentReachesTheServerAsAWorkstationDoes)
{
    if (!QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) GTEST_SKIP() << "risql is not built";
    const QStringList args{
        QStringLiteral("--department"), QStringLiteral("--host"),         address,
        QStringLiteral("--port"),       QString::number(cluster->port()), QStringLiteral("--user"),
        QStringLiteral("postgres"),     QStringLiteral("--database"),     QStringLiteral("radiology")};

    const ToolRun refused = risql(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("certificate verify failed")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QLatin1String("--sslmode disable (or --sslmode prefer)")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QLatin1String("--cafile FILE"))) << refused.err.toStdString();

    const ToolRun made = risql(args + QStringList{QStringLiteral("--cafile"), authorityFile});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QLatin1String("Created the database"))) << made.out.toStdString();

    cluster->offer(Offer::NoTls);
    const ToolRun clear = risql(args + QStringList{QStringLiteral("--cafile"), authorityFile});
    EXPECT_EQ(clear.exitCode, 1);
    EXPECT_TRUE(clear.err.contains(QLatin1String("does not support SSL"))) << clear.err.toStdString();
    EXPECT_TRUE(clear.err.contains(QLatin1String("--sslmode disable"))) << clear.err.toStdString();
    const ToolRun allowed = risql(args + QStringList{QStringLiteral("--sslmode"), QStringLiteral("prefer")});
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    EXPECT_TRUE(allowed.out.contains(QLatin1String("is up to date"))) << allowed.out.toStdString();
}

} // namespace
