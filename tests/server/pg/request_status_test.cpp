// Each request's status ('X' no result yet, 'Y' a result, 'V' a verified
// one) as the request search lists it and as the cancellation's search
// tests it, on both servers, after every kind of write to a section's
// requests and results: a result saved, verified, saved again, its
// verification taken back, moved to another request, taken away; a
// request written where its number's result is already there, taken away
// and written again, written from a copy of another row (which holds that
// row's status), renumbered onto a result.
#include "common/section_catalog.h"
#include "platform/database/database.h"
#include "support/demo_on_server.h"
#include "worklist/worklist_query.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Step {
    const char *what;
    const char *sql;                   // {Q} the section's request table, {R} its result table, {S} its form
    std::map<QString, QString> status; // request number -> status listed ("" not listed)
};

const Step steps[] = {
    {"a request written",
     "INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) VALUES "
     "('RS1', '{S}', 'ZSTATUS', '2026-12-01 08:00:00')",
     {{"RS1", "X"}}},
    {"its result drafted",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID) VALUES ('RS1', '{S}')",
     {{"RS1", "Y"}}},
    {"the result verified",
     "UPDATE RADIOLOGY..{R} SET VerifyDate = '2026-12-01 10:00:00' WHERE RequestNum = 'RS1'",
     {{"RS1", "V"}}},
    {"the verified result saved again",
     "UPDATE RADIOLOGY..{R} SET RadCode = 'D001' WHERE RequestNum = 'RS1'",
     {{"RS1", "V"}}},
    {"the verification taken back",
     "UPDATE RADIOLOGY..{R} SET VerifyDate = NULL WHERE RequestNum = 'RS1'",
     {{"RS1", "Y"}}},
    {"the result moved to another request",
     "INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) VALUES ('RS2', '{S}', "
     "'ZSTATUS', "
     "'2026-12-01 09:00:00'); UPDATE RADIOLOGY..{R} SET RequestNum = 'RS2' WHERE RequestNum = 'RS1'",
     {{"RS1", "X"}, {"RS2", "Y"}}},
    {"the result taken away",
     "DELETE FROM RADIOLOGY..{R} WHERE RequestNum = 'RS2'",
     {{"RS1", "X"}, {"RS2", "X"}}},
    {"a request written after its number's verified result",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID, VerifyDate) VALUES ('RS3', '{S}', '2026-12-02 "
     "10:00:00'); "
     "INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) VALUES ('RS3', '{S}', "
     "'ZSTATUS', "
     "'2026-12-02 08:00:00')",
     {{"RS3", "V"}}},
    {"that request taken away and written again",
     "DELETE FROM RADIOLOGY..{Q} WHERE RequestNum = 'RS3'; INSERT INTO RADIOLOGY..{Q} (RequestNum, "
     "RevenueID, "
     "LastName, TransDate) VALUES ('RS3', '{S}', 'ZSTATUS', '2026-12-02 08:00:00')",
     {{"RS3", "V"}}},
    {"requests written from copies of other rows",
     "DELETE FROM RADIOLOGY..{Q} WHERE RequestNum = 'RS3'; INSERT INTO RADIOLOGY..{Q} (RequestNum, "
     "RevenueID, "
     "LastName, TransDate, ResultStatus) VALUES ('RS3', '{S}', 'ZSTATUS', '2026-12-02 08:00:00', 'X'), "
     "('RS4', '{S}', 'ZSTATUS', '2026-12-03 08:00:00', 'V')",
     {{"RS3", "V"}, {"RS4", "X"}}},
    {"a request renumbered onto a drafted result",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID) VALUES ('RS5', '{S}'); UPDATE RADIOLOGY..{Q} SET "
     "RequestNum = 'RS5' WHERE RequestNum = 'RS2'",
     {{"RS2", ""}, {"RS5", "Y"}, {"RS1", "X"}}},
    {"a result taken away in the letter case of another",
     "DELETE FROM RADIOLOGY..{R} WHERE RequestNum = 'rs5'",
     {{"RS5", "X"}}},
};

QString text(platform::Recordset rs, const char *column)
{
    return rs.Eof() ? QString() : rs.Text(QLatin1String(column)).trimmed();
}

