// A save whose connection to the department server ends at the commit: the
// workstation sent the COMMIT and never heard back, so the server may have
// kept the save or not. The clerk works the request window and the cash
// assessment window on a copy of the demo department; the network fails at
// the commit (tests/support/commit_cutter.h), with the server keeping the
// save or not. The window must tell which, as the server has it ("Saved as
// slip C3200X", "Not saved"), close as after a save when it was kept, let
// the clerk save again only when nothing was kept, and keep Save disabled
// while the server cannot be asked: a request is never charged twice.

#include "assessment/assess_entry_fixture.h"

#include "app/wait_note.h"
#include "platform/database/told_wait.h"
#include "receivables/recv_open.h"
#include "reports/frmreport.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "server/connection/pg_connection.h"

#include "support/commit_cutter.h"
#include "support/pg_test.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace save_end_test {

using Cut = CommitCutter::Cut;

// Every wait the program tells, with when it began; the program's note
// tells it on.
struct ToldWaits : platform::WaitTeller {
    struct Told {
        QString what;
        Clock::time_point began, bound;
    };
    ToldWaits() : note(platform::InstallWaitTeller(this)) {}
    ~ToldWaits() override { platform::InstallWaitTeller(note); }
    void begin(const QString &what, Clock::time_point bound) override
    {
        told.push_back({what, Clock::now(), bound});
        if (onBegin) onBegin();
        if (note) note->begin(what, bound);
    }
    void pass(std::chrono::milliseconds span) override
    {
        if (note) note->pass(span);
    }
    void end() override
    {
        if (note) note->end();
    }
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
    platform::WaitTeller *note;
    std::vector<Told> told;
    std::function<void()> onBegin;
};

class PgSaveEnd : public AssessEntryTest {
protected:
    void SetUp() override
    {
        relay = std::make_unique<CommitCutter>(database.settings());
        server::pg::Settings through = relay->settings();
        through.settleLimit = settleLimit;
        auto c = std::make_shared<server::PgConnection>(through);
        c->Open();
        department = c;
        AssessEntryTest::SetUp();
    }
    void TearDown() override
    {
        AssessEntryTest::TearDown();
        department.reset();
        relay.reset();
    }
    // Every row's columns as "a|b", rows joined by commas, read on the
    // workstation's connection or on `on`.
    static QString column(const QString &sql, platform::Connection *on = nullptr)
    {
        QStringList values;
        for (platform::Recordset rs = on ? on->Execute(sql) : common::Open(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.FieldCount(); ++f)
                fields << rs.Text(f);
            values << fields.join(QLatin1Char('|'));
        }
        return values.join(QLatin1Char(','));
    }
    // What admission 100025 was charged in X-ray: its requests and its bill
    // lines, each exam with its slip.
    static QString charged(platform::Connection *on = nullptr)
    {
        return column("SELECT Code + ' ' + RefNum FROM RADIOLOGY..tbXRRequest WHERE IdNum = '100025' ORDER "
                      "BY RequestNum",
                      on) +
               " / " +
               column("SELECT ItemID + ' ' + RefNum FROM BILLING..tbBillDailyBill WHERE IdNum = '100025' AND "
                      "RevenueID = 'XR' ORDER BY RequestNum",
                      on);
    }
    // An X-ray exam requested for admission 100025 in the in-patient window,
    // Save clicked with the network failing at the commit as `cut` says;
    // then `after` is the clerk's, on the window as the save left it.
    void saveRequest(const QString &exam, Cut cut, const std::function<void(frmInPatient &)> &after)
    {
        openAdmission("100025", [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall from bed");
            RequestWindowSuite::typeExam(w, c, 1, exam);
            relay->cutAtCommit(cut, "tbRadSaveTokens");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
            after(w);
        });
    }
    static QString linesOf(const QString &hosp)
    {
        return column(
            QStringLiteral("SELECT RefNum + ' ' + ItemID FROM BILLING..tbCashAssessment WHERE HospNum = '%1' "
                           "ORDER BY AssessID")
                .arg(hosp));
    }

