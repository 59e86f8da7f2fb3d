// The assistant characters' notices on the demo department: the spoken
// scripts, the switches that keep the characters hidden, and the
// double-click on the wizard.
#include "startup_fixture.h"

#include "app/placeholders.h"
#include "app/timer_logic.h"
#include "common/state.h"
#include "components/agent.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/settings/settings.h"
#include "unitrequests/frmnursingrequest.h"

using common::Prog;

namespace {
// The scripts list a character's recorded calls in order, each as the method name followed by its
// arguments.
const QString pending = QStringLiteral("Speak You have a pending request!");
const QString check = QStringLiteral("Speak Check your pending request list!");
// Seven of these entries are Speak calls, five with the pending text and two with the check text.
// The figure is hidden before it is moved and shown only at its new place.
const QStringList bonziScript = {QStringLiteral("Play Wave"),
                                 QStringLiteral("Hide"),
                                 QStringLiteral("MoveTo 640,125"),
                                 QStringLiteral("Show"),
                                 QStringLiteral("Play MailCheckFull"),
                                 pending,
                                 QStringLiteral("Play MailNext"),
                                 pending,
                                 pending,
                                 QStringLiteral("Play MailReturn"),
                                 QStringLiteral("Play GetAttention"),
                                 pending,
                                 check,
                                 pending,
                                 check};
// Unlike the other script, this one shows the figure first and then moves it.
const QStringList merlinScript = {QStringLiteral("Show"), QStringLiteral("MoveTo 330,1"),
                                  QStringLiteral("Play announce"),
                                  QStringLiteral("Speak You have a discharge notice!"),
                                  QStringLiteral("Speak Double Click on the wizard.")};

// Stores the user's switch as raw text, so a test can also try spellings such as "True" or " 1".
void noticesSwitch(const QString &value)
{
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("DISABLENOTICEMERLINBONZI"),
                          QStringLiteral("ISENABLED"), value);
}
} // namespace

// Catches spoken text in heard and seeds the rows that the two polls look for. The tests call the
// timer handlers directly, so no test waits for a timer to fire.
class NoticesTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The handler captures this, so it may not outlive the test object; TearDown replaces it
        // for that reason.
        components::SetSpeechOutput([this](const QString &text) { heard << text; });
    }
    void TearDown() override
    {
        components::SetSpeechOutput({});
        StartupTest::TearDown();
    }
    // Starts the program as the clerk and leaves exactly one pending request, in his current
    // section. The rows are written after the log-in because they need Prog.CurrentRevenueID. The
    // check inside is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    frmMain &startAsClerk()
    {
        logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
        frmMain &main = start();
        EXPECT_TRUE(main.IsLoaded());
        exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile"));
        exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, Revenueid, "
                            "RecordStatus) VALUES ('R1', %1, '')")
                 .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
        return main;
    }
    // A discharge notice for an admitted patient with a request in the
    // current section.
    void addDischargeNotice()
    {
        // The patient, the notice and the request are tied together by the number T9001.
        exec(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('T9001', 'H9001')"));
        exec(QStringLiteral("INSERT INTO STATION..tbnursedischargenotice (idnum) VALUES ('T9001')"));
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, IdNum, HospNum, RevenueID) "
                            "VALUES ('T9001R', 'T9001', 'H9001', %1)")
                 .arg(platform::SqlLiteral(Prog.CurrentRevenueID)));
    }
    // Spoken texts in the order they came; cleared between cases.
    QStringList heard;
};

