// The assistant characters' notices: Bonzi tells of pending requests, the
// wizard of discharge notices, and a double-click on either opens the work
// behind its notice.
#include "app/frmmain.h"

#include "app/placeholders.h"
#include "components/registry.h"

void frmMain::AnnouncePendingRequests()
{
    // A start-up whose patient search could not take the connection loads no
    // characters: the notice then fails as the poll's failure, which the poll
    // records, never the program.
    if (!Bonzi)
        throw components::ComponentError(91,
                                         QStringLiteral("Object variable or With block variable not set"));
    components::AgentCharacter &bonzi = *Bonzi;
    const QString pending = QStringLiteral("You have a pending request!");
    const QString check = QStringLiteral("Check your pending request list!");
    bonzi.Play(QStringLiteral("Wave"));
    bonzi.Hide();
    bonzi.MoveTo(640, 125);
    bonzi.Show();
    bonzi.Play(QStringLiteral("MailCheckFull"));
    bonzi.Speak(pending);
    bonzi.Play(QStringLiteral("MailNext"));
    bonzi.Speak(pending);
    bonzi.Speak(pending);
    bonzi.Play(QStringLiteral("MailReturn"));
    bonzi.Play(QStringLiteral("GetAttention"));
    bonzi.Speak(pending);
    bonzi.Speak(check);
    bonzi.Speak(pending);
    bonzi.Speak(check);
    bonzi.IdleOn = true;
}

void frmMain::AnnounceDischargeNotice()
{
    components::AgentCharacter &merlin = Agent1.Characters(QStringLiteral("merlin"));
    merlin.Show();
    merlin.MoveTo(330, 1);
    merlin.Play(QStringLiteral("announce"));
    merlin.Speak(QStringLiteral("You have a discharge notice!"));
    merlin.Speak(QStringLiteral("Double Click on the wizard."));
}

void frmMain::Agent1_DblClick(const QString &CharacterID)
{
    if (CharacterID == QLatin1String("Bonzi"))
        cmdPendingReq_Click();
    else
        OpenDischargeClearance();
}

void frmMain::OpenDischargeClearance()
{
    tmrNotice->SetEnabled(true);
    QString idNum;
    bool picked = false;
    if (ShowDischargeNoticeList)
        picked = ShowDischargeNoticeList(idNum);
    else
        app::NotAvailable();
    if (picked) {
        if (ShowClearPatient)
            ShowClearPatient(idNum);
        else
            app::NotAvailable();
    }
    tmrNotice_Timer();
}

// The loaded main window's; nothing without one (a discharge window opened
// alone).
void frmMain::quietDischargeNotices(bool stopWizard)
{
    auto *main = dynamic_cast<frmMain *>(platform::FindLoadedForm(QStringLiteral("frmMain")));
    if (!main) return;
    // A start-up that loaded no characters has no wizard to hide: the
    // windows open all the same.
    if (main->Agent1.Loaded(QStringLiteral("merlin"))) {
        components::AgentCharacter &merlin = main->Agent1.Characters(QStringLiteral("merlin"));
        if (stopWizard) merlin.Stop();
        merlin.Hide();
    }
    main->tmrMerlin->SetEnabled(false);
    main->tmrNotice->SetEnabled(false);
}

void frmMain::resumeDischargeNotices(bool wizardTimer)
{
    auto *main = dynamic_cast<frmMain *>(platform::FindLoadedForm(QStringLiteral("frmMain")));
    if (!main) return;
    if (wizardTimer) main->tmrMerlin->SetEnabled(true);
    main->tmrNotice->SetEnabled(true);
}