    // Every commit that stores a save's mark is still running on the server
    // when the workstation learns its answer was lost (a slow disk, a lock
    // waited for in the last round trip), and ends once the workstation
    // waits for it to end.
    void slowCommits(server::pg::Link &holder, ToldWaits &waits)
    {
        holdCommits(holder);
        waits.onBegin = [&holder] { letGo(holder); };
    }
    // Every commit that stores a save's mark waits on the server until
    // `holder` lets go of a lock it takes (a lock another workstation
    // holds): the commit ends when the test says (letGo).
    void holdCommits(server::pg::Link &holder)
    {
        commitsRunFirst(QStringLiteral("PERFORM pg_advisory_lock(4242); PERFORM pg_advisory_unlock(4242);"));
        holder.exec(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    }
    static void letGo(server::pg::Link &holder)
    {
        holder.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
    void commitsRunFirst(const QString &body)
    {
        server::pg::Link link(database.settings());
        link.execScript(
            QStringLiteral(
                "CREATE FUNCTION \"RADIOLOGY\".slow_commit() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN %1 RETURN NULL; END $$; "
                "CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON \"RADIOLOGY\".tbRadSaveTokens "
                "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                "\"RADIOLOGY\".slow_commit()")
                .arg(body));
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::unique_ptr<CommitCutter> relay;
    // How long the link waits at most for a lost commit's end.
    std::chrono::milliseconds settleLimit = server::pg::Settings().settleLimit;
};

const QString RequestLost =
    QStringLiteral("The connection to the server was lost as the request was being saved.");

// The server kept it: the clerk is told under which slip, and the window
// closes as after a save, so there is nothing to click twice.
TEST_F(PgSaveEnd, ARequestTheServerKeptIsToldSavedUnderItsSlipAndTheWindowCloses)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    saveRequest("XR002", Cut::AnswerLost, [](frmInPatient &) {});
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "3201");
    // The save's mark, which told it, holds the real slip.
    EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRadSaveTokens"), "C3200X");
}

// The server is still committing when the workstation learns its
// connection went: the window waits until the save can no longer commit,
// then tells it kept and closes; the request is charged once.
TEST_F(PgSaveEnd, ARequestStillCommittingWhenTheAnswerIsLostIsToldSavedAndChargedOnce)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    server::pg::Link holder(database.settings());
    ToldWaits waits;
    slowCommits(holder, waits);
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    saveRequest("XR002", Cut::AnswerLostMidCommit, [](frmInPatient &w) {
        // A window left open offers Save again: the second click charges.
        if (w.IsLoaded() && w.cmdSave->Enabled()) ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
    EXPECT_EQ(dialogs.MessageTexts().size(), 1);
}

// The server kept nothing: the clerk is told so, the window stays with Save
// enabled, and the second click saves the request once.
TEST_F(PgSaveEnd, ARequestTheServerDidNotKeepIsToldNotSavedAndSavesOnceOnTheSecondClick)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    dialogs.Answer(RequestLost + " Not saved: the server kept nothing of it.");
    saveRequest("XR002", Cut::CommitLost, [&](frmInPatient &w) {
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(charged(), " / ");
        EXPECT_TRUE(w.cmdSave->Enabled());
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// The server cannot be asked again: the clerk is told that it is not known
// and may try again; giving up leaves the window with Save disabled, and
// clicking it saves nothing more. What the server kept stands once.
TEST_F(PgSaveEnd, ARequestWhoseEndCannotBeLearnedLeavesSaveDisabled)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    const QString notKnown = QStringLiteral("The connection to the server was lost as the request was being "
                                            "saved, and whether the server kept it cannot be learned yet");
    dialogs.Answer(notKnown, platform::vbRetry);
    dialogs.Answer(notKnown, platform::vbCancel);
    relay->refuseConnections(true);
    saveRequest("XR002", Cut::AnswerLost, [&](frmInPatient &w) {
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdPrint->Enabled());
        relay->refuseConnections(false);
        ui::Click(w.cmdSave);
        ui::Click(w.cmdPrint);
        w.Unload();
    });
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// The cash assessment: kept, it is told under its number and the window
// closes; not kept, the second click saves it once under the next number
// (the number drawn for the lost save is spent).
TEST_F(PgSaveEnd, AnAssessmentIsToldSavedOrNotAsTheServerHasItAndNeverSavedTwice)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const QString lost =
        QStringLiteral("The connection to the server was lost as the assessment was being saved.");
    struct Case {
        const char *last;
        Cut cut;
        const char *told;
        const char *stored;
    };
    for (const Case &k :
         {Case{"XANDERSON", Cut::AnswerLost, " The server kept it. Saved as assessment number XR4100.",
               "XR4100 XR002"},
          Case{"YNIGUEZ", Cut::CommitLost, " Not saved: the server kept nothing of it.", "XR4102 XR002"}}) {
        SCOPED_TRACE(k.last);
        const Patient p = outPatient(QString::fromLatin1(k.last));
        dialogs.Answer(lost + QString::fromLatin1(k.told));
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            ui::Type(w.txtReason, "Chest pain");
            typeExam(w, 1, "XR002");
            relay->cutAtCommit(k.cut, "tbRadSaveTokens");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
            if (!w.IsLoaded()) return;
            EXPECT_EQ(linesOf(p.hosp), "");
            EXPECT_TRUE(w.cmdSave->Enabled());
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmAssess::Default().IsLoaded());
        EXPECT_EQ(linesOf(p.hosp), QString::fromLatin1(k.stored));
    }
}

// The cash assessment whose commit is slow on the server: told kept under
// its number once the commit has ended, the window closes, and the exam is
// assessed once.
TEST_F(PgSaveEnd, AnAssessmentStillCommittingWhenTheAnswerIsLostIsToldSavedAndAssessedOnce)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    server::pg::Link holder(database.settings());
    ToldWaits waits;
    slowCommits(holder, waits);
    const Patient p = outPatient("XANDERSON");
    dialogs.Answer(QStringLiteral("The connection to the server was lost as the assessment was being saved. "
                                  "The server kept it. Saved as assessment number XR4100."));
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        relay->cutAtCommit(Cut::AnswerLostMidCommit, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        if (w.IsLoaded() && w.cmdSave->Enabled()) ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "XR4100 XR002");
}