// The character speaks only if the stored switch is exactly "1" and the section flag is set. The
// pending request itself is signalled in every case.
TEST_F(NoticesTest, BonziSpeaksOnlyWhenTheUserAndTheSectionAllowIt)
{
    frmMain &main = startAsClerk();
    ASSERT_NE(main.Bonzi, nullptr);
    struct Case {
        const char *name;
        const char *isEnabled;
        bool sectionFlag;
        bool speaks;
    };
    const Case cases[] = {
        {"both on", "1", true, true},         {"section off", "1", false, false},
        {"switch True", "True", true, false}, {"switch blank one", " 1", true, false},
        {"switch off", "0", true, false},
    };
    for (const Case &c : cases) {
        // Both switches change while the main window stays open, so the poll has to look at them
        // on each run and not just at start-up.
        noticesSwitch(QString::fromLatin1(c.isEnabled));
        Prog.SetupBonzi = c.sectionFlag;
        main.Bonzi->ClearCalls();
        heard.clear();
        main.tmrTimer_Timer();
        // The button and the light do not depend on the character: they come on even when it is
        // kept hidden.
        EXPECT_TRUE(main.cmdPendingReq->Visible()) << c.name;
        EXPECT_TRUE(main.tmrLight->Enabled()) << c.name;
        if (c.speaks) {
            EXPECT_EQ(main.Bonzi->Calls(), bonziScript) << c.name;
            EXPECT_EQ(heard.size(), 7) << c.name;
            EXPECT_TRUE(main.Bonzi->Visible()) << c.name;
        } else {
            // The first case leaves the figure visible, so the second shows that a switched-off
            // notice also takes away a figure already on screen.
            EXPECT_EQ(main.Bonzi->Calls(), QStringList{QStringLiteral("Hide")}) << c.name;
            EXPECT_FALSE(main.Bonzi->Visible()) << c.name;
            EXPECT_TRUE(heard.isEmpty()) << c.name;
        }
    }
}

TEST_F(NoticesTest, WizardAnnouncesDischargeNoticesAndItsDoubleClickOpensTheClearance)
{
    frmMain &main = startAsClerk();
    noticesSwitch(QStringLiteral("1"));
    Prog.SetupMerlin = true;
    addDischargeNotice();

    components::AgentCharacter &merlin = main.Agent1.Characters(QStringLiteral("merlin"));
    // Drops earlier calls, so the comparison sees only what this poll does.
    merlin.ClearCalls();
    main.tmrNotice_Timer();
    EXPECT_EQ(merlin.Calls(), merlinScript);
    EXPECT_TRUE(main.tmrMerlin->Enabled());
    EXPECT_TRUE(main.tmrNotice->Enabled());

    // The double-click: the list, the clearance of the picked patient, and
    // the poll once more, which finds the notice cleared.
    QStringList opened;
    // Replaces the list window: the picked patient goes back through the reference, and true means
    // a pick was made.
    main.ShowDischargeNoticeList = [&](QString &IdNum) {
        opened << QStringLiteral("list");
        IdNum = QStringLiteral("T9001");
        return true;
    };
    main.ShowClearPatient = [&](const QString &IdNum) {
        opened << QStringLiteral("clear ") + IdNum;
        // Clearing removes the notice, so the poll that follows finds none and hides the wizard.
        exec(QStringLiteral("DELETE FROM STATION..tbnursedischargenotice WHERE idnum = 'T9001'"));
    };
    // Switched off by hand, so finding it on later proves that the double-click restarted the
    // polling.
    main.tmrNotice->SetEnabled(false);
    merlin.ClearCalls();
    // The figure is the child widget whose tooltip is the character's name. Double-clicking it
    // tests the way from the widget to the main window's handler, which a direct call would skip.
    QWidget *figure = nullptr;
    for (QWidget *child : merlin.widget()->findChildren<QWidget *>())
        if (child->toolTip() == QLatin1String("merlin")) figure = child;
    ASSERT_NE(figure, nullptr);
    ui::DoubleClick(figure);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("list"), QStringLiteral("clear T9001")}));
    // A lone Hide shows that the repeated poll ran and announced nothing.
    EXPECT_EQ(merlin.Calls(), QStringList{QStringLiteral("Hide")});
    EXPECT_FALSE(main.tmrMerlin->Enabled());
    EXPECT_TRUE(main.tmrNotice->Enabled());

    // Closing the list without a pick skips the clearance.
    opened.clear();
    main.ShowDischargeNoticeList = [&](QString &) {
        opened << QStringLiteral("list");
        return false;
    };
    // Calls the handler directly this time, since the way from the widget is already covered.
    main.Agent1_DblClick(QStringLiteral("merlin"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("list")});
}

