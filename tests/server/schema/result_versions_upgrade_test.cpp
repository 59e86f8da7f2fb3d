// A data folder made before the versions list was read from an index gets
// the index on its next start, each version's text and numbers kept, and
// the list the result window shows is then read from the index alone,
// without going through the versions' texts.
#include "results/statements.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"

#include "platform/database/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The schema files of the program as they were before the index (585),
// of every database: a later file of one database may build on a file of
// another that comes with it.
void copySchemaBeforeTheVersionsIndex(const QString &to)
{
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/server/schema");
    for (const QString &folder : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(to + QLatin1Char('/') + folder);
        for (const QString &file :
             QDir(from + QLatin1Char('/') + folder).entryList({QStringLiteral("*.sql")})) {
            if (file.left(3).toInt() >= 585) continue;
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + folder + QLatin1Char('/') + file,
                                    to + QLatin1Char('/') + folder + QLatin1Char('/') + file));
        }
    }
}

// A version's text: pages of findings, each version's own.
QString versionText(int version)
{
    QString text = QStringLiteral("{\\rtf1\\ansi Version %1.\\par ").arg(version);
    for (int line = 1; line <= 600; ++line)
        text += QStringLiteral("Finding %1 of version %2: no focal lesion.\\par ").arg(line).arg(version);
    return text + QLatin1Char('}');
}

QString versionsPlan(sqlite3 *db, const QString &sql)
{
    QStringList plan;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(db));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return plan.join(QStringLiteral(" | "));
}

TEST(ResultVersionsIndex, AnEarlierDataFolderUpgradesKeepingEveryVersion)
{
    QTemporaryDir dir;
    const QString earlier = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    copySchemaBeforeTheVersionsIndex(earlier);
    server::ServerOptions options;
    options.loadDemoData = false;
    options.durable = false;
    options.schemaRoot = earlier;
    options.demoRoot = earlier + QStringLiteral("/no-demo");
    {
        auto srv = server::Server::open(data, options);
        auto session = srv->openSession();
        session->execute(QStringLiteral(
            "INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName) VALUES ('3001', 'Reyes', "
            "'Ana') "
            "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, Interpretation, VerifyDate, "
            "VerifyByID) "
            "VALUES ('R1', 'XR', 'The third text.', '2026-12-03 10:00:00', '3001')"));
        for (int version = 1; version <= 2; ++version)
            session->execute(
                QStringLiteral("INSERT INTO RADIOLOGY..tbXrResultHistory (RequestNum, RevenueID, Version, "
                               "Interpretation, VerifyDate, VerifybyID) VALUES ('R1', 'XR', %1, %2, "
                               "'2026-12-0%1 09:30:00', '3001')")
                    .arg(version)
                    .arg(platform::SqlLiteral(versionText(version))));
    }

    options.schemaRoot.clear(); // the program's own files, with the index
    auto srv = server::Server::open(data, options);
    auto session = srv->openSession();
    const auto kept = session->execute(QStringLiteral(
        "SELECT Version, VerifyDate, VerifybyID, Interpretation FROM RADIOLOGY..tbXrResultHistory "
        "WHERE RequestNum = 'R1' ORDER BY Version"));
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(kept[0].rows.size(), 2u);
    for (int version = 1; version <= 2; ++version) {
        const auto &row = kept[0].rows[size_t(version - 1)];
        EXPECT_EQ(platform::valueText(row[0]), QString::number(version));
        EXPECT_EQ(row[1].toDateTime(), QDateTime(QDate(2026, 12, version), QTime(9, 30)));
        EXPECT_EQ(platform::valueText(row[2]), QStringLiteral("3001"));
        EXPECT_EQ(platform::valueText(row[3]), versionText(version)) << "version " << version;
    }

    // The list the result window shows: each version, when and by whom it
    // was verified.
    const QString list =
        results::sql::ResultVersions(QStringLiteral("tbXrResultHistory"), QStringLiteral("R1"));
    const auto shown = session->execute(list + QStringLiteral(" ORDER BY 1"));
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].rows.size(), 2u);
    EXPECT_EQ(platform::valueText(shown[0].rows[0][0]), QStringLiteral("1"));
    EXPECT_EQ(platform::valueText(shown[0].rows[1][0]), QStringLiteral("2"));
    EXPECT_EQ(platform::valueText(shown[0].rows[1][1]), QStringLiteral("Dec  2 2026  9:30AM"));
    EXPECT_EQ(platform::valueText(shown[0].rows[1][2]).toStdString(), "Ana Reyes");
    // Read from the index alone, never from the versions' rows.
    const QString plan = versionsPlan(session->handle(), server::dialect::translateUncached(list).at(0).sql);
    EXPECT_TRUE(plan.contains(QLatin1String("USING COVERING INDEX ixtbXrResultHistoryVersions")))
        << plan.toStdString();
}

} // namespace