// The assessment whose end cannot be learned: Save, Save/Print stay
// disabled once the clerk gives up asking, and the assessment the server
// kept stands once.
TEST_F(PgSaveEnd, AnAssessmentWhoseEndCannotBeLearnedLeavesSaveDisabled)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const Patient p = outPatient("ZALDIVARX");
    dialogs.Answer(
        QStringLiteral("The connection to the server was lost as the assessment was being saved, and "
                       "whether the server kept it cannot be learned yet"),
        platform::vbCancel);
    relay->refuseConnections(true);
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdPrint->Enabled());
        relay->refuseConnections(false);
        ui::Click(w.cmdSave);
        ui::Click(w.cmdPrint);
        leave(w);
    });
    // Told once that it is not known; then only the close's question.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(linesOf(p.hosp), "XR4100 XR002");
}

// A ward request sent for payment from the out-patient window: kept by the
// server, it is told under its assessment number, its form printed, and the
// window closes; the request stands sent once.
TEST_F(PgSaveEnd, ARequestSentForPaymentTheServerKeptIsToldUnderItsNumber)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const QString item = wardItem("NR8101");
    ASSERT_FALSE(item.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        ASSERT_TRUE(w.cmdSendPayment->isVisibleTo(&w));
        dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
        dialogs.Answer("The connection to the server was lost as the request for payment was being saved. "
                       "The server kept it. Saved as assessment number XR4100.");
        dialogs.OnShow<reports::frmReport>([](reports::frmReport &viewer) { ui::Click(viewer.cmdClose); });
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSendPayment);
        EXPECT_TRUE(relay->cut()) << "the send's commit was not cut";
    });
    requests::WardRow row{"000011OPD", item, "Nurse", ""};
    row.showSendPayment = true;
    requests::OpenOutPatientForWardRequest(row);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(column("SELECT RefNum + ' ' + ItemID FROM BILLING..tbCashAssessment WHERE IdNum = '000011OPD'"),
              "XR4100 " + item);
    EXPECT_EQ(column("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = '000011OPD'"),
              "XR4100");
}

// A late charge saved in the late-charge window: kept by the server, it is
// told under its slip, "Requests have been saved." follows as after any
// save, the window closes, and the exam is charged once.
TEST_F(PgSaveEnd, ALateChargeTheServerKeptIsToldUnderItsSlipAndChargedOnce)
{
    const auto charged = [] {
        return column("SELECT RefNum + ' ' + ItemID FROM BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD' "
                      "AND ItemID = 'XR004'");
    };
    ASSERT_EQ(charged(), "");
    const QString told = RequestLost + " The server kept it. Saved as slip ";
    dialogs.Answer(told);
    dialogs.Answer("Requests have been saved.");
    recvtest::openBilled(dialogs, "950001OPD", [&](frmReceivableEntry &w) {
        const common::GridColumns &c = common::ReceivableColumns();
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        RequestWindowSuite::typeExam(w, c, 1, "XR004");
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_FALSE(w.IsLoaded());
    });
    const QString stored = charged();
    ASSERT_TRUE(stored.endsWith(" XR004")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1Char(','))) << stored.toStdString();
    const QString slip = stored.section(QLatin1Char(' '), 0, 0);
    const auto shown = dialogs.MessageTexts().filter(told);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), told + slip + ".");
}

// ---- The wait while a lost save's end is learned ---------------------------

// The note the program shows while it waits on the server, when it shows one.
QLabel *waitNote()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(app::WaitNoteName) && w->isVisible())
            return qobject_cast<QLabel *>(w);
    return nullptr;
}

