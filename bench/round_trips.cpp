// What a user waits for at a workstation on the department server, through a
// network that adds a delay to each round trip (support/delaying_proxy.h): a
// ward's workstation on the hospital's network or Wi-Fi sees 5-50 ms. Each
// action is the real window's, typed and clicked as the user does; counted
// are the round trips the network carried for it and the time the user waited.
//
// The actions: the program started until its log-in dialog is up (the
// connection opened); the log-in (from the log-in dialog's OK, a second of
// the user's typing after the dialog came up, to the main window ready: the
// start-up sequence, with its two rows of the log-in and its two grants of
// the rights), of a user with every right and of a radiologist;
// the in-patient window opened (F4) and an admission picked in it; an exam's
// code typed and priced on a line of the grid (the department, Enter, the
// code, Enter); ten exam lines typed, each to the next line's department;
// Save of the ten lines; the out-patient window opened on a visit; the cash
// assessment window opened; the worklist opened with its first page; a
// result opened and verified; the logbook's first page.
//
// Goal: every action under 1 s at 20 ms a round trip. Where the window's own
// statements fix the round trips (each a statement the window sends), the
// output names them: no working of the server's can take them away.
//
//   bench_round_trips [--delay-ms 1,5,20,50] [--runs R]
//
// Each run is a workstation of its own, a process started afresh (as a user
// starts the program), on one department made once on the server:
// RADIOLOGY_PG_BENCH (a libpq connection string of a maintenance database;
// the benchmark makes and drops its own database there), else a throw-away
// cluster (scripts/pg-cluster). Reported per action and delay: the median of
// the runs' round trips and milliseconds, and the slowest run.

#include "app/frmdeletepassword.h"
#include "app/frmmain.h"
#include "app/hooks.h"
#include "assessment/frmassess.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/galvet.h"
#include "components/logindialog.h"
#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/frmdaterange.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "server/pg/link.h"
#include "server/pg/schema.h"
#include "worklist/frmstatuspatientlist.h"

#include "support/answering_dialogs.h"
#include "support/backend.h"
#include "support/delaying_proxy.h"
#include "support/quiet_report_window.h"
#include "support/ui.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using common::Prog;
using server::pg::Settings;

