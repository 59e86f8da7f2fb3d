// Log-in, user set-up, log-off, the re-identification before a result
// cancellation, and the switch of the main window's timers.
#include "app/frmmain.h"

#include "app/placeholders.h"
#include "app/startup_logic.h"
#include "app/statements.h"
#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/institution.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/sections.h"
#include "common/self_update.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/services/services.h"
#include "platform/session/session.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"
#include "reports/frmreportbrowser.h"
#include "results/frmrequestnumentry.h"
#include "setup/frmclientswitch.h"

#include <memory>

using common::Prog;
using components::CurrentUser;

namespace {
QString registryOption(const char *section, const char *key, const char *fallback)
{
    return platform::GetSetting(QStringLiteral("KESTRARADIOLOGY"), QLatin1String(section), QLatin1String(key),
                                QLatin1String(fallback));
}

bool booleanOption(const char *section, const char *key, bool fallback)
{
    return platform::GetSettingBoolean(QStringLiteral("KESTRARADIOLOGY"), QLatin1String(section),
                                       QLatin1String(key), fallback);
}
} // namespace

void frmMain::Login()
{
    CurrentUser->PasswordDeptCode = QStringLiteral("IMG");
    CurrentUser->hwndParentForm = static_cast<qintptr>(effectiveWinId());
    CurrentUser->ShowMain();
    if (CurrentUser->Connected) closeWindowsLeftOpen();

    // The report browser is first loaded here, as the rights reach it: before
    // the site and the sections are known.
    frmReportBrowser::Default().Load();
    // Whatever the dialog's outcome, nothing stays granted from before.
    ModFunc::DisableRightsControls();

    if (!CurrentUser->Connected) {
        Unload();
        return;
    }

    // The user's sections and the log-in row's proposed sequence (a
    // sequence taken meanwhile is replaced by the next free one as the row is
    // written): one round trip.
    platform::ReadAhead({common::statements::DepartmentSections(common::UserEmployeeCode(), true,
                                                                common::statements::SectionList),
                         app::statements::NextLoginSequence()});
    ModFunc::LoadUserSections(true);
    common::MakeSectionCurrent(1);

    if (Prog.CurrentSectionName.right(20) == QLatin1String("[Default Department]"))
        platform::MsgBox(QStringLiteral("There is no department added to your account.\n"
                                        "Please Contact IT Department to add department.[UserManager]\n"
                                        "\n"
                                        "Default department activated."),
                         platform::vbInformation, common::ProgramTitle);

    UserSetup();
    Prog.LoginEmployeeCode = CurrentUser->employeecode();
    // Whether the rights are set aside, and the institution and numbered
    // settings the start reads next (Form_Load): one round trip.
    platform::ReadAhead({common::statements::RightsRowSetAside(Prog.LoginEmployeeCode),
                         common::statements::HospitalInfo(), common::statements::RisSettings()});
    // A rights row set aside grants nothing: the user is told, not left
    // before a window of disabled commands.
    if (ModFunc::RightsSetAside(Prog.LoginEmployeeCode))
        platform::MsgBox(
            QStringLiteral("Your user rights are set aside (not in force): no command that needs a "
                           "right is open to you.\nAsk an administrator to save your rights again "
                           "in the User Rights window."),
            platform::vbExclamation, common::ProgramTitle);
}

void frmMain::UserSetup()
{
    Prog.CurrentEmployeeCode = CurrentUser->employeecode();
    lblDate->SetCaption(
        QStringLiteral(" Today is ") +
        platform::vb::Format(QVariant(platform::ClockNow()), QStringLiteral("dddd, dd mmmm yyyy")));
    if (registryOption("MAINFORM", "SHOWSERVERNAME", "0") == QLatin1String("1"))
        lblServer->SetCaption(Prog.ClientCode + QStringLiteral("-") + CurrentUser->ServerName());

    const QString sequence = Get_Sequence();
    common::Run(app::statements::WriteLogin(sequence, Prog.CurrentEmployeeCode,
                                            platform::vb::Format(QVariant(platform::ClockNow()))));

    // The workstation's access and the user's rights row: one round trip.
    platform::ReadAhead({app::statements::WorkstationAccess(Prog.WindowsUserName),
                         common::statements::UserRightsRow(common::UserEmployeeCode().trimmed())});
    LoadWorkstationAccess();
    ModFunc::ApplyUserRights();
    // The section's default radiologist and the user's doctor: one round trip.
    platform::ReadAhead({common::statements::DefaultRadiologist(Prog.CurrentRevenueID),
                         common::statements::DoctorOfEmployee(common::UserEmployeeCode())});
    StoredProcs::LoadDefaultRadiologist();
    QString loggedIn;
    StoredProcs::LoadCurrentDoctor(loggedIn);

    QString user = CurrentUser->Initial();
    if (!Prog.CurrentDoctorID.isEmpty()) user += QStringLiteral(" - ") + QStringLiteral("DOCTOR");
    lblUser->SetCaption(user);

    Prog.AutoLoadPendingRequest = booleanOption("PENDINGNURSEREQUEST", "AUTOLOADPENDINGREQUEST", false);
    Prog.AutoClosePacs = registryOption("FRMRESULTENTRY", "AUTOCLOSEPACS", "0");
    Prog.SearchAllDate = booleanOption("FRMSTATUSPATIENTLIST", "SEARCHALLDATE", true);
}

QString frmMain::Get_Sequence()
{
    auto rs = common::Open(app::statements::NextLoginSequence());
    if (!rs.IsOpen() || rs.Eof()) return QString();
    return rs.Text(QStringLiteral("LogSequence"));
}