// Paint events, mouse presses and input method commits that reach the
// widgets of `window`.
struct Reaching : QObject {
    QWidget *window = nullptr;
    int paints = 0, presses = 0, commits = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *w = qobject_cast<QWidget *>(o);
        if (window && w && w->window() == window) {
            if (e->type() == QEvent::Paint) ++paints;
            if (e->type() == QEvent::MouseButtonPress) ++presses;
            if (e->type() == QEvent::InputMethod) ++commits;
        }
        return false;
    }
};

const QString StillCommitting = QStringLiteral(
    "Waiting until the server has finished or ended that commit, to learn whether the save was "
    "kept.");

// The request's commit is still running on the server when its answer is
// lost: the window says what it waits for and for how long at most, goes on
// repainting, and takes nothing the clerk types or clicks meanwhile (the
// second click on Save is dropped, and so are her keys and the letters her
// input method commits); nothing else goes on the connection that waits.
// The server then finishes the commit, and the clerk is told it was kept:
// one request, charged once.
TEST_F(PgSaveEnd, TheWaitForALostSavesEndIsToldAndTakesNoSecondClick)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    server::pg::Link holder(database.settings());
    holdCommits(holder);
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    struct Seen {
        QStringList notes;
        int paintsAsked = -1;
        bool repainted = false, triedAgain = false;
        int pressesReaching = 0, commitsReaching = 0;
        QString reason, refused;
    } seen;
    Reaching reaching;
    qApp->installEventFilter(&reaching);
    QTimer clock;
    openAdmission("100025", [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "fall from bed");
        RequestWindowSuite::typeExam(w, c, 1, "XR002");
        reaching.window = &w;
        // A clock of the test's own; at its ticks during the wait the clerk
        // looks at the screen and tries the window again.
        QObject::connect(&clock, &QTimer::timeout, [&] {
            QLabel *note = waitNote();
            if (!note || seen.triedAgain) return;
            seen.notes << note->text();
            if (seen.paintsAsked < 0) {
                seen.paintsAsked = reaching.paints;
                w.update(); // painted by a later tick, if the window paints at all
                return;
            }
            seen.repainted = reaching.paints > seen.paintsAsked;
            seen.triedAgain = true;
            const int presses = reaching.presses, commits = reaching.commits;
            ui::Click(w.cmdSave);
            ui::Type(w.txtReason, "X");
            // Letters of a dead key or an input method come as a commit.
            ui::Compose(w.txtReason, QStringLiteral("\u00f1abc"));
            seen.pressesReaching = reaching.presses - presses;
            seen.commitsReaching = reaching.commits - commits;
            seen.reason = w.txtReason->Text();
            try {
                common::Open(QStringLiteral("SELECT 1"));
            } catch (const platform::DbError &e) {
                seen.refused = e.Description();
            }
            letGo(holder); // the commit goes on
        });
        clock.start(50);
        relay->cutAtCommit(Cut::AnswerLostMidCommit, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        clock.stop();
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_EQ(waitNote(), nullptr) << "the note outlives the wait";
    });
    qApp->removeEventFilter(&reaching);
    ASSERT_FALSE(seen.notes.isEmpty()) << "nothing was shown while the save's end was waited for";
    const QString note = seen.notes.first();
    EXPECT_TRUE(note.contains(StillCommitting)) << note.toStdString();
    EXPECT_TRUE(note.contains("Nothing typed or clicked is taken meanwhile.")) << note.toStdString();
    // The bound the link keeps: 20 seconds from the first look.
    const QRegularExpressionMatch left =
        QRegularExpression(QStringLiteral("at most (\\d+) more seconds?")).match(note);
    ASSERT_TRUE(left.hasMatch()) << note.toStdString();
    EXPECT_GE(left.captured(1).toInt(), 1);
    EXPECT_LE(left.captured(1).toInt(), 20);
    EXPECT_TRUE(seen.repainted) << "the window did not repaint while it waited";
    EXPECT_TRUE(seen.triedAgain);
    EXPECT_EQ(seen.pressesReaching, 0) << "a click reached the window while it waited";
    EXPECT_EQ(seen.commitsReaching, 0) << "a commit reached the window while it waited";
    EXPECT_EQ(seen.reason, "fall from bed");
    EXPECT_TRUE(seen.refused.contains("is waiting to learn whether a save whose answer was lost was kept"))
        << seen.refused.toStdString();
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(dialogs.MessageTexts(),
              QStringList{RequestLost + " The server kept it. Saved as slip C3200X."});
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// The same commit held on the server for longer than the link waits: the
// wait ends at its bound, counted once from the first look (the save's own
// look, then the window's: one wait, not a round each), and the clerk is
// asked whether to look again, told why. Retry looks once more at once,
// not a second round of the whole wait; Cancel leaves the end not known
// with Save disabled. The commit ends later, and the request stands charged
// once.
class PgSaveEndHeld : public PgSaveEnd {
protected:
    PgSaveEndHeld() { settleLimit = std::chrono::seconds(4); }
    void heldSave(server::pg::Link &holder)
    {
        common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
        holdCommits(holder);
        saveRequest("XR002", Cut::AnswerLostMidCommit, [&](frmInPatient &w) {
            EXPECT_TRUE(w.IsLoaded());
            EXPECT_FALSE(w.cmdSave->Enabled());
            letGo(holder);
            ui::Click(w.cmdSave);
            w.Unload();
        });
        // The commit the server finishes once it may, read on a connection
        // of the test's own: the workstation's, whose wait gave up at its
        // bound, finds the old server process at its next look however that
        // process ended meanwhile, and refuses that statement (the process
        // is ended with it).
        server::PgConnection own(database.settings());
        own.Open();
        EXPECT_TRUE(ui::WaitFor([&] { return charged(&own) == "XR002 C3200X / XR002 C3200X"; }))
            << charged(&own).toStdString();
    }
    const QString notKnown = QStringLiteral("The connection to the server was lost as the request was being "
                                            "saved, and whether the server kept it "
                                            "cannot be learned yet (The server ");
};

