// The program's start: the main window's load on the demo department, its
// failure messages, and the section display it leaves.
#include "startup_fixture.h"

#include "app/frmsplash.h"
#include "app/placeholders.h"
#include "app/startup_logic.h"
#include "common/color_scheme.h"
#include "common/masters.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "components/agent.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/settings/settings.h"
#include "server/connection/pg_connection.h"
#include "setup/frmsetup.h"
#include "support/full_disk.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPixmap>

using common::Prog;

// The plain successful start, checked from the database out to the captions and timers. The other
// tests change one condition of this start and look at what differs.
TEST_F(StartupTest, ClerkStartsOnDemoDepartment)
{
    const QString loginRows =
        QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = '2001'");
    // The demo may already hold log-in rows for this clerk, so the count is taken before the start
    // and compared as a difference.
    const long before = count(loginRows);
    frmSplash::Default().Load(); // a loaded splash goes when the start-up is done
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));

    frmMain &main = start();

    ASSERT_TRUE(main.IsLoaded());
    EXPECT_FALSE(ended);
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(QLatin1Char('|')).toStdString();
    // Every start writes two log-in rows: one in the log-in, one at the end.
    EXPECT_EQ(count(loginRows), before + 2);
    EXPECT_EQ(Prog.LoginEmployeeCode, QStringLiteral("2001"));
    EXPECT_EQ(Prog.HospitalName, QStringLiteral("Quillmere Medical Center"));
    // An apostrophe in the name would end a quoted SQL literal early.
    EXPECT_FALSE(Prog.WindowsUserName.contains(QLatin1Char('\'')));
    EXPECT_TRUE(main.Caption().startsWith(QStringLiteral("Diagnostic Imaging - Quillmere Medical Center")));
    EXPECT_TRUE(main.Caption().endsWith(QStringLiteral(" v.0.1.0")));
    EXPECT_TRUE(main.lblUser->Caption().startsWith(components::Program.CurrentUser->Initial()));
    EXPECT_TRUE(main.lblDate->Caption().startsWith(QStringLiteral(" Today is ")));
    EXPECT_TRUE(main.tmrIdle->Enabled());
    EXPECT_TRUE(main.TimerLightAppt->Enabled());
    // SetUp emptied the holiday table, so today is no holiday and the notice timer stays off;
    // HolidayTodayShowsTheLabel covers the other case.
    EXPECT_FALSE(main.tmrHolidayNotice->Enabled());
    EXPECT_TRUE(main.cmdPendingReq->Visible());
    EXPECT_EQ(main.pctMaintenance->Left(), 2520);
    EXPECT_NE(main.Bonzi, nullptr);
    EXPECT_TRUE(components::Program.KestraClasses && components::Program.CodeSearch &&
                components::Program.AdminLogin);
    EXPECT_FALSE(frmSplash::Default().IsLoaded());
    // A site without a code of its own gets the default captions.
    EXPECT_EQ(main.btnInRequest->Caption(), QStringLiteral("InPatient Request (F4)"));
    EXPECT_EQ(main.btnAssessment->Caption(), QStringLiteral("Assessment (F6)"));
}

