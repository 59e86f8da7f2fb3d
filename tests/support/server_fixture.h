#pragma once
// A data folder of the embedded server with a small schema of the tests' own.

#include "server/connection/embedded_connection.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace servertest {

// Writes <root>/<DATABASE>/<file> for each entry ("RADIOLOGY/001_base.sql").
inline void writeFiles(const QString &root, const std::map<QString, QString> &files)
{
    for (const auto &[path, text] : files) {
        const QString full = root + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
}

// Patients, pictures and charges across two databases, and a table in every
// database so that a batch can reach all of them.
std::map<QString, QString> baseSchema();

server::ServerOptions testOptions(const QString &schemaRoot);

// Every row of a recordset in its text forms: "a|b;c|d".
QString allText(const platform::Recordset &rs);
// The same of a result of the embedded server.
QString resultText(const server::ResultSet &result);

// The compiled-in schema files numbered up to `version`, with the templates
// they instantiate, copied under `to`: a database as a release that stopped
// at that file made it, for a test of the upgrade after it.
void copySchemaFilesUpTo(const QString &to, int version);
// The same with a version for each database (a file whose number passes
// its database's is left out; -1 leaves out every numbered one).
void copySchemaFilesUpTo(const QString &to, const std::function<int(const QString &database)> &version);

// An embedded server's data folder made under `folder` by the schema files
// under `earlierSchema` (an earlier release's), holding the rows the
// statements write (each run as it stands in RADIOLOGY), then opened by this
// release, which upgrades it: the server and a session on it.
struct UpgradedServer {
    std::shared_ptr<server::Server> server;
    std::unique_ptr<server::Session> session;
};
UpgradedServer upgradedEmbeddedServer(const QString &folder, const QString &earlierSchema,
                                      const QStringList &rowsBefore);

inline platform::FieldInfo namedField(const QString &name)
{
    platform::FieldInfo f;
    f.name = name;
    return f;
}

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString folder() const { return data_.path() + QStringLiteral("/data"); }

    QTemporaryDir data_;
    std::unique_ptr<server::EmbeddedConnection> db;
};

} // namespace servertest