// Runs `each` with every section's request and result tables on both
// servers (the program's own catalog of the section kinds, as the request
// view joins them), the requests and results numbered RS.. of every section
// taken away first: the numbers are the same in every section. `write`
// runs a step's statement for the section.
template <typename Each> void onEverySection(Each each)
{
    for (const Server server : {Server::Embedded, Server::Department}) {
        SCOPED_TRACE(server == Server::Embedded ? "embedded server" : "department server");
        DemoOnServer place;
        const std::shared_ptr<platform::Connection> db = place.open(server);
        for (const common::SectionKind &section : common::SectionCatalog()) {
            SCOPED_TRACE(section.RequestTable.toStdString());
            for (const common::SectionKind &other : common::SectionCatalog())
                db->ExecuteAll(
                    QStringLiteral("DELETE FROM RADIOLOGY..%1 WHERE RequestNum LIKE 'RS%'; DELETE FROM "
                                   "RADIOLOGY..%2 WHERE RequestNum LIKE 'RS%'")
                        .arg(other.RequestTable, other.ResultTable));
            const auto write = [&](const char *sql) {
                db->ExecuteAll(QString::fromLatin1(sql)
                                   .replace(QLatin1String("{Q}"), section.RequestTable)
                                   .replace(QLatin1String("{R}"), section.ResultTable)
                                   .replace(QLatin1String("{S}"), section.Form));
            };
            each(*db, section, write);
        }
    }
}

TEST(RequestStatus, FollowsEveryWriteOfASectionsRequestsAndResultsOnBothServers)
{
    onEverySection([](platform::Connection &db, const common::SectionKind &, const auto &write) {
        for (const Step &step : steps) {
            SCOPED_TRACE(step.what);
            write(step.sql);
            for (const auto &[number, status] : step.status) {
                // The request search by the request's number, of every
                // section, shows its status; the cancellation's search lists
                // it only while it has no result.
                EXPECT_EQ(
                    text(db.Execute(
                             QStringLiteral("RADIOLOGY..spRadio_SearchRequest '0','','%1'").arg(number)),
                         "Status"),
                    status)
                    << number.toStdString();
                EXPECT_EQ(
                    text(db.Execute(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New '0','','%1'")
                                        .arg(number)),
                         "RequestNum"),
                    status == QLatin1String("X") ? number : QString())
                    << number.toStdString();
            }
        }
    });
}

// The radiologist of each request's result, as the request view gives it
// and as the worklist lists a radiologist's requests of every date, after
// every kind of write that may change it: a result written, verified,
// saved again with the radiologist in other letters and with another, moved
// to another request, taken away; a request written where its number's
// result is already there, written again from a copy of another row (which
// holds that row's radiologist), renumbered onto a result.
struct ReaderStep {
    const char *what;
    const char *sql;                   // as in Step
    std::map<QString, QString> reader; // request number -> the radiologist the view gives
};

