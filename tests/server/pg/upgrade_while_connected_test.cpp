// An upgrade while other workstations work, on both servers.
//
// A workstation of an older release names no release: last release's
// connections to the department server call themselves "radiology", its
// running copies leave an empty mark in the data folder. It checks the
// schema once per run, so an upgrade made under it would have it go on
// writing what its own release wrote: the upgrade waits until it is gone,
// saying how many are connected and which, and refuses in words when they
// stay past its wait. From this release on a workstation names its release
// and checks the schema at every connect and act: a newer release's upgrade
// lets it be (ending its idle connection on the department server, never one
// in a save) and it is refused in words at its next act.
#include "assessment/frmwalkin.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/engine/server_impl.h"
#include "server/pg/schema.h"
#include "support/last_release.h"
#include "support/lost_commit_fixture.h"
#include "support/pg_test.h"
#include "support/request_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using lastrelease::StepLines;

// The databases as the release before last left them: before the
// professional-fee census was written with the bills (BILLING 690), so that
// a fee saved then has no census row until the upgrade's back-fill.
std::map<QString, int> beforeTheCensus()
{
    return lastrelease::versionsWith(QStringLiteral("BILLING"), 395);
}

// The department's X-ray section and a registered out-patient.
const QStringList department = {
    "INSERT INTO {RADIOLOGY}.tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
    "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'tbXRRequest', 'tbXRResult')",
    "INSERT INTO {PATIENT_DATA}.tbOutPatient (IDNum, HospNum) VALUES ('000014OPD', 'H14')",
};

// A reader's fee of 90.00 saved on a slip of its own as the release before
// last saved it: the bill's fee line and its request row, no census row.
const QStringList feeSavedByTheOlderRelease = {
    "INSERT INTO {BILLING}.tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, "
    "Quantity, Amount, TransDate) VALUES ('000014OPD', 'H14', 'C9908X', 'MD', 'D001', 'D001', 'D', 1, 90, "
    "'2026-12-10 10:20:00')",
    "INSERT INTO {RADIOLOGY}.tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, "
    "TransDate, Quantity, Amount, issupply) VALUES ('10009908', 'MD', 'C9908X', 'H14', '000014OPD', "
    "'D001', 'DR. Santos, Maria', '2026-12-10 10:20:00', 1, 90, '1')",
};

// What the section's fee census holds of the fee, as the census lists it.
const QString feeCensus = QStringLiteral(
    "SELECT DoctorID, ItemPrice, SectionID, RevenueID FROM RADIOLOGY..tbRadDailyCensusPF WHERE RefNum = "
    "'C9908X'");

// A workstation of last release on the department server: a plain libpq
// connection under the name last release gave its connections.
class OlderWorkstation {
public:
    explicit OlderWorkstation(const server::pg::Settings &settings)
    {
        const QByteArray info =
            (settings.conninfo() + QStringLiteral(" application_name='radiology'")).toUtf8();
        conn_ = PQconnectdb(info.constData());
        EXPECT_EQ(PQstatus(conn_), CONNECTION_OK) << PQerrorMessage(conn_);
    }
    ~OlderWorkstation() { leave(); }
    void run(const QString &sql)
    {
        PGresult *r = PQexec(conn_, sql.toUtf8().constData());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << PQresultErrorMessage(r) << sql.toStdString();
        PQclear(r);
    }
    void leave()
    {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
    }

private:
    PGconn *conn_ = nullptr;
};

// The upgrade of a department database by this release, on a thread of its
// own, telling its steps.
struct UpgradeOnItsOwn {
    UpgradeOnItsOwn(const server::pg::Settings &settings, const server::schema::UpgradeOptions &options,
                    const QString &schemaRoot = {})
    {
        thread = std::thread([this, settings, options, schemaRoot] {
            try {
                server::pg::Link link(settings);
                server::pg::applySchema(link, schemaRoot, options);
            } catch (const platform::DbError &e) {
                error = e.Description();
            }
            done = true;
        });
    }
    ~UpgradeOnItsOwn()
    {
        if (thread.joinable()) thread.join();
    }
    void finish()
    {
        if (thread.joinable()) thread.join();
    }
    std::thread thread;
    std::atomic<bool> done{false};
    QString error;
};

qlonglong versionOf(const server::pg::Settings &settings, const QString &database)
{
    server::pg::Link link(settings);
    return server::pg::schemaVersion(link, database);
}

server::schema::UpgradeOptions waitingOptions(StepLines &lines)
{
    server::schema::UpgradeOptions options;
    options.tellStep = lines.teller();
    options.waitLimit = std::chrono::minutes(10);
    return options;
}

} // namespace

