// Schema files applied once, in order, with the version kept per database.
#include "support/server_fixture.h"

#include "server/engine/server.h"

#include <functional>
#include <map>

using servertest::testOptions;
using servertest::writeFiles;

namespace {

// Runs server::Server::open on small schema folders written for each test and checks what a start
// does to a data folder: which numbered files are applied, how template lines are filled, when
// demo rows are loaded and which folders are refused. A test writes files, opens a server, looks
// through a session, then changes the files or the folder and opens the same path again. The
// number that begins a file's name becomes the version of the database its folder is named for,
// and this helper reads that version back. Nothing is shared between tests, since each works in
// its own temporary folder.
qlonglong userVersion(server::Server &srv, const QString &database)
{
    return srv.schemaVersion(database);
}

TEST(ServerSchema, UpgradeFromAnOlderVersionKeepsData)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    writeFiles(schema, {{QStringLiteral("RADIOLOGY/001_base.sql"),
                         QStringLiteral("CREATE TABLE tbExam (ExamCode TEXT COLLATE RADCI PRIMARY KEY);")}});
    {
        // The block ends this server before more files are written, so the upgrade is the work of
        // the second open alone.
        auto srv = server::Server::open(data, testOptions(schema));
        EXPECT_EQ(userVersion(*srv, QStringLiteral("RADIOLOGY")), 1);
        srv->openSession()->execute(QStringLiteral("INSERT INTO tbExam (ExamCode) VALUES ('XR1')"));
    }
    // A later release adds a column with a default and a table with a date.
    writeFiles(schema, {{QStringLiteral("RADIOLOGY/002_rates.sql"),
                         QStringLiteral("ALTER TABLE tbExam ADD COLUMN Rate MONEY NOT NULL DEFAULT 0;")},
                        {QStringLiteral("RADIOLOGY/010_log.sql"),
                         QStringLiteral("CREATE TABLE tbLog (At DATETIME COLLATE RADDATE);")}});
    // The folder stands at 1, so 002 and 010 are applied here. Running 001 again would fail,
    // because tbExam already exists.
    auto srv = server::Server::open(data, testOptions(schema));
    // The version is the highest number applied, not a count of files: 001, 002 and 010 give 10,
    // and the gap between 2 and 10 does no harm.
    EXPECT_EQ(userVersion(*srv, QStringLiteral("RADIOLOGY")), 10);
    auto session = srv->openSession();
    auto rows = session->execute(QStringLiteral("SELECT ExamCode, Rate FROM tbExam"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].rows.size(), 1u);
    EXPECT_EQ(platform::valueText(rows[0].rows[0][0]), QStringLiteral("XR1"));
    // XR1 was saved before the column existed, so its Rate can only come from the DEFAULT. SQLite
    // refuses to add a NOT NULL column without one.
    EXPECT_EQ(platform::valueText(rows[0].rows[0][1]), QStringLiteral("0"));
    // Tables added by the upgrade keep dates in the stored form too.
    session->execute(QStringLiteral("INSERT INTO tbLog (At) VALUES ('12/31/2026 11:59 PM')"));
    // Reads the column with a native statement, so the check looks at what the insert stored and
    // not at a recordset's view of it.
    auto raw = session->prepareNative(QStringLiteral("SELECT At FROM RADIOLOGY.tbLog"),
                                      {QStringLiteral("RADIOLOGY")});
    ASSERT_TRUE(raw->step());
    // 11:59 PM has to come back as 23:59. A lost PM would give 11:59 and fail here.
    EXPECT_EQ(raw->value(0).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59)));

    // Opening again applies nothing twice.
    EXPECT_NO_THROW(server::Server::open(data, testOptions(schema)));
}