const ReaderStep readerSteps[] = {
    {"a request written",
     "INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) VALUES "
     "('RS1', '{S}', 'ZREADER', '2026-12-01 08:00:00')",
     {{"RS1", ""}}},
    {"its result drafted by D001",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID, RadCode) VALUES ('RS1', '{S}', 'D001')",
     {{"RS1", "D001"}}},
    {"the result verified",
     "UPDATE RADIOLOGY..{R} SET VerifyDate = '2026-12-01 10:00:00' WHERE RequestNum = 'RS1'",
     {{"RS1", "D001"}}},
    {"saved again with the radiologist in small letters",
     "UPDATE RADIOLOGY..{R} SET RadCode = 'd001' WHERE RequestNum = 'RS1'",
     {{"RS1", "d001"}}},
    {"given to another radiologist",
     "UPDATE RADIOLOGY..{R} SET RadCode = 'D002' WHERE RequestNum = 'RS1'",
     {{"RS1", "D002"}}},
    {"moved to another request",
     "INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) VALUES ('RS2', '{S}', "
     "'ZREADER', '2026-12-01 09:00:00'); UPDATE RADIOLOGY..{R} SET RequestNum = 'RS2' WHERE RequestNum = "
     "'RS1'",
     {{"RS1", ""}, {"RS2", "D002"}}},
    {"its radiologist taken off",
     "UPDATE RADIOLOGY..{R} SET RadCode = NULL WHERE RequestNum = 'RS2'",
     {{"RS2", ""}}},
    {"given back and the result taken away",
     "UPDATE RADIOLOGY..{R} SET RadCode = 'D001' WHERE RequestNum = 'RS2'; DELETE FROM RADIOLOGY..{R} "
     "WHERE RequestNum = 'RS2'",
     {{"RS1", ""}, {"RS2", ""}}},
    {"a request written after its number's result",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID, RadCode, VerifyDate) VALUES ('RS3', '{S}', 'D001', "
     "'2026-12-02 10:00:00'); INSERT INTO RADIOLOGY..{Q} (RequestNum, RevenueID, LastName, TransDate) "
     "VALUES ('RS3', '{S}', 'ZREADER', '2026-12-02 08:00:00')",
     {{"RS3", "D001"}}},
    {"requests written from copies of other rows",
     "DELETE FROM RADIOLOGY..{Q} WHERE RequestNum = 'RS3'; INSERT INTO RADIOLOGY..{Q} (RequestNum, "
     "RevenueID, LastName, TransDate, ResultRadCode) VALUES ('RS3', '{S}', 'ZREADER', '2026-12-02 08:00:00', "
     "'D009'), ('RS4', '{S}', 'ZREADER', '2026-12-03 08:00:00', 'D001')",
     {{"RS3", "D001"}, {"RS4", ""}}},
    {"a request renumbered onto another's result",
     "INSERT INTO RADIOLOGY..{R} (RequestNum, RevenueID, RadCode, VerifyDate) VALUES ('RS5', '{S}', 'D001', "
     "'2026-12-03 10:00:00'); UPDATE RADIOLOGY..{Q} SET RequestNum = 'RS5' WHERE RequestNum = 'RS4'",
     {{"RS4", ""}, {"RS5", "D001"}}},
    {"a result taken away in the letter case of another",
     "DELETE FROM RADIOLOGY..{R} WHERE RequestNum = 'rs5'",
     {{"RS5", ""}}},
};

// The worklist's requests of every date of a radiologist, of every status,
// as the section's clerk with the previous files' right lists them.
QStringList listedOf(platform::Connection &db, const QString &section, const QString &radiologist)
{
    worklist::WorklistContext c;
    c.currentRevenueId = section;
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.allDates = true;
    f.pending = f.drafts = f.verified = f.cancelled = f.released = true;
    f.radiologistId = radiologist;
    QStringList numbers;
    for (platform::Recordset rs = db.Execute(worklist::BuildWorklistQuery(f, c, {})); !rs.Eof();
         rs.MoveNext())
        if (rs.Text(QStringLiteral("RequestNum")).startsWith(QLatin1String("RS")))
            numbers << rs.Text(QStringLiteral("RequestNum")).trimmed();
    numbers.sort();
    return numbers;
}

TEST(RequestReader, FollowsEveryWriteOfASectionsRequestsAndResultsOnBothServers)
{
    onEverySection([](platform::Connection &db, const common::SectionKind &section, const auto &write) {
        std::map<QString, QString> readers; // every request written so far
        for (const ReaderStep &step : readerSteps) {
            SCOPED_TRACE(step.what);
            write(step.sql);
            for (const auto &[number, reader] : step.reader) {
                readers[number] = reader;
                EXPECT_EQ(text(db.Execute(QStringLiteral("SELECT RadCode FROM RADIOLOGY..tbRadiologyRequests "
                                                         "WHERE RequestNum = '%1'")
                                              .arg(number)),
                               "RadCode"),
                          reader)
                    << number.toStdString();
            }
            // D001's list holds the requests whose result he reads, in
            // whatever letters the result names him.
            QStringList ofD001;
            for (const auto &[number, reader] : readers)
                if (reader.compare(QLatin1String("D001"), Qt::CaseInsensitive) == 0) ofD001 << number;
            EXPECT_EQ(listedOf(db, section.Form, QStringLiteral("D001")).join(u','), ofD001.join(u','));
        }
    });
}

} // namespace
