// A schema file, once shipped, creates the same tables, indexes and views
// for ever: data folders in use were built by it and are never built again.
// The schema of a folder built from the files through version 181 (the last
// release before the per-section tables came from templates) is kept in
// data/schema_through_181.txt, one object per line group; a change to what
// those files create shows here as the objects that differ.
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "support/server_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int ShippedVersion = 181;

// Every table, index and view of every database, as SQLite keeps them (the
// server's own tables left out), sorted; each by its database and own name,
// its text as its schema file wrote it (the server's file names another
// database's objects "D.<name>").
QString schemaOf(server::Server &srv)
{
    QStringList databases = server::databaseNames();
    databases.removeFirst();
    const QRegularExpression stored(
        QStringLiteral("\"(%1)\\.([^\"]*)\"").arg(databases.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption);
    QStringList objects;
    auto session = srv.openSession();
    auto stmt = session->prepareNative(
        QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master WHERE type IN "
                       "('table', 'index', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (stmt->step()) {
        const auto [database, name] = server::dialect::splitStoredName(stmt->value(1).toString());
        if (name.startsWith(QLatin1String("rad_"))) continue;
        objects << QStringLiteral("%1 %2.%3 on %4\n%5\n")
                       .arg(stmt->value(0).toString(), database, name,
                            server::dialect::splitStoredName(stmt->value(2).toString()).second,
                            stmt->value(3).toString().replace(stored, QStringLiteral("\\2")));
    }
    objects.sort();
    return objects.join(QLatin1Char('\n'));
}

TEST(ShippedSchema, FilesThroughTheLastReleaseCreateWhatTheyCreatedThen)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(QStringLiteral("schema"));
    servertest::copySchemaFilesUpTo(schema, ShippedVersion);
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.schemaRoot = schema;
    options.durable = false;
    auto srv = server::Server::open(dir.filePath(QStringLiteral("data")), options);
    const QString actual = schemaOf(*srv);

    QFile file(QStringLiteral(RAD_SOURCE_DIR "/tests/server/engine/data/schema_through_181.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString expected = QString::fromUtf8(file.readAll());
    if (actual == expected) return;

    // Name the objects that differ, not the whole schema.
    const QStringList was = expected.split(QStringLiteral("\n\n")), is = actual.split(QStringLiteral("\n\n"));
    for (const QString &object : was)
        if (!is.contains(object)) ADD_FAILURE() << "no longer created as it was:\n" << object.toStdString();
    for (const QString &object : is)
        if (!was.contains(object)) ADD_FAILURE() << "created anew:\n" << object.toStdString();
    QFile out(QStringLiteral(RAD_BINARY_DIR "/schema_through_181.actual.txt"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) out.write(actual.toUtf8());
}

} // namespace
