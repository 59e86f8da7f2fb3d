// Report viewers on the department server read on their workstation's own
// connection: thirty workstations with three viewers each on a 100,000-line
// report, on a server that takes 100 connections, are thirty backends, none
// left in a transaction, and a workstation's save goes through while its
// viewers read. An open viewer whose connection was lost reads its rows
// again from the start on the connection made again (the pages laid out
// kept, or made again when the rows changed meanwhile); one whose
// connection cannot be made again says so and keeps its first page. The
// tests run on a cluster of their own, which they restart and whose
// connections they count.
#include "logbook_viewer.h"

#include "server/connection/pg_connection.h"
#include "server/pg/schema.h"
#include "server/pg/session.h"
#include "support/own_cluster.h"

#include <QPushButton>

#include <libpq-fe.h>

#include <set>

namespace {

using server::pg::Link;

class DepartmentViewers : public logbook::LogbookViewerTest {
protected:
    static constexpr int Workstations = 30;
    static constexpr int ViewersEach = 3;
    // The census: lines numbered from CensusFirst, in the order its query
    // reads them.
    static constexpr int CensusRows = 100000;
    static constexpr qlonglong CensusFirst = 2000001;
    static constexpr const char *Census = R"(report "Census"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'CENSUS' ORDER BY logsequence
end
section details height=4
  field w=40 = {logsequence}
  field x=40 w=60 = {Remarks}
section report-footer height=6
  field w=100 = "Lines: " & Count({logsequence})
)";

    // A cluster that takes 100 connections, and a department on it holding
    // the logbook and the census, which each test copies.
    static void SetUpTestSuite()
    {
        cluster =
            new pgtest::OwnCluster({{QStringLiteral("PG_CLUSTER_MAX_CONNECTIONS"), QStringLiteral("100")}});
        Link(cluster->settings())
            .exec(QStringLiteral("CREATE DATABASE rad_viewers TEMPLATE template0 ENCODING 'UTF8'"));
        server::pg::Settings department = cluster->settings();
        department.database = QStringLiteral("rad_viewers");
        Link link(department);
        server::pg::applySchema(link);
        link.exec(QStringLiteral("INSERT INTO \"RADIOLOGY\".tbradiology_userlogin (logsequence, employeeid, "
                                 "logindate, remarks) SELECT %1 + n, 'CENSUS', timestamp '2026-03-01 08:00', "
                                 "'Bed ' || n FROM generate_series(0, %2) n")
                      .arg(CensusFirst)
                      .arg(CensusRows - 1));
        server::PgConnection writer(department, false);
        writer.Open();
        writeLogbook(writer);
    }
    static void TearDownTestSuite()
    {
        delete cluster;
        cluster = nullptr;
    }

    // A copy of the department of its own.
    server::pg::Settings copy()
    {
        server::pg::Settings department = cluster->settings();
        department.database = QStringLiteral("rad_viewers_%1").arg(++copies);
        Link(cluster->settings())
            .exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE rad_viewers").arg(department.database));
        return department;
    }
    // The server's processes on `department`'s database: their ids and
    // what each does ("idle", "idle in transaction", ...).
    std::map<int, QString> backends(const server::pg::Settings &department)
    {
        std::map<int, QString> found;
        for (const auto &row :
             watch(QStringLiteral("SELECT pid, state FROM pg_stat_activity WHERE datname = $1"),
                   {department.database})
                 .rows)
            found[row.at(0).toInt()] = row.at(1).toString();
        return found;
    }
    // Asks the cluster's maintenance database, on a connection of the
    // test's own made for the question (the server may have restarted).
    static server::ResultSet watch(const QString &sql, const QVariantList &params = {})
    {
        return Link(cluster->settings()).exec(sql, params);
    }
    static int backendOf(server::PgConnection &db) { return PQbackendPID(db.session()->link().handle()); }
    // The workstation's connection to `department`, open, and the viewer's
    // logbook on it; another workstation's beside it.
    void openOn(const server::pg::Settings &department)
    {
        delete window.data();
        report.reset();
        shownDb = std::make_shared<server::PgConnection>(department);
        shownDb->Open();
        auto another = std::make_shared<server::PgConnection>(department);
        another->Open();
        openLogbook(shownDb, another, false);
        mainQueries = 0;
    }
    // The viewer shown, past its first page: reading the rest of the rows.
    platform::ReportViewer &showReading()
    {
        platform::ReportViewer &shown = show();
        const long firstRows = workstation->handedOut;
        EXPECT_TRUE(waitFor([&] { return workstation->handedOut > firstRows; }));
        EXPECT_FALSE(shown.document()->allRowsRead()) << "every row was read before the test could act";
        return shown;
    }

