// A data folder made before the request rows carried their admission mark
// gets it on its next start, worked out for the rows it holds, and the
// server keeps it for rows written or renumbered afterwards.
#include "server/connection/embedded_connection.h"
#include "server/engine/server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The schema files of the program as they were before the mark.
void copySchemaBeforeTheMark(const QString &to)
{
    const QString from = QStringLiteral(RAD_SOURCE_DIR "/server/schema");
    for (const QString &database : QDir(from).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir().mkpath(to + QLatin1Char('/') + database);
        for (const QString &file :
             QDir(from + QLatin1Char('/') + database).entryList({QStringLiteral("*.sql")})) {
            if (database != QLatin1String("templates") && file.left(3).toInt() >= 605) continue;
            ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + database + QLatin1Char('/') + file,
                                    to + QLatin1Char('/') + database + QLatin1Char('/') + file));
        }
    }
}

// Request number -> the mark the request view shows ("" for none).
std::map<QString, QString> marks(server::Session &session)
{
    std::map<QString, QString> found;
    const auto results = session.execute(QStringLiteral(
        "SELECT RequestNum, IsInPatient FROM RADIOLOGY..tbRadiologyRequests ORDER BY RequestNum"));
    for (const auto &row : results.at(0).rows)
        found[platform::valueText(row[0])] = platform::valueText(row[1]);
    return found;
}

TEST(CurrentFilesMark, AnEarlierDataFolderGetsItAndTheServerKeepsIt)
{
    QTemporaryDir dir;
    const QString earlier = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    copySchemaBeforeTheMark(earlier);
    server::ServerOptions options;
    options.loadDemoData = false;
    options.registerProcedures = false;
    options.durable = false;
    options.schemaRoot = earlier;
    options.demoRoot = earlier + QStringLiteral("/no-demo");
    {
        auto srv = server::Server::open(data, options);
        auto session = srv->openSession();
        session->execute(QStringLiteral(
            "INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, IdNum, TransDate) VALUES "
            "('R1', 'XR', '100001', '2026-12-01'), ('R2', 'XR', '200002OPD', '2026-12-01'), "
            "('R3', 'XR', NULL, '2026-12-01'), ('R4', 'XR', '', '2026-12-01') "
            "INSERT INTO RADIOLOGY..tbNucMaster (RequestNum, RevenueID, IdNum, TransDate) VALUES "
            "('N1', 'NU', '300009', '2026-12-01')"));
    }

    options.schemaRoot.clear(); // the program's own files
    auto srv = server::Server::open(data, options);
    auto session = srv->openSession();
    EXPECT_EQ(marks(*session),
              (std::map<QString, QString>{{"N1", "1"}, {"R1", "1"}, {"R2", "0"}, {"R3", "0"}, {"R4", "0"}}));

    // Written and renumbered afterwards, as another program writes them.
    session->execute(
        QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, IdNum, TransDate) VALUES "
                       "('R5', 'XR', '100005', '2026-12-02'), ('R6', 'XR', '600006ER', '2026-12-02') "
                       "UPDATE RADIOLOGY..tbXRRequest SET IdNum = '700007OPD' WHERE RequestNum = 'R1' "
                       "UPDATE RADIOLOGY..tbXRRequest SET IdNum = '700008' WHERE RequestNum = 'R2' "
                       "UPDATE RADIOLOGY..tbXRRequest SET IsInPatient = 1 WHERE RequestNum = 'R3' "
                       "UPDATE RADIOLOGY..tbNucMaster SET IsInPatient = NULL WHERE RequestNum = 'N1'"));
    EXPECT_EQ(
        marks(*session),
        (std::map<QString, QString>{
            {"N1", "1"}, {"R1", "0"}, {"R2", "1"}, {"R3", "0"}, {"R4", "0"}, {"R5", "1"}, {"R6", "0"}}));
}

} // namespace