// A table every section has in one layout is written once and created per
// section by a line of the schema file.
TEST(ServerSchema, TemplateLinesCreateOneTablePerSection)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    // The templates folder holds text to be filled in, not the files of a database. {Table} stands
    // alone in one place and inside a longer name in another, and both must be replaced.
    writeFiles(schema,
               {{QStringLiteral("templates/section_log.sql"),
                 QStringLiteral("-- A section's log.\nCREATE TABLE {Table} (At DATETIME COLLATE RADDATE);\n"
                                "CREATE INDEX ix{Table}At ON {Table}(At);\n")},
                {QStringLiteral("RADIOLOGY/001_base.sql"),
                 QStringLiteral(
                     "CREATE TABLE tbFirst (x INTEGER);\n-- @template section_log Table=tbXRLog\n"
                     "--   @template   section_log   Table=tbCTLog  \nCREATE TABLE tbLast (x INTEGER);")}});
    auto srv = server::Server::open(dir.path() + QStringLiteral("/data"), testOptions(schema));
    auto stmt =
        srv->openSession()->prepareNative(QStringLiteral("SELECT name FROM RADIOLOGY.sqlite_master WHERE "
                                                         "name LIKE 'tb%' OR name LIKE 'ix%' ORDER BY rowid"),
                                          {QStringLiteral("RADIOLOGY")});
    QStringList names;
    while (stmt->step())
        names << stmt->value(0).toString();
    // Ordering by rowid gives the order of creation, so the list shows that each template ran at
    // the place of its line, between tbFirst and tbLast. With Table=tbXRLog, ix{Table}At becomes
    // ixtbXRLogAt. The second template line has extra blanks and must work just the same.
    EXPECT_EQ(names, QStringList({"tbFirst", "tbXRLog", "ixtbXRLogAt", "tbCTLog", "ixtbCTLogAt", "tbLast"}));
}

// Covers a misspelt template, a value too many and a value too few. Each must stop the start,
// since a table quietly left out or wrongly named would stay in the data folder.
TEST(ServerSchema, TemplateLineThatCannotBeFilledIsRefusedNamingItsLine)
{
    struct Case {
        const char *name;
        // The first is the schema line to try, the second a piece of the message it must cause.
        // Only a piece is compared, so the wording around it may change.
        QString line, said;
    } cases[] = {
        {"no such template", "-- @template section_lag Table=tbXRLog",
         "001_base.sql, line 2: no template section_lag"},
        {"a value the template does not use", "-- @template section_log Table=tbXRLog Form=XRAY",
         "template section_log has no {Form}"},
        {"a name left without a value", "-- @template section_log", "needs a value for {Table}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString schema = dir.path() + QStringLiteral("/schema");
        writeFiles(schema, {{QStringLiteral("templates/section_log.sql"),
                             QStringLiteral("CREATE TABLE {Table} (At DATETIME);\n")},
                            {QStringLiteral("RADIOLOGY/001_base.sql"),
                             "CREATE TABLE tbFirst (x INTEGER);\n" + c.line}});
        try {
            server::Server::open(dir.path() + QStringLiteral("/data"), testOptions(schema));
            // Without this a start that wrongly succeeds would pass, as the check on the message
            // runs only in the handler.
            ADD_FAILURE() << "opened";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().contains(c.said)) << e.Description().toStdString();
        }
    }
}

TEST(ServerSchema, BrokenSchemaFileLeavesTheDatabaseAsItWas)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    // The first statement of 002 is valid and the second is not. Only undoing the file as a whole
    // keeps tbB out, so a file that failed at once would prove less.
    writeFiles(schema,
               {{QStringLiteral("BILLING/001_base.sql"), QStringLiteral("CREATE TABLE tbA (x INTEGER);")},
                {QStringLiteral("BILLING/002_bad.sql"),
                 QStringLiteral("CREATE TABLE tbB (y INTEGER); CREATE TABLE oops(;")}});
    EXPECT_THROW(server::Server::open(data, testOptions(schema)), platform::DbError);
    // With the bad file gone the same data folder must open as if 002 had never been tried.
    QFile::remove(schema + QStringLiteral("/BILLING/002_bad.sql"));
    auto srv = server::Server::open(data, testOptions(schema));
    // A version of 2 here would mean the failed file was counted as applied, and a corrected 002
    // would then be passed over.
    EXPECT_EQ(userVersion(*srv, QStringLiteral("BILLING")), 1);
    // tbB came from the good half of the failed file, so finding it would show that the file was
    // kept in part.
    EXPECT_THROW(srv->openSession()->execute(QStringLiteral("SELECT * FROM Billing..tbB")),
                 platform::DbError);
}

TEST(ServerSchema, DemoDataLoadsOnlyOnTheFirstStart)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    // tbS has no key, so a second load would not fail but would add the same rows again. The row
    // count is what gives it away.
    writeFiles(schema,
               {{QStringLiteral("STATION/001_base.sql"), QStringLiteral("CREATE TABLE tbS (x INTEGER);")},
                {QStringLiteral("demo/STATION/001_rows.sql"),
                 QStringLiteral("INSERT INTO tbS VALUES (1); INSERT INTO tbS VALUES (2);")}});
    server::ServerOptions options = testOptions(schema);
    options.demoRoot = schema + QStringLiteral("/demo");
    options.loadDemoData = true;
    // Every call is one whole start: the server is opened, asked and closed again when the lambda
    // returns.
    auto count = [&] {
        auto srv = server::Server::open(data, options);
        auto sets = srv->openSession()->execute(QStringLiteral("SELECT COUNT(*) FROM Station..tbS"));
        return platform::valueText(sets.at(0).rows.at(0).at(0));
    };
    EXPECT_EQ(count(), QStringLiteral("2"));
    // The second start has the same options, demo loading included, and must still find 2 rows.
    // Loading again would make them 4.
    EXPECT_EQ(count(), QStringLiteral("2"));
}