    static inline pgtest::OwnCluster *cluster = nullptr;
    static inline int copies = 0;
    std::shared_ptr<server::PgConnection> shownDb;
};

TEST_F(DepartmentViewers, ThirtyWorkstationsWithThreeViewersEachTakeOneConnectionEach)
{
    ASSERT_EQ(watch(QStringLiteral("SHOW max_connections")).rows.at(0).at(0).toString(),
              QStringLiteral("100"));
    const server::pg::Settings department = copy();
    QFile file(folder.filePath(QStringLiteral("Census.rpt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Census);
    file.close();

    struct Workstation {
        std::shared_ptr<server::PgConnection> db;
        std::unique_ptr<platform::Report> report;
        std::vector<std::unique_ptr<platform::ReportDocument>> viewers;
    };
    std::vector<Workstation> workstations(Workstations);
    for (size_t w = 0; w < workstations.size(); ++w) {
        Workstation &ws = workstations[w];
        ws.db = std::make_shared<server::PgConnection>(department);
        ws.db->Open();
        ws.report = platform::ReportEngine(ws.db.get()).OpenReport(file.fileName());
        for (int v = 0; v < ViewersEach; ++v) {
            SCOPED_TRACE(QStringLiteral("workstation %1, viewer %2").arg(w + 1).arg(v + 1).toStdString());
            // As the viewer shows it: page 1 from the first rows, then the
            // rest read a slice a turn of the event loop.
            auto doc = ws.report->Render();
            doc->readRowsInSlices();
            try {
                doc->paginate(1);
                ASSERT_EQ(doc->pageCount(), 1);
                ASSERT_FALSE(doc->readRows()) << "the census was read whole at its first slice";
                // The query's whole run on the server, which a slice does
                // not wait for, answered: its first rows read.
                while (doc->rowsRead() == 0)
                    ASSERT_FALSE(doc->readRows()) << "the census was read whole at its first slice";
            } catch (const platform::ReportError &e) {
                FAIL() << e.message().toStdString();
            }
            ws.viewers.push_back(std::move(doc));
        }
    }

    // Ninety reads under way, and each workstation one backend, its own.
    std::set<int> own;
    for (Workstation &ws : workstations)
        own.insert(backendOf(*ws.db));
    std::map<int, QString> found = backends(department);
    std::set<int> pids;
    for (const auto &[pid, state] : found) {
        pids.insert(pid);
        EXPECT_EQ(state, QStringLiteral("idle")) << "backend " << pid;
    }
    EXPECT_EQ(own.size(), size_t(Workstations));
    EXPECT_EQ(pids, own);

    // A workstation saves while its three viewers read: the save is its own
    // transaction, kept at once for every other workstation to read.
    Workstation &first = workstations.front();
    const qlonglong last = CensusFirst + CensusRows - 1;
    {
        platform::Transaction save(*first.db);
        first.db->Execute(
            QStringLiteral(
                "UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = 'Discharged' WHERE logsequence = %1")
                .arg(last));
        save.Commit();
    }
    EXPECT_EQ(workstations.back()
                  .db
                  ->Execute(QStringLiteral("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                           "logsequence = %1")
                                .arg(last))
                  .Text(0),
              QStringLiteral("Discharged"));
    // Its viewers read on, in turns, to the census's last line.
    for (bool reading = true; reading;) {
        reading = false;
        for (auto &doc : first.viewers)
            if (!doc->allRowsRead()) reading = !doc->readRows() || reading;
    }
    for (auto &doc : first.viewers)
        EXPECT_EQ(doc->rowCount(), CensusRows);

    // Closed, the viewers leave nothing on any workstation's connection.
    for (Workstation &ws : workstations) {
        ws.viewers.clear();
        EXPECT_EQ(ws.db->session()
                      ->native(QStringLiteral("SELECT count(*) FROM pg_cursors WHERE is_holdable"))
                      .rows.at(0)
                      .at(0)
                      .toLongLong(),
                  0);
    }
    found = backends(department);
    EXPECT_EQ(found.size(), size_t(Workstations));
    for (const auto &[pid, state] : found)
        EXPECT_EQ(state, QStringLiteral("idle")) << "backend " << pid;
}

// The viewer's connection lost while it reads the rest of the rows, in
// each way it is lost: the viewer reads them again from the start on the
// connection made again, and ends with every page and the totals of the
// rows as they are then; the workstation still holds one connection.
TEST_F(DepartmentViewers, AnOpenViewerWhoseConnectionWasLostReadsItsRowsAgainOnTheNewOne)
{
    struct Case {
        const char *what;
        std::function<void()> meanwhile;
        QList<qlonglong> gone; // lines taken away meanwhile
    };
    const Case cases[] = {
        {"the server restarted", [&] { cluster->restart(); }, {}},
        {"the server ended the workstation's connection",
         [&] { watch(QStringLiteral("SELECT pg_terminate_backend($1::int)"), {backendOf(*shownDb)}); },
         {}},
        {"the server restarted and another workstation took the first line away before the viewer read on",
         [&] {
             cluster->restart();
             other->Execute(
                 QStringLiteral("DELETE FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = %1")
                     .arg(First));
         },
         {First}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const server::pg::Settings department = copy();
        openOn(department);
        platform::ReportViewer &shown = showReading();
        const long beforeLoss = workstation->handedOut;
        c.meanwhile();

        ASSERT_TRUE(waitFor(
            [&] { return shown.isComplete() || !viewer || status().contains(QLatin1String("failed")); }));
        ASSERT_TRUE(shown.isComplete()) << status().toStdString();
        // The rows were read again whole, by one read more.
        EXPECT_GE(workstation->handedOut, beforeLoss + Rows - c.gone.size());
        EXPECT_EQ(mainQueries, 3) << "the first rows, the read lost, the read again";
        EXPECT_EQ(workstation->readsOpen, 0);
        EXPECT_EQ(shown.document()->rowCount(), Rows - c.gone.size());
        const QString pdf = folder.filePath(QStringLiteral("after%1.pdf").arg(++n));
        shown.ExportReport(pdf);
        EXPECT_EQ(pdfPages(pdf), shown.pageCount());
        const QString text = pdfText(pdf);
        for (const QString &line : totals(c.gone))
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        for (const qlonglong line : c.gone)
            EXPECT_FALSE(text.contains(QStringLiteral("%1\n").arg(line)));
        // The workstation's one connection, made again: no other of its own.
        const std::map<int, QString> found = backends(department);
        EXPECT_EQ(found.count(backendOf(*shownDb)), 1u);
        for (const auto &[pid, state] : found) {
            EXPECT_TRUE(pid == backendOf(*shownDb) ||
                        pid == backendOf(static_cast<server::PgConnection &>(*other)))
                << "backend " << pid << " is no workstation's";
            EXPECT_EQ(state, QStringLiteral("idle")) << "backend " << pid;
        }
    }
}

// The connection lost and not to be made again (the database closed to new
// connections): the viewer says so in its status line and keeps the page it
// showed; shown again once the database takes connections, it reads whole.
TEST_F(DepartmentViewers, AViewerWhoseConnectionCannotBeMadeAgainSaysSoAndKeepsItsPage)
{
    const server::pg::Settings department = copy();
    openOn(department);
    platform::ReportViewer &shown = showReading();
    watch(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS false").arg(department.database));
    watch(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1"),
          {department.database});

    ASSERT_TRUE(waitFor([&] { return status().contains(QLatin1String("the query failed")); }))
        << status().toStdString();
    EXPECT_TRUE(status().contains(department.describe())) << status().toStdString();
    EXPECT_FALSE(shown.isComplete());
    EXPECT_EQ(workstation->readsOpen, 0);
    EXPECT_GE(shown.pageCount(), 1);
    EXPECT_FALSE(shown.currentImage().isNull()) << "the page shown went";

    watch(QStringLiteral("ALTER DATABASE %1 WITH ALLOW_CONNECTIONS true").arg(department.database));
    shown.ViewReport();
    ASSERT_TRUE(waitFor([&] { return shown.isComplete(); })) << status().toStdString();
    EXPECT_EQ(shown.document()->rowCount(), Rows);
}

// The user would rather not wait for the rest of the rows and clicks the
// Cancel of the viewer's status line: the read ends on the server too (no
// cursor kept, no query left running on the workstation's connection), the
// pages laid out stay, and the status line says the reading was stopped.
// The last page then reads every row anew.
TEST_F(DepartmentViewers, TheViewersCancelEndsTheReadOnTheServerAndKeepsThePagesShown)
{
    const server::pg::Settings department = copy();
    openOn(department);
    platform::ReportViewer &shown = showReading();
    QPushButton *cancel = nullptr;
    for (QPushButton *button : shown.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Cancel")) cancel = button;
    ASSERT_TRUE(cancel && cancel->isVisible()) << "no Cancel while the rows are read";
    const int pages = shown.pageCount();

    ui::Click(cancel);
    EXPECT_TRUE(status().contains(QLatin1String("The reading of the rows was stopped")))
        << status().toStdString();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_FALSE(shown.document()->allRowsRead());
    EXPECT_EQ(shown.pageCount(), pages);
    EXPECT_EQ(workstation->readsOpen, 0);
    EXPECT_EQ(shownDb->session()
                  ->native(QStringLiteral("SELECT count(*) FROM pg_cursors WHERE is_holdable"))
                  .rows.at(0)
                  .at(0)
                  .toLongLong(),
              0);
    const std::map<int, QString> found = backends(department);
    ASSERT_EQ(found.count(backendOf(*shownDb)), 1u);
    EXPECT_EQ(found.at(backendOf(*shownDb)), QStringLiteral("idle"));

    shown.lastPage();
    EXPECT_TRUE(shown.isComplete()) << status().toStdString();
    EXPECT_EQ(shown.document()->rowCount(), Rows);
}

// A workstation saves between two slices of its own viewer's read: the
// save is kept at once, and the viewer's pages are those of the rows as
// they were when its read began, every total agreeing with the lines
// printed (the read is one snapshot of the data).
TEST_F(DepartmentViewers, AWorkstationSavingWhileItsViewerReadsKeepsTheSaveAndTheViewerOneSnapshot)
{
    const server::pg::Settings department = copy();
    openOn(department);
    platform::ReportViewer &shown = showReading();
    const qlonglong lastLine = First + Rows - 1;
    {
        platform::Transaction save(*shownDb);
        shownDb->Execute(
            QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = 'Ward Z' WHERE "
                           "logsequence = %1")
                .arg(lastLine));
        shownDb->Execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, "
                           "LogInDate, Remarks) VALUES (%1, 'LOGBOOK', '2026-03-02T08:00:00', 'Ward D')")
                .arg(lastLine + 1));
        save.Commit();
    }
    EXPECT_EQ(other
                  ->Execute(QStringLiteral("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                           "logsequence = %1")
                                .arg(lastLine))
                  .Text(0),
              QStringLiteral("Ward Z"));

    ASSERT_TRUE(waitFor([&] { return shown.isComplete(); })) << status().toStdString();
    EXPECT_EQ(shown.document()->rowCount(), Rows);
    const QString pdf = folder.filePath(QStringLiteral("snapshot.pdf"));
    shown.ExportReport(pdf);
    const QString text = pdfText(pdf);
    for (const QString &line : totals())
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Ward Z")));
    EXPECT_FALSE(text.contains(QStringLiteral("%1\n").arg(lastLine + 1)));
}

} // namespace
