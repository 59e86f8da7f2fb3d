// The department's database keeps its text in UTF8: risql --department makes
// no department in a database of another encoding, naming it, and changes
// nothing there. A department made earlier in one (LATIN1 here) works on:
// its upgrade's step line names the encoding and how to move it, a request
// whose reason holds a letter LATIN1 has (ñ) is saved, and one holding a
// letter it has not (Ł) is refused in words naming the encoding, nothing of
// it stored.
#include "requests/frmoutpatient.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "support/documents.h"
#include "support/pg_test.h"
#include "support/request_window_suite.h"
#include "support/ui.h"
#include "tools/risql_run.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using server::pg::Link;
using server::pg::Settings;

// The test's database made anew in LATIN1, as an administrator may have
// made it: CREATE DATABASE ... ENCODING 'LATIN1'.
void remadeInLatin1(const pgtest::Database &place)
{
    Link admin(pgtest::clusterSettings());
    const QString name = server::pg::quotedIdentifier(place.name());
    admin.exec(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(name));
    admin.exec(
        QStringLiteral("CREATE DATABASE %1 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0")
            .arg(name));
}

void runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/usr/lib/postgresql/15/bin/") + program, args);
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_TRUE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << program.toStdString() << ": " << p.readAll().toStdString();
}

QStringList toolConnectionArgs(const Settings &s)
{
    return {QStringLiteral("-h"), s.host, QStringLiteral("-p"), QString::number(s.port),
            QStringLiteral("-U"), s.user};
}

// A demo department an earlier release made in a LATIN1 database: the demo
// department's dump restored into it, the database then left as an older
// release leaves it.
void demoMadeEarlierIn(const pgtest::Database &place)
{
    remadeInLatin1(place);
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("demo.dump"));
    const pgtest::Database demo(pgtest::Template::Demo);
    // An earlier release's functions hold no letter LATIN1 lacks: the demo's
    // are made as this release makes them in such a database before it is
    // copied over.
    {
        Link made(demo.settings());
        for (const char *file : {":/server/pg/base.sql", ":/server/pg/functions.sql"}) {
            QFile sql(QString::fromLatin1(file));
            ASSERT_TRUE(sql.open(QIODevice::ReadOnly)) << file;
            made.exec(QStringLiteral("SET search_path TO \"RADIOLOGY\", rad, public"));
            made.execScript(server::pg::sqlForEncoding(sql.readAll(), QStringLiteral("LATIN1")));
        }
    }
    runTool(QStringLiteral("pg_dump"), toolConnectionArgs(demo.settings())
                                           << QStringLiteral("-Fc") << QStringLiteral("-f") << dump
                                           << demo.name());
    runTool(QStringLiteral("pg_restore"), toolConnectionArgs(place.settings())
                                              << QStringLiteral("-d") << place.name() << dump);
    Link(place.settings())
        .exec(QStringLiteral(
            "UPDATE rad.rad_server SET value = 'an older release' WHERE name = 'program functions'"));
}

QStringList departmentRisqlArgs(const Settings &s)
{
    return {QStringLiteral("--department"),
            QStringLiteral("--host"),
            s.host,
            QStringLiteral("--port"),
            QString::number(s.port),
            QStringLiteral("--database"),
            s.database,
            QStringLiteral("--user"),
            s.user};
}

TEST(DepartmentEncoding, RisqlMakesNoDepartmentInADatabaseNotInUtf8AndChangesNothingThere)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) << "risql is not built";
    pgtest::Database place;
    remadeInLatin1(place);
    const ToolRun made =
        risql(departmentRisqlArgs(place.settings())
              << QStringLiteral("--demo") << QStringLiteral("--time-zone") << QStringLiteral("Asia/Manila"));
    EXPECT_EQ(made.exitCode, 1) << made.out.toStdString() << made.err.toStdString();
    EXPECT_TRUE(
        made.err.contains(QStringLiteral("No department was made in the database %1: it keeps its text "
                                         "in LATIN1, not UTF8")
                              .arg(place.settings().describe())))
        << made.err.toStdString();
    EXPECT_TRUE(made.err.contains(QStringLiteral("ENCODING 'UTF8'"))) << made.err.toStdString();
    Link link(place.settings());
    EXPECT_EQ(
        link.exec(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname IN ('rad', 'RADIOLOGY')"))
            .rows.at(0)
            .at(0)
            .toInt(),
        0);
    EXPECT_EQ(
        link.exec(QStringLiteral("SELECT count(*) FROM pg_db_role_setting s JOIN pg_database d ON d.oid = "
                                 "s.setdatabase WHERE d.datname = current_database()"))
            .rows.at(0)
            .at(0)
            .toInt(),
        0)
        << "the zone was set on it";
}

TEST(DepartmentEncoding, TheUpgradeOfADepartmentMadeEarlierInLatin1TellsItsEncodingAndHowToMove)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(RAD_BINARY_DIR "/risql"))) << "risql is not built";
    pgtest::Database place;
    demoMadeEarlierIn(place);
    const ToolRun upgraded = risql(departmentRisqlArgs(place.settings()));
    EXPECT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    for (const QString &told :
         {QStringLiteral("The department's database %1 keeps its text in LATIN1, not UTF8")
              .arg(place.settings().describe()),
          QStringLiteral(
              "dump it (pg_dump -Fc), make a database with ENCODING 'UTF8' and restore the dump into "
              "it (pg_restore)")})
        EXPECT_TRUE(upgraded.err.contains(told)) << upgraded.err.toStdString();
    // The words send the administrator to a section of a document that holds it.
    static const QRegularExpression where(QStringLiteral("as ([\\w/.-]+\\.md)'s \"([^\"]+)\" tells"));
    const QRegularExpressionMatch named = where.match(upgraded.err);
    ASSERT_TRUE(named.hasMatch()) << upgraded.err.toStdString();
    EXPECT_TRUE(
        documents::Text(named.captured(1)).contains(QStringLiteral("\n### ") + named.captured(2) + '\n'))
        << named.captured(0).toStdString();
}

class DepartmentInLatin1 : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        demoMadeEarlierIn(place);
        {
            Link owner(place.settings());
            server::pg::applySchema(owner);
        }
        auto connection = std::make_shared<server::PgConnection>(place.settings());
        connection->Open();
        department = connection;
        RequestWindowSuite::SetUp();
    }
    void TearDown() override
    {
        RequestWindowSuite::TearDown();
        department.reset();
    }

    pgtest::Database place;
};

TEST_F(DepartmentInLatin1, ARequestIsSavedUnlessItsTextHoldsALetterTheEncodingHasNotWhichIsRefusedNamingIt)
{
    const QString where = "FROM RADIOLOGY..tbXRRequest WHERE IdNum = '000001OPD' AND Code = 'XR004'";
    openVisit("000001OPD", [&](frmOutPatient &w) {
        const common::GridColumns &c = common::OutPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, QStringLiteral("Fall in Łódź"));
        typeExam(w, c, 1, "XR004");
        dialogs.Answer("The department's database keeps its text in LATIN1, not UTF8, and has no place for a "
                       "character of this text",
                       platform::vbOK);
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(scalar("SELECT COUNT(*) " + where), "0");
        ui::Type(w.txtReason, QStringLiteral("Fall in Peñafrancia"));
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(scalar("SELECT ImagingReason " + where), QStringLiteral("Fall in Peñafrancia"));
}

} // namespace
