// The start-up sequence of the main window, the in-house components, and the
// two ways the program ends (the Exit button and the window's unload).
#include "app/frmmain.h"

#include "app/errors.h"
#include "app/frmsplash.h"
#include "app/hooks.h"
#include "app/placeholders.h"
#include "app/startup_logic.h"
#include "app/statements.h"
#include "common/color_scheme.h"
#include "common/doctors.h"
#include "common/institution.h"
#include "common/masters.h"
#include "common/messages.h"
#include "common/request_counts.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/self_update.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "components/program.h"
#include "components/registry.h"
#include "lookups/codesearch_component.h"
#include "lookups/radiosearch_component.h"
#include "platform/files/checked_file.h"
#include "platform/forms/errors.h"
#include "platform/forms/units.h"
#include "platform/services/services.h"
#include "platform/session/server_clock.h"
#include "platform/session/session.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include <QApplication>
#include <QDir>
#include <QFile>

using common::Prog;
using components::CurrentUser;

namespace {
// The function-local static is built on the first call, so the callback can be set whatever the
// order in which other static objects start. It is returned by reference: SetProgramEnd assigns
// through it, and EndProgram tests and calls the same object.
std::function<void()> &programEnd()
{
    static std::function<void()> end;
    return end;
}
} // namespace

void frmMain::SetProgramEnd(std::function<void()> end)
{
    // An empty function brings back the default ending, as EndProgram tests the callback before it
    // calls it.
    programEnd() = std::move(end);
}

// An installed callback replaces the Qt exit entirely. QCoreApplication::exit only asks the event
// loop to return, so control comes back to the caller; Logout and Form_Unload therefore do nothing
// after this call.
void frmMain::EndProgram()
{
    if (programEnd()) {
        programEnd()();
        return;
    }
    QCoreApplication::exit(0);
}

// The order matters: the log-in supplies the connection, the institution and numbered settings
// feed the components, and the section's set-up row comes before the title and the timers. Dialogs
// and event processing on the way may unload the window, and Unload returns here normally, so
// IsLoaded is asked again after such steps.
void frmMain::Form_Load()
{
    // The two markers tell startupFailed how far the start came. The first is true only while the
    // user object is being created; the second turns true once the section's set-up row is loaded
    // and stays so.
    currentUserMarker_ = false;
    settingsStageMarker_ = false;
    // Every later load of a section's set-up row (a section switch) starts
    // the appointment poll again.
    common::SetSectionSetupLoadedHook([this] {
        // The hook holds a pointer to this window, so Form_Unload must replace it with an empty
        // one.
        if (IsLoaded()) tmrAppointment->SetEnabled(true);
    });
    try {
        currentUserMarker_ = true;
        CurrentUser = components::CreateObject<KESTRA_User::clsCurrentUser>();
        currentUserMarker_ = false;

        Login();
        // With nobody connected, Login has unloaded the window and Form_Unload has dropped
        // CurrentUser, which the lines below dereference.
        if (!IsLoaded()) return;

        Ormikswitches();

        auto &connection = CurrentUser->SQLConnection();
        connection.CommandTimeout = 120;
        connection.CursorLocationValue = platform::CursorLocation::Client;

        common::LoadHospitalInfo();

        SetMousePointer(platform::vbHourglass);
        // Lets the hourglass appear, but pending input is handled here too, a close of the window
        // included; hence the check that follows.
        platform::DoEvents();
        if (!IsLoaded()) return;

        // An apostrophe delimits strings in SQL, and this name goes into the WorkstationAccess
        // statement: O'Neil becomes O`Neil. Access rows must be stored under the changed spelling
        // to be found.
        Prog.WindowsUserName = platform::UserName().replace(QLatin1Char('\''), QLatin1Char('`'));
        PlaceMaintenancePanel();

        // Must come before the menus and CreateComponents, which choose by these switches what to
        // show and what to create.
        common::LoadRisSettings();
        applySettingsMenus();

        CreateComponents();
        if (!IsLoaded()) return;

        if (!LoadSectionSetup()) return;
        settingsStageMarker_ = true;

        ApplyCurrentSection();
        CheckHoliday();

        // Login already ran this once, before the Windows user name was set above and before
        // ApplyCurrentSection could remap the revenue ID. This second run reads the workstation's
        // access and the default radiologist with the final values; it also writes a log-in row of
        // its own.
        if (CurrentUser && CurrentUser->Connected) UserSetup();

        Prog.FromNurseRequest = QStringLiteral("0");
        Prog.SectionSetupReady = true;

        if (Prog.SetupBGImage)
            GetPhoto();
        else
            Picture2->SetVisible(true);

        // The first poll's reads (pending requests, the server's clock, the
        // discharge notices) and the inventory switch read at the end of
        // the start: one round trip, nobody waiting between them.
        QStringList firstPoll{StoredProcs::PendingRequestsSql()};
        if (Prog.RisSetting32) firstPoll << StoredProcs::PackageRequestsSql();
        firstPoll << platform::ServerNowSql() << app::statements::DischargeNoticeCount(Prog.CurrentRevenueID)
                  << common::statements::InventorySwitch89();
        platform::ReadAhead(firstPoll);
        // Calls the poll handlers directly, so the first counts appear now and not after a timer's
        // first interval, and the reads just requested are put to use. The timers start only
        // afterwards.
        CheckTimers();
        bool on = true;
        SetTimers(on);

        ApplyColorScheme();
        ApplyClientCaptions();
        ApplyFilmsPanel();

        if (auto *splash = platform::FindLoadedForm(QStringLiteral("frmSplash"))) splash->Unload();

        cmdVerifyRights->SetVisible(Prog.RisSetting37);
        Label1(12)->SetVisible(Prog.RisSetting37);

        SetMousePointer(platform::vbDefault);

        // Works on the report browser that Login loaded, and needs the client code.
        AdjustReportBrowser();
        Prog.InventorySwitch89 = ModFunc::GetInventorySwitch89();
        // The user's first search writes the heap's free top: its pages
        // are made ready now, while nobody waits.
        platform::ReadyHeapForWork(platform::FirstWorkBytes);
    } catch (...) {
        // An error raised after the window was unloaded has no start left to report; going on
        // would show a message and unload a second time.
        if (!IsLoaded()) return;
        startupFailed(app::CurrentErrorDescription());
    }
}

