#pragma once
// How a link reaches the department's server: encrypted, and to the
// department's own server, unless the department chose otherwise.
//
// libpq's default ("prefer") talks in clear to a server that offers no
// encryption and checks no certificate of one that does: each log-in
// brings an employee's stored password hash over that connection, and the
// program's self-update runs lines it reads from that server. So when
// nothing names an sslmode (not the workstation's settings, not the group
// of the service they name in the service file, not PGSSLMODE, nor the
// older PGREQUIRESSL=1) and the server is not on this machine, the link
// asks libpq for "verify-full": TLS, the server's certificate signed by an
// authority of a file of authorities (sslrootcert) and made out to the name
// the link reaches it by. That file is the department's own
// (Settings::caFile) when named, else the one the service file or
// PGSSLROOTCERT names, else the system's (SystemAuthorities, of the
// ca-certificates package). A server on this machine (a Unix socket,
// localhost, 127.0.0.0/8, ::1) keeps libpq's default: nothing crosses a
// network.
//
// What libpq gave, and still gives: a choice named wherever libpq reads one
// is taken as it stands, the settings before the service file before the
// environment; the service file is the one libpq reads (PGSERVICEFILE or
// ~/.pg_service.conf, then pg_service.conf in PGSYSCONFDIR or libpq's own
// folder), read as libpq reads it. A department that wants its server in
// clear says so on purpose (SSLMode=disable or prefer): a connection this
// rule refused at its encryption says how (Settings::words).

#include <QString>

namespace server::pg {

struct Settings;

// The system's file of certificate authorities.
inline constexpr const char *SystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

struct Transport {
    QString sslmode;         // for the connection string; empty: left to libpq
    QString rootCertificate; // sslrootcert for the connection string; empty: left to libpq
    bool chosenHere = false; // verify-full asked for by this rule, nothing else naming a mode
};

// What the link asks of libpq for the server `settings` name.
Transport transportOf(const Settings &settings);

// A host as libpq takes it (a comma-separated list of them) that is this
// machine: empty (libpq's socket), a socket's folder, localhost, an address
// of 127.0.0.0/8 or ::1 (or ::ffff:127.x.y.z).
bool isLocalHost(const QString &hosts);

// The words a refusal at the encryption ends with, when `why` (libpq's,
// untranslated) tells one and `transport` was chosen here; empty otherwise
// (the refusal still stands in libpq's words).
QString encryptionRefusal(const Settings &settings, const Transport &transport, const QString &why);

} // namespace server::pg