TEST_F(NoticesTest, DoubleClickOnBonziOpensThePendingRequests)
{
    frmMain &main = startAsClerk();
    noticesSwitch(QStringLiteral("1"));
    Prog.SetupBonzi = true;
    main.tmrTimer_Timer();
    ASSERT_TRUE(main.Bonzi->Visible());
    main.Bonzi->ClearCalls();
    // Bonzi stops talking and the pending requests open.
    bool listed = false;
    // Registered before the double-click, because the list opens and has to be closed again within
    // that call.
    dialogs.OnShow<frmNursingRequest>([&](frmNursingRequest &list) {
        listed = true;
        ui::Click(list.cmdClose);
    });
    main.Bonzi->DblClick(QStringLiteral("Bonzi"));
    EXPECT_EQ(main.Bonzi->Calls(), QStringList{QStringLiteral("Stop")});
    EXPECT_TRUE(listed);
}

TEST_F(NoticesTest, NoDischargeNoticeHidesTheWizard)
{
    frmMain &main = startAsClerk();
    noticesSwitch(QStringLiteral("1"));
    Prog.SetupMerlin = true;
    exec(QStringLiteral("DELETE FROM STATION..tbnursedischargenotice"));
    components::AgentCharacter &merlin = main.Agent1.Characters(QStringLiteral("merlin"));
    // Shown by hand first; otherwise a wizard that was never visible would pass the check below.
    merlin.Show();
    merlin.ClearCalls();
    main.tmrNotice_Timer();
    EXPECT_FALSE(merlin.Visible());
    EXPECT_FALSE(main.tmrMerlin->Enabled());
    // The poll stays on without a notice, so a later one can still be found.
    EXPECT_TRUE(main.tmrNotice->Enabled());
}

// A start-up whose patient search cannot take the connection opens the main
// window without the characters. Both polls then keep working: the spoken
// notice of pending requests fails as the poll's own recorded failure, the
// discharge notice goes unspoken, and the program goes on.
TEST_F(NoticesTest, WithoutCharactersThePollsGoOnAndRecordTheFailure)
{
    // Set before the program starts, because the connection fails during start-up.
    components::SetFault(QString::fromLatin1(Pondel::clsPatientSearch::ProgID),
                         components::Fault::ConnectReturnsFalse);
    noticesSwitch(QStringLiteral("1"));
    frmMain &main = startAsClerk();
    ASSERT_TRUE(main.IsLoaded());
    EXPECT_EQ(main.Bonzi, nullptr);
    EXPECT_FALSE(main.Agent1.Loaded(QStringLiteral("merlin")));
    Prog.SetupBonzi = true;
    Prog.SetupMerlin = true;
    addDischargeNotice();

    main.tmrTimer_Timer();
    EXPECT_TRUE(main.cmdPendingReq->Visible());
    // With no Bonzi object the spoken part fails, and the poll keeps the error as text instead of
    // letting it escape. The button checked above is shown all the same.
    EXPECT_EQ(Prog.PollingErrorText,
              app::PollingErrorText(QStringLiteral("Object variable or With block variable not set")));

    main.tmrNotice_Timer();
    // The notice is still found: tmrMerlin comes on although there is no wizard to announce it.
    EXPECT_TRUE(main.tmrMerlin->Enabled());
    EXPECT_TRUE(main.tmrNotice->Enabled());
    EXPECT_TRUE(main.IsLoaded());
    EXPECT_FALSE(ended);
}

TEST(Speech, SilentOnAHeadlessDisplayOrWhenAskedTo)
{
    // The tests run offscreen: nothing may be spoken aloud.
    EXPECT_FALSE(components::SpeechAvailable());
    // Checks the variable on top of the offscreen display, then removes it so that later tests in
    // the same process do not inherit it.
    qputenv("RADIOLOGY_SILENT", "1");
    EXPECT_FALSE(components::SpeechAvailable());
    qunsetenv("RADIOLOGY_SILENT");
    components::Agent agent;
    agent.Characters_Load(QStringLiteral("Bonzi"), QStringLiteral("Bonzi.acs"));
    agent.Characters(QStringLiteral("Bonzi")).Speak(QStringLiteral("quiet"));
    // A character remembers what it was told to say even when nothing is spoken aloud.
    EXPECT_EQ(agent.Characters(QStringLiteral("Bonzi")).LastSpoken(), QStringLiteral("quiet"));
}
