// The department server under load: N workstations (30 by default), each a
// process of its own on its own connection to one PostgreSQL server on
// loopback, for a bounded run (20 s by default). Each workstation, over and
// over: saves a request of ten X-ray exams with readers' fees and a supply
// through the program's own saver, reads today's page of the X-ray worklist
// through the worklist window, and opens and verifies again a result of its
// own through the result entry window.
//
// Reported: saves per second, the median and 99th percentile of a save, of a
// worklist page, of opening and of verifying a result. Checked afterwards,
// from the tables: no slip or request number drawn twice, every save whole
// (each slip with the same rows in every table a save writes as the first
// save), every verification counted once in its result's edit count.
// Goals: 99th percentile of a save under 100 ms, of a worklist page under
// 100 ms.
//
//   bench_department_server [--workers N] [--seconds S] [--pause-ms P] [--delay-ms D]
//
// P is a workstation's pause after each action, its user's time at the
// window. With none (the default) the workstations run flat out and measure
// the department's capacity: a save draws its section's charge slip and the
// department's request numbers at its end, in the server's function that
// stamps them and commits (its last round trip), and holds their counters
// while the server runs it, so that no number is drawn twice or lost; saves
// beyond what the counters pass queue there.
// --pause-ms 3000 (a ten-exam request saved by every workstation every ten
// seconds or so, far above a department's busiest hour) measures the waits
// a department sees. D milliseconds are added to
// each round trip by a proxy between the workstations and the server, as a
// department's network (1-10 ms) adds them to loopback's tens of
// microseconds.
//
// The server: RADIOLOGY_PG_BENCH (a libpq connection string of a
// maintenance database; the benchmark makes and drops its own department
// database there), else a throw-away cluster (scripts/pg-cluster) in a
// temporary folder, stopped at the end. A workstation is this program run
// with --worker (not for use by hand).

#include "charges/request_saver.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/settings.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "support/answering_dialogs.h"
#include "support/backend.h"
#include "worklist/frmstatuspatientlist.h"

#include "support/delaying_proxy.h"
#include "support/fifty_page_result.h"
#include "support/ten_exams.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace {

using common::Prog;
using server::pg::Settings;

const QString Database = QStringLiteral("rad_bench_department");