const QString Database = QStringLiteral("rad_bench_round_trips");
// The result run `run` opens and verifies: entered, not yet verified.
QString resultOf(int run)
{
    return QStringLiteral("B7%1").arg(run, 6, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------- the actions

// What the window's own statements fix, by action: statements the window
// sends one after the other, each waiting for the answer of the last, which
// no working of the server's can put together. Only fewer of them would
// take their round trips away.
const std::vector<std::pair<QString, QString>> &fixedBy()
{
    static const std::vector<std::pair<QString, QString>> fixed = {
        {QStringLiteral("log-in"),
         QStringLiteral("the log-in dialog's password check; the user's sections with the log-in "
                        "row's next sequence; the user set-up, run twice (the log-in row and its "
                        "commit, the workstation's access with the rights row, the work rows cleared, "
                        "drawn, and read with their transaction's commit, the default radiologist "
                        "with the user's doctor; the second run's next sequence alone); the rights "
                        "set aside with the institution and the numbered settings; the section's "
                        "set-up with its options; the server's date with the holiday check; the "
                        "first poll (pending requests, the server's date, the discharge notices) "
                        "with the inventory switch. Reads joined by \"with\" go to the server "
                        "together, one round trip (the window declares them; each is answered "
                        "when it runs it). The connection's own: the session's settings with the "
                        "password check, the command's time-out set (the server's catalogue read "
                        "on a connection of its own while the user typed)")},
        {QStringLiteral("program started"),
         QStringLiteral("the connection's opening (the server's answer whether it speaks TLS, the "
                        "start-up and the log-on) and its set-up with the program's schema checked "
                        "in it (the first trips of the catalogue's own connection, which nothing "
                        "waits for, fall in it too)")},
        {QStringLiteral("a result opened"),
         QStringLiteral("the result window's load: the request and its result found in their "
                        "section's tables, the patient, the reason of the request, the result's "
                        "text, readers and versions, the verification rights, then the section of "
                        "each group they name (those together, one round trip), the log-in row's "
                        "remarks written")},
        {QStringLiteral("the result verified"),
         QStringLiteral("the password check, the result held and saved, its history written, the "
                        "user log, the commit; the window's reload after it: the edit count with "
                        "whether the result stands verified (its result table's row then alone), the "
                        "log-in row's remarks read and written, the versions with the remarks read "
                        "for the next, written; at the close the remarks read and written, the user's "
                        "sections with the request table, the request's hold released")},
        {QStringLiteral("a code typed and priced"),
         QStringLiteral("the department's look-up, the patient's stay, room class and station, the "
                        "exam's look-up, its price, quantity and classification read, the same-day "
                        "requests of the exam")},
    };
    return fixed;
}

// The action under way, for the messages it gave.
QString Doing;

// The statements the program sent on its connections (their hook).
qint64 Sent = 0;

struct Taken {
    QString action;
    qint64 trips, statements, us;
};

// The user's part, timed: round trips, the program's statements and
// microseconds of each action.
struct Measure {
    benchsupport::DelayingProxy &proxy;
    std::vector<Taken> taken;

    struct Start {
        qint64 trips, statements;
        QElapsedTimer t;
    };
    Start start(const QString &action)
    {
        Doing = action;
        if (qEnvironmentVariableIsSet("RAD_BENCH_SHOW_TRIPS"))
            std::fprintf(stderr, "%9.1f == %s\n", benchsupport::SinceStartMs(), qPrintable(action));
        Start s{proxy.roundTrips(), Sent, {}};
        s.t.start();
        return s;
    }
    void end(const QString &action, const Start &s)
    {
        if (qEnvironmentVariableIsSet("RAD_BENCH_SHOW_TRIPS"))
            std::fprintf(stderr, "%9.1f == %s: done\n", benchsupport::SinceStartMs(), qPrintable(action));
        taken.push_back(
            {action, proxy.roundTrips() - s.trips, Sent - s.statements, s.t.nsecsElapsed() / 1000});
    }
    void operator()(const QString &action, const std::function<void()> &user)
    {
        const Start s = start(action);
        user();
        ui::Flush();
        end(action, s);
    }
};

// Message boxes are answered with their default button and told in the
// output; the questions below with the answer given; modal windows by the
// user given for them.
class Dialogs : public benchsupport::AnsweringDialogs {
public:
    int MessageBox(const platform::Message &message) override
    {
        // A question the user's part expects is answered, not told.
        for (const auto &[start, answer] : answers)
            if (message.text.startsWith(start)) return answer;
        if (said.isEmpty() || !said.last().startsWith(Doing)) said << Doing + QStringLiteral(": ");
        said.last() += message.text + QStringLiteral(" | ");
        // A question asked again and again is let go.
        return ++messages > 200 ? message.answers().back() : message.defaultAnswer();
    }
    void ShowModal(platform::Form &form) override
    {
        const auto it = users.find(form.Name().toLower());
        if (it == users.end()) {
            said << Doing + QStringLiteral(": (window %1 shown)").arg(form.Name());
            form.Unload();
            return;
        }
        ++ui::ModalDepth();
        const QPointer<platform::Form> alive(&form);
        form.show();
        ui::Activate(form);
        if (atShow) std::exchange(atShow, {})();
        const auto user = it->second;
        user(form);
        ui::Flush();
        if (alive && alive->isVisible()) {
            said << QStringLiteral("(window %1 left open)").arg(form.Name());
            alive->Hide();
        }
        --ui::ModalDepth();
    }
    template <class F> void on(std::function<void(F &)> user)
    {
        users[F::Default().Name().toLower()] = [user](platform::Form &f) { user(static_cast<F &>(f)); };
    }
    std::map<QString, std::function<void(platform::Form &)>> users;
    std::vector<std::pair<QString, int>> answers;
    int messages = 0;
    // Called once, when the next modal window is up, before its user.
    std::function<void()> atShow;
};

// The report viewer as far as the user waits for it: the first page laid
// out and painted.
class FirstPage : public benchsupport::QuietReportWindow {
public:
    void Open(platform::Report &report, const platform::ReportWindowSettings &) override
    {
        auto doc = report.Render();
        doc->paginate(1);
        const QImage page = doc->pageImage(0, 96);
        painted = !page.isNull();
    }
    static inline bool painted = false;
};

struct Workstation {
    Settings department;
    std::unique_ptr<benchsupport::DelayingProxy> proxy;
    Dialogs dialogs;
    QTemporaryDir settings, program;
    QString user, password;
    int run = 0;

    Settings throughProxy() const
    {
        Settings s = department;
        s.host = QStringLiteral("127.0.0.1");
        s.port = proxy->port();
        return s;
    }

    // Rows of the department this run works on, read on a connection of
    // its own (not through the network under test).
    QStringList column(const QString &sql)
    {
        server::PgConnection db(department);
        db.Open();
        QStringList out;
        for (platform::Recordset rs = db.Execute(sql); !rs.Eof(); rs.MoveNext())
            out << rs.Text(0).trimmed();
        return out;
    }

    void typeCredentials(KESTRA_User::frmUserLogin &w)
    {
        ui::Type(w.txtEmployeeCode, user);
        ui::Type(w.txtPassword, password);
    }

    // The user's typing of a code and a password, which takes a second at
    // the least: what the program does meanwhile on its own (the server's
    // catalogue read on a connection of its own) is no wait of the user's.
    static void typingTime()
    {
        constexpr int TypingMs = 1000;
        QElapsedTimer typing;
        typing.start();
        while (typing.elapsed() < TypingMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
    }

    // Two waits, with the user's typing between them: the program started
    // until its log-in dialog is up, and the dialog's OK until the main
    // window is ready.
    frmMain &logIn(Measure &measure, const QString &action)
    {
        const QString shown = QStringLiteral("program started, log-in dialog up");
        std::optional<Measure::Start> fromOk;
        Measure::Start toDialog = measure.start(shown);
        dialogs.on<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &w) {
            ui::Flush();
            measure.end(shown, toDialog);
            typeCredentials(w);
            typingTime();
            fromOk = measure.start(action);
            ui::Click(w.cmdOK);
        });
        frmMain &main = frmMain::Default();
        main.Show();
        ui::Flush();
        if (fromOk) measure.end(action, *fromOk);
        // A later log-in dialog is answered untimed: the measures above end
        // with this call.
        dialogs.on<KESTRA_User::frmUserLogin>([this](KESTRA_User::frmUserLogin &w) {
            typeCredentials(w);
            ui::Click(w.cmdOK);
        });
        // The main window's timers poll the server once a minute: the
        // actions below are timed without them.
        bool off = false;
        main.SetTimers(off);
        return main;
    }
};

// The grid's entry box at the cell, the cell clicked unless it is there.
void entryBoxAt(requests::frmRequestWindow &w, int row, int col)
{
    if (!(w.txtEntry->isVisible() && w.grdTable->Row() == row && w.grdTable->Col() == col))
        ui::ClickCell(w.grdTable, row, col);
}

// An exam on a new line: the department the grid offers, Enter, the code,
// Enter.
void typeExam(requests::frmRequestWindow &w, const common::GridColumns &c, int row, const QString &code)
{
    entryBoxAt(w, row, c.department);
    ui::Press(w.txtEntry, platform::vbKeyReturn);
    entryBoxAt(w, row, c.code);
    w.txtEntry->SetText(QString());
    ui::Type(w.txtEntry, code);
    ui::Press(w.txtEntry, platform::vbKeyReturn);
}

// Enter through the rest of the line, as the clerk confirms each cell,
// until the department of the next line.
void enterToNextLine(requests::frmRequestWindow &w, const common::GridColumns &c)
{
    const int next = w.grdTable->Row() + 1;
    static const bool trace = qEnvironmentVariableIsSet("RAD_BENCH_TRACE");
    for (int step = 0; step < 60; ++step) {
        if (trace)
            std::fprintf(stderr, "at %d:%d entry %d type %d\n", w.grdTable->Row(), w.grdTable->Col(),
                         int(w.txtEntry->isVisible()), int(w.cmbType->isVisible()));
        if (w.grdTable->Row() == next && w.grdTable->Col() == c.department) return;
        if (w.cmbType->isVisible())
            ui::Press(w.cmbType, platform::vbKeyReturn);
        else if (w.txtEntry->isVisible())
            ui::Press(w.txtEntry, platform::vbKeyReturn);
        else
            ui::ClickCell(w.grdTable, w.grdTable->Row(), w.grdTable->Col());
    }
}

void requestingDoctor(requests::frmRequestWindow &w, const QString &code)
{
    w.txtDoctorID->SetText(QString());
    ui::Type(w.txtDoctorID, code);
    ui::Press(w.txtDoctorID, platform::vbKeyReturn);
}

void closeWindow(requests::frmRequestWindow &w)
{
    if (w.IsLoaded()) ui::Click(w.cmdClose);
}

// A modal window opened: timed until it is up for its user.
void opening(Workstation &ws, Measure &measure, const QString &action, const std::function<void()> &open)
{
    const Measure::Start started = measure.start(action);
    ws.dialogs.atShow = [&] { measure.end(action, started); };
    open();
    ws.dialogs.atShow = {};
}

// The clerk's day: the request windows, typing and saving.
void clerkActions(Workstation &ws, Measure &measure)
{
    // Exams of the section the log-in made current, which the grid offers.
    const QStringList codes = ws.column(
        QStringLiteral("SELECT TOP 10 ItemID FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = %1 "
                       "ORDER BY ItemID")
            .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
    const QStringList admissions = ws.column(QStringLiteral(
        "SELECT p.IDNum FROM PATIENT_DATA..tbPatient p WHERE p.DcrDate IS NULL AND p.RoomID IS NOT NULL "
        "AND p.IDNum <> '100003' ORDER BY p.IDNum"));
    const QString admission = admissions.value(ws.run % std::max<qsizetype>(1, admissions.size()));
    ws.dialogs.answers = {{QStringLiteral("Data is not saved"), platform::vbYes},
                          {QStringLiteral("Abandon current entry"), platform::vbYes}};

    ws.dialogs.on<frmInPatient>([&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        measure(QStringLiteral("an admission picked"), [&] {
            ui::Type(w.txtSname, admission);
            ui::Press(w.txtSname, platform::vbKeyReturn);
        });
        requestingDoctor(w, QStringLiteral("D004"));
        ui::Type(w.txtReason, QStringLiteral("fall from bed"));
        for (int line = 1; line <= codes.size(); ++line) {
            measure(QStringLiteral("a code typed and priced"),
                    [&] { typeExam(w, c, line, codes.at(line - 1)); });
            measure(QStringLiteral("  the rest of its line, to the next"), [&] { enterToNextLine(w, c); });
        }
        measure(QStringLiteral("Save (ten exams)"), [&] { ui::Click(w.cmdSave); });
        closeWindow(w);
    });
    opening(ws, measure, QStringLiteral("in-patient window opens"), [] { requests::OpenInPatient(); });

    ws.dialogs.on<frmOutPatient>([&](frmOutPatient &w) { closeWindow(w); });
    Galvet::clsOutpatientSearch visit;
    if (visit.FillUpProperty(QStringLiteral("000002OPD")))
        opening(ws, measure, QStringLiteral("out-patient window opens"),
                [&] { requests::OpenOutPatient(visit); });
    ws.dialogs.on<frmAssess>([&](frmAssess &w) { ui::Click(w.cmdClose); });
    opening(ws, measure, QStringLiteral("cash assessment opens"),
            [] { frmAssess::Default().Show(platform::vbModal); });
}

// The radiologist's: the worklist, a result opened and verified, a report.
void radiologistActions(Workstation &ws, Measure &measure)
{
    measure(QStringLiteral("worklist opens, its first page"),
            [&] { frmStatusPatientList::Default().Show(platform::vbModeless); });
    frmStatusPatientList::Default().Unload();

    results::OpenRequest r;
    r.requestNum = resultOf(ws.run);
    r.revenueId = QStringLiteral("XR");
    r.gtype = QStringLiteral("2");
    r.status = QStringLiteral("Y");
    // The radiologist identifies again before the verification.
    ws.dialogs.on<frmDeletePassword>([&](frmDeletePassword &check) {
        ui::Type(check.txtUserid, ws.user);
        ui::Type(check.txtPassword, ws.password);
        ui::Click(check.cmdEnter);
    });
    QPointer<frmResultEntry> w;
    measure(QStringLiteral("a result opened"), [&] { w = results::OpenResultEntryWindow(r); });
    if (w) {
        w->txtInterpretation->SetSelStart(0);
        w->txtInterpretation->SetSelText(QStringLiteral("Addendum %1. ").arg(ws.run));
        measure(QStringLiteral("the result verified"), [&] { w->cmdSaveVerify_Click(); });
        if (w && w->IsLoaded()) w->Unload();
    }

    platform::SetReportWindowFactory([] { return std::make_unique<FirstPage>(); });
    reports::frmDateRange &launcher = reports::frmDateRange::Default();
    launcher.ReportCode = QStringLiteral("LOGBOOK");
    launcher.Load();
    measure(QStringLiteral("the logbook's first page"), [&] { launcher.cmdOk_Click(); });
    launcher.Unload();
    if (!FirstPage::painted) ws.dialogs.said << QStringLiteral("(the logbook showed no page)");
}

int runWorkstation(const QString &conninfo, const QString &role, double delayMs, int run)
{
    Workstation ws;
    ws.department = benchsupport::SettingsOf(conninfo);
    ws.run = run;
    const bool clerk = role == QLatin1String("clerk");
    ws.user = clerk ? QStringLiteral("1001") : QStringLiteral("3001");
    ws.password = clerk ? QStringLiteral("admin") : QStringLiteral("radio");
    ws.proxy = std::make_unique<benchsupport::DelayingProxy>(
        ws.department.host, ws.department.port > 0 ? ws.department.port : 5432,
        std::chrono::microseconds(qint64(delayMs * 1000)));
    Measure measure{*ws.proxy, {}};

    platform::SetSettingsRoot(ws.settings.path());
    // The program's folder: the report files, and room for what the start
    // writes there.
    const QDir runtime(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    for (QDirIterator it(runtime.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        const QString to = QDir(ws.program.path()).filePath(runtime.relativeFilePath(file));
        QDir().mkpath(QFileInfo(to).path());
        QFile::copy(file, to);
    }
    platform::SetProgramFolder(ws.program.path());
    platform::InstallDialogs(&ws.dialogs);
    const Settings through = ws.throughProxy();
    KESTRA_User::clsCurrentUser::SetConnectionFactory([through] {
        auto c = std::make_shared<server::PgConnection>(through);
        c->Open();
        c->ReadCatalogueAhead(); // as the program's start does
        c->SetStatementHook([](const QString &) { ++Sent; });
        return std::shared_ptr<platform::Connection>(c);
    });
    frmMain::SetProgramEnd([] {});
    app::InstallProgramHooks();

    try {
        frmMain &main = ws.logIn(measure, clerk ? QStringLiteral("log-in (every right)")
                                                : QStringLiteral("log-in (a radiologist's rights)"));
        if (!main.IsLoaded()) {
            ws.dialogs.said << QStringLiteral("(the log-in failed)");
        } else if (clerk) {
            clerkActions(ws, measure);
        } else {
            radiologistActions(ws, measure);
        }
    } catch (const std::exception &e) {
        ws.dialogs.said << QStringLiteral("(error: %1)").arg(QString::fromUtf8(e.what()));
    }
    for (const Taken &t : measure.taken)
        std::printf("action\t%s\t%lld\t%lld\t%lld\n", qPrintable(t.action), static_cast<long long>(t.trips),
                    static_cast<long long>(t.us), static_cast<long long>(t.statements));
    for (QString said : ws.dialogs.said)
        std::printf("said\t%s\n", qPrintable(said.replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    platform::DestroyAllForms();
    platform::InstallDialogs(nullptr);
    return 0;
}

// ---------------------------------------------------------------- coordinator

struct Runs {
    std::vector<qint64> trips, us, statements;
};

qint64 median(std::vector<qint64> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int runCoordinator(const QList<double> &delays, int runs)
{
    const benchsupport::DepartmentCluster cluster;
    const Settings admin = benchsupport::SettingsOf(cluster.conninfo());
    {
        server::pg::Link link(admin);
        link.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + Database + QStringLiteral(" WITH (FORCE)"));
    }
    Settings department = admin;
    department.database = Database;
    std::fprintf(stderr, "Making the demo department on %s...\n", qPrintable(department.describe()));
    server::pg::createDepartment(department, true);
    {
        // The results the runs verify, one each.
        server::PgConnection db(department);
        db.Open();
        const platform::Recordset patient = db.Execute(
            QStringLiteral("SELECT TOP 1 HospNum, IdNum FROM RADIOLOGY..tbXRRequest ORDER BY RequestNum"));
        for (int run = 0; run < runs * int(delays.size()); ++run) {
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, "
                                      "HospNum, IdNum, Code, Description, TransDate, RequestDoctorCode, "
                                      "LastName, FirstName, Quantity, Amount, UserID) VALUES ('%1', "
                                      "'XR', 'B7X', %2, %3, 'XR001', 'Chest PA', GETDATE() - 1, 'D004', "
                                      "'BENCH', 'PATIENT', 1, 350, '2001')")
                           .arg(resultOf(run), platform::SqlLiteral(patient.Text(0)),
                                platform::SqlLiteral(patient.Text(1))));
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, "
                                      "Idnum, ItemCode, Interpretation, ResultDate, RadCode, EditCount) "
                                      "VALUES ('%1', 'XR', %2, %3, 'XR001', 'No active disease.', GETDATE(), "
                                      "'D001', 0)")
                           .arg(resultOf(run), platform::SqlLiteral(patient.Text(0)),
                                platform::SqlLiteral(patient.Text(1))));
        }
    }
    // The workstations reach the server on loopback, through the proxy.
    Settings tcp = department;
    if (tcp.host.isEmpty() || tcp.host.startsWith(QLatin1Char('/'))) tcp.host = QStringLiteral("127.0.0.1");

    bool faults = false;
    int runsMade = 0;
    for (const double delay : delays) {
        std::map<QString, Runs> taken;
        std::vector<QString> order;
        QStringList said;
        for (int run = 0; run < runs; ++run, ++runsMade)
            for (const char *role : {"clerk", "radiologist"}) {
                QProcess p;
                p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                p.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--workstation"), QString::fromLatin1(role),
                         QStringLiteral("--conninfo"), tcp.conninfo(), QStringLiteral("--delay-ms"),
                         QString::number(delay), QStringLiteral("--run"), QString::number(runsMade)});
                p.waitForFinished(-1);
                for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
                    const QList<QByteArray> f = line.split('\t');
                    if (f.value(0) == "said") said << QString::fromUtf8(f.value(1));
                    if (f.value(0) != "action" || f.size() < 4) continue;
                    const QString action = QString::fromUtf8(f[1]);
                    if (!taken.count(action)) order.push_back(action);
                    taken[action].trips.push_back(f[2].toLongLong());
                    taken[action].us.push_back(f[3].toLongLong());
                    if (f.size() > 4) taken[action].statements.push_back(f[4].toLongLong());
                }
                if (p.exitCode() != 0)
                    said << QStringLiteral("(a workstation ended with %1)").arg(p.exitCode());
            }
        std::printf("\n%.0f ms added to each round trip, %d runs (median, and the slowest run)\n", delay,
                    runs);
        // The statements are the window's own: each waits for the answer of
        // the last. The round trips beyond them are the server's working
        // (procedures, transactions) and the connection's.
        std::printf("%-38s %12s %11s %10s %10s\n", "", "round trips", "statements", "ms", "max ms");
        for (const QString &action : order) {
            const Runs &t = taken[action];
            const double ms = double(median(t.us)) / 1000.0;
            const double max = double(*std::max_element(t.us.begin(), t.us.end())) / 1000.0;
            const bool over = ms >= 1000 && !action.startsWith(QLatin1Char(' '));
            const bool fixed = std::any_of(fixedBy().begin(), fixedBy().end(),
                                           [&](const auto &f) { return action.startsWith(f.first); });
            std::printf("%-38s %12lld %11s %10.1f %10.1f%s\n", qPrintable(action),
                        static_cast<long long>(median(t.trips)),
                        t.statements.empty() ? "" : qPrintable(QString::number(median(t.statements))), ms,
                        max,
                        !over   ? ""
                        : fixed ? "  over 1 s: fixed by the window's own statements"
                                : "  over 1 s");
        }
        said.removeDuplicates();
        for (const QString &s : said)
            std::printf("  said: %s\n", qPrintable(s));
        faults = faults || !said.isEmpty();
    }
    std::printf("\nFixed by the window's own statements:\n");
    for (const auto &[action, statements] : fixedBy())
        std::printf("  %s: %s.\n", qPrintable(action), qPrintable(statements));
    return faults ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("What a user waits for through a network's delay."));
    parser.addHelpOption();
    const QCommandLineOption delayOption(QStringLiteral("delay-ms"),
                                         QStringLiteral("Milliseconds added to each round trip, a list "
                                                        "(1,5,20,50)."),
                                         QStringLiteral("ms"), QStringLiteral("1,5,20,50"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each delay (3)."),
                                        QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption workstationOption(QStringLiteral("workstation"),
                                               QStringLiteral("Run as a workstation (clerk or radiologist)."),
                                               QStringLiteral("role"));
    const QCommandLineOption conninfoOption(QStringLiteral("conninfo"), QStringLiteral("The server."),
                                            QStringLiteral("conninfo"));
    const QCommandLineOption runOption(QStringLiteral("run"), QStringLiteral("The run's number."),
                                       QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({delayOption, runsOption, workstationOption, conninfoOption, runOption});
    parser.process(app);
    if (parser.isSet(workstationOption))
        return runWorkstation(parser.value(conninfoOption), parser.value(workstationOption),
                              parser.value(delayOption).toDouble(), parser.value(runOption).toInt());
    QList<double> delays;
    for (const QString &d : parser.value(delayOption).split(QLatin1Char(','), Qt::SkipEmptyParts))
        delays << d.toDouble();
    return runCoordinator(delays, std::max(1, parser.value(runsOption).toInt()));
}
