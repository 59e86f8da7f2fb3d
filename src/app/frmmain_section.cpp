// The current section's display name and the main window's title, the
// site remaps of the section code, and the holiday check.
#include "app/frmmain.h"

#include "app/startup_logic.h"
#include "app/statements.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/session/server_clock.h"

using common::Prog;

void frmMain::ApplyCurrentSection()
{
    bool known = false;
    Prog.CurrentSectionName =
        app::SectionDisplayName(Prog.CurrentSectionForm, Prog.CurrentSectionName, &known);
    if (!known) {
        Prog.SectionSetupReady = false;
        tmrAppointment->SetEnabled(false);
    }
    SetMainCaption();
    Prog.CurrentRevenueID =
        app::RemappedRevenueID(Prog.ClientCode, Prog.CurrentSectionForm, Prog.CurrentRevenueID);
    cmdPendingReq->SetVisible(true);
    mnuPendingRequest->SetEnabled(true);
}

void frmMain::SetMainCaption()
{
    SetCaption(app::MainCaption(Prog.HospitalName, Prog.CurrentSectionName, Prog.SetupUnifiedSections,
                                app::ProgramVersion()));
}

void frmMain::CheckHoliday()
{
    // The server's day and its holiday, read in this order: one round trip.
    platform::ReadAhead({platform::ServerNowSql(), app::statements::HolidayToday()});
    CheckHoliday(StoredProcs::GetServerDate().date());
}

void frmMain::CheckHoliday(const QDate &serverDay)
{
    // The day is read before the holiday: a check that runs across midnight
    // is taken for the day before, and the next tick checks again.
    holidayCheckedOn_ = serverDay;
    auto rs = common::Open(app::statements::HolidayToday());
    const long rows = rs.IsOpen() ? rs.RecordCount() : 0;
    if (rows == 1) {
        HolidayMarkUpEnabled = true;
        holidayFromCheck_ = true;
        lblHoliday->SetCaption(QStringLiteral("Today is ") + rs.Text(QStringLiteral("HolidayName")) +
                               QStringLiteral("."));
        lblHoliday->SetVisible(true);
        tmrHolidayNotice->SetEnabled(true);
        return;
    }
    // A day without a holiday ends the mark-up an earlier day's check turned
    // on (a workstation left running across the holiday's end): a holiday's
    // rate is never charged on an ordinary day. Two holiday rows of one day
    // change nothing, as they never set it.
    if (rows == 0 && holidayFromCheck_) EndHolidayMarkUp();
}

void frmMain::EndHolidayMarkUp()
{
    HolidayMarkUpEnabled = false;
    holidayFromCheck_ = false;
    lblHoliday->SetVisible(false);
    tmrHolidayNotice->SetEnabled(false);
}

void frmMain::lblHoliday_DblClick()
{
    if (platform::MsgBox(QStringLiteral("Do you want to disable Holiday Mark-up?"),
                         platform::vbYesNo + platform::vbQuestion, common::ProgramTitle) != platform::vbYes)
        return;
    EndHolidayMarkUp();
}