// The older workstation keeps the upgrade waiting while it is connected
// (the upgrade says so, naming it), saves a reader's fee meanwhile as its
// release did, without a census row, and leaves: the upgrade then runs, and
// its back-fill gives that fee its census row under the section.
TEST(UpgradeWhileConnected, AnOlderWorkstationHoldsTheUpgradeUntilItLeaves)
{
    {
        SCOPED_TRACE("department server");
        lastrelease::Department before(beforeTheCensus(), false);
        before.write(department);
        OlderWorkstation older(before.settings());
        StepLines lines;
        UpgradeOnItsOwn upgrade(before.settings(), waitingOptions(lines));
        const QString waiting = lines.waitFor(QStringLiteral("Waiting for 1 workstation of an older release"),
                                              [&] { return !upgrade.done; });
        EXPECT_TRUE(waiting.contains(QLatin1String("(radiology, user "))) << waiting.toStdString();
        EXPECT_TRUE(waiting.contains(before.settings().describe())) << waiting.toStdString();
        // Nothing of the upgrade while it waits.
        EXPECT_EQ(versionOf(before.settings(), QStringLiteral("BILLING")), 395);
        for (const QString &sql : feeSavedByTheOlderRelease)
            older.run(lastrelease::forPostgres(sql));
        older.leave();
        upgrade.finish();
        EXPECT_EQ(upgrade.error, QString());
        server::PgConnection program(before.settings());
        program.Open();
        EXPECT_EQ(rows::allRows(program, feeCensus), "D001|90|XR|XR");
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded before(dir.path() + QStringLiteral("/data"), beforeTheCensus(), false);
        before.write(department);
        // A copy of last release with the folder open: its sessions, and its
        // mark naming no release.
        auto older = server::Server::open(before.folder(), before.earlierOptions());
        auto olderSession = older->openSession();
        {
            QFile mark(older->impl().runningMark);
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        StepLines lines;
        server::ServerOptions options;
        options.tellStep = lines.teller();
        options.upgradeWaitLimit = std::chrono::minutes(10);
        std::atomic<bool> done{false};
        QString error;
        std::shared_ptr<server::Server> upgraded;
        std::thread upgrade([&] {
            try {
                upgraded = before.open(options);
            } catch (const platform::DbError &e) {
                error = e.Description();
            }
            done = true;
        });
        const QString waiting = lines.waitFor(
            QStringLiteral("Waiting for 1 copy of the program of an older release"), [&] { return !done; });
        EXPECT_TRUE(waiting.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
            << waiting.toStdString();
        for (const QString &sql : feeSavedByTheOlderRelease)
            olderSession->executeNative(QStringLiteral("RADIOLOGY"), lastrelease::forEmbedded(sql));
        olderSession.reset();
        older.reset();
        upgrade.join();
        EXPECT_EQ(error, QString());
        server::EmbeddedConnection program(before.folder(), options);
        program.Open();
        EXPECT_EQ(rows::allRows(program, feeCensus), "D001|90|XR|XR");
    }
}

// Past its wait (none here) the upgrade refuses, naming the older
// workstation, and changes nothing.
TEST(UpgradeWhileConnected, AnOlderWorkstationPastTheWaitIsRefusedInWords)
{
    {
        SCOPED_TRACE("department server");
        lastrelease::Department before(beforeTheCensus(), false);
        OlderWorkstation older(before.settings());
        server::schema::UpgradeOptions options;
        options.waitLimit = std::chrono::milliseconds(0);
        try {
            server::pg::applySchema(before.link(), {}, options);
            ADD_FAILURE() << "upgraded under an older workstation";
        } catch (const platform::DbError &e) {
            const QString words = e.Description();
            EXPECT_TRUE(
                words.startsWith(QStringLiteral("The department's database %1 was not upgraded: 1 "
                                                "workstation of an older release is still connected (")
                                     .arg(before.settings().describe())))
                << words.toStdString();
            EXPECT_TRUE(words.contains(QLatin1String("(radiology, user "))) << words.toStdString();
            EXPECT_TRUE(words.contains(QLatin1String("Nothing was changed. Close the program there")))
                << words.toStdString();
        }
        EXPECT_EQ(versionOf(before.settings(), QStringLiteral("BILLING")), 395);
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded before(dir.path() + QStringLiteral("/data"), beforeTheCensus(), false);
        auto older = server::Server::open(before.folder(), before.earlierOptions());
        {
            QFile mark(older->impl().runningMark);
            ASSERT_TRUE(mark.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        server::ServerOptions options;
        options.upgradeWaitLimit = std::chrono::milliseconds(0);
        try {
            before.open(options);
            ADD_FAILURE() << "upgraded under an older copy";
        } catch (const platform::DbError &e) {
            const QString words = e.Description();
            EXPECT_TRUE(words.contains(QStringLiteral("was not upgraded: 1 copy of the program of an older "
                                                      "release still has it open (process %1")
                                           .arg(QCoreApplication::applicationPid())))
                << words.toStdString();
            EXPECT_TRUE(words.contains(QLatin1String("Nothing was changed."))) << words.toStdString();
        }
        EXPECT_EQ(older->schemaVersion(QStringLiteral("BILLING")), 395);
    }
}

// A workstation of this release, at work when a newer release upgrades:
// the upgrade lets it be (a save it has under way is waited for, never
// cut), and its next act is refused in words.
TEST(UpgradeWhileConnected, ANewerReleaseRefusesThisOneAtItsNextAct)
{
    QTemporaryDir newer;
    lastrelease::copyNewerRelease(newer.path(), QStringLiteral("RADIOLOGY"),
                                  QStringLiteral("CREATE TABLE tbNewerRelease (n INTEGER);"));
    const QString refusedWords = QStringLiteral("was upgraded by a newer release of the program");
    {
        SCOPED_TRACE("department server");
        lastrelease::Department at(lastrelease::versions(), false);
        server::pg::applySchema(at.link());
        server::PgConnection workstation(at.settings());
        workstation.Open();
        // A save under way when the newer release starts its upgrade.
        workstation.BeginTrans();
        workstation.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype) "
                                           "VALUES ('XR', 2)"));
        StepLines lines;
        UpgradeOnItsOwn upgrade(at.settings(), waitingOptions(lines), newer.path());
        EXPECT_FALSE(lines
                         .waitFor(QStringLiteral("Waiting for 1 workstation of an older release"),
                                  [&] { return !upgrade.done; })
                         .isEmpty());
        workstation.CommitTrans();
        upgrade.finish();
        EXPECT_EQ(upgrade.error, QString());
        try {
            workstation.Execute(QStringLiteral("SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues"));
            ADD_FAILURE() << "this release went on under the newer one";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().contains(refusedWords)) << e.Description().toStdString();
        }
        // Its save was kept whole (read past the program, which refuses the
        // newer schema).
        PGconn *reader = PQconnectdb(at.settings().conninfo().toUtf8().constData());
        PGresult *kept = PQexec(reader, "SELECT count(*) FROM \"RADIOLOGY\".tbradiologyrevenues");
        EXPECT_EQ(QByteArray(PQgetvalue(kept, 0, 0)), "1");
        PQclear(kept);
        PQfinish(reader);
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded at(dir.path() + QStringLiteral("/data"), lastrelease::versions(), false);
        auto current = at.open();
        server::EmbeddedConnection workstation(at.folder());
        workstation.Open();
        workstation.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues"));
        server::ServerOptions newerOptions = at.earlierOptions();
        newerOptions.schemaRoot = newer.path();
        server::Server::open(at.folder(), newerOptions);
        try {
            workstation.Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues"));
            ADD_FAILURE() << "this release went on under the newer one";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().contains(refusedWords)) << e.Description().toStdString();
        }
        // And a new connection of this release is refused as well.
        EXPECT_THROW(current->openSession(), platform::DbError);
    }
}

