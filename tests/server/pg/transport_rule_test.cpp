// What the link asks of libpq for a department server: a server not on
// this machine that nothing else chose a mode for is reached with
// sslmode=verify-full against a file of authorities; a choice made in the
// settings, the service file or the environment stands, in libpq's order;
// a server on this machine keeps libpq's default. Read from the connection
// string libpq parses.

#include "server/pg/link.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <map>
#include <utility>
#include <vector>

namespace {

using server::pg::Settings;

// The sslrootcert a row expects where nobody has named an authority, so that the link must. The
// tests compare it as text: PQconninfoParse does not open the file.
constexpr const char *System = "/etc/ssl/certs/ca-certificates.crt";

// The environment libpq reads, set for one case and put back after it.
class Environment {
public:
    // Takes the variables away as well as keeping them, so that a PGSSLMODE or PGHOST set on the
    // machine running the tests cannot decide a case. Build it before a case sets its own
    // variables, or it would clear those too.
    Environment()
    {
        for (const char *name : Names) {
            // A variable that is not set gets no entry in kept_, which is how the destructor knows
            // to remove it again. One set to an empty text counts as set and is kept.
            if (qEnvironmentVariableIsSet(name)) kept_[name] = qgetenv(name);
            qunsetenv(name);
        }
    }
    // Also undoes what a case put there with qputenv, and runs when a failed ASSERT leaves the
    // test early, so the next case starts from the same state.
    ~Environment()
    {
        for (const char *name : Names) {
            if (const auto it = kept_.find(name); it != kept_.end())
                qputenv(name, it->second);
            else
                qunsetenv(name);
        }
    }
    // A variable that a case sets must stand here: one left out would neither be cleared before
    // the case nor put back after it, and would leak into the cases that follow.
    static constexpr const char *Names[] = {"PGSSLMODE",  "PGREQUIRESSL", "PGSSLROOTCERT", "PGHOST",
                                            "PGHOSTADDR", "PGSERVICE",    "PGSERVICEFILE", "PGSYSCONFDIR"};

private:
    // Keyed by the pointer, not by the text. This works because both loops take their pointers
    // from Names; a lookup with an equal literal from elsewhere could miss.
    std::map<const char *, QByteArray> kept_;
};

// The sslmode and sslrootcert of the connection string, "-" for none.
std::pair<QString, QString> asked(const Settings &settings)
{
    char *error = nullptr;
    // PQconninfoParse reads the string alone and adds nothing from the environment, a service file
    // or libpq's defaults. A "-" from this function therefore means that the link left the option
    // out.
    PQconninfoOption *options = PQconninfoParse(settings.conninfo().toUtf8().constData(), &error);
    if (!options) {
        ADD_FAILURE() << "libpq does not take " << settings.conninfo().toStdString() << ": " << error;
        PQfreemem(error);
        // Two empty strings, which no row expects, so the caller's comparison fails as well.
        return {};
    }
    std::pair<QString, QString> found{QStringLiteral("-"), QStringLiteral("-")};
    // libpq ends the array with an entry whose keyword is null. An option the string does not name
    // is in the array too, with a null val.
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (qstrcmp(o->keyword, "sslmode") == 0) found.first = QString::fromUtf8(o->val);
        if (qstrcmp(o->keyword, "sslrootcert") == 0) found.second = QString::fromUtf8(o->val);
    }
    // Frees the values along with the array; `found` holds its own copies by now.
    PQconninfoFree(options);
    return found;
}

// Leaves sslmode, caFile and service for the case to fill in. An empty host stands for settings
// that name none, which leaves the server to the service or the environment.
Settings onHost(const char *host)
{
    Settings s;
    s.host = QString::fromUtf8(host);
    s.port = 5432;
    s.database = QStringLiteral("radiology");
    return s;
}