void frmMain::startupFailed(const QString &description)
{
    platform::MsgBox(
        app::StartupFailureText(Prog.PollingErrorText, currentUserMarker_, settingsStageMarker_, description),
        platform::vbCritical, common::ProgramTitle);
    // Unloading runs Form_Unload, which ends the program: a failed start does not leave a
    // half-prepared window open.
    Unload();
}

// Menus switched by the numbered settings 39 to 42, each looked up again.
void frmMain::applySettingsMenus()
{
    const bool pf = common::RisSettingSwitch(39);
    DoctorPF->SetVisible(pf);
    DoctorPFReport->SetVisible(pf);
    cmdPF->SetVisible(pf);
    cmbModifyRP->SetVisible(common::RisSettingSwitch(40));
    cmbCathAdd->SetVisible(common::RisSettingSwitch(41));
    inv->SetVisible(common::RisSettingSwitch(42));
    // Shown when at least one of the three switches is on; 39 does not count. With 40 and 42 off
    // and 41 on, cmbTools appears and only cmbCathAdd of the three entries is visible.
    cmbTools->SetVisible(common::RisSettingSwitch(40) || common::RisSettingSwitch(41) ||
                         common::RisSettingSwitch(42));
}

// Creates the components and hands them the session's connection or user. A failure unloads the
// window instead of being passed on, so the caller must check IsLoaded afterwards.
void frmMain::CreateComponents()
{
    using components::CreateObject;
    auto &P = components::Program;
    // Names the stage for ComponentFailureMessage, and so is raised before the work it stands for.
    // The numbers must stay in line with that function; 0 covers fetching the connection.
    int step = 0;
    try {
        auto &connection = CurrentUser->SQLConnection();
        step = 1;
        P.ListDrugs = CreateObject<Jurrow::clsListDrugs>();
        step = 2;
        P.DrugInfo = CreateObject<Nerrit::clsDrug>();
        step = 3;
        P.RadioSearch = CreateObject<Dunmer::clsRadioSearch>();
        step = 4;
        P.DiagnosisCodeSearch = CreateObject<Rasmet::ICDCodeSearch>();
        step = 5;
        P.AdminLogin = CreateObject<Belcor::clsMain>();
        step = 6;
        P.PatientSearch = CreateObject<Pondel::clsPatientSearch>();
        step = 7;
        // The one refusal that leaves the window open: the start goes on without the characters
        // and without the components created further down. Bonzi then stays unset, which
        // AnnouncePendingRequests tests for.
        if (!P.PatientSearch->InitConnection(connection, QString())) return;
        step = 8; // the diagnosis-code search works on the session's connection

        step = 9;
        const QString folder = platform::ProgramFolder();
        Agent1.Characters_Load(QStringLiteral("merlin"), folder + QStringLiteral("/merlin.acs"));
        Agent1.Characters_Load(QStringLiteral("Bonzi"), folder + QStringLiteral("/Bonzi.acs"));
        // A borrowed pointer: the character belongs to Agent1 and must not be deleted through it.
        Bonzi = &Agent1.Characters(QStringLiteral("Bonzi"));

        step = 10;
        if (!P.ListDrugs->InitConnection(connection)) {
            platform::MsgBox(QStringLiteral("Cannot load supplies list."), platform::vbCritical);
            Unload();
            return;
        }
        step = 11;
        if (!P.DrugInfo->InitConnect(connection)) {
            platform::MsgBox(QStringLiteral("Cannot load supplies information."), platform::vbCritical);
            Unload();
            return;
        }
        // The shared supply search asks this component.
        common::SetDrugSearch([drug = P.DrugInfo](long number, int kind, QString *admissionNumber) {
            return drug->Drug().SearchDrug(number, kind, admissionNumber);
        });

        step = 12;
        P.RadioSearch->Initialize_Classes();
        P.RadioSearch->Hospital = Prog.HospitalName;
        P.RadioSearch->RevenueID = Prog.CurrentRevenueID;

        step = 13;
        P.CodeSearch = CreateObject<Sollen::clsCodeSearch>();
        P.CodeSearch->MTS_Server = QString();
        P.CodeSearch->SearchMode = true;
        P.CodeSearch->CompanyName = Prog.HospitalName;
        P.CodeSearch->Initialize_Classes();

        if (Prog.RisSetting36) {
            step = 14;
            P.ResultEntryDll = CreateObject<Fasken::clsResultEntry>();
            // Takes the whole user object, not its SQL connection, as do setconnection and
            // KESTRAUser below.
            P.ResultEntryDll->DataConnection = CurrentUser;
            P.ResultEntryDll->UserID = CurrentUser->employeecode();
            P.ResultEntryDll->RevenueID = Prog.CurrentRevenueID;
            P.ResultEntryDll->HospitalName = Prog.HospitalName;
            P.ResultEntryDll->HospitalAddress = Prog.HospitalAddress;
        }
        step = 15;
        // Needs both the site's switch and the user's right. Otherwise no inventory component is
        // created here, so code using P.InventoryDll must allow for its absence.
        if (Prog.RisSetting42 && Prog.RightInventory) {
            P.InventoryDll = CreateObject<Lensik::clsInventory>();
            P.InventoryDll->setconnection(CurrentUser);
        }
        step = 16;
        P.KestraClasses = CreateObject<KESTRAClasses::clsKESTRA>();
        P.KestraClasses->EXEPath = platform::ProgramFolder();
        P.KestraClasses->KESTRAUser = CurrentUser;
    } catch (...) {
        platform::MsgBox(
            app::ComponentFailureMessage(step, app::CurrentErrorDescription(), app::CurrentErrorNumber()),
            platform::vbInformation);
        Unload();
    }
}

