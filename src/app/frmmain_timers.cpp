// The main window's timers: the idle count, the polls of pending and
// package requests, discharge notices and appointments, and the lights
// that draw the eye to the notice buttons.
#include "app/frmmain.h"

#include "app/errors.h"
#include "app/statements.h"
#include "app/timer_logic.h"
#include "common/request_counts.h"
#include "common/server_time.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

using common::Prog;
using components::CurrentUser;

void frmMain::wireTimers()
{
    tmrIdle->OnTimer = [this] { tmrIdle_Timer(); };
    tmrTimer->OnTimer = [this] { tmrTimer_Timer(); };
    tmrNotice->OnTimer = [this] { tmrNotice_Timer(); };
    tmrAppointment->OnTimer = [this] { tmrAppointment_Timer(); };
    tmrLight->OnTimer = [this] { tmrLight_Timer(); };
    tmrLightRequest->OnTimer = [this] { tmrLightRequest_Timer(); };
    TimerLightAppt->OnTimer = [this] { TimerLightAppt_Timer(); };
    tmrHolidayNotice->OnTimer = [this] { tmrHolidayNotice_Timer(); };
    Agent1.DblClick = [this](const QString &CharacterID) { Agent1_DblClick(CharacterID); };
}

void frmMain::tmrIdle_Timer()
{
    const app::IdleSample sample = app::ReadIdle();
    app::IdleState state{idleLocked_, idleLastMs_};
    const app::IdleTick tick = app::IdleCount(sample.now, sample.lastInput, Prog.RisIdleTimeLock, state);
    idleLocked_ = state.locked;
    idleLastMs_ = state.lastIdleMs;
    if (!tick.counting) return;
    lblCaption->SetCaption(tick.caption);
    lblCaption->repaint();
    if (!tick.lock) return;
    bool exitModule = false;
    Logout(exitModule);
}

void frmMain::pollRequests()
{
    // While results are being entered nothing is polled; that window
    // switches the poll on again when it closes.
    if (platform::FindLoadedForm(QStringLiteral("frmResultEntry"))) {
        tmrTimer->SetEnabled(false);
        return;
    }
    Prog.PollingErrorText.clear();
    try {
        if (!CurrentUser || !CurrentUser->Connected) {
            Prog.PollingErrorText = app::PollingErrorText(QString());
            return;
        }
        auto &connection = CurrentUser->SQLConnection();
        {
            auto rs = connection.Execute(StoredProcs::PendingRequestsSql());
            const bool hasRow = rs.IsOpen() && !rs.Eof();
            switch (app::ReadPendingReply(hasRow,
                                          hasRow ? rs.Text(QStringLiteral("TotalPending")) : QString(),
                                          mnuPendingRequest->Enabled())) {
            case app::PendingReply::NoRow:
                tmrLight->SetEnabled(false);
                cmdPendingReq->SetVisible(false);
                mnuPendingRequest->SetEnabled(false);
                if (Bonzi) Bonzi->Hide();
                break;
            case app::PendingReply::Pending:
                tmrLight->SetEnabled(true);
                cmdPendingReq->SetVisible(true);
                mnuPendingRequest->SetEnabled(true);
                if (app::NoticesSpeak(app::NoticeSwitchSetting()) && Prog.SetupBonzi)
                    AnnouncePendingRequests();
                else if (Bonzi)
                    Bonzi->Hide();
                break;
            case app::PendingReply::NotPending:
                cmdPendingReq->SetVisible(false);
                if (Bonzi) Bonzi->Hide();
                break;
            }
            if (rs.IsOpen()) rs.Close();
        }
        if (Prog.RisSetting32) {
            auto rs = connection.Execute(StoredProcs::PackageRequestsSql());
            if (rs.IsOpen() && !rs.Eof())
                cmdPackage->SetVisible(rs.Text(QStringLiteral("TotalRequests")) != QLatin1String("0"));
            if (rs.IsOpen()) rs.Close();
        }
        // The holiday is read again on the tick that falls in the server's
        // minute 12:00, and on the first tick of a new day: a holiday's
        // mark-up ends with its day, not at the next day's noon.
        const QDateTime serverNow = StoredProcs::GetServerDate();
        if (serverNow.toString(QStringLiteral("HH:mm")) == QLatin1String("12:00") ||
            (holidayCheckedOn_.isValid() && serverNow.date() != holidayCheckedOn_))
            CheckHoliday(serverNow.date());
    } catch (...) {
        Prog.PollingErrorText = app::PollingErrorText(app::CurrentErrorDescription());
    }
}

void frmMain::pollDischargeNotices()
{
    // Between a log-off and the next log-in there is nobody to ask.
    if (!CurrentUser || !CurrentUser->Connected) return;
    tmrNotice->SetEnabled(false);
    auto rs =
        CurrentUser->SQLConnection().Execute(app::statements::DischargeNoticeCount(Prog.CurrentRevenueID));
    // A reply without a row counts as no notice rather than ending the
    // program over a missing field.
    const bool notices = rs.IsOpen() && !rs.Eof() && !rs.IsNull(QStringLiteral("RecCount")) &&
                         platform::vb::Val(rs.Text(QStringLiteral("RecCount"))) > 0;
    // A start-up whose patient search could not take the connection loads no
    // characters: the notices then go unspoken.
    const bool wizard = Agent1.Loaded(QStringLiteral("merlin"));
    tmrMerlin->SetEnabled(false);
    if (notices) {
        if (wizard) {
            if (app::NoticesSpeak(app::NoticeSwitchSetting()) && Prog.SetupMerlin)
                AnnounceDischargeNotice();
            else
                Agent1.Characters(QStringLiteral("merlin")).Hide();
        }
        tmrMerlin->SetEnabled(true);
    } else if (wizard) {
        Agent1.Characters(QStringLiteral("merlin")).Hide();
    }
    if (rs.IsOpen()) rs.Close();
    tmrNotice->SetEnabled(true);
}

void frmMain::tmrAppointment_Timer()
{
    if (!CurrentUser || !CurrentUser->Connected) return;
    auto rs =
        CurrentUser->SQLConnection().Execute(app::statements::PendingAppointments(Prog.CurrentRevenueID));
    if (rs.IsOpen() && !rs.Eof()) {
        TimerLightAppt->SetEnabled(true);
        cmdAppoint->SetVisible(true);
    } else {
        TimerLightAppt->SetEnabled(false);
        tmrAppointment->SetEnabled(true);
        cmdAppoint->SetVisible(false);
    }
}

void frmMain::tmrLight_Timer()
{
    for (platform::CommandButton *button : {cmdPendingReq.get(), cmdScheduledRequests.get()})
        button->SetBackColor(app::PendingLightColour(button->BackColor()));
}

void frmMain::tmrLightRequest_Timer()
{
    lblRequest->SetBackColor(app::PrintRequestLightColour(LightRequestStep));
}

void frmMain::TimerLightAppt_Timer()
{
    cmdAppoint->SetBackColor(app::AppointmentLightColour(cmdAppoint->BackColor()));
}

void frmMain::tmrHolidayNotice_Timer()
{
    lblHoliday->SetBackStyle(1);
    lblHoliday->SetBackColor(app::HolidayFadeColour(HolidayNoticeStep));
}