// A demo load that fails half-way leaves no folder behind to be taken for
// whole: every start says what happened and builds nothing.
TEST(ServerSchema, FailedDemoLoadIsSaidAndLeavesNoFolder)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    // No schema file creates tbMissing, so the BILLING rows cannot load, while the STATION rows
    // could. One failing file must be enough to give up the whole folder.
    writeFiles(
        schema,
        {{QStringLiteral("STATION/001_base.sql"), QStringLiteral("CREATE TABLE tbS (x INTEGER);")},
         {QStringLiteral("demo/BILLING/001_rows.sql"), QStringLiteral("INSERT INTO tbMissing VALUES (1);")},
         {QStringLiteral("demo/STATION/001_rows.sql"), QStringLiteral("INSERT INTO tbS VALUES (1);")}});
    server::ServerOptions options = testOptions(schema);
    options.demoRoot = schema + QStringLiteral("/demo");
    options.loadDemoData = true;
    // The second round shows that the first left nothing behind: a leftover folder could be taken
    // for a finished one and open without its demo rows.
    for (int start = 0; start < 2; ++start) {
        try {
            server::Server::open(data, options);
            ADD_FAILURE() << "start " << start << " opened a half-loaded folder";
        } catch (const platform::DbError &e) {
            EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The demo department could not be loaded")))
                << e.Description().toStdString();
            // The message must carry the cause as well as the summary. Here that is the name of
            // the table that was not there.
            EXPECT_TRUE(e.Description().contains(QStringLiteral("tbMissing")))
                << e.Description().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(data));
        // The pattern takes in anything beside the folder whose name begins with data, so a
        // working copy with a longer name would be found too.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("data*")}, QDir::AllEntries | QDir::Hidden),
                  QStringList());
    }
}

// A folder an older release stopped loading the demo department into is
// refused, not used half-loaded.
TEST(ServerSchema, FolderLeftLoadingByAnOlderReleaseIsRefused)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    writeFiles(schema,
               {{QStringLiteral("STATION/001_base.sql"), QStringLiteral("CREATE TABLE tbS (x INTEGER);")}});
    auto srv = server::Server::open(data, testOptions(schema));
    // Sets the mark by hand in a folder that is otherwise whole, so the mark alone must cause the
    // refusal. An UPDATE adds no row, so this relies on the first open having written one named
    // demo.
    srv->openSession()->executeNative(
        QStringLiteral("RADIOLOGY"),
        QStringLiteral("UPDATE rad_server SET value = 'loading' WHERE name = 'demo'"));
    // Closes the first server, so that the next open has to read the mark from the folder.
    srv.reset();
    try {
        server::Server::open(data, testOptions(schema));
        ADD_FAILURE() << "a half-loaded folder opened";
    } catch (const platform::DbError &e) {
        EXPECT_TRUE(e.Description().contains(QStringLiteral("was not built completely")))
            << e.Description().toStdString();
    }
}

} // namespace

namespace {

// A folder a newer release upgraded is not opened: this program does not know
// what that release's files made of its tables. The message names the
// database, and the folder is left as it was.
TEST(ServerSchema, FolderANewerReleaseUpgradedIsRefusedNamingTheDatabase)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString data = dir.path() + QStringLiteral("/data");
    writeFiles(schema,
               {{QStringLiteral("BILLING/001_base.sql"), QStringLiteral("CREATE TABLE tbA (x INTEGER);")},
                {QStringLiteral("BILLING/002_more.sql"), QStringLiteral("CREATE TABLE tbB (y INTEGER);")}});
    {
        // Builds the folder with both files, which puts BILLING at 2, and closes the server at the
        // end of the block.
        auto srv = server::Server::open(data, testOptions(schema));
    }
    // The program of the release before, which knows only the first file.
    QFile::remove(schema + QStringLiteral("/BILLING/002_more.sql"));
    try {
        server::Server::open(data, testOptions(schema));
        ADD_FAILURE() << "opened";
    } catch (const platform::DbError &e) {
        // The whole text is compared, because it tells the user what to do next. The schema
        // numbers follow from the files: 2 was applied to the folder, and 1 is the highest BILLING
        // file left.
        EXPECT_EQ(e.Description(),
                  QStringLiteral("The database BILLING of the data folder %1 was upgraded by a newer "
                                 "release of the program (schema 2; this program knows up to 1). Nothing "
                                 "was changed. Start the newer release (radiology 2 or later; this "
                                 "workstation has radiology 1), or install it on this workstation.")
                      .arg(QDir::toNativeSeparators(QDir(data).absolutePath())));
    }
    // Putting the file back plays the newer release. It opens the folder at 2 without running 002
    // again, which would fail on the existing tbB, so the refused start did not disturb the
    // folder.
    writeFiles(schema,
               {{QStringLiteral("BILLING/002_more.sql"), QStringLiteral("CREATE TABLE tbB (y INTEGER);")}});
    auto srv = server::Server::open(data, testOptions(schema));
    EXPECT_EQ(userVersion(*srv, QStringLiteral("BILLING")), 2);
}