bool frmMain::LoadSectionSetup()
{
    // A section without a set-up row: a user who may change the settings
    // sets it up now; anyone else cannot work in it.
    const bool goOn = common::LoadSectionSetupAtStartup([] { app::ShowSetupWindow(); });
    if (!goOn) {
        Unload();
        return false;
    }
    // The set-up window may have been open meanwhile and the main window closed behind it, so a
    // favourable answer alone is not enough to go on.
    return IsLoaded();
}

void frmMain::ApplyClientCaptions()
{
    const auto captions = app::RequestButtonCaptions(Prog.ClientCode);
    btnInRequest->SetCaption(captions.inRequest);
    cmdCharge->SetCaption(captions.charge);
    btnAssessment->SetCaption(captions.assessment);
}

void frmMain::ApplyFilmsPanel()
{
    const bool films = Prog.RisSetting26;
    Frame3->SetVisible(films);
    btnAdjust->SetVisible(films);
    btnWaste->SetVisible(films);
    btnFilms->SetVisible(films);
    Label1(1)->SetVisible(films);
    Label1(2)->SetVisible(films);
    Label1(8)->SetVisible(films);
    // The three background shapes are 1710 twips taller with the films panel (4635 against 2925),
    // which is 114 pixels at 96 dpi. A change to the panel's height has to be carried over here.
    for (platform::Shape *shape : {Shape1.get(), Shape5.get(), Shape3.get()})
        shape->SetHeight(films ? 4635 : 2925);
}