void frmMain::LoadWorkstationAccess()
{
    auto rs = common::Open(app::statements::WorkstationAccess(Prog.WindowsUserName));
    if (!rs.IsOpen() || rs.Eof()) {
        Prog.StationResultEntry = true;
        Prog.StationCharging = true;
        Prog.StationPrevResults = true;
        return;
    }
    Prog.StationResultEntry = rs.Text(QStringLiteral("ResultEntry")) == QLatin1String("1");
    Prog.StationCharging = rs.Text(QStringLiteral("Charging")) == QLatin1String("1");
    Prog.StationPrevResults = rs.Text(QStringLiteral("PrevResults")) == QLatin1String("1");
}

void frmMain::Logout(bool &ExitModule)
{
    bool off = false;
    SetTimers(off);
    if (ExitModule) {
        ModFunc::RunRisUpdate();
        EndProgram();
        return;
    }
    ModFunc::DisableRightsControls();
    leftOpenBy_ = Prog.LoginEmployeeCode;
    leftOpen_.clear();
    for (platform::Form *window : platform::LoadedForms())
        if (window != this) leftOpen_.emplace_back(window);
    if (CurrentUser) {
        CurrentUser->SQLConnection().Close();
        CurrentUser->Connected = false;
        CurrentUser.reset();
    }
    CurrentUser = components::CreateObject<KESTRA_User::clsCurrentUser>();
    common::SetUserSession(CurrentUser);
    auto &connection = CurrentUser->SQLConnection();
    if (connection.State() == 0) connection.Open();
    Login();
    if (!IsLoaded()) return;
    if (CurrentUser->Connected) {
        bool on = true;
        SetTimers(on);
        CheckTimers();
    }
}

// A workstation changes hands at a log-off or a lock: what the last user
// opened (a report panel, the worklist, a result holding its request) must
// not serve the next one with the last one's rights, so each window closes
// as its own Close would, the latest first, before the new user's rights are
// applied. The same user back at his desk finds his windows as he left them.
// The question a window's Close asks ("Abandon current entry?") was the
// last user's to answer: it is not put to the one now at the workstation,
// and what the last user was doing in a window shown over another ends
// there too.
void frmMain::closeWindowsLeftOpen()
{
    const std::vector<QPointer<platform::Form>> windows = std::move(leftOpen_);
    leftOpen_.clear();
    const QString leaving = leftOpenBy_.trimmed();
    leftOpenBy_.clear();
    if (leaving.compare(CurrentUser->employeecode().trimmed(), Qt::CaseInsensitive) == 0) return;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (*it && (*it)->IsLoaded()) (*it)->UnloadFor(platform::UnloadForNextUser);
}

void frmMain::cmdLogOff_Click()
{
    bool exitModule = false;
    Logout(exitModule);
}

void frmMain::PLogin(const QString &unused)
{
    (void)unused;
    // Whoever identifies here serves this one action. The user logged in is
    // kept aside meanwhile and is back, with his connection, rights and
    // labels, once the action is over (unless the action logged someone in
    // anew).
    const std::shared_ptr<KESTRA_User::clsCurrentUser> loggedIn = CurrentUser;
    if (loggedIn) {
        loggedIn->SQLConnection().Close();
        loggedIn->Connected = false;
    }
    const auto identifying = components::CreateObject<KESTRA_User::clsCurrentUser>();
    CurrentUser = identifying;
    common::SetUserSession(CurrentUser);
    CurrentUser->PasswordDeptCode = QStringLiteral("IMG");
    CurrentUser->hwndParentForm = static_cast<qintptr>(effectiveWinId());
    CurrentUser->ShowMain();

    if (!CurrentUser->Connected) {
        // Nobody identified: the cancellation stays closed.
        platform::MsgBox(QStringLiteral("Access Denied!"), platform::vbExclamation, common::ProgramTitle);
    } else {
        QString employee = CurrentUser->employeecode();
        bool allowed = false;
        GetPRights(employee, allowed);
        if (allowed) {
            frmRequestNumEntry::Default().Show(platform::vbModal);
        } else {
            common::FunctionLib().Update_LogFile(employee, QStringLiteral("Tried opening cancel result.; "));
            platform::MsgBox(QStringLiteral("Access Denied!"), platform::vbExclamation, common::ProgramTitle);
        }
    }

    if (CurrentUser != identifying || !loggedIn) return;
    identifying->SQLConnection().Close();
    identifying->Connected = false;
    CurrentUser = loggedIn;
    loggedIn->Resume(loggedIn->employee());
}

void frmMain::GetPRights(QString &Employeeid, bool &Result)
{
    auto rs = common::Open(app::statements::UserRightsRow(Employeeid));
    Result = rs.IsOpen() && !rs.Eof() &&
             app::RightsListHas(rs.Text(QStringLiteral("EmployeeRights")), QStringLiteral("35"));
}

void frmMain::CheckTimers()
{
    if (tmrTimer_Timer) tmrTimer_Timer();
    if (tmrNotice_Timer) tmrNotice_Timer();
}

void frmMain::SetTimers(bool &State)
{
    for (platform::Timer *timer :
         {tmrIdle.get(), tmrTimer.get(), tmrNotice.get(), tmrAppointment.get(), tmrLight.get(),
          tmrLightRequest.get(), TimerLightAppt.get(), tmrMerlin.get()})
        timer->SetEnabled(State);
}

void frmMain::Ormikswitches()
{
    common::LoadClientSwitches();
}

void frmMain::Picture2_DblClick()
{
    if (++clientSwitchClicks_ < 5) return;
    clientSwitchClicks_ = 0;
    frmCLIENTSWITCH::Default().Show();
}
