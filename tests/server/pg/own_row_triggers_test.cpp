// A request row goes in written once on the department server: the marks
// the server keeps on it (the admission mark, the patient's name) are set
// as the row is written, not by writing it a second time, which on a table
// of many indexes cost more than the insert itself.
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace {

QString scalar(server::pg::Link &link, const QString &sql)
{
    const server::ResultSet rs = link.exec(sql);
    return rs.rows.empty() || rs.rows[0].empty() ? QString() : rs.rows[0][0].toString();
}

TEST(OwnRowTriggers, ARequestRowAndItsRenameAreEachWrittenOnce)
{
    pgtest::Database db(pgtest::Template::Schema);
    server::pg::Link link(db.settings());
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbXRRequest (RequestNum, IdNum, LastName, FirstName, "
                             "MiddleName) VALUES ('W1', '100001', ' Santos ', 'Maria', NULL)"));
    // The transaction's own counts, at once.
    const QString counts =
        QStringLiteral("SELECT n_tup_ins || '/' || n_tup_upd FROM pg_stat_xact_user_tables "
                       "WHERE schemaname = 'RADIOLOGY' AND relname = 'tbxrrequest'");
    EXPECT_EQ(scalar(link, counts), "1/0");
    EXPECT_EQ(
        scalar(link, QStringLiteral("SELECT PatientName || '|' || IsInPatient FROM \"RADIOLOGY\".tbXRRequest "
                                    "WHERE RequestNum = 'W1'")),
        "Santos, Maria|1");
    link.exec(QStringLiteral("UPDATE \"RADIOLOGY\".tbXRRequest SET FirstName = 'Ana', IdNum = '000017OPD' "
                             "WHERE RequestNum = 'W1'"));
    EXPECT_EQ(scalar(link, counts), "1/1");
    EXPECT_EQ(
        scalar(link, QStringLiteral("SELECT PatientName || '|' || IsInPatient FROM \"RADIOLOGY\".tbXRRequest "
                                    "WHERE RequestNum = 'W1'")),
        "Santos, Ana|0");
    link.exec(QStringLiteral("ROLLBACK"));
}

// A request written where its number's result is already there (a request
// put back) takes the result's status and radiologist as it is written,
// and a request renumbered (as the end of every save renumbers the requests
// it wrote) takes its new number's: each row written once.
TEST(OwnRowTriggers, ARequestTakesItsResultAsItIsWrittenOrRenumbered)
{
    pgtest::Database db(pgtest::Template::Schema);
    server::pg::Link link(db.settings());
    link.exec(QStringLiteral("BEGIN"));
    link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbXRResult (RequestNum, RadCode, VerifyDate) VALUES "
                             "('W2', 'D001', '2026-12-01 10:00:00'), ('W3', 'D002', NULL)"));
    const QString counts =
        QStringLiteral("SELECT n_tup_ins || '/' || n_tup_upd FROM pg_stat_xact_user_tables "
                       "WHERE schemaname = 'RADIOLOGY' AND relname = 'tbxrrequest'");
    const QString result = QStringLiteral(
        "SELECT ResultStatus || '|' || coalesce(ResultRadCode, '') FROM \"RADIOLOGY\".tbXRRequest "
        "WHERE RequestNum = '%1'");
    link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbXRRequest (RequestNum, LastName) VALUES ('W2', "
                             "'Santos'), ('~1', 'Santos')"));
    EXPECT_EQ(scalar(link, counts), "2/0");
    EXPECT_EQ(scalar(link, result.arg(QLatin1String("W2"))), "V|D001");
    EXPECT_EQ(scalar(link, result.arg(QLatin1String("~1"))), "X|");
    link.exec(
        QStringLiteral("UPDATE \"RADIOLOGY\".tbXRRequest SET RequestNum = 'W3' WHERE RequestNum = '~1'"));
    EXPECT_EQ(scalar(link, counts), "2/1");
    EXPECT_EQ(scalar(link, result.arg(QLatin1String("W3"))), "Y|D002");
    link.exec(QStringLiteral("ROLLBACK"));
}

} // namespace
