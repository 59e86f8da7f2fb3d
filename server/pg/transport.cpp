#include "server/pg/transport.h"

#include "server/pg/link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <arpa/inet.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#ifndef RAD_LIBPQ_SYSCONFDIR
#define RAD_LIBPQ_SYSCONFDIR "/etc/postgresql-common"
#endif

namespace server::pg {

namespace {

std::optional<QString> environment(const char *name)
{
    const char *value = std::getenv(name);
    if (!value) return std::nullopt;
    return QString::fromLocal8Bit(value);
}

// The lines of group `service` in `path`, as libpq reads a service file:
// each line trimmed, "#" lines and empty ones skipped, a line beginning
// "[name]" opening a group (whatever follows the bracket), "key=value" in
// it, taken verbatim. Nothing when the file has no such group (or cannot be
// read). Asked only whether the group names an sslmode: libpq's reading
// tells the mode, not whether its "prefer" was named or its default.
std::optional<QHash<QString, QString>> serviceGroup(const QString &path, const QString &service)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<QHash<QString, QString>> group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (group) break; // the end of the group wanted
            if (line.startsWith(QLatin1Char('[') + service + QLatin1Char(']'))) group.emplace();
            continue;
        }
        if (!group) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals);
        // The first of a key counts, as in libpq.
        if (!group->contains(key)) group->insert(key, line.mid(equals + 1));
    }
    return group;
}

// The group of the service named (by the settings, else PGSERVICE) in the
// first service file libpq finds it in; empty without a service.
QHash<QString, QString> serviceLines(const Settings &settings)
{
    QString service = settings.service;
    if (service.isEmpty()) service = environment("PGSERVICE").value_or(QString());
    if (service.isEmpty()) return {};
    const auto named = environment("PGSERVICEFILE");
    const QString user = named ? *named : QDir::home().filePath(QStringLiteral(".pg_service.conf"));
    if (QFileInfo::exists(user))
        if (auto group = serviceGroup(user, service)) return *group;
    const QString folder = environment("PGSYSCONFDIR").value_or(QStringLiteral(RAD_LIBPQ_SYSCONFDIR));
    if (auto group = serviceGroup(QDir(folder).filePath(QStringLiteral("pg_service.conf")), service))
        return *group;
    return {};
}

// Every option as libpq resolves it from the settings, the service file and
// the environment, read from a connection started and given up before it
// reaches for the network: an unusable port ends the start before a name
// is looked up or a socket opened.
QHash<QString, QString> libpqReading(const Settings &settings)
{
    std::vector<QByteArray> keys, values;
    const auto add = [&](const char *key, const QString &value) {
        if (value.isEmpty()) return;
        keys.emplace_back(key);
        values.push_back(value.toUtf8());
    };
    add("service", settings.service);
    add("host", settings.host);
    add("dbname", settings.database);
    add("user", settings.user);
    add("port", QStringLiteral("unusable"));
    std::vector<const char *> keywords, given;
    for (size_t i = 0; i < keys.size(); ++i) {
        keywords.push_back(keys[i].constData());
        given.push_back(values[i].constData());
    }
    keywords.push_back(nullptr);
    given.push_back(nullptr);
    QHash<QString, QString> read;
    PGconn *conn = PQconnectStartParams(keywords.data(), given.data(), 0);
    if (!conn) return read;
    if (PQconninfoOption *options = PQconninfo(conn)) {
        for (PQconninfoOption *o = options; o->keyword; ++o)
            if (o->val) read.insert(QString::fromUtf8(o->keyword), QString::fromUtf8(o->val));
        PQconninfoFree(options);
    }
    PQfinish(conn);
    return read;
}

bool isLocalEntry(const QString &entry)
{
    const QString host = entry.trimmed();
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'))) return true;
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QByteArray text = host.toLatin1();
    unsigned char v4[4], v6[16];
    if (inet_pton(AF_INET, text.constData(), v4) == 1) return v4[0] == 127;
    if (inet_pton(AF_INET6, text.constData(), v6) != 1) return false;
    static const unsigned char loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    return std::memcmp(v6, loopback, 16) == 0 || (std::memcmp(v6, mapped, 12) == 0 && v6[12] == 127);
}

} // namespace

bool isLocalHost(const QString &hosts)
{
    for (const QString &entry : hosts.split(QLatin1Char(',')))
        if (!isLocalEntry(entry)) return false;
    return true;
}

Transport transportOf(const Settings &settings)
{
    Transport transport;
    transport.sslmode = settings.sslmode;
    transport.rootCertificate = settings.caFile;
    if (!settings.sslmode.isEmpty()) return transport;
    // What libpq makes of the settings, its service file and the
    // environment is what it will connect with.
    const QHash<QString, QString> read = libpqReading(settings);
    // libpq reads "prefer" when nothing names a mode: a "prefer" named in
    // the environment or the service's group is a choice all the same.
    const QString mode = read.value(QStringLiteral("sslmode"));
    if ((!mode.isEmpty() && mode != QLatin1String("prefer")) || environment("PGSSLMODE") ||
        serviceLines(settings).contains(QStringLiteral("sslmode")))
        return transport;
    // The server is reached at its address when one is given, else at its
    // name; with neither, at libpq's socket.
    const QString hostAddress = read.value(QStringLiteral("hostaddr"));
    const QString host = read.value(QStringLiteral("host"));
    if (isLocalHost(hostAddress.isEmpty() ? host : hostAddress)) return transport;
    transport.sslmode = QStringLiteral("verify-full");
    transport.chosenHere = true;
    if (transport.rootCertificate.isEmpty() && read.value(QStringLiteral("sslrootcert")).isEmpty())
        transport.rootCertificate = QLatin1String(SystemAuthorities);
    return transport;
}

QString encryptionRefusal(const Settings &settings, const Transport &transport, const QString &why)
{
    if (!transport.chosenHere) return {};
    // libpq's words for a server it gave up on at the encryption: no TLS
    // offered, a certificate that did not verify or names another server,
    // a file of authorities it could not read. A server's own refusal
    // ("FATAL:") comes after the encryption was agreed.
    const bool atEncryption =
        !why.contains(QLatin1String("FATAL:")) &&
        (why.contains(QLatin1String("does not support SSL")) || why.contains(QLatin1String("certificate")) ||
         why.contains(QLatin1String("SSL error")));
    if (!atEncryption) return {};
    const QString authorities =
        transport.rootCertificate.isEmpty()
            ? QStringLiteral("the file of authorities the service file or PGSSLROOTCERT names")
            : transport.rootCertificate;
    return QLatin1String(why.endsWith(QLatin1Char('.')) ? " " : ". ") +
           QStringLiteral(
               "A department server that is not on this machine is reached only encrypted, with a "
               "certificate made out to the name it is reached by and signed by an authority of %1. "
               "A department whose server has a certificate of its own authority names the "
               "authority's file with %2; one whose server is to be reached without encryption, or "
               "without that check, says so on purpose with %3.")
               .arg(authorities, settings.words.ownAuthority, settings.words.allowClear);
}

} // namespace server::pg