TEST(TransportRule, AServerNotOnThisMachineIsVerifiedUnlessTheSettingsChoseOtherwise)
{
    // One for the whole loop is enough, since no row here sets a variable.
    const Environment clean;
    struct Case {
        // An empty sslmode or caFile means that the settings chose none; "-" in the wanted values
        // means that the option must be missing from the string.
        const char *name, *host, *sslmode, *caFile, *wantMode, *wantRoot;
    };
    const Case cases[] = {
        {"a name", "db.hospital.local", "", "", "verify-full", System},
        {"an address", "192.0.2.2", "", "", "verify-full", System},
        {"next to loopback", "128.0.0.1", "", "", "verify-full", System},
        {"an IPv6 address", "::2", "", "", "verify-full", System},
        {"a name beginning with localhost", "localhost.example.org", "", "", "verify-full", System},
        {"a list with one server elsewhere", "localhost,db.hospital.local", "", "", "verify-full", System},
        {"the department's own authority", "db.hospital.local", "", "/etc/radiology/ca.pem", "verify-full",
         "/etc/radiology/ca.pem"},
        {"disable chosen", "db.hospital.local", "disable", "", "disable", "-"},
        {"prefer chosen, with an authority", "db.hospital.local", "prefer", "/etc/radiology/ca.pem", "prefer",
         "/etc/radiology/ca.pem"},
        {"verify-ca chosen", "db.hospital.local", "verify-ca", "", "verify-ca", "-"},
        {"libpq's socket", "", "", "", "-", "-"},
        {"a socket's folder", "/var/run/postgresql", "", "", "-", "-"},
        {"an abstract socket", "@radiology", "", "", "-", "-"},
        {"localhost", "LocalHost", "", "", "-", "-"},
        {"loopback", "127.0.0.1", "", "", "-", "-"},
        {"elsewhere in 127/8", "127.9.8.7", "", "", "-", "-"},
        {"IPv6 loopback", "::1", "", "", "-", "-"},
        {"IPv4 loopback as IPv6", "::ffff:127.0.0.1", "", "", "-", "-"},
        {"a list all on this machine", "localhost,127.0.0.2,/tmp", "", "", "-", "-"},
        {"an authority on this machine", "localhost", "", "/etc/radiology/ca.pem", "-",
         "/etc/radiology/ca.pem"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = onHost(c.host);
        s.sslmode = QString::fromUtf8(c.sslmode);
        s.caFile = QString::fromUtf8(c.caFile);
        EXPECT_EQ(asked(s), std::make_pair(QString::fromUtf8(c.wantMode), QString::fromUtf8(c.wantRoot)));
    }
}

TEST(TransportRule, TheEnvironmentAndTheServiceFileChooseAsLibpqReadsThem)
{
    QTemporaryDir folder;
    const QString userFile = folder.filePath(QStringLiteral("user_service.conf"));
    const QString systemFolder = folder.filePath(QStringLiteral("etc"));
    QDir().mkpath(systemFolder);
    // A failed ASSERT in here leaves the lambda, not the test. The file is closed, and so written
    // out, when `f` goes out of scope.
    const auto write = [](const QString &path, const char *text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // libpq takes a group's lines verbatim, its first of a key, and the
    // group from the first file holding it.
    write(userFile, "# the department's servers\n"
                    "[remote]\nhost=db.hospital.local\ndbname=radiology\n\n"
                    "[remote_prefer]\n  host=db.hospital.local\nsslmode=prefer\n"
                    "[remote_own_authority]\nhost=db.hospital.local\nsslrootcert=/srv/ca.pem\n"
                    "[socket]\nhost=/var/run/postgresql\n"
                    "[by_address]\nhost=db.hospital.local\nhostaddr=127.0.0.1\n"
                    "[old_require]\nhost=db.hospital.local\nrequiressl=1\n"
                    "[first_counts]\nhost=127.0.0.1\nhost=db.hospital.local\n");
    // This second [remote] is on localhost to show which file wins: the rows using "remote"
    // without a host of their own still expect verify-full, which holds only if the user's file is
    // read first.
    write(QDir(systemFolder).filePath(QStringLiteral("pg_service.conf")),
          "[in_system_file]\nhost=db.hospital.local\nsslmode=disable\n"
          "[remote]\nhost=localhost\n");

    struct Case {
        const char *name, *service, *host;
        std::vector<std::pair<const char *, const char *>> environment;
        const char *wantMode, *wantRoot;
    };
    const Case cases[] = {
        {"a service naming no mode", "remote", "", {}, "verify-full", System},
        {"a service naming prefer", "remote_prefer", "", {}, "-", "-"},
        {"a service naming its authority", "remote_own_authority", "", {}, "verify-full", "-"},
        {"a service on a socket", "socket", "", {}, "-", "-"},
        {"a service reaching loopback by address", "by_address", "", {}, "-", "-"},
        {"a service asking for TLS the old way", "old_require", "", {}, "-", "-"},
        {"a service's first host", "first_counts", "", {}, "-", "-"},
        {"the settings' host before the service's", "remote", "localhost", {}, "-", "-"},
        {"the system's service file", "in_system_file", "", {}, "-", "-"},
        {"PGSERVICE naming the service", "", "", {{"PGSERVICE", "remote"}}, "verify-full", System},
        {"PGSSLMODE", "", "db.hospital.local", {{"PGSSLMODE", "disable"}}, "-", "-"},
        {"PGREQUIRESSL", "", "db.hospital.local", {{"PGREQUIRESSL", "1"}}, "-", "-"},
        {"PGSSLROOTCERT", "", "db.hospital.local", {{"PGSSLROOTCERT", "/srv/ca.pem"}}, "verify-full", "-"},
        {"PGHOST elsewhere", "", "", {{"PGHOST", "db.hospital.local"}}, "verify-full", System},
        {"PGHOST a socket", "", "", {{"PGHOST", "/tmp"}}, "-", "-"},
        {"PGHOSTADDR on loopback", "", "db.hospital.local", {{"PGHOSTADDR", "127.0.0.1"}}, "-", "-"},
        {"PGSSLMODE beside a service naming no mode", "remote", "", {{"PGSSLMODE", "prefer"}}, "-", "-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new one for each row, so that one row's variables are gone before the next row begins.
        const Environment clean;
        qputenv("PGSERVICEFILE", userFile.toUtf8());
        qputenv("PGSYSCONFDIR", systemFolder.toUtf8());
        for (const auto &[name, value] : c.environment)
            qputenv(name, value);
        Settings s = onHost(c.host);
        // Left empty in the PGSERVICE row, so that the service can come from the variable alone.
        s.service = QString::fromUtf8(c.service);
        EXPECT_EQ(asked(s), std::make_pair(QString::fromUtf8(c.wantMode), QString::fromUtf8(c.wantRoot)));
    }
}

// libpq's own reading of a service named by PGSERVICE (PQconndefaults): the
// host and hostaddr it found, "-" for none.
std::pair<QString, QString> libpqHosts()
{
    std::pair<QString, QString> found{QStringLiteral("-"), QStringLiteral("-")};
    // Unlike PQconninfoParse, this fills in the environment and the service that PGSERVICE names,
    // so it shows where libpq would connect.
    PQconninfoOption *options = PQconndefaults();
    // Null means that libpq ran out of memory. The "-" for the host then fails the row, as every
    // row names a host.
    if (!options) return found;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (qstrcmp(o->keyword, "host") == 0) found.first = QString::fromUtf8(o->val);
        if (qstrcmp(o->keyword, "hostaddr") == 0) found.second = QString::fromUtf8(o->val);
    }
    PQconninfoFree(options);
    return found;
}

// Service files as departments write them, read by libpq and by the rule:
// where libpq finds the server is where the rule judges it, whatever the
// group line carries after its bracket. Each row writes out where libpq
// finds the server (checked against libpq's own reading) and what the rule
// then asks for.
TEST(TransportRule, JudgesTheServerWhereLibpqsReadingOfTheServiceFilePutsIt)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("pg_service.conf"));
    struct Case {
        // `host` and `hostaddr` are what libpq must find, `wantMode` what the link must then ask
        // for. The authority is not compared in this test.
        const char *name, *text, *host, *hostaddr, *wantMode;
        std::vector<std::pair<const char *, const char *>> environment = {};
    };
    const Case cases[] = {
        {"a comment after the group's bracket", "[dept] # main server\nhost=db.hospital.local\n",
         "db.hospital.local", "-", "verify-full"},
        {"a word after the group's bracket", "[dept]x\nhost=db.hospital.local\n", "db.hospital.local", "-",
         "verify-full"},
        {"spaces around the group line", "   [dept]   \nhost=db.hospital.local\n", "db.hospital.local", "-",
         "verify-full"},
        {"a commented group line on this machine", "[dept] ; local\nhost=localhost\n", "localhost", "-", "-"},
        {"an address elsewhere beside a local name",
         "[dept] # by address\nhost=localhost\nhostaddr=192.0.2.7\n", "localhost", "192.0.2.7",
         "verify-full"},
        {"a group of a longer name first", "[department]\nhost=127.0.0.1\n[dept]\nhost=db.hospital.local\n",
         "db.hospital.local", "-", "verify-full"},
        {"the group's first host line", "[dept] #\nhost=127.0.0.1\nhost=db.hospital.local\n", "127.0.0.1",
         "-", "-"},
        {"a prefer named after a commented group line",
         "[dept] # in clear on purpose\nhost=db.hospital.local\nsslmode=prefer\n", "db.hospital.local", "-",
         "-"},
        {"PGHOST where the group names no host",
         "[dept] # no host\ndbname=radiology\n",
         "db.hospital.local",
         "-",
         "verify-full",
         {{"PGHOST", "db.hospital.local"}}},
        {"the group's host before PGHOST",
         "[dept] # main\nhost=db.hospital.local\n",
         "db.hospital.local",
         "-",
         "verify-full",
         {{"PGHOST", "localhost"}}},
        {"PGHOSTADDR on loopback beside the group's name",
         "[dept] # main\nhost=db.hospital.local\n",
         "db.hospital.local",
         "127.0.0.1",
         "-",
         {{"PGHOSTADDR", "127.0.0.1"}}},
        {"PGSSLMODE beside a commented group",
         "[dept] # main\nhost=db.hospital.local\n",
         "db.hospital.local",
         "-",
         "-",
         {{"PGSSLMODE", "require"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Environment clean;
        {
            // The block closes the file before libpq and the link read it; without it the text
            // could still be in the buffer.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.text);
        }
        qputenv("PGSERVICEFILE", file.toUtf8());
        // A folder that is not created, so that no system service file of the test machine takes
        // part.
        qputenv("PGSYSCONFDIR", folder.filePath(QStringLiteral("none")).toUtf8());
        qputenv("PGSERVICE", "dept");
        for (const auto &[name, value] : c.environment)
            qputenv(name, value);
        // Checked first, so that a row mistaken about libpq is told apart from a link that judges
        // wrongly. It needs PGSERVICE still set, the one way PQconndefaults learns of the service
        // here.
        EXPECT_EQ(libpqHosts(), std::make_pair(QString::fromUtf8(c.host), QString::fromUtf8(c.hostaddr)))
            << "libpq reads the row otherwise";
        EXPECT_EQ(asked(onHost("")).first, QString::fromUtf8(c.wantMode)) << "PGSERVICE";
        // With the variable gone, the second pass can find the group only through the settings,
        // and must reach the same mode.
        qunsetenv("PGSERVICE");
        Settings named = onHost("");
        named.service = QStringLiteral("dept");
        EXPECT_EQ(asked(named).first, QString::fromUtf8(c.wantMode)) << "the settings' service";
    }
}

} // namespace