// A cancelled log-in is the user's choice and not a failure: the program ends through the hook
// that sets `ended`, and no message box appears. start() still returns the window object, so only
// IsLoaded() tells that the load was given up.
TEST_F(StartupTest, CancelledLogInEndsWithoutMessage)
{
    cancelLogIn();
    frmMain &main = start();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The settings table is read after the user component exists but before the section's set-up row
// is in. The message therefore carries the " Program Settings. " ending and lacks the
// "(CurrentUser)" opening, the first case of FailureTextByStage below.
TEST_F(StartupTest, BrokenSettingsTableNamesTheProgramSettings)
{
    exec(QStringLiteral("DROP TABLE RADIOLOGY..tbrissettings"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    dialogs.Answer(QStringLiteral(" Program Settings. "));
    frmMain &main = start();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
    const QString text = dialogs.Messages().back().text;
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Program Settings. "))) << text.toStdString();
    EXPECT_FALSE(text.startsWith(QStringLiteral("(CurrentUser)")));
}

// A value in the user's settings file that no number can hold reads as its
// key's default, and the start goes on.
TEST_F(StartupTest, UnreadableValuesInTheUsersSettingsReadAsTheirDefaults)
{
    // A double ends near 1.8e308, so 1e999 and its negative are well-formed numbers that overflow.
    // The three keys below have different defaults (False, True and a colour), which shows that
    // each falls back to its own default and not to a common zero.
    const QString huge = QStringLiteral("1e999");
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("PENDINGNURSEREQUEST"),
                          QStringLiteral("AUTOLOADPENDINGREQUEST"), huge);
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("FRMSTATUSPATIENTLIST"),
                          QStringLiteral("SEARCHALLDATE"), QStringLiteral("-") + huge);
    platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"),
                          QStringLiteral("BackColor"), huge);
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(Prog.AutoLoadPendingRequest);
    EXPECT_TRUE(Prog.SearchAllDate);
    EXPECT_EQ(common::SchemeColor(QStringLiteral("BackColor")), common::SchemeBackDefault);
    // A readable value still counts.
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("PENDINGNURSEREQUEST"),
                          QStringLiteral("AUTOLOADPENDINGREQUEST"), QStringLiteral("True"));
    // The default passed here is False, so True can only come from the stored text.
    EXPECT_TRUE(platform::GetSettingBoolean(QStringLiteral("KESTRARADIOLOGY"),
                                            QStringLiteral("PENDINGNURSEREQUEST"),
                                            QStringLiteral("AUTOLOADPENDINGREQUEST"), false));
}

// A data folder whose server file was emptied is refused at start, naming
// the file and what to do; no empty database takes its place.
TEST_F(StartupTest, DataFolderWithItsServerFileEmptiedIsRefusedByName)
{
    // The test's own connection must let go of the file before it is cut to nothing. The -wal and
    // -shm files go too, since SQLite keeps recent pages in the write-ahead log and could bring
    // content back from there.
    db.reset();
    const QString file = data.filePath(QStringLiteral("server.db"));
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
    ASSERT_TRUE(QFile::resize(file, 0));
    dialogs.Answer(QStringLiteral("server.db is empty"));
    // No log-in is queued: the folder is refused before the log-in dialog could come up.
    frmMain &main = start();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_TRUE(dialogs.Messages().back().text.contains(QStringLiteral("Restore")))
        << dialogs.Messages().back().text.toStdString();
    // The size still being 0 shows that the refused start wrote no fresh database into the file,
    // which a restored copy can then replace.
    EXPECT_EQ(QFileInfo(file).size(), 0);
}

// A workstation set up for a department server that cannot be reached
// stops at start with the start-up's message naming the server.
TEST_F(StartupTest, DepartmentServerThatCannotBeReachedIsNamed)
{
    server::pg::Settings nowhere;
    nowhere.host = QStringLiteral("127.0.0.1");
    nowhere.port = 1; // nothing listens there
    nowhere.database = QStringLiteral("radiology");
    // Unlike the factory in useDepartmentServer, this one hands the connection over unopened, so
    // the failure comes when the program itself opens it. As the server is never reached, no
    // log-in is queued.
    KESTRA_User::clsCurrentUser::SetConnectionFactory(
        [nowhere] { return std::make_shared<server::PgConnection>(nowhere); });
    dialogs.Answer(QStringLiteral("127.0.0.1:1/radiology"));
    EXPECT_FALSE(start().IsLoaded());
    EXPECT_TRUE(ended);
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_TRUE(dialogs.Messages().back().text.contains(QStringLiteral("127.0.0.1:1/radiology")))
        << dialogs.Messages().back().text.toStdString();
}