// A workstation at work when a newer release upgrades its folder is refused
// at its next act, whatever that act is: a save's BEGIN TRANSACTION before
// any statement, or a recordset's row written back after it was read. The
// refusal carries its own number, and nothing of the act is kept.
TEST(ServerSchema, EveryKindOfActAfterANewerReleasesUpgradeIsRefused)
{
    QTemporaryDir dir;
    const QString schema = dir.path() + QStringLiteral("/schema");
    const QString newer = dir.path() + QStringLiteral("/newer");
    const QString data = dir.path() + QStringLiteral("/data");
    // Both schema folders get the same first file, so the two releases differ only by 002, and the
    // newer one finds a folder it can upgrade.
    const std::map<QString, QString> files = {
        {QStringLiteral("RADIOLOGY/001_base.sql"),
         QStringLiteral("CREATE TABLE tbExam (ExamCode TEXT PRIMARY KEY, Rate INTEGER);")}};
    writeFiles(schema, files);
    writeFiles(newer, files);
    writeFiles(newer, {{QStringLiteral("RADIOLOGY/002_newer.sql"),
                        QStringLiteral("CREATE TABLE tbNewer (n INTEGER);")}});
    struct Act {
        const char *name;
        std::function<void(server::EmbeddedConnection &, platform::Recordset &)> act;
    } acts[] = {
        {"a transaction begun",
         [](server::EmbeddedConnection &db, platform::Recordset &) { db.BeginTrans(); }},
        {"a row written back",
         [](server::EmbeddedConnection &, platform::Recordset &rs) {
             // The row was read before the upgrade, so only the write itself can notice that the
             // schema has moved on.
             rs.SetValue("Rate", 400);
             rs.Update();
         }},
    };
    for (const Act &a : acts) {
        SCOPED_TRACE(a.name);
        // The round before left the folder upgraded, and the older program could not open it. Each
        // act therefore starts from a folder built anew at version 1.
        QDir(data).removeRecursively();
        server::EmbeddedConnection db(data, testOptions(schema));
        db.Open();
        db.Execute(QStringLiteral("INSERT INTO tbExam (ExamCode, Rate) VALUES ('XR1', 350)"));
        platform::Recordset rs = db.OpenUpdatable(QStringLiteral("SELECT ExamCode, Rate FROM tbExam"));
        // The upgrade happens while db is still open. The server returned is dropped at once, as
        // only its effect on the folder matters.
        server::Server::open(data, testOptions(newer));
        try {
            a.act(db, rs);
            ADD_FAILURE() << "done under the newer release's schema";
        } catch (const platform::DbError &e) {
            // The number lets a caller tell this refusal from other database errors without
            // reading the message.
            EXPECT_EQ(e.Number(), platform::ErrNewerRelease);
            EXPECT_TRUE(
                e.Description().contains(QLatin1String("was upgraded by a newer release of the program")))
                << e.Description().toStdString();
        }
        // A refused BeginTrans must not leave the connection believing that it is inside a
        // transaction.
        EXPECT_FALSE(db.InTransaction());
        // The check reads through the newer release, since the older one is now refused.
        const auto newerServer = server::Server::open(data, testOptions(newer));
        const auto reader = newerServer->openSession();
        // 350 is the value from before the upgrade. 400 would mean the row was written back in
        // spite of the refusal.
        EXPECT_EQ(servertest::resultText(reader->execute(QStringLiteral("SELECT Rate FROM tbExam")).at(0)),
                  QStringLiteral("350"));
    }
}

} // namespace
