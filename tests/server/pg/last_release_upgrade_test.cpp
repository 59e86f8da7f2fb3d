// Last release's database opened by this release, on both servers: a day
// of the department's work as last release saved it (support/
// last_release_day.sql), upgraded to this build's latest schema, reads the
// same figures where a user reads them; each step of the upgrade is told
// through the start's step line; the fee census rows last release's
// back-fill left without a section get their section; an amount past
// money's range stops the embedded upgrade naming its column, as the
// department server's does.
#include "assessment/statements.h"
#include "lookups/statements.h"
#include "masters/statements.h"
#include "platform/report/report.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/engine/server.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "support/eventually.h"
#include "support/last_release.h"
#include "support/pg_test.h"
#include "support/plan_watch.h"
#include "support/report_text.h"
#include "support/server_fixture.h"
#include "worklist/worklist_query.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using lastrelease::StepLines;

QString text(platform::Recordset rs, const QStringList &fields = {})
{
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cells;
        if (fields.isEmpty())
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Text(i);
        else
            for (const QString &f : fields)
                cells << rs.Text(f);
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char(';'));
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// The X-ray worklist's verified requests of every date whose result a
// radiologist reads, as the clerk with the previous files' right lists them.
QString worklistOf(const QString &radiologist)
{
    worklist::WorklistContext c;
    c.currentRevenueId = QStringLiteral("XR");
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.allDates = true;
    f.verified = true;
    f.radiologistId = radiologist;
    return worklist::BuildWorklistQuery(f, c, {});
}