// The holidays are read once the section's set-up row is in. From that point the start no longer
// blames the program settings, and the error's own description is shown bare, still naming the
// table that failed.
TEST_F(StartupTest, FailureAfterSetupRowShowsBareDescription)
{
    exec(QStringLiteral("DROP TABLE BUILD_FILE..tbcoHolidays"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    dialogs.Answer(QString());
    frmMain &main = start();
    EXPECT_FALSE(main.IsLoaded());
    const QString text = dialogs.Messages().back().text;
    EXPECT_FALSE(text.contains(QStringLiteral("Program Settings"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("tbcoHolidays"), Qt::CaseInsensitive)) << text.toStdString();
}

// The start fails just as in the test before, yet the text left by an earlier poll takes the place
// of the table's error. It is set before start(), so the test also shows that the start does not
// clear it on the way to the failure.
TEST_F(StartupTest, PollingFailureIsWhatTheMessageShows)
{
    exec(QStringLiteral("DROP TABLE BUILD_FILE..tbcoHolidays"));
    // A poll that failed before (its text stays until a poll succeeds).
    Prog.PollingErrorText = QStringLiteral("Polling failed.");
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    dialogs.Answer(QStringLiteral("Polling failed."));
    start();
    EXPECT_EQ(dialogs.Messages().back().text, QStringLiteral("Polling failed."));
}

// Two messages follow one another: the section has no set-up row, then the clerk is refused the
// settings. With nobody able to supply the row the program ends.
// SectionWithoutSetupRowOffersTheSetupToWhoMayChangeIt takes the same path with an administrator.
TEST_F(StartupTest, SectionWithoutSetupRowRefusesAUserWhoMayNotSetUp)
{
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioSetup"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    // The answers stand in the order in which the boxes appear.
    dialogs.Answer(QStringLiteral("has not yet been set."));
    dialogs.Answer(QStringLiteral("System Settings Access Denied."));
    frmMain &main = start();
    EXPECT_FALSE(main.IsLoaded());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(
        dialogs.Messages().front().text.startsWith(QStringLiteral("Please contact IT department.\n")));
}

// Each component has its own message, and the last message must equal it whole. One window object
// serves all three rounds, so whatever a round leaves behind has to be reset at the top of the
// loop.
TEST_F(StartupTest, ComponentThatCannotBeCreatedStopsTheStart)
{
    struct Case {
        const char *progId;
        const char *message;
    };
    const Case cases[] = {
        {"Jurrow.clsListDrugs", "Jurrow.dll is not properly registered."},
        {"Belcor.clsMain", "Belcor.dll is not properly registered."},
        {"Sollen.clsCodeSearch", "Problem in Createing Object Sollen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.progId);
        // Without this the fault of the round before would still be set, and the start could stop
        // there with the wrong message.
        components::ClearFaults();
        components::SetFault(QString::fromLatin1(c.progId), components::Fault::CreateFails);
        // The previous round left this true, which would satisfy the check below even if this
        // start never ended the program.
        ended = false;
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        dialogs.Answer(QString::fromLatin1(c.message));
        frmMain &main = start();
        EXPECT_FALSE(main.IsLoaded());
        EXPECT_TRUE(ended);
        EXPECT_EQ(dialogs.Messages().back().text, QString::fromLatin1(c.message));
    }
}

TEST_F(StartupTest, MissingCharacterFileStopsTheStart)
{
    components::SetAgentFileMissing(QStringLiteral("merlin.acs"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    dialogs.Answer(QStringLiteral("Cannot Find Agent Resources (Merl_Bonz.Acs)"));
    EXPECT_FALSE(start().IsLoaded());
}

// The user component is the first thing the start needs, so its failure comes before any log-in
// and none is queued. The message gets both marks, the "(CurrentUser)" opening and the " Program
// Settings. " ending, because no set-up row has been read by then either.
TEST_F(StartupTest, CurrentUserThatCannotBeCreated)
{
    components::SetFault(QStringLiteral("KESTRA_User.clsCurrentUser"), components::Fault::CreateFails);
    dialogs.Answer(QStringLiteral("(CurrentUser)"));
    EXPECT_FALSE(start().IsLoaded());
    EXPECT_TRUE(ended);
    const QString text = dialogs.Messages().back().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("(CurrentUser)"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" Program Settings. ")));
}

// This message is a notice and not a failure: once it is answered the start goes on with the
// default department, and the window loads.
TEST_F(StartupTest, UserWithoutDepartmentGetsTheDefaultOne)
{
    logInAs(QStringLiteral("9001"), QStringLiteral("itstaff"));
    dialogs.Answer(QStringLiteral("There is no department added to your account."));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(dialogs.Messages().front().text,
              QStringLiteral("There is no department added to your account.\n"
                             "Please Contact IT Department to add department.[UserManager]\n\n"
                             "Default department activated."));
}

// The whole caption is compared, so a leftover separator would fail too. With separate sections
// the title has " : " and the section's name between hospital and version, as the MainCaption case
// below shows.
TEST_F(StartupTest, TitleWithUnifiedSectionsLeavesOutTheSection)
{
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET UnifiedSections = '1'"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(main.Caption(), QStringLiteral("Diagnostic Imaging - Quillmere Medical Center v.0.1.0"));
}

TEST_F(StartupTest, HolidayTodayShowsTheLabel)
{
    // The date comes from the database's own clock with the time of day cut off. SetUp emptied the
    // table, so this is the only holiday the start can find.
    exec(QStringLiteral("INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, Status) "
                        "VALUES ('Founders Day', CONVERT(date, GETDATE()), '1')"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_TRUE(main.HolidayMarkUpEnabled);
    EXPECT_TRUE(main.lblHoliday->Visible());
    EXPECT_EQ(main.lblHoliday->Caption(), QStringLiteral("Today is Founders Day."));
    EXPECT_TRUE(main.tmrHolidayNotice->Enabled());

    // The question opens inside the double-click, so its answer has to be queued first. Yes turns
    // the mark-up off for the running program and takes the label away with it.
    dialogs.Answer(QStringLiteral("Do you want to disable Holiday Mark-up?"), platform::vbYes);
    ui::DoubleClick(main.lblHoliday);
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    EXPECT_FALSE(main.lblHoliday->Visible());
}

// A holiday counts only when today has exactly one row. With two the start does not pick one: it
// goes on as on an ordinary day, without mark-up, label or message.
TEST_F(StartupTest, TwoHolidayRowsSetNothing)
{
    exec(QStringLiteral(
        "INSERT INTO BUILD_FILE..tbcoHolidays (HolidayName, HolidayDate, Status) "
        "VALUES ('One', CONVERT(date, GETDATE()), '1'), ('Two', CONVERT(date, GETDATE()), '1')"));
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_FALSE(main.HolidayMarkUpEnabled);
    EXPECT_FALSE(main.lblHoliday->Visible());
}

// --- Decisions without a window ----------------------------------------------

TEST(StartupLogic, FailureTextByStage)
{
    using app::StartupFailureText;
    // The arguments are the text of a failed poll, whether creating the user component failed,
    // whether the set-up row was already in, and the error's description. The second adds the
    // opening, the third drops the ending, and a poll text replaces everything, whatever the two
    // flags say.
    EXPECT_EQ(StartupFailureText({}, false, false, QStringLiteral("Bad.")),
              QStringLiteral("Bad. Program Settings. "));
    EXPECT_EQ(StartupFailureText({}, false, true, QStringLiteral("Bad.")), QStringLiteral("Bad."));
    EXPECT_EQ(StartupFailureText({}, true, false, QStringLiteral("Bad.")),
              QStringLiteral("(CurrentUser)Bad. Program Settings. "));
    EXPECT_EQ(StartupFailureText(QStringLiteral("Poll."), true, true, QStringLiteral("Bad.")),
              QStringLiteral("Poll."));
}

TEST(StartupLogic, SectionNamesTitlesAndSiteRules)
{
    bool known = true;
    EXPECT_EQ(app::SectionDisplayName(QStringLiteral("OBULTRA"), QStringLiteral("x"), &known),
              QStringLiteral("OB ULTRASOUND SECTION"));
    EXPECT_TRUE(known);
    // A section code outside the built-in names keeps the description passed in, and the flag
    // tells the caller that the code was not recognised.
    EXPECT_EQ(app::SectionDisplayName(QStringLiteral("PET"), QStringLiteral("PET Scan"), &known),
              QStringLiteral("PET Scan"));
    EXPECT_FALSE(known);
    EXPECT_EQ(app::MainCaption(QStringLiteral("H"), QStringLiteral("PET Scan"), false, {2, 0, 13}),
              QStringLiteral("Diagnostic Imaging - H : PET Scan v.2.0.13"));
    // The remapping belongs to one site: the same MAMMO and MM give MG for GELDAN and stay MM for
    // VAD.
    EXPECT_EQ(app::RemappedRevenueID(QStringLiteral("GELDAN"), QStringLiteral("MAMMO"), QStringLiteral("MM")),
              QStringLiteral("MG"));
    EXPECT_EQ(app::RemappedRevenueID(QStringLiteral("VAD"), QStringLiteral("MAMMO"), QStringLiteral("MM")),
              QStringLiteral("MM"));
    EXPECT_EQ(app::RequestButtonCaptions(QStringLiteral("QOVRA")).charge,
              QStringLiteral("HMO Px Trans (F5)"));
    EXPECT_TRUE(app::RightsListHas(QStringLiteral("1|35|40"), QStringLiteral("35")));
    // Entries are compared whole between the bars. "135|350" contains the characters 35 twice, yet
    // neither entry is right 35, so a plain substring search would grant a right nobody gave.
    EXPECT_FALSE(app::RightsListHas(QStringLiteral("135|350"), QStringLiteral("35")));
    EXPECT_FALSE(app::RightsListHas(QString(), QStringLiteral("35")));
}

// The same missing row as for the clerk above, but this user may change settings, so the start
// opens the set-up window instead of ending. The load waits for that window and then carries on
// with the row just saved.
TEST_F(StartupTest, SectionWithoutSetupRowOffersTheSetupToWhoMayChangeIt)
{
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioSetup"));
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    dialogs.Answer(QStringLiteral("has not yet been set."));
    // The set-up window: the section picked and saved gets its row.
    QString section;
    dialogs.OnShow<frmSetup>([&](frmSetup &w) {
        // The section is read while the window is open, because the start chooses it only after
        // the log-in; before start() there is nothing to read.
        section = Prog.CurrentRevenueID;
        // Hidden buttons are passed over, so a caption left on an unused one cannot be clicked by
        // mistake.
        for (int i = 1; i <= 12; ++i)
            if (w.optDepartment(i)->isVisible() && w.optDepartment(i)->Caption() == section)
                ui::Click(w.optDepartment(i));
        dialogs.Answer(QStringLiteral("Record has been successfully saved."));
        ui::Click(w.Command1);
        ui::Click(w.Command2);
    });
    frmMain &main = start();
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_FALSE(ended);
    // Every row was deleted at the top, so exactly one row for this section means that the save
    // inserted it once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadioSetup WHERE Department = '%1'")
                        .arg(section)),
              1);
}

TEST_F(StartupTest, SecondUserSetupReadsWithTheWorkstationName)
{
    // The first set-up runs before the workstation's name is read; the
    // second one, at the end of the start-up, applies its access row.
    const QByteArray saved = qgetenv("USERNAME");
    qputenv("USERNAME", "FRONTDESK");
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("MAINFORM"),
                          QStringLiteral("SHOWSERVERNAME"), QStringLiteral("1"));
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    // This stands before the first ASSERT, which would leave the test on failure and let FRONTDESK
    // leak into the tests that follow.
    qputenv("USERNAME", saved);
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(Prog.WindowsUserName, QStringLiteral("FRONTDESK"));
    // These two come from FRONTDESK's access row: the station may charge but not enter results.
    // Had only the first set-up run, without the workstation's name, that row could not have been
    // found.
    EXPECT_FALSE(Prog.StationResultEntry);
    EXPECT_TRUE(Prog.StationCharging);
    EXPECT_EQ(main.lblServer->Caption(),
              Prog.ClientCode + QStringLiteral("-") + components::Program.CurrentUser->ServerName());
    // An empty code would let the caption check above pass on the dash and the server name alone.
    EXPECT_FALSE(Prog.ClientCode.isEmpty());
}

TEST_F(StartupTest, FilmsPanelAndVerifyRightsFollowTheSettings)
{
    struct Case {
        const char *films, *verify;
    };
    // The two settings are opposite in each round, so the one flag `films` gives every
    // expectation. With films "1" the panel shows, Shape5 is 4635 high and cmdVerifyRights is
    // hidden; with "0" the panel is hidden, Shape5 shrinks to 2925 and cmdVerifyRights shows.
    for (const Case &c : {Case{"1", "0"}, Case{"0", "1"}}) {
        SCOPED_TRACE(c.films);
        exec(QStringLiteral("UPDATE RADIOLOGY..tbrissettings SET SettingValue = '%1' WHERE SettingID = 26")
                 .arg(c.films));
        exec(QStringLiteral("UPDATE RADIOLOGY..tbrissettings SET SettingValue = '%1' WHERE SettingID = 37")
                 .arg(c.verify));
        logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        const bool films = QLatin1String(c.films) == QLatin1String("1");
        EXPECT_EQ(main.Frame3->Visible(), films);
        EXPECT_EQ(main.btnWaste->Visible(), films);
        EXPECT_EQ(main.Label1(8)->Visible(), films);
        EXPECT_EQ(main.Shape5->Height(), films ? 4635 : 2925);
        EXPECT_EQ(main.cmdVerifyRights->Visible(), !films);
        EXPECT_EQ(main.Label1(12)->Visible(), !films);
        // start() uses the same default window each time, so it must be unloaded for the next
        // round to run the load again and read the changed settings.
        main.Unload();
    }
}

TEST_F(StartupTest, BackgroundPictureFromTheSiteFile)
{
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET BGImage = '1'"));
    // The stored copy is the second source of the picture. With it gone, the first start has none,
    // and the second can only have taken the file.
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadBG"));

    // No file and no stored copy: neither picture shows.
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_FALSE(main.Picture2->Visible());
    EXPECT_TRUE(main.imgPhoto->Picture().isNull());
    main.Unload();

    // The site's file in the program folder.
    QPixmap picture(40, 30);
    picture.fill(Qt::darkCyan);
    // The file's name includes the site's code, which the start above read into Prog, so the file
    // cannot be made before one start has run.
    ASSERT_TRUE(picture.save(
        QDir(program.path()).filePath(QStringLiteral("MainMenu") + Prog.ClientCode + QStringLiteral(".jpg")),
        "JPG"));
    ended = false;
    frmMain &again = start();
    ASSERT_TRUE(again.IsLoaded());
    // The odd size of 40 by 30 identifies the picture as the one drawn here.
    EXPECT_EQ(again.imgPhoto->Picture().size(), QSize(40, 30));
}

// The stored background picture is to be written to the program folder,
// whose disk is full: the start says so, naming the file and the cause,
// and no half picture bears the name to be shown broken at later starts.
TEST_F(StartupTest, ABackgroundPictureThatCannotBeWrittenIsToldNamingTheFile)
{
    exec(QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET BGImage = '1'"));
    exec(QStringLiteral("DELETE FROM RADIOLOGY..tbRadBG"));
    QByteArray jpeg;
    {
        QPixmap picture(40, 30);
        picture.fill(Qt::darkCyan);
        // The buffer lives only in this block, so it is closed and `jpeg` is complete before the
        // bytes are stored.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "JPG"));
    }
    // The condition matches no row: the recordset is opened only for its columns, so that AddNew
    // can store the picture as raw bytes instead of as text in an SQL statement.
    platform::Recordset rs =
        db->OpenUpdatable(QStringLiteral("SELECT * FROM RADIOLOGY..tbRadBG WHERE 1 = 0"));
    rs.AddNew();
    rs.SetValue(QStringLiteral("BGImage"), jpeg);
    rs.Update();
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    // The disk counts as full from here to the end of the test, so the picture has to be encoded
    // and stored before this line.
    FullDisk full(program.path());
    // The site's code is not known until the start has read it, so the answer matches only the
    // fixed part of the path. The full name is checked afterwards, when Prog.ClientCode is filled.
    dialogs.Answer(QStringLiteral("/MainMenu"));
    start();
    ASSERT_FALSE(dialogs.Messages().empty());
    const QString file =
        QDir(program.path()).filePath(QStringLiteral("MainMenu") + Prog.ClientCode + QStringLiteral(".jpg"));
    EXPECT_TRUE(dialogs.Messages().back().text.contains(
        QStringLiteral("The file %1 could not be written: the disk holding %2 is full")
            .arg(file, program.path())))
        << dialogs.Messages().back().text.toStdString();
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Hidden files are listed as well, so a partly written file under a dotted temporary name
    // would also be caught.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::Hidden).filter("MainMenu"), QStringList());
}

// The report browser takes the site's adjustments made at start-up when it
// loads; until then they wait under its controls' names.
TEST_F(StartupTest, ReportBrowserAdjustmentsBySite)
{
    using common::RightsControl;
    struct Case {
        const char *code;
        std::optional<double> panelHeight;
        std::optional<bool> panelVisible;
        std::optional<double> otherReportsHeight;
    };
    // An empty optional means that the site leaves the property alone, which is not the same as
    // setting it: TALVUR records neither height nor visibility for the panel, while DEMO records
    // 6255 and hidden.
    const Case cases[] = {
        {"DEMO", 6255, false, 4260},        {"ZORP", 6945, std::nullopt, 4260},
        {"PENKO", 6285, false, 4260},       {"TALVUR", std::nullopt, std::nullopt, 4260},
        {"VAD", 6255, false, std::nullopt}, {"TIW", 6255, false, 4860},
        {"FUSK", 6255, false, 3630},
    };
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // The adjustments wait in a registry that outlives the window. Without the reset DEMO's
        // "hidden" would still be there when ZORP, which sets no visibility, is checked.
        common::ResetRightsRegistry();
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = '%1'")
                 .arg(QLatin1String(c.code)));
        ended = false;
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        EXPECT_EQ(RightsControl("frmReportBrowser.pctRadiologyReport").height, c.panelHeight);
        EXPECT_EQ(RightsControl("frmReportBrowser.pctRadiologyReport").visible, c.panelVisible);
        EXPECT_EQ(RightsControl("frmReportBrowser.mnuOtherReports").height, c.otherReportsHeight);
        const QString code = QLatin1String(c.code);
        EXPECT_EQ(RightsControl("frmReportBrowser.cmdOutpatientCensus").caption.has_value(),
                  code == "TALVUR");
        const auto lastReport = RightsControl("frmReportBrowser.cmdRadReport(21)").caption;
        EXPECT_EQ(lastReport.value_or(QString()), code == "VAD"   ? QStringLiteral("Referral Fee Report")
                                                  : code == "TIW" ? QStringLiteral("DAILY TRANSMITAL")
                                                                  : QString());
        // FUSK hides this report outright; for the other sites nothing may be recorded, so a
        // recorded "visible" would fail too.
        EXPECT_EQ(RightsControl("frmReportBrowser.cmdRadReport(17)").visible,
                  code == "FUSK" ? std::optional<bool>(false) : std::nullopt);
        if (code == "VAD") {
            EXPECT_EQ(RightsControl("frmReportBrowser.btnMenu1(4)").enabled, true);
            EXPECT_EQ(RightsControl("frmReportBrowser.lblLabel(13)").caption,
                      QStringLiteral("Cardiology Reports"));
        }
        if (code == "FUSK") {
            EXPECT_EQ(RightsControl("frmReportBrowser.cmdInDaily").caption,
                      QStringLiteral("In-Patient Monthly Census"));
        }
        main.Unload();
    }

    // A panel registered later takes the recorded height and visibility.
    auto *panel = new platform::PictureBox(nullptr);
    panel->SetHeight(1000);
    panel->setVisible(true);
    // Registering applies what is waiting at once; no further call is needed before the panel is
    // checked.
    common::RegisterRightsTarget("frmReportBrowser.pctRadiologyReport", common::RightsTargetOf(panel));
    EXPECT_NEAR(panel->Height(), 6255, 15);
    EXPECT_FALSE(panel->isVisible());
    delete panel;
    // The registry still has a target made from the deleted panel, so the entries go straight
    // after it, before anything can set a property through them.
    common::UnregisterRightsTargets("frmReportBrowser.");
}

// The shared supply search asks the drug component created at start-up.
TEST_F(StartupTest, SupplySearchGoesToTheDrugComponent)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // This is the start-up's own component, held by reference, so each search below shows its
    // result here without being fetched again.
    auto &drug = components::Program.DrugInfo->Drug();
    QString admission = QStringLiteral("100001");
    EXPECT_TRUE(ModFunc::SearchDrugItem(QVariant(QStringLiteral("100201")), 20, admission));
    EXPECT_EQ(drug.CurrentItem().ItemName, QStringLiteral("Contrast medium 50 mL"));
    EXPECT_EQ(drug.CurrentItem().SellingPrice, platform::Currency::fromUnits(850));
    // The number is cleaned before the search: leading zeros and the fraction fall away, and
    // "00100203.7" finds item 100203.
    EXPECT_TRUE(ModFunc::SearchDrugItem(QVariant(QStringLiteral("00100203.7")), 1, admission));
    EXPECT_EQ(drug.CurrentItem().ItemID, QStringLiteral("100203"));
    // Letters never reach the component; an unknown number leaves no item.
    EXPECT_FALSE(ModFunc::SearchDrugItem(QVariant(QStringLiteral("SYRINGE")), 1, admission));
    // The item of the search before is still current, which proves that the component was not
    // asked. The unknown number below does reach it and clears the item, so a caller must go by
    // the returned value and not by CurrentItem alone.
    EXPECT_EQ(drug.CurrentItem().ItemID, QStringLiteral("100203"));
    EXPECT_FALSE(ModFunc::SearchDrugItem(QVariant(99999), 1, admission));
    EXPECT_EQ(drug.CurrentItem().ItemID, QString());
}

// A section switch's load of the set-up row starts the appointment poll that
// the start-up's section display may have stopped.
TEST_F(StartupTest, SectionSwitchStartsTheAppointmentPollAgain)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // Switched off by hand, so the check does not depend on whether the demo's section stopped the
    // poll.
    main.tmrAppointment->SetEnabled(false);
    // The section is selected first, because the load on the next line is given whatever section
    // Prog holds by then.
    StoredProcs::SelectSection(QStringLiteral("CT"));
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    EXPECT_TRUE(main.tmrAppointment->Enabled());
    EXPECT_TRUE(Prog.SectionSetupReady);
}