TEST_F(PgSaveEndHeld, TheWaitForALostSavesEndHasOneBoundAndRetryLooksOnce)
{
    ToldWaits waits;
    dialogs.Answer(notKnown, platform::vbRetry);
    dialogs.Answer(notKnown, platform::vbCancel);
    server::pg::Link holder(database.settings());
    heldSave(holder);
    const QStringList asked = dialogs.MessageTexts();
    ASSERT_EQ(asked.size(), 2);
    // What the clerk is asked says why, and what each answer does.
    EXPECT_TRUE(asked[0].contains("is still committing a save whose answer was lost (its process "))
        << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("Retry looks again. Cancel leaves it not known: this window will not save "
                                  "it again"))
        << asked[0].toStdString();
    // One wait, bounded by the link's limit (4 seconds here), for the click
    // and the Retry together.
    ASSERT_EQ(waits.told.size(), 1u);
    EXPECT_TRUE(waits.told[0].what.contains(StillCommitting)) << waits.told[0].what.toStdString();
    EXPECT_LE(ToldWaits::seconds(waits.told[0].bound - waits.told[0].began), 4.0);
}

// The held commit ends while the clerk is asked whether to look again,
// past the wait's bound: Retry's look finds the old server process idle,
// ends it and looks once more, so it learns the save kept, and the window
// closes with the request charged once.
TEST_F(PgSaveEndHeld, ALookPastTheBoundThatEndsAnIdleProcessLearnsTheEnd)
{
    ToldWaits waits;
    server::pg::Link holder(database.settings());
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    holdCommits(holder);
    dialogs.Answer(notKnown, platform::vbRetry, [&] {
        letGo(holder);
        // The old process has committed and waits, idle, for a workstation
        // that is gone.
        server::PgConnection own(database.settings());
        own.Open();
        EXPECT_TRUE(ui::WaitFor([&] { return charged(&own) == "XR002 C3200X / XR002 C3200X"; }))
            << charged(&own).toStdString();
    });
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    saveRequest("XR002", Cut::AnswerLostMidCommit, [](frmInPatient &) {});
    EXPECT_EQ(dialogs.MessageTexts().size(), 2);
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// A box the script of a test did not expect (here the question whether to
// look again, as when the commit takes longer than the test's script
// foresaw): the test fails at once naming it, and the window gives up
// looking instead of asking again for ever.
TEST_F(PgSaveEndHeld, ABoxTheScriptDidNotExpectEndsTheLookAndFailsTheTest)
{
    ToldWaits waits;
    server::pg::Link holder(database.settings());
    // A program that asks again for ever is let go after a few rounds, so
    // that this test fails rather than hangs.
    waits.onBegin = [&] {
        if (waits.told.size() == 3) letGo(holder);
    };
    EXPECT_NONFATAL_FAILURE(
        heldSave(holder),
        "Unexpected message box: \"The connection to the server was lost as the request was "
        "being saved, and whether the server kept it cannot be learned yet");
    EXPECT_EQ(waits.told.size(), 1u);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
}

} // namespace save_end_test
