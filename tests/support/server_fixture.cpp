/*
 * Builds temporary data folders for tests of the embedded server and turns results into one line
 * of text that a test can compare. The fixture writes a small schema beside its data folder and
 * opens a connection whose options point at it. The upgrade helpers use two schemas in turn:
 * copySchemaFilesUpTo lays out a partial copy of the compiled-in files, and upgradedEmbeddedServer
 * opens one folder first with an earlier schema and then with no schema root set.
 */
#include "server_fixture.h"

#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace servertest {

std::map<QString, QString> baseSchema()
{
    std::map<QString, QString> files{
        {QStringLiteral("RADIOLOGY/001_base.sql"),
         QStringLiteral("CREATE TABLE tbPatient (PatientID INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " Name TEXT COLLATE RADCI, Nickname TEXT COLLATE RADCI,"
                        " Born DATETIME COLLATE RADDATE, Active BIT, Balance MONEY);\n"
                        "CREATE TABLE tbPicture (PictureID INTEGER PRIMARY KEY AUTOINCREMENT,"
                        " Caption TEXT COLLATE RADCI, Picture IMAGE);\n"
                        "CREATE TABLE tbDrawn (Number INTEGER NOT NULL UNIQUE);\n")},
        {QStringLiteral("BILLING/001_base.sql"),
         QStringLiteral(
             "CREATE TABLE tbCharge (ChargeID INTEGER PRIMARY KEY AUTOINCREMENT, PatientID INTEGER,"
             " Amount MONEY, ChargeDate DATETIME COLLATE RADDATE);\n")},
    };
    // The single row holds the database's own name, so the data a statement returns tells which
    // database it reached.
    for (const QString &name : server::databaseNames())
        files[name + QStringLiteral("/002_where.sql")] =
            QStringLiteral("CREATE TABLE tbWhere (Name TEXT);\nINSERT INTO tbWhere VALUES ('%1');\n")
                .arg(name);
    return files;
}

void copySchemaFilesUpTo(const QString &to, int version)
{
    copySchemaFilesUpTo(to, [version](const QString &) { return version; });
}

void copySchemaFilesUpTo(const QString &to, const std::function<int(const QString &database)> &version)
{
    const QString from = QStringLiteral(":/server/schema");
    QDirIterator it(from, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(from).relativeFilePath(path);
        const QString name = QFileInfo(path).fileName();
        // The leading digits make the number: "012_x.sql" has three of them and counts as 12. The
        // first folder of the relative path is the database whose version it is held against.
        int digits = 0;
        while (digits < name.size() && name.at(digits).isDigit())
            ++digits;
        // Templates (no number) are copied whole; a numbered file up to its
        // database's version.
        if (digits > 0 && name.left(digits).toInt() > version(relative.section(QLatin1Char('/'), 0, 0)))
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite, so a file already at the target fails the test. The
        // assertion leaves only this function; the caller runs on.
        ASSERT_TRUE(QFile::copy(path, target)) << target.toStdString();
    }
}

namespace {

// No rows give an empty text. Separators inside a value are not escaped, so one value "a|b" reads
// like two.
QString rowsText(const std::vector<std::vector<QVariant>> &rows)
{
    QStringList lines;
    for (const auto &row : rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << platform::valueText(v);
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char(';'));
}

} // namespace

QString allText(const platform::Recordset &rs)
{
    return rowsText(rs.Rows());
}

QString resultText(const server::ResultSet &result)
{
    return rowsText(result.rows);
}

server::ServerOptions testOptions(const QString &schemaRoot)
{
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.schemaRoot = schemaRoot;
    options.demoRoot = schemaRoot + QStringLiteral("/no-demo");
    options.durable = false;
    return options;
}

void ServerFixture::SetUp()
{
    ASSERT_TRUE(data_.isValid());
    const QString schema = data_.path() + QStringLiteral("/schema");
    writeFiles(schema, baseSchema());
    db = std::make_unique<server::EmbeddedConnection>(folder(), testOptions(schema));
    db->Open();
}

void ServerFixture::TearDown()
{
    // The clock is set through a free function, not on the connection, so one set by a test could
    // outlast the fixture.
    server::dialect::setClock({});
    // Released here, ahead of data_, whose destructor removes the folder.
    db.reset();
}

} // namespace servertest

namespace servertest {

UpgradedServer upgradedEmbeddedServer(const QString &folder, const QString &earlierSchema,
                                      const QStringList &rowsBefore)
{
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    options.schemaRoot = earlierSchema;
    {
        // Both are local to this block, so the session and then this hold on the server are
        // released before the same folder is opened again.
        auto earlier = server::Server::open(folder, options);
        auto session = earlier->openSession();
        for (const QString &sql : rowsBefore)
            session->executeNative(QStringLiteral("RADIOLOGY"), sql);
    }
    options.schemaRoot.clear();
    // The struct declares the server before the session, so the session is destroyed first.
    UpgradedServer upgraded;
    upgraded.server = server::Server::open(folder, options);
    upgraded.session = upgraded.server->openSession();
    return upgraded;
}

} // namespace servertest