void frmMain::AdjustReportBrowser()
{
    const QString &code = Prog.ClientCode;
    // Builds the name under which a control is looked up: name("btnMenu1", 4) gives
    // "frmReportBrowser.btnMenu1(4)". The default of -1 leaves the brackets out, while 0 is a real
    // index and keeps them.
    const auto name = [](const char *control, int index = -1) {
        QString n = QStringLiteral("frmReportBrowser.") + QLatin1String(control);
        if (index >= 0) n += QStringLiteral("(%1)").arg(index);
        return n;
    };
    const QString radiologyPanel = name("pctRadiologyReport");
    if (code == QLatin1String("TALVUR")) {
        common::SetNamedControlCaption(name("cmdOutpatientCensus"), QStringLiteral("Readers Fee"));
    } else if (code == QLatin1String("ZORP")) {
        common::SetNamedControlHeight(radiologyPanel, 6945);
    } else {
        // Reached by every code except TALVUR and ZORP, so VAD, TIW and FUSK pass here before
        // their own blocks below. TALVUR keeps the panel's visibility and height as loaded.
        common::SetNamedControlVisible(radiologyPanel, false);
        common::SetNamedControlHeight(radiologyPanel, code == QLatin1String("PENKO") ? 6285 : 6255);
    }
    if (code == QLatin1String("VAD")) {
        common::SetNamedControlVisible(name("btnMenu1", 4), true);
        common::SetNamedControlEnabled(name("btnMenu1", 4), true);
        common::SetNamedControlVisible(name("lblLabel", 13), true);
        common::SetNamedControlCaption(name("lblLabel", 13), QStringLiteral("Cardiology Reports"));
        common::SetNamedControlCaption(name("cmdRadReport", 17), QStringLiteral("Accounts Recivable Report"));
        common::SetNamedControlCaption(name("cmdRadReport", 19),
                                       QStringLiteral("Monthly Referral Fee Report"));
        common::SetNamedControlCaption(name("cmdRadReport", 21), QStringLiteral("Referral Fee Report"));
    }
    if (code == QLatin1String("TIW")) {
        common::SetNamedControlHeight(name("mnuOtherReports"), 4860);
        common::SetNamedControlCaption(name("cmdRadReport", 21), QStringLiteral("DAILY TRANSMITAL"));
    }
    // FUSK also gets 4260 here and is then set to 3630 below, so its block must stay after this
    // line. TIW has its 4860 already, and VAD keeps the loaded height.
    if (code != QLatin1String("TIW") && code != QLatin1String("VAD"))
        common::SetNamedControlHeight(name("mnuOtherReports"), 4260);
    if (code == QLatin1String("FUSK")) {
        common::SetNamedControlCaption(name("cmdInDaily"), QStringLiteral("In-Patient Monthly Census"));
        common::SetNamedControlCaption(name("cmdOutDaily"), QStringLiteral("Out-Patient Monthly Census"));
        common::SetNamedControlHeight(name("mnuOtherReports"), 3630);
        common::SetNamedControlVisible(name("cmdRadReport", 17), false);
    }
}

void frmMain::Form_Activate()
{
    // Repeated at each activation, so that colours changed in another window show when the user
    // comes back to this one.
    ApplyColorScheme();
}