// The figures of the day a user reads, each where the program shows it.
QStringList figures(platform::Connection &db)
{
    QStringList read;
    // Slip verification: each slip's lines, summed as the cashier adds them.
    for (const char *slip : {"C100X", "C101X", "C102X"}) {
        double total = 0;
        for (platform::Recordset rs =
                 db.Execute(QStringLiteral("RADIOLOGY..spRadio_VerifySlip '%1'").arg(slip));
             !rs.Eof(); rs.MoveNext())
            total += rs.Text("AMOUNT").toDouble();
        read << QStringLiteral("slip %1: %2").arg(QLatin1String(slip), money(total));
    }
    // The section's professional-fee census of the day, by doctor.
    std::map<QString, double> fees;
    for (platform::Recordset rs = db.Execute(
             QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF '12/10/2026','12/10/2026','XR',''"));
         !rs.Eof(); rs.MoveNext())
        fees[rs.Text("DoctorsName")] += rs.Text("ItemPrice").toDouble();
    for (const auto &[doctor, fee] : fees)
        read << QStringLiteral("fees of %1: %2").arg(doctor, money(fee));
    // The section ledgers of both stays: debits, credits.
    for (const char *call : {"'O','000001OPD','XR'", "'I','100001','XR'", "'I','100001','US'"}) {
        db.Execute(QStringLiteral("RADIOLOGY..spRadio_Ledger %1,'E001'").arg(QLatin1String(call)));
        platform::Recordset rs =
            db.Execute(QStringLiteral("SELECT SUM(Debit), SUM(Credit) FROM RADIOLOGY..tbRadioLedger WHERE "
                                      "UserID = 'E001'"));
        read << QStringLiteral("ledger %1: debits %2, credits %3")
                    .arg(QLatin1String(call), money(rs.Text(0).toDouble()), money(rs.Text(1).toDouble()));
    }
    // The in-patient's chest X-ray in the patient's results file.
    read << QStringLiteral("results of H1: ") +
                text(db.Execute(
                         lookups::sql::ResultFile(QStringLiteral("H1"), QStringLiteral("XR"), QString())),
                     {"Request #", "Status", "Edits", "Verified By"});
    // The X-ray requests of the day's slips with their status as the
    // request search lists them, and the lines the cancellation lists (no
    // result yet).
    read << QStringLiteral("X-ray requests: ") +
                text(db.Execute(QStringLiteral("RADIOLOGY..spRadio_SearchRequest '2','XR','C10'")),
                     {"RequestNum", "Status"});
    read << QStringLiteral("cancellable X-ray lines: ") +
                text(db.Execute(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New '2','XR','C10'")),
                     {"RequestNum"});
    // The same by the start of the patient's name, as a clerk types it.
    read << QStringLiteral("X-ray requests of rey: ") +
                text(db.Execute(QStringLiteral("RADIOLOGY..spRadio_SearchRequest '1','XR','rey'")),
                     {"RequestNum", "Status"});
    read << QStringLiteral("cancellable X-ray lines of REY: ") +
                text(db.Execute(QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New '1','XR','REY'")),
                     {"RequestNum"});
    // The radiologist's verified requests in the worklist: D002 read the
    // chest X-ray's result, D001 drafted it.
    for (const char *doctor : {"D002", "D001"})
        read << QStringLiteral("worklist of %1: ").arg(QLatin1String(doctor)) +
                    text(db.Execute(worklistOf(QLatin1String(doctor))), {"RequestNum", "Status"});
    // The films out, and the walk-in found by name.
    read << QStringLiteral("films lent: ") + text(db.Execute(masters::sql::BorrowedFilmStatus(
                                                      QStringLiteral("XR"), QStringLiteral("1"), QString())),
                                                  {"RequestNum", "BorrowedBy", "Location"});
    read << QStringLiteral("walk-ins: ") +
                text(db.Execute(assessment::sql::ListWalkIn(2, QStringLiteral("DELA"))),
                     {"HospNum", "LastName", "FirstName"});
    // The section's inventory report of the day: the syringes posted.
    platform::ReportEngine engine(&db);
    auto report = engine.OpenReport(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/InventoryReport.rpt"));
    const QStringList values = {"Quillmere", "", "XR", "2026-12-10", "2026-12-10", "X-Ray"};
    for (int p = 0; p < values.size(); ++p)
        report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    const QString printed = reporttext::ReportText(*report);
    const QRegularExpressionMatch posted =
        QRegularExpression(QStringLiteral("\\n\\s*XR\\s+XR\\s+(\\S+)\\s+(\\S+)\\s+(\\S+)")).match(printed);
    read << QStringLiteral("stock posted: ") +
                (posted.hasMatch() ? posted.captured(1) + QLatin1Char('/') + posted.captured(2) +
                                         QLatin1Char('/') + posted.captured(3)
                                   : QStringLiteral("none in ") + printed);
    return read;
}

// The day's figures written out (last_release_day.sql):
//   C100X: 350.00 + 80.00 - 30.00 + 650.00 - 650.00 = 400.00
//   C101X: D001's reader's fee 150.00
//   C102X: 385.00 + 150.00 + 715.00 + 1,980.00 + 500.00 - 1,980.00 = 1,750.00
//   fees of the day (X-ray): D001 150.00 + 150.00; D004 80.00 - 30.00 + 500.00
//   ledgers: 000001OPD X-ray debits 350.00 + 650.00 - 650.00 + 50.00 (the
//   credit memo), credits 300.00 + 100.00; 100001 X-ray 385.00 + 715.00;
//   100001 ultrasound 1,980.00 - 1,980.00
//   result 10000005 verified, edited once, last by 3002; the X-ray exams
//   10000001 and 10000007 with no result, 10000004 cancelled; the readers'
//   fees 10000002, 10000003 and 10000006 charged in the X-ray table, with
//   no result of their own, listed for cancellation newest first (10:16,
//   then 10:15) in number order, of Reyes's start of a name 10000001 with
//   her two readers' fees (10000004 cancelled), 10000005 in the worklist of
//   D002, who read it (D001 drafted it); the films lent to
//   Dr. Maria Santos on 2W; walk-in T101; syringes: 2 in-patient, 2 out.
const QStringList dayFigures = {
    "slip C100X: 400.00",
    "slip C101X: 150.00",
    "slip C102X: 1750.00",
    "fees of Jose Cruz: 550.00",
    "fees of Maria Santos: 300.00",
    "ledger 'O','000001OPD','XR': debits 400.00, credits 400.00",
    "ledger 'I','100001','XR': debits 1100.00, credits 0.00",
    "ledger 'I','100001','US': debits 0.00, credits 0.00",
    "results of H1: 10000005|VERIFIED|1|3002",
    "X-ray requests: 10000005|V;10000007|X;10000001|X",
    "cancellable X-ray lines: 10000006;10000007;10000001;10000002;10000003",
    "X-ray requests of rey: 10000001|X",
    "cancellable X-ray lines of REY: 10000001;10000002;10000003",
    "worklist of D002: 10000005|V",
    "worklist of D001: ",
    "films lent: 10000005|Dr. Maria Santos|2W",
    "walk-ins: T101|DELA PAZ|ROSA",
    "stock posted: 2.00/2.00/4.00",
};

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The schema files of this build above last release's versions, as the
// upgrade names them ("RADIOLOGY/720_fee_census_sections.sql").
QStringList stepsAfterLastRelease()
{
    QStringList steps;
    for (const auto &[database, version] : lastrelease::versions())
        for (const QString &file : QDir(QStringLiteral(":/server/schema/") + database)
                                       .entryList({QStringLiteral("*.sql")}, QDir::Files))
            if (file.section(QLatin1Char('_'), 0, 0).toInt() > version)
                steps << database + QLatin1Char('/') + file;
    return steps;
}

} // namespace

TEST(LastReleaseUpgrade, EveryFigureAUserReadsIsKeptOnBothServers)
{
    {
        SCOPED_TRACE("department server");
        lastrelease::Department department;
        server::pg::applySchema(department.link());
        server::PgConnection db(department.settings());
        db.Open();
        EXPECT_EQ(joined(figures(db)).toStdString(), joined(dayFigures).toStdString());
        // A second start finds nothing to do and says nothing.
        StepLines again;
        server::schema::UpgradeOptions options;
        options.tellStep = again.teller();
        server::pg::applySchema(department.link(), {}, options);
        EXPECT_EQ(again.all(), QStringList());
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"));
        folder.open();
        server::ServerOptions options;
        options.loadDemoData = false;
        server::EmbeddedConnection db(folder.folder(), options);
        db.Open();
        EXPECT_EQ(joined(figures(db)).toStdString(), joined(dayFigures).toStdString());
        StepLines again;
        options.tellStep = again.teller();
        folder.open(options);
        EXPECT_EQ(again.all(), QStringList());
    }
}

// Last release's department has no index of the first three letters of
// each section's request names, nor the statistic that counts them
// (server/pg/indexes.sql): the upgrade makes both on every section's request
// table and has the server count them at once, not at autovacuum's next
// analysis; a workstation's connection then names the start in the
// worklist's search by a name, and lists the day's request of it.
TEST(LastReleaseUpgrade, EachSectionsRequestsGetTheIndexAndCountOfTheirNamesStarts)
{
    lastrelease::Department department;
    lastrelease::asBeforeTheNameStarts(department.link());
    const auto made = [&] {
        QStringList names;
        for (
            const auto &row :
            department.link()
                .exec(QStringLiteral(
                    "SELECT i.indexname || CASE WHEN s.stxname IS NULL THEN ' without its statistic' ELSE '' "
                    "END FROM pg_indexes i LEFT JOIN pg_statistic_ext s ON s.stxrelid = ('\"RADIOLOGY\".' || "
                    "i.tablename)::regclass AND s.stxname = i.indexname "
                    "WHERE i.schemaname = 'RADIOLOGY' AND i.indexname LIKE '%namestart' ORDER BY 1"))
                .rows)
            names << row.front().toString();
        return names;
    };
    ASSERT_EQ(made(), QStringList());
    server::pg::applySchema(department.link());
    EXPECT_EQ(made(),
              (QStringList{"tbctrequestnamestart", "tbmammomasternamestart", "tbmrirequestnamestart",
                           "tbnucmasternamestart", "tbobulrequestnamestart", "tbrequestmasternamestart",
                           "tbulrequestnamestart", "tbxrrequestnamestart"}));
    // The X-ray requests of the day counted: the three letters in the
    // index's statistics, the names with them in the statistic's.
    EXPECT_EQ(department.link()
                  .exec(QStringLiteral(
                      "SELECT (SELECT count(*) FROM pg_statistic WHERE starelid = "
                      "'\"RADIOLOGY\".tbxrrequestnamestart'::regclass) > 0 AND EXISTS (SELECT 1 FROM "
                      "pg_statistic_ext s JOIN pg_statistic_ext_data d ON d.stxoid = s.oid WHERE s.stxname = "
                      "'tbxrrequestnamestart' AND d.stxdmcv IS NOT NULL)"))
                  .rows.front()
                  .front()
                  .toBool(),
              true);

    server::PgConnection db(department.settings());
    db.Open();
    worklist::WorklistContext c;
    c.currentRevenueId = QStringLiteral("XR");
    c.previousFilesAccess = true;
    worklist::WorklistFilter f;
    f.allDates = true;
    f.pending = f.drafts = true;
    worklist::SearchPieces name;
    name.lastName = QStringLiteral("REYES");
    PlanWatch watch(db.session()->link());
    EXPECT_EQ(text(db.Execute(worklist::BuildWorklistQuery(f, c, name)), {"RequestNum", "Status"}),
              QStringLiteral("10000001|X"));
    QString sent;
    for (const PlanWatch::Plan &plan : watch.plans())
        sent += plan.explained.value(QLatin1String("Query Text")).toString();
    EXPECT_TRUE(sent.contains(QLatin1String("SUBSTRING(LastName, 1, 3) = 'REY'")))
        << sent.left(300).toStdString();
}

// Each step of the upgrade from last release is told as it starts, with its
// place among the steps, on both servers; and the start says when the
// upgrade is done.
TEST(UpgradeSteps, EachStepIsToldOnBothServers)
{
    const QStringList files = stepsAfterLastRelease();
    ASSERT_FALSE(files.isEmpty());
    const auto check = [&files](const QStringList &told, const QString &where, const QStringList &programs) {
        const QRegularExpression step(QStringLiteral("^Upgrading %1: step (\\d+) of (\\d+), (.+)\\.\\.\\.$")
                                          .arg(QRegularExpression::escape(where)));
        QStringList named;
        int last = 0, count = 0;
        for (const QString &line : told) {
            const QRegularExpressionMatch m = step.match(line);
            if (!m.hasMatch()) continue;
            EXPECT_EQ(m.captured(1).toInt(), last + 1) << line.toStdString();
            last = m.captured(1).toInt();
            count = m.captured(2).toInt();
            named << m.captured(3);
        }
        EXPECT_EQ(last, count) << told.join('\n').toStdString();
        for (const QString &file : files)
            EXPECT_TRUE(named.contains(file))
                << file.toStdString() << " not told: " << told.join('\n').toStdString();
        for (const QString &program : programs)
            EXPECT_TRUE(named.contains(program)) << program.toStdString() << " not told";
    };
    {
        SCOPED_TRACE("department server");
        lastrelease::Department department;
        StepLines lines;
        server::schema::UpgradeOptions options;
        options.tellStep = lines.teller();
        server::pg::applySchema(department.link(), {}, options);
        const QString where =
            QStringLiteral("the department's database %1").arg(department.settings().describe());
        check(lines.all(), where,
              {"the program's own objects", "the money columns checked and converted",
               "the program's functions"});
        EXPECT_EQ(lines.all().value(lines.all().size() - 1), QStringLiteral("Upgraded %1.").arg(where));
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"));
        StepLines lines;
        server::ServerOptions options;
        options.tellStep = lines.teller();
        folder.open(options);
        check(lines.all(),
              QStringLiteral("the data folder %1")
                  .arg(QDir::toNativeSeparators(QDir(folder.folder()).absolutePath())),
              {"the amounts checked against money's range"});
        // The amounts' check says how far it is.
        EXPECT_FALSE(lines.all()
                         .filter(QStringLiteral("the amounts checked against money's range... 100% done"))
                         .isEmpty())
            << lines.all().join('\n').toStdString();
    }
}

namespace {

// Rights rows as last release left them: two in force with a NULL state (the
// radiologist Maria Santos, who may cancel verified results, and the clerk
// Grace Lim), one of an employee not on the password list (E8), one in force
// with 1 and one set aside with 0.
const QStringList rightsRowsOfLastRelease = {
    "INSERT INTO {RADIOLOGY}.tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights, isActive) VALUES "
    "('3001', '|XR', '|4|6|35', NULL), ('E001', '|XR', '|1|2|3', NULL), ('E8', '|XR', '|6', NULL), "
    "('3002', '|CT', '|4|6|35', 1), ('E9', '|XR', '|35', 0)",
};
// What the upgrade says of them, as the step that brings them into force ran.
const QString namedByTheUpgrade = QStringLiteral("The rights rows of 3 employees that named no state "
                                                 "(isActive empty) are now in force: 3001 Santos, Maria; "
                                                 "E001 Lim, Grace; E8. Besides the rights the last release "
                                                 "gave them at log-in, they may now verify results "
                                                 "where their verify rights name the section, and cancel "
                                                 "verified results where their rows grant right 35; "
                                                 "check their rights in \"User Access Rights\".");

// The line told right after the step of `file`.
QString lineAfterStep(const QStringList &told, const QString &file)
{
    for (qsizetype i = 0; i + 1 < told.size(); ++i)
        if (told[i].endsWith(QStringLiteral(", %1...").arg(file))) return told[i + 1];
    return QStringLiteral("(no step %1 in: %2)").arg(file, told.join('\n'));
}

} // namespace

// The step that brings rights rows with no state into force names their
// employees on the step line, as it runs, on both servers; the department
// server's upgrade also tells it once kept (risql prints it with its
// answer).
TEST(UpgradeSteps, TheRightsRowsBroughtIntoForceNameTheirEmployeesOnBothServers)
{
    const QString step = QStringLiteral("RADIOLOGY/741_rights_rows_in_force.sql");
    {
        SCOPED_TRACE("department server");
        lastrelease::Department department;
        department.write(rightsRowsOfLastRelease);
        StepLines lines;
        QStringList changes;
        server::schema::UpgradeOptions options;
        options.tellStep = lines.teller();
        options.tellChange = [&changes](const QString &change) { changes << change; };
        server::pg::applySchema(department.link(), {}, options);
        EXPECT_EQ(lineAfterStep(lines.all(), step), namedByTheUpgrade);
        EXPECT_EQ(changes, QStringList{namedByTheUpgrade});
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"));
        folder.write(rightsRowsOfLastRelease);
        StepLines lines;
        server::ServerOptions options;
        options.tellStep = lines.teller();
        folder.open(options);
        EXPECT_EQ(lineAfterStep(lines.all(), step), namedByTheUpgrade);
    }
}

namespace {

// A plain connection to the department database under a name of its own.
struct Plain {
    Plain(const server::pg::Settings &settings, const QString &name)
    {
        conn = PQconnectdb(
            (settings.conninfo() + QStringLiteral(" application_name='%1'").arg(name)).toUtf8().constData());
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    }
    ~Plain() { PQfinish(conn); }
    QString run(const QString &sql)
    {
        PGresult *r = PQexec(conn, sql.toUtf8().constData());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << PQresultErrorMessage(r) << sql.toStdString();
        const QString value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0
                                  ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                                  : QString();
        PQclear(r);
        return value;
    }
    PGconn *conn = nullptr;
};

// Every row of a batch run on an embedded session, "a|b;c|d".
QString allRows(server::Session &session, const char *sql)
{
    return servertest::resultText(session.execute(QString::fromLatin1(sql)).front());
}

} // namespace

// A transaction of a workstation holds a table a step of the upgrade must
// change (a save on the bills under way): the step waits for it a moment
// at most and gives up, the upgrade rolls back whole and says whose
// transaction it waits for, and starts again once that one ended. A third
// workstation's read of the bills, queued behind the step's wait, is held
// no longer than that moment.
TEST(UpgradeSteps, ATransactionHoldingAStepIsWaitedForAndNamed)
{
    lastrelease::Department department(lastrelease::versions(), false);
    server::pg::applySchema(department.link());
    QTemporaryDir newer;
    const QString step = lastrelease::copyNewerRelease(
        newer.path(), QStringLiteral("BILLING"),
        QStringLiteral("ALTER TABLE tbBillOPDailyOut ADD COLUMN NewerNote TEXT COLLATE RADCI;"));
    // The workstations of the newer release itself (named as its upgrade
    // names them), so that nothing but their transactions holds it up.
    const QString newerRelease = server::schema::releaseName(server::pg::levelOf(newer.path()));
    Plain saving(department.settings(), newerRelease);
    const QString savingPid = saving.run(QStringLiteral("SELECT pg_backend_pid()"));
    saving.run(QStringLiteral("BEGIN"));
    saving.run(QStringLiteral("INSERT INTO \"BILLING\".tbbillopdailyout (idnum, refnum, amount) VALUES "
                              "('000099OPD', 'C9999X', 10)"));
    Plain watcher(department.settings(), newerRelease);
    StepLines lines;
    server::schema::UpgradeOptions options;
    options.tellStep = lines.teller();
    options.waitLimit = std::chrono::minutes(10);
    std::atomic<bool> done{false};
    QString error;
    std::thread upgrade([&] {
        try {
            server::pg::Link link(department.settings());
            server::pg::applySchema(link, newer.path(), options);
        } catch (const platform::DbError &e) {
            error = e.Description();
        }
        done = true;
    });
    // The step queued for its lock: a third workstation's read of the bills
    // comes behind it.
    testwait::Eventually([&] {
        return done || watcher.run(QStringLiteral(
                                       "SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                       "AND query ILIKE '%%newernote%%' AND pid <> %1")
                                       .arg(savingPid)) != QLatin1String("0");
    });
    std::promise<QString> readDone;
    std::future<QString> read = readDone.get_future();
    std::thread reader([&] {
        Plain third(department.settings(), newerRelease);
        readDone.set_value(third.run(QStringLiteral("SELECT count(*) FROM \"BILLING\".tbbillopdailyout")));
    });
    // The read ends while the save still holds the bills: frozen behind the
    // upgrade's step until the save ended, it would not.
    EXPECT_EQ(read.wait_for(testwait::HangGuard), std::future_status::ready)
        << "a read of the bills stayed frozen behind the upgrade";
    const QString waiting =
        lines.waitFor(QStringLiteral("Waiting for 1 workstation to end a transaction that holds "
                                     "what %1 changes")
                          .arg(step),
                      [&] { return !done; });
    EXPECT_TRUE(waiting.contains(QStringLiteral("(%1, user ").arg(newerRelease))) << waiting.toStdString();
    saving.run(QStringLiteral("COMMIT"));
    upgrade.join();
    reader.join();
    EXPECT_EQ(error, QString());
    EXPECT_EQ(watcher.run(QStringLiteral(
                  "SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                  "'BILLING' AND table_name = 'tbbillopdailyout' AND column_name = 'newernote'")),
              "1");
    {
        SCOPED_TRACE("embedded server");
        // On the embedded server a save holds the folder's one writer: the
        // upgrade waits for it, saying so, and never cuts it.
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"), lastrelease::versions(), false);
        auto current = folder.open();
        auto saving = current->openSession();
        saving->beginTransaction();
        saving->executeNative(QStringLiteral("BILLING"),
                              QStringLiteral("INSERT INTO tbBillOPDailyOut (IDNum, RefNum, Amount) VALUES "
                                             "('000099OPD', 'C9999X', 10)"));
        StepLines told;
        server::ServerOptions newerOptions = folder.earlierOptions();
        newerOptions.schemaRoot = newer.path();
        newerOptions.tellStep = told.teller();
        newerOptions.upgradeWaitLimit = std::chrono::minutes(10);
        std::atomic<bool> upgraded{false};
        QString refused;
        std::thread newerStart([&] {
            try {
                server::Server::open(folder.folder(), newerOptions);
            } catch (const platform::DbError &e) {
                refused = e.Description();
            }
            upgraded = true;
        });
        EXPECT_FALSE(told.waitFor(QStringLiteral("Waiting for another copy of the program to end its save"),
                                  [&] { return !upgraded; })
                         .isEmpty());
        saving->commit();
        newerStart.join();
        EXPECT_EQ(refused, QString());
        auto newerServer = server::Server::open(folder.folder(), newerOptions);
        auto reader = newerServer->openSession();
        EXPECT_EQ(allRows(*reader, "SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C9999X'"),
                  "1");
    }
}

namespace {

// Fees charged before the census was written with the bills (the billing
// database before 690): a reader's fee on a slip of its own in the X-ray
// section's request table, one in the table two sections share (told
// apart by the slip's suffix), and one beside its exam.
const QStringList feesBeforeTheCensus = {
    "INSERT INTO {RADIOLOGY}.tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
    "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'tbXRRequest', 'tbXRResult'), "
    "('CT', 1, 'CTSCAN', 'S', '1', 'tbCTRequest', 'tbCTResult'), "
    "('P4', 8, 'PET', 'P', '0', 'tbRequestMaster', 'tbResultMaster'), "
    "('RO', 9, 'RADONCO', 'R', '1', 'tbRequestMaster', 'tbResultMaster')",
    "INSERT INTO {BILLING}.tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, "
    "Amount, TransDate) VALUES ('000020OPD', 'H20', 'C9908X', 'MD', 'D001', 'D001', 'D', 90, "
    "'2026-12-09 09:00:00.000'), ('000021OPD', 'H21', 'C9911R', 'MD', 'D002', 'D002', 'D', 120, "
    "'2026-12-09 10:00:00.000'), ('000022OPD', 'H22', 'C9912S', 'CT', 'CT001', NULL, 'D', 2500, "
    "'2026-12-09 11:00:00.000'), ('000022OPD', 'H22', 'C9912S', 'MD', 'D003', 'D003', 'D', 300, "
    "'2026-12-09 11:00:00.000')",
    "INSERT INTO {RADIOLOGY}.tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, TransDate, "
    "Quantity, Amount, issupply) VALUES ('9000001', 'MD', 'C9908X', 'H20', '000020OPD', 'D001', "
    "'2026-12-09 09:00:00.000', 1, 90, '1')",
    "INSERT INTO {RADIOLOGY}.tbRequestMaster (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
    "TransDate, "
    "Quantity, Amount, issupply) VALUES ('9000002', 'MD', 'C9911R', 'H21', '000021OPD', 'D002', "
    "'2026-12-09 10:00:00.000', 1, 120, '1')",
};

const QString censusOfTheFees =
    QStringLiteral("SELECT RefNum, DoctorID, ItemPrice, ISNULL(SectionID, '-'), ISNULL(RevenueID, '-') FROM "
                   "RADIOLOGY..tbRadDailyCensusPF ORDER BY RefNum");

// Each section's fee census of the day, as its fee lists read it.
QString censusListed(platform::Connection &db)
{
    QStringList listed;
    for (const char *section : {"XR", "RO", "CT", "P4"})
        listed << QLatin1String(section) + QLatin1Char('=') +
                      text(db.Execute(QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF "
                                                     "'12/9/2026','12/9/2026','%1',''")
                                          .arg(QLatin1String(section))),
                           {"RefNum", "ItemPrice"});
    return listed.join(QLatin1Char(' '));
}

} // namespace

// The back-fill of last release (BILLING/690) gave a fee on a slip of its
// own no section; this release gives the rows it left their section, as a
// save of this release gives the same fee, and the section's fee lists show
// them.
TEST(LastReleaseUpgrade, AFeeOnASlipOfItsOwnReachesItsSectionsCensus)
{
    const std::map<QString, int> beforeTheCensus = lastrelease::versionsWith(QStringLiteral("BILLING"), 395);
    QTemporaryDir lastRelease;
    lastrelease::copySchema(lastRelease.path());
    const char *leftByLastRelease = "C9908X|D001|90|-|-;C9911R|D002|120|-|-;C9912S|D003|300|CT|CT";
    const char *afterTheUpgrade = "C9908X|D001|90|XR|XR;C9911R|D002|120|RO|RO;C9912S|D003|300|CT|CT";
    const char *listed = "XR=C9908X|90 RO=C9911R|120 CT=C9912S|300 P4=";
    {
        SCOPED_TRACE("department server");
        lastrelease::Department department(beforeTheCensus, false);
        department.write(feesBeforeTheCensus);
        server::pg::applySchema(department.link(), lastRelease.path());
        // (Read past the program, which would upgrade the database first.)
        EXPECT_EQ(
            department.link()
                .exec(QStringLiteral(
                    "SELECT string_agg(refnum || '|' || doctorid || '|' || trunc(itemprice)::text || '|' || "
                    "COALESCE(sectionid, '-') || '|' || COALESCE(revenueid, '-'), ';' ORDER BY refnum) "
                    "FROM \"RADIOLOGY\".tbraddailycensuspf"))
                .rows.front()
                .front()
                .toString(),
            leftByLastRelease);
        server::pg::applySchema(department.link());
        server::PgConnection db(department.settings());
        db.Open();
        EXPECT_EQ(text(db.Execute(censusOfTheFees)), afterTheUpgrade);
        EXPECT_EQ(censusListed(db), listed);
    }
    {
        SCOPED_TRACE("embedded server");
        QTemporaryDir dir;
        lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"), beforeTheCensus, false);
        folder.write(feesBeforeTheCensus);
        server::ServerOptions atLastRelease = folder.earlierOptions();
        atLastRelease.schemaRoot = lastRelease.path();
        {
            auto server = server::Server::open(folder.folder(), atLastRelease);
            auto session = server->openSession();
            QStringList rows;
            const std::vector<server::ResultSet> census = session->execute(censusOfTheFees);
            for (const auto &row : census.front().rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << platform::valueText(v);
                rows << cells.join('|');
            }
            EXPECT_EQ(rows.join(';'), leftByLastRelease);
        }
        folder.open();
        server::ServerOptions options;
        options.loadDemoData = false;
        server::EmbeddedConnection db(folder.folder(), options);
        db.Open();
        EXPECT_EQ(text(db.Execute(censusOfTheFees)), afterTheUpgrade);
        EXPECT_EQ(censusListed(db), listed);
    }
}

namespace {

// Three out-patient fees charged on 14 December 2026 and taken off on the
// 15th, in the bills as every earlier release wrote them (a cancelling line
// stored negative): D003's 75.00 on slip C9801X taken off whole at 09:30,
// D001's 100.00 on slip C9802X taken off by 40.00 at 11:00, each slip with
// its X-ray exam; and D002's reader's fee of 120.00 on slip C9803X of its
// own, its request row in the X-ray table, taken off whole at 11:30.
const QStringList feesTakenOffTheNextDay = {
    "INSERT INTO {RADIOLOGY}.tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, "
    "RequestTableName, resultTableName) VALUES ('XR', 2, 'XRAY', 'X', '1', 'tbXRRequest', 'tbXRResult')",
    "INSERT INTO {RADIOLOGY}.tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, Description, "
    "TransDate, Quantity, Amount, issupply) VALUES ('10009803', 'MD', 'C9803X', 'H14', '000014OPD', 'D002', "
    "'DR. Reyes, Antonio', '2026-12-14 10:10:00', 1, 120, '1')",
    "INSERT INTO {BILLING}.tbBillOPDailyOut (ChargeID, IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, "
    "DrCr, Quantity, Amount, TransDate) VALUES "
    "(901, '000014OPD', 'H14', 'C9801X', 'XR', 'XR002', NULL, 'D', 1, 520, '2026-12-14 10:00:00.000'), "
    "(902, '000014OPD', 'H14', 'C9801X', 'MD', 'D003', 'D003', 'D', 1, 75, '2026-12-14 10:00:00.000'), "
    "(903, '000014OPD', 'H14', 'C9802X', 'XR', 'XR001', NULL, 'D', 1, 350, '2026-12-14 10:05:00.000'), "
    "(904, '000014OPD', 'H14', 'C9802X', 'MD', 'D001', 'D001', 'D', 1, 100, '2026-12-14 10:05:00.000'), "
    "(905, '000014OPD', 'H14', 'C9801X', 'MD', 'D003', 'D003', 'C', -1, -75, '2026-12-15 09:30:00.000'), "
    "(906, '000014OPD', 'H14', 'C9802X', 'MD', 'D001', 'D001', 'C', -1, -40, '2026-12-15 11:00:00.000'), "
    "(907, '000014OPD', 'H14', 'C9803X', 'MD', 'D002', 'D002', 'D', 1, 120, '2026-12-14 10:10:00.000'), "
    "(908, '000014OPD', 'H14', 'C9803X', 'MD', 'D002', 'D002', 'C', -1, -120, '2026-12-15 11:30:00.000')",
};
// The census rows last release's saves wrote of them: each fee's row
// lowered by what was taken off, to 0.00, 60.00 and 0.00 (the fee on a
// slip of its own without a section).
const QStringList censusOfLastRelease = {
    "INSERT INTO {RADIOLOGY}.tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, "
    "ItemPrice, SectionID, RevenueID, ProfFee) VALUES "
    "('000014OPD', 'H14', 'D003', 'PROFESSIONAL FEE', '2026-12-14 10:00:00.000', 'C9801X', 0, 'XR', 'XR', "
    "0), "
    "('000014OPD', 'H14', 'D001', 'PROFESSIONAL FEE', '2026-12-14 10:05:00.000', 'C9802X', 100 - 40, 'XR', "
    "'XR', 0), "
    "('000014OPD', 'H14', 'D002', 'PROFESSIONAL FEE', '2026-12-14 10:10:00.000', 'C9803X', 0, NULL, NULL, 0)",
};

// The section's professional-fee census of the two days, as its status
// window lists it: each row's day, slip, description and amount, sorted.
QStringList censusOfTheTwoDays(platform::Connection &db)
{
    QStringList rows;
    for (platform::Recordset rs = db.Execute(
             QStringLiteral("RADIOLOGY..Radio_SearchDailyCensusPF '12/14/2026','12/15/2026','XR',''"));
         !rs.Eof(); rs.MoveNext())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(rs.Text("TransDate"), rs.Text("RefNum"), rs.Text("Description"),
                         money(rs.Text("ItemPrice").toDouble()));
    rows.sort();
    return rows;
}

// Each fee on the day it was charged, each reversal on the day of its
// cancelling line, all under X-ray.
const QStringList censusAfterTheUpgrade = {
    "12/14/2026 C9801X PROFESSIONAL FEE 75.00",
    "12/14/2026 C9802X PROFESSIONAL FEE 100.00",
    "12/14/2026 C9803X PROFESSIONAL FEE 120.00",
    "12/15/2026 C9801X CANCELLED: PROFESSIONAL FEE -75.00",
    "12/15/2026 C9802X CANCELLED: PROFESSIONAL FEE -40.00",
    "12/15/2026 C9803X CANCELLED: PROFESSIONAL FEE -120.00",
};

struct OlderRelease {
    const char *name;
    bool census;      // its saves wrote the census (last release), or none did (the release before)
    bool throughLast; // upgraded by last release first, then by this one
};

} // namespace

// A fee taken off on a later day reads the same after the upgrade from each
// older schema the project keeps, on both servers: from last release, whose
// saves lowered the fee's row; from the release before last, which wrote no
// census, upgraded by this release at once; and from the release before
// last upgraded by last release first (its back-fill then left the fee
// taken off whole without a row, and the next release's step never sees a
// step it ran once again).
TEST(LastReleaseUpgrade, AFeeTakenOffOnALaterDayIsCensusedOnBothDaysFromEveryOlderRelease)
{
    const OlderRelease releases[] = {
        {"last release", true, false},
        {"the release before last", false, false},
        {"the release before last, upgraded by last release", false, true},
    };
    QTemporaryDir lastRelease;
    lastrelease::copySchema(lastRelease.path());
    for (const OlderRelease &r : releases) {
        SCOPED_TRACE(r.name);
        const std::map<QString, int> versions =
            r.census ? lastrelease::versions() : lastrelease::versionsBeforeLast();
        QStringList rows = feesTakenOffTheNextDay;
        if (r.census) rows << censusOfLastRelease;
        {
            SCOPED_TRACE("department server");
            lastrelease::Department department(versions, false);
            department.write(rows);
            if (r.throughLast) server::pg::applySchema(department.link(), lastRelease.path());
            server::pg::applySchema(department.link());
            server::PgConnection db(department.settings());
            db.Open();
            EXPECT_EQ(censusOfTheTwoDays(db), censusAfterTheUpgrade);
        }
        {
            SCOPED_TRACE("embedded server");
            QTemporaryDir dir;
            lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"), versions, false);
            folder.write(rows);
            if (r.throughLast) {
                server::ServerOptions atLastRelease = folder.earlierOptions();
                atLastRelease.schemaRoot = lastRelease.path();
                server::Server::open(folder.folder(), atLastRelease);
            }
            folder.open();
            server::ServerOptions options;
            options.loadDemoData = false;
            server::EmbeddedConnection db(folder.folder(), options);
            db.Open();
            EXPECT_EQ(censusOfTheTwoDays(db), censusAfterTheUpgrade);
        }
    }
}

// An amount past money's range that another program stored in last
// release's embedded data (a bill line of 1,000,000,000,000,000) stops the
// upgrade naming its column, as the department server's upgrade does,
// and leaves the folder as it was; where such an amount is read by this
// release (written past the server's rules after the upgrade), the reading
// refuses it in words rather than leave the line out.
TEST(LastReleaseUpgrade, AnAmountPastMoneysRangeStopsTheEmbeddedUpgradeNamingIt)
{
    QTemporaryDir dir;
    lastrelease::Embedded folder(dir.path() + QStringLiteral("/data"));
    // Written as another program writes it: past the rule that keeps the
    // column's form, which refuses it.
    const auto writePast = [](server::Session &session) {
        const QString rule = QStringLiteral("rad_dt_i_BILLING.tbBillOPDailyOut");
        QString made;
        {
            auto stmt = session.prepareNative(
                QStringLiteral("SELECT sql FROM main.sqlite_master WHERE name = '%1'").arg(rule));
            if (stmt->step()) made = stmt->value(0).toString();
        }
        ASSERT_FALSE(made.isEmpty());
        session.executeNative(QStringLiteral("RADIOLOGY"), QStringLiteral("DROP TRIGGER \"%1\"").arg(rule));
        session.executeNative(
            QStringLiteral("RADIOLOGY"),
            QStringLiteral(
                "INSERT INTO \"BILLING.tbBillOPDailyOut\" (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                "DrCr, Quantity, Amount, TransDate) VALUES ('000014OPD', 'H14', 'C9914X', 'XR', "
                "'XR001', 'D', 1, 1000000000000000, '2026-12-10 12:00:00.000')"));
        session.executeNative(QStringLiteral("RADIOLOGY"), made);
    };
    {
        auto earlier = server::Server::open(folder.folder(), folder.earlierOptions());
        auto session = earlier->openSession();
        writePast(*session);
    }
    try {
        folder.open();
        ADD_FAILURE() << "upgraded with an amount money cannot hold";
    } catch (const platform::DbError &e) {
        EXPECT_EQ(e.Number(), 8115);
        EXPECT_TRUE(e.Description().contains(QLatin1String(
            "Arithmetic overflow error converting expression to data type money. "
            "BILLING.tbBillOPDailyOut.Amount holds an amount beyond money's range; correct it, then "
            "start the upgrade again.")))
            << e.Description().toStdString();
    }
    {
        auto earlier = server::Server::open(folder.folder(), folder.earlierOptions());
        EXPECT_EQ(earlier->schemaVersion(QStringLiteral("BILLING")), lastrelease::versions().at("BILLING"));
        // Corrected, the upgrade goes on.
        auto session = earlier->openSession();
        session->executeNative(
            QStringLiteral("RADIOLOGY"),
            QStringLiteral("DELETE FROM \"BILLING.tbBillOPDailyOut\" WHERE RefNum = 'C9914X'"));
    }
    auto upgraded = folder.open();
    {
        auto session = upgraded->openSession();
        writePast(*session);
    }
    server::ServerOptions options;
    options.loadDemoData = false;
    server::EmbeddedConnection db(folder.folder(), options);
    db.Open();
    try {
        db.Execute(QStringLiteral("RADIOLOGY..spRadio_Ledger 'O','000014OPD','XR','E001'"));
        ADD_FAILURE() << "the ledger left the line out without a word";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.Description().contains(
            QLatin1String("Arithmetic overflow error converting expression to data type money.")))
            << e.Description().toStdString();
    }
}