namespace {

class PgNewerReleaseAtSave : public LostCommitTest {};

} // namespace

// A clerk types a walk-in patient on the department server while a newer
// release upgrades the department's database; the upgrade ends her idle
// connection. At Save she is told, in the save's words, that the database
// now needs the newer release, naming it, and nothing is registered; the
// window keeps what she typed.
TEST_F(PgNewerReleaseAtSave, AWalkInSaveIsRefusedInWordsNamingTheReleaseAndTheWindowKeepsItsWork)
{
    common::Prog.SetupLoginID = false;
    QTemporaryDir newer;
    const QString step =
        lastrelease::copyNewerRelease(newer.path(), QStringLiteral("RADIOLOGY"),
                                      QStringLiteral("CREATE TABLE tbNewerRelease (n INTEGER);"));
    // "RADIOLOGY/781_newer_release.sql": the release the database then needs.
    const qlonglong needs = step.section(QLatin1Char('/'), 1).section(QLatin1Char('_'), 0, 0).toLongLong();
    qlonglong has = 0;
    for (const auto &[database, version] : server::pg::programLevel())
        has = std::max(has, version);
    dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
        ui::Type(w.txtSname, "lorenzo");
        ui::Type(w.txtFname, "rosa");
        ui::Type(w.txtBirth, "05/12/1980");
        const QString surname = w.txtSname->Text();
        {
            server::pg::Link link(database->settings());
            server::pg::applySchema(link, newer.path());
        }
        dialogs.Answer(
            QStringLiteral("The database RADIOLOGY of the server %1 was upgraded by a newer release of "
                           "the program (schema %2; this program knows up to %3). Nothing was "
                           "changed. Start the newer release (radiology %2 or later; this workstation "
                           "has radiology %4), or install it on this workstation.")
                .arg(relay->settings().describe())
                .arg(needs)
                .arg(server::pg::programLevel().at(QStringLiteral("RADIOLOGY")))
                .arg(has));
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.MessageTexts().size(), 1) << dialogs.MessageTexts().join('\n').toStdString();
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtSname->Text(), surname);
        EXPECT_TRUE(w.cmdSave->Enabled());
        w.Unload();
    });
    frmWalkIn::Default().Show(platform::vbModal);
    PGconn *reader = PQconnectdb(database->settings().conninfo().toUtf8().constData());
    PGresult *kept =
        PQexec(reader, "SELECT count(*) FROM \"PATIENT_DATA\".tbcashpatient WHERE lastname = 'LORENZO'");
    EXPECT_EQ(QByteArray(PQgetvalue(kept, 0, 0)), "0");
    PQclear(kept);
    PQfinish(reader);
}