void frmMain::ApplyColorScheme()
{
    // With the scheme off nothing is touched: the controls keep the colours they have, including
    // those an earlier call gave them.
    if (!Prog.SetupColorScheme) return;
    // Each colour is read again for each control, as the colour-scheme
    // window may have changed it meanwhile.
    auto back = [] { return common::SchemeColor(QStringLiteral("BackColor")); };
    auto band = [] { return common::SchemeColor(QStringLiteral("BandColor")); };
    auto other = [] { return common::SchemeColor(QStringLiteral("OtherColor")); };
    // Each step passed to it covers one control, with the colour's lookup inside the step as well
    // as the assignment.
    const auto attempt = platform::AttemptStep;
    attempt([&] { SetBackColor(back()); });
    attempt([&] { Frame1->SetBackColor(back()); });
    attempt([&] { pctMaintenance->SetBackColor(back()); });
    attempt([&] { pctRequest->SetBackColor(back()); });
    for (platform::Shape *shape : {shpMid.get(), Shape6.get(), shapeRight.get(), Shape1.get(), Shape5.get(),
                                   Shape3.get(), Shape2.get(), Shape7.get(), Shape4.get()})
        attempt([&] { shape->SetShapeBackColor(band()); });
    attempt([&] { Frame2->SetBackColor(band()); });
    attempt([&] { pctOtherOptions->SetBackColor(band()); });
    attempt([&] { pctBuildFile->SetBackColor(band()); });
    for (platform::Label *label :
         {lblUser.get(), lblCaption.get(), lblDate.get(), lblServer.get(), lblOthers.get()})
        attempt([&] { label->SetBackColor(band()); });
    attempt([&] { lblverse->SetForeColor(other()); });
    attempt([&] { lblSay->SetForeColor(other()); });
    for (platform::Label *label :
         {lblUser.get(), lblCaption.get(), lblDate.get(), lblServer.get(), lblOthers.get()})
        attempt([&] { label->SetForeColor(other()); });
    // Walks the indexes that exist, as a control array may have gaps and counting upwards could
    // ask for a label that is not there.
    for (int index : Label1.Indexes())
        attempt([&] { Label1(index)->SetForeColor(other()); });
}

// With no file, the first round writes the stored picture to disk and the second shows it. The
// database is asked only while the file is missing, so a new stored picture appears once the old
// file is removed.
void frmMain::GetPhoto()
{
    const QString file = QDir(platform::ProgramFolder())
                             .filePath(QStringLiteral("MainMenu") + Prog.ClientCode + QStringLiteral(".jpg"));
    // At most two rounds: the file, else the stored copy written to it.
    for (int round = 0; round < 2; ++round) {
        if (platform::FileExists(file)) {
            QPixmap picture(file);
            imgPhoto->SetPicture(picture);
            // Keeps the top left corner and takes the picture's own size; forms measure in twips,
            // 15 to a pixel at 96 dpi, so 800 pixels become 12000. Form_Resize then lays the
            // window out around the new size.
            imgPhoto->Move(imgPhoto->Left(), imgPhoto->Top(), platform::PixelsToTwips(picture.width()),
                           platform::PixelsToTwips(picture.height()));
            Form_Resize();
            return;
        }
        auto rs = common::Open(app::statements::StoredBackgroundPicture());
        // No row or no picture is not an error: the start goes on without a background.
        if (!rs.IsOpen() || rs.Eof() || rs.IsNull(QStringLiteral("BGImage"))) return;
        // Written whole or not at all: a half-written picture would be
        // shown broken at every later start.
        try {
            platform::WriteWholeFile(file, rs.Value(QStringLiteral("BGImage")).toByteArray());
        } catch (const platform::FileWriteError &e) {
            // Turned into a numbered error, 75 being Visual Basic's path/file access error. During
            // the start Form_Load catches it and ends the program with its text.
            throw platform::DbError(75, QStringLiteral("Path/File access error: ") + e.message());
        }
    }
}

void frmMain::cmdExit_Click()
{
    if (platform::MsgBox(QStringLiteral("Want to Exit Program?"), platform::vbYesNo + platform::vbQuestion,
                         common::ProgramTitle) != platform::vbYes)
        return;
    // True makes Logout stop the timers, run the update and end the program, where cmdLogOff_Click
    // passes false to log in anew. A variable is needed because Logout takes a reference.
    bool exitModule = true;
    Logout(exitModule);
}

// Leaves Cancel untouched, so the unload is not refused here. It also serves starts that broke off
// early, and so each part allows for a missing user or a closed connection.
void frmMain::Form_Unload(int &Cancel)
{
    (void)Cancel;
    bool on = false;
    try {
        SetTimers(on);
    } catch (const platform::ObjectUnloadedError &) {
        // A main window whose load failed has no timers left to stop.
    }
    if (CurrentUser) {
        // Must come before the connection is closed and the user dropped. A log-in that was given
        // up has no connected user and skips the update.
        if (CurrentUser->Connected) ModFunc::RunRisUpdate();
        auto &connection = CurrentUser->SQLConnection();
        if (connection.State() != 0) connection.Close();
        CurrentUser->Connected = false;
        CurrentUser.reset();
        common::SetUserSession({});
    }
    // The rights targets and the hook refer to this window, so they are withdrawn before it goes;
    // the program's end comes last, when nothing is left to release.
    common::UnregisterRightsTargets(QStringLiteral("frmMain."));
    common::SetSectionSetupLoadedHook({});
    StoredProcs::ClearCurrentDoctor();
    EndProgram();
}