// The request each workstation verifies again and again: B00000<nn>.
QString resultRequest(int worker)
{
    return QStringLiteral("B%1").arg(worker, 7, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- workstation

// Message boxes answer with their default button and are kept, so that none
// waits for a click and each shows in the report.
using benchsupport::AnsweringDialogs;

charges::RequestSnapshot tenExams(platform::Connection &db, int worker)
{
    // An admitted patient of the demo department, one per workstation.
    const platform::Recordset patient = db.Execute(
        QStringLiteral("SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, ISNULL(p.RoomID, '') FROM "
                       "PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                       "WHERE p.DcrDate IS NULL ORDER BY p.IDNum"));
    platform::Recordset rs = patient;
    int skip = worker % std::max(1, int(rs.RecordCount()));
    while (skip-- > 0 && !rs.Eof())
        rs.MoveNext();
    if (rs.Eof()) rs.MoveFirst();
    return benchsupport::TenExams(rs);
}

struct Workstation {
    std::shared_ptr<server::PgConnection> db;
    std::shared_ptr<platform::UserSession> clerk, radiologist, technologist;
    charges::RequestSnapshot request;
    AnsweringDialogs dialogs;
    int worker = 0;
    int verifies = 0;
    std::vector<qint64> save, page, open, verify; // microseconds
    std::vector<qint64> saveTrips, saveWait;      // round trips, microseconds waiting for the server
    std::vector<qint64> pageWait;                 // microseconds waiting for the server
    QStringList slips, errors;
    qint64 rows = 0;

    void use(const std::shared_ptr<platform::UserSession> &user)
    {
        common::SetUserSession(user);
        Prog.CurrentEmployeeCode = user->employeecode();
    }

    void saveOne(bool timed)
    {
        use(clerk);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        Prog.SetupItemReader = true;
        charges::SavePorts ports;
        const server::pg::Traffic before = db->session()->link().traffic();
        QElapsedTimer t;
        t.start();
        const charges::SaveOutcome outcome = charges::SaveRequest(request, ports);
        const qint64 us = t.nsecsElapsed() / 1000;
        const server::pg::Traffic &after = db->session()->link().traffic();
        if (!outcome.saved) {
            errors << QStringLiteral("save: ") + outcome.failedStep + QStringLiteral(": ") + outcome.error +
                          (outcome.refusal ? outcome.refusal->message : QString());
            return;
        }
        if (timed) {
            save.push_back(us);
            saveTrips.push_back(after.roundTrips - before.roundTrips);
            saveWait.push_back((after.waitNs - before.waitNs) / 1000);
        }
        slips << outcome.slip + QLatin1Char('/') + outcome.readerFeeSlip;
    }

    void pageOne(bool timed)
    {
        use(technologist);
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        frmStatusPatientList &w = frmStatusPatientList::Default();
        QElapsedTimer t;
        t.start();
        const qint64 waitedBefore = db->session()->link().traffic().waitNs;
        w.grdRequest->SetRows(1);
        w.Search();
        const qint64 us = t.nsecsElapsed() / 1000;
        if (timed) {
            page.push_back(us);
            pageWait.push_back((db->session()->link().traffic().waitNs - waitedBefore) / 1000);
        }
        rows = w.grdRequest->Rows() - 1;
    }

    void verifyOne(bool timed)
    {
        use(radiologist);
        Prog.RightVerifyResult = true;
        StoredProcs::SelectSection(QStringLiteral("XR"));
        // Verified without asking for the radiologist's password again.
        Prog.SetupVerifyByPassword = Prog.SetupVerifyByFingerPrint = Prog.SetupLoginID = false;
        results::OpenRequest r;
        r.requestNum = resultRequest(worker);
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.status = QStringLiteral("V");
        QElapsedTimer t;
        t.start();
        QPointer<frmResultEntry> w = results::OpenResultEntryWindow(r);
        const qint64 openUs = t.nsecsElapsed() / 1000;
        if (!w) {
            errors << QStringLiteral("open: the result did not open ") +
                          dialogs.said.join(QLatin1String(" | "));
            dialogs.said.clear();
            return;
        }
        w->txtInterpretation->SetSelStart(0);
        w->txtInterpretation->SetSelText(QStringLiteral("Addendum %1-%2. ").arg(worker).arg(verifies + 1));
        t.restart();
        w->cmdSaveVerify_Click();
        const qint64 verifyUs = t.nsecsElapsed() / 1000;
        // A window the verification left open goes, so that none piles up.
        if (w && w->IsLoaded()) w->Unload();
        QCoreApplication::processEvents();
        // Outside an event loop the windows' deferred deletions wait for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++verifies;
        if (timed) {
            open.push_back(openUs);
            verify.push_back(verifyUs);
        }
        if (!dialogs.said.isEmpty()) {
            errors << QStringLiteral("verify said: ") + dialogs.said.join(QLatin1String(" | "));
            dialogs.said.clear();
        }
    }
};

void printTimes(const char *name, const std::vector<qint64> &v)
{
    std::string line = name;
    for (qint64 us : v)
        line += ' ' + std::to_string(us);
    std::printf("%s\n", line.c_str());
}

int runWorkstation(const QString &conninfo, int worker, double seconds, int pauseMs)
{
    QTemporaryDir settings;
    platform::SetSettingsRoot(settings.path());
    // The worklist opens on nothing; its page is today's.
    platform::SaveSetting("KESTRARADIOLOGY", "AUTOSEARCHING", "ISENABLED", "0");
    Workstation ws;
    ws.worker = worker;
    platform::InstallDialogs(&ws.dialogs);
    try {
        ws.db = std::make_shared<server::PgConnection>(benchsupport::SettingsOf(conninfo));
        ws.db->Open();
        ws.clerk = std::make_shared<common::FixedUserSession>(ws.db, QStringLiteral("1001"));
        ws.technologist = std::make_shared<common::FixedUserSession>(ws.db, QStringLiteral("2001"));
        ws.radiologist = std::make_shared<common::FixedUserSession>(ws.db, QStringLiteral("3001"));
        common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
        ws.use(ws.radiologist);
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
        Prog.RisSetting37 = Prog.RisSetting48 = Prog.RisSetting22 = false;
        Prog.SetupReasonEdit = false;
        // A patient the save refuses (one on cash basis) makes way for another.
        for (int attempt = 0; attempt < 10; ++attempt) {
            ws.request = tenExams(*ws.db, worker + 37 * attempt);
            ws.errors.clear();
            ws.saveOne(false);
            if (ws.errors.isEmpty()) break;
        }
        ws.use(ws.technologist);
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentGtype = QStringLiteral("2");
        Prog.RisSetting2 = Prog.RisSetting46 = true;
        frmStatusPatientList &w = frmStatusPatientList::Default();
        w.Show();
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        w.dtSearchStartDate->SetValue(today);
        w.dtSearchEndDate->SetValue(today);
        // Once each before the run: the statements' first translations.
        ws.pageOne(false);
        ws.verifyOne(false);
    } catch (const std::exception &e) {
        std::printf("error setting up: %s\n", e.what());
        std::printf("ready\n");
        std::fflush(stdout);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);

    // Paced workstations start spread over one cycle, as a department's
    // desks do, rather than all saving at the same instant.
    if (pauseMs > 0) QThread::msleep(unsigned(std::hash<int>{}(worker * 7919) % unsigned(3 * pauseMs)));
    QElapsedTimer run;
    run.start();
    const qint64 end = qint64(seconds * 1000);
    for (int cycle = 0; run.elapsed() < end; ++cycle) {
        try {
            ws.saveOne(true);
            if (pauseMs > 0) QThread::msleep(pauseMs);
            ws.pageOne(true);
            if (pauseMs > 0) QThread::msleep(pauseMs);
            ws.verifyOne(true);
            if (pauseMs > 0) QThread::msleep(pauseMs);
        } catch (const std::exception &e) {
            ws.errors << QStringLiteral("cycle %1: %2").arg(cycle).arg(QString::fromUtf8(e.what()));
        }
        QCoreApplication::processEvents();
    }
    const qint64 ran = run.elapsed();
    std::printf("windows %lld\n", static_cast<long long>(QApplication::topLevelWidgets().size()));
    if (qEnvironmentVariableIsSet("RAD_BENCH_WINDOWS"))
        for (QWidget *tw : QApplication::topLevelWidgets())
            std::printf("window %s %s\n", tw->metaObject()->className(), qPrintable(tw->objectName()));
    frmStatusPatientList::Default().Unload();
    platform::InstallDialogs(nullptr);
    common::SetStockCardPoster({});
    common::SetUserSession({});

    printTimes("save", ws.save);
    printTimes("savetrips", ws.saveTrips);
    printTimes("savewait", ws.saveWait);
    printTimes("page", ws.page);
    printTimes("pagewait", ws.pageWait);
    printTimes("open", ws.open);
    printTimes("verify", ws.verify);
    std::printf("verifies %d\n", ws.verifies);
    std::printf("pagerows %lld\n", static_cast<long long>(ws.rows));
    std::printf("ran %lld\n", static_cast<long long>(ran));
    for (const QString &s : ws.slips)
        std::printf("slip %s\n", qPrintable(s));
    for (QString e : ws.errors)
        std::printf("error %s\n", qPrintable(e.replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    return 0;
}

// ---------------------------------------------------------------- coordinator

double ms(qint64 us)
{
    return double(us) / 1000.0;
}

struct Stats {
    size_t n = 0;
    double median = 0, p99 = 0, max = 0;
};

Stats statsOf(std::vector<qint64> v)
{
    Stats s;
    s.n = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = ms(v[v.size() / 2]);
    s.p99 = ms(v[size_t(std::ceil(0.99 * double(v.size()))) - 1]);
    s.max = ms(v.back());
    return s;
}

QString scalar(server::pg::Link &link, const QString &sql)
{
    const server::ResultSet rs = link.exec(sql);
    return rs.rows.empty() || rs.rows[0].empty() ? QString() : rs.rows[0][0].toString();
}

int runCoordinator(int workers, double seconds, int pauseMs, double delayMs)
{
    const benchsupport::DepartmentCluster cluster;
    Settings admin = benchsupport::SettingsOf(cluster.conninfo());
    {
        server::pg::Link link(admin);
        link.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Database + QStringLiteral(" WITH (FORCE)"));
    }
    Settings department = admin;
    department.database = Database;
    std::fprintf(stderr, "Making the demo department on %s...\n", qPrintable(department.describe()));
    QElapsedTimer made;
    made.start();
    server::pg::createDepartment(department, true);
    std::fprintf(stderr, "  made in %.1f s\n", double(made.elapsed()) / 1000.0);

    // Each workstation's result to verify again and again.
    {
        server::PgConnection db(department);
        db.Open();
        const platform::Recordset patient = db.Execute(
            QStringLiteral("SELECT TOP 1 HospNum, IdNum FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum"));
        for (int i = 0; i < workers; ++i) {
            const QString request = resultRequest(i);
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, "
                                      "HospNum, IdNum, Code, Description, TransDate, RequestDoctorCode, "
                                      "LastName, FirstName, Quantity, Amount, UserID) VALUES ('%1', 'XR', "
                                      "'B1X', %2, %3, 'XR001', 'Chest PA', GETDATE() - 1, 'D004', 'BENCH', "
                                      "'PATIENT', 1, 350, '2001')")
                           .arg(request, platform::SqlLiteral(patient.Text(0)),
                                platform::SqlLiteral(patient.Text(1))));
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, "
                                      "Idnum, ItemCode, Interpretation, ResultDate, VerifyDate, VerifyByID, "
                                      "RadCode, EditCount) VALUES ('%1', 'XR', %2, %3, 'XR001', %4, "
                                      "GETDATE(), GETDATE(), '3001', 'D001', 0)")
                           .arg(request, platform::SqlLiteral(patient.Text(0)),
                                platform::SqlLiteral(patient.Text(1)),
                                platform::SqlLiteral(QString::fromLatin1(benchsupport::FiftyPageResult()))));
        }
        db.Close();
    }

    // The workstations reach the server on loopback.
    QString workerConninfo = department.conninfo();
    if (admin.service.isEmpty() && admin.host.startsWith(QLatin1Char('/')) && admin.port > 0) {
        Settings tcp = department;
        tcp.host = QStringLiteral("127.0.0.1");
        workerConninfo = tcp.conninfo();
    }
    std::unique_ptr<benchsupport::DelayingProxy> proxy;
    if (delayMs > 0) {
        if (!department.service.isEmpty()) {
            std::fprintf(stderr, "--delay-ms needs a server named by host and port, not a service.\n");
            return 2;
        }
        proxy = std::make_unique<benchsupport::DelayingProxy>(
            department.host, department.port > 0 ? department.port : 5432,
            std::chrono::microseconds(qint64(delayMs * 1000)));
        Settings through = department;
        through.host = QStringLiteral("127.0.0.1");
        through.port = proxy->port();
        workerConninfo = through.conninfo();
    }

    std::fprintf(stderr, "Starting %d workstations...\n", workers);
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < workers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QString::number(i), QStringLiteral("--conninfo"),
                  workerConninfo, QStringLiteral("--seconds"), QString::number(seconds),
                  QStringLiteral("--pause-ms"), QString::number(pauseMs)});
        procs.push_back(std::move(p));
    }
    QStringList failures;
    for (auto &p : procs) {
        QByteArray out;
        while (!out.contains("ready\n")) {
            if (!p->waitForReadyRead(120'000)) break;
            out += p->readAll();
        }
        if (out.contains("error setting up")) failures << QString::fromUtf8(out).trimmed();
        p->setProperty("early", out);
    }
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failures.join(QLatin1Char('\n'))));
        for (auto &p : procs) {
            p->write("go\n");
            p->waitForFinished(-1);
        }
        return 1;
    }
    std::fprintf(stderr, "Running for %.0f s...\n", seconds);
    for (auto &p : procs) {
        p->write("go\n");
        p->waitForBytesWritten(10'000);
    }
    std::vector<qint64> save, page, open, verify, saveTrips, saveWait, pageWait;
    std::multiset<QString> slips;
    std::map<int, int> verifies;
    QStringList errors;
    qint64 rows = 0, ran = 0;
    for (size_t i = 0; i < procs.size(); ++i) {
        QProcess &p = *procs[i];
        p.waitForFinished(-1);
        const QByteArray all = p.property("early").toByteArray() + p.readAll();
        for (const QByteArray &line : all.split('\n')) {
            const int space = line.indexOf(' ');
            const QByteArray key = line.left(space);
            const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
            auto times = [&](std::vector<qint64> &into) {
                for (const QByteArray &n : rest.split(' '))
                    if (!n.isEmpty()) into.push_back(n.toLongLong());
            };
            if (key == "save")
                times(save);
            else if (key == "savetrips")
                times(saveTrips);
            else if (key == "savewait")
                times(saveWait);
            else if (key == "page")
                times(page);
            else if (key == "pagewait")
                times(pageWait);
            else if (key == "open")
                times(open);
            else if (key == "verify")
                times(verify);
            else if (key == "verifies")
                verifies[int(i)] = rest.toInt();
            else if (key == "pagerows")
                rows = std::max(rows, rest.toLongLong());
            else if (key == "ran")
                ran = std::max(ran, rest.toLongLong());
            else if (key == "slip")
                slips.insert(QString::fromUtf8(rest));
            else if (key == "error")
                errors << QStringLiteral("workstation %1: %2").arg(i).arg(QString::fromUtf8(rest));
        }
        if (p.exitCode() != 0)
            errors << QStringLiteral("workstation %1 ended with %2").arg(i).arg(p.exitCode());
    }

    // ---- the checks, from the tables
    QStringList faults, written;
    std::set<QString> slipNumbers, feeSlips;
    try {
        server::pg::Link link(department);
        for (const QString &s : slips) {
            const QString slip = s.section(QLatin1Char('/'), 0, 0), fee = s.section(QLatin1Char('/'), 1);
            if (!slipNumbers.insert(slip).second)
                faults << QStringLiteral("slip %1 given to two saves").arg(slip);
            if (!fee.isEmpty() && fee != slip && !feeSlips.insert(fee).second)
                faults << QStringLiteral("reader's fee slip %1 given to two saves").arg(fee);
        }
        for (const QString &table :
             {QStringLiteral("\"RADIOLOGY\".tbxrrequest"), QStringLiteral("\"RADIOLOGY\".tbxrresult")}) {
            const QString twice =
                scalar(link, QStringLiteral("SELECT count(*) FROM (SELECT requestnum FROM %1 "
                                            "GROUP BY requestnum HAVING count(*) > 1) d")
                                 .arg(table));
            if (twice != QLatin1String("0"))
                faults << QStringLiteral("%1 request numbers twice in %2").arg(twice, table);
        }
        // Every table with a RefNum column a save wrote to: each slip has as many
        // rows there as the first slip has.
        const server::ResultSet tables = link.exec(
            QStringLiteral("SELECT table_schema, table_name FROM information_schema.columns WHERE "
                           "column_name = 'refnum' AND "
                           "data_type = 'text' AND "
                           "table_schema NOT IN ('pg_catalog', 'information_schema', 'rad') ORDER BY 1, 2"));
        if (!slipNumbers.empty()) {
            const QString first = *slipNumbers.begin();
            QStringList list;
            for (const QString &s : slipNumbers)
                list << platform::SqlLiteral(s);
            for (const auto &row : tables.rows) {
                const QString table = QStringLiteral("\"%1\".%2").arg(row[0].toString(), row[1].toString());
                const QString mine = scalar(link, QStringLiteral("SELECT count(*) FROM %1 WHERE refnum = %2")
                                                      .arg(table, platform::SqlLiteral(first)));
                if (mine == QLatin1String("0")) continue;
                written << QStringLiteral("%1 (%2 a save)").arg(table, mine);
                const server::ResultSet counts = link.exec(
                    QStringLiteral("SELECT s.n, count(t.refnum) FROM unnest(ARRAY[%1]::text[]) s(n) "
                                   "LEFT JOIN %2 t ON t.refnum = s.n GROUP BY s.n")
                        .arg(list.join(QLatin1Char(',')), table));
                for (const auto &c : counts.rows)
                    if (c[1].toString() != mine)
                        faults << QStringLiteral("slip %1 has %2 rows in %3, a whole save %4")
                                      .arg(c[0].toString(), c[1].toString(), table, mine);
            }
        }
        for (const auto &[worker, count] : verifies) {
            const QString edits =
                scalar(link, QStringLiteral("SELECT editcount FROM \"RADIOLOGY\".tbxrresult WHERE "
                                            "requestnum = '%1'")
                                 .arg(resultRequest(worker)));
            if (edits.toInt() != count)
                faults << QStringLiteral("result %1 verified %2 times, edit count %3")
                              .arg(resultRequest(worker))
                              .arg(count)
                              .arg(edits);
        }

    } catch (const std::exception &e) {
        faults << QStringLiteral("the checks failed: ") + QString::fromUtf8(e.what());
    }
    const Stats s = statsOf(save), g = statsOf(page), o = statsOf(open), v = statsOf(verify);
    const double secs = double(ran) / 1000.0;
    QFile load(QStringLiteral("/proc/loadavg"));
    const QString loadavg =
        load.open(QIODevice::ReadOnly) ? QString::fromLatin1(load.readAll()).trimmed() : QString();
    std::printf("\n%d workstations, %.1f s, pause %d ms, %.1f ms added to each round trip, server %s\n",
                workers, secs, pauseMs, delayMs, qPrintable(department.describe()));
    std::printf("saves: %zu, %.1f per second\n", s.n, secs > 0 ? double(s.n) / secs : 0.0);
    std::printf("%-22s %8s %10s %10s %10s\n", "", "count", "median ms", "p99 ms", "max ms");
    auto row = [](const char *name, const Stats &x) {
        std::printf("%-22s %8zu %10.1f %10.1f %10.1f\n", name, x.n, x.median, x.p99, x.max);
    };
    row("save (10 exams)", s);
    row("  waiting for server", statsOf(saveWait));
    row("worklist page", g);
    row("  waiting for server", statsOf(pageWait));
    row("open result", o);
    row("verify result", v);
    // Where the slowest of each went: the server (its wait, network
    // included) or the workstation.
    auto slowest = [](const char *name, const std::vector<qint64> &total, const std::vector<qint64> &wait) {
        if (total.size() != wait.size() || total.empty()) return;
        std::vector<size_t> order(total.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const size_t n = std::min<size_t>(5, order.size());
        std::partial_sort(order.begin(), order.begin() + long(n), order.end(),
                          [&](size_t a, size_t b) { return total[a] > total[b]; });
        std::string line = std::string("slowest ") + name + " (ms, of which waiting for the server):";
        for (size_t k = 0; k < n; ++k) {
            char part[48];
            std::snprintf(part, sizeof part, " %.1f (%.1f)", double(total[order[k]]) / 1000.0,
                          double(wait[order[k]]) / 1000.0);
            line += part;
        }
        std::printf("%s\n", line.c_str());
    };
    slowest("saves", save, saveWait);
    slowest("pages", page, pageWait);
    std::printf("round trips per save: median %lld\n", saveTrips.empty() ? 0LL : static_cast<long long>([&] {
                    std::vector<qint64> t = saveTrips;
                    std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
                    return t[t.size() / 2];
                }()));
    if (proxy)
        std::printf("delaying proxy: %lld chunks passed on, %.2f ms late on average beyond the delay\n",
                    static_cast<long long>(proxy->passed()), proxy->lateMs());
    std::printf("worklist page rows at the end: %lld\n", static_cast<long long>(rows));
    std::printf("load average after the run: %s\n", qPrintable(loadavg));
    std::printf("tables a save writes (by RefNum): %s\n", qPrintable(written.join(QLatin1String(", "))));
    std::printf("checks: %zu slips distinct, %zu results verified: %s\n", slipNumbers.size(),
                size_t(std::accumulate(verifies.begin(), verifies.end(), 0,
                                       [](int a, const auto &kv) { return a + kv.second; })),
                faults.isEmpty() ? "no number drawn twice, no save half there" : "FAULTS");
    for (const QString &f : faults.mid(0, 20))
        std::printf("  fault: %s\n", qPrintable(f));
    for (const QString &e : errors.mid(0, 20))
        std::printf("  error: %s\n", qPrintable(e));
    if (errors.size() > 20) std::printf("  ... %lld errors in all\n", static_cast<long long>(errors.size()));
    std::printf("Goals: save p99 < 100 ms (%s), worklist page p99 < 100 ms (%s).\n",
                s.p99 < 100 ? "met" : "missed", g.p99 < 100 ? "met" : "missed");
    return faults.isEmpty() && errors.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The department server under N workstations."));
    parser.addHelpOption();
    const QCommandLineOption workersOption(QStringLiteral("workers"), QStringLiteral("Workstations (30)."),
                                           QStringLiteral("n"), QStringLiteral("30"));
    const QCommandLineOption secondsOption(QStringLiteral("seconds"),
                                           QStringLiteral("Length of the run (20)."), QStringLiteral("s"),
                                           QStringLiteral("20"));
    const QCommandLineOption pauseOption(QStringLiteral("pause-ms"),
                                         QStringLiteral("A workstation's pause after each action (0)."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption workerOption(QStringLiteral("worker"), QStringLiteral("Run as workstation i."),
                                          QStringLiteral("i"));
    const QCommandLineOption conninfoOption(
        QStringLiteral("conninfo"), QStringLiteral("The workstation's server."), QStringLiteral("conninfo"));
    const QCommandLineOption delayOption(
        QStringLiteral("delay-ms"),
        QStringLiteral("Milliseconds added to each round trip between workstation and server (0)."),
        QStringLiteral("ms"), QStringLiteral("0"));
    parser.addOptions({workersOption, secondsOption, pauseOption, delayOption, workerOption, conninfoOption});
    parser.process(app);
    const double seconds = parser.value(secondsOption).toDouble();
    const int pauseMs = parser.value(pauseOption).toInt();
    if (parser.isSet(workerOption))
        return runWorkstation(parser.value(conninfoOption), parser.value(workerOption).toInt(), seconds,
                              pauseMs);
    return runCoordinator(parser.value(workersOption).toInt(), seconds, pauseMs,
                          parser.value(delayOption).toDouble());
}
