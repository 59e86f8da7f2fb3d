// The main window's command buttons and menu entries. A command this release
// does not offer says so through app::NotAvailable.
#include "app/frmmain.h"

#include "app/frmaccess.h"
#include "app/frmdeletepassword.h"
#include "app/frmstandby.h"
#include "app/hooks.h"
#include "app/placeholders.h"
#include "assessment/frmassess.h"
#include "assessment/frmassessstatus.h"
#include "assessment/frmwalkinupdate.h"
#include "cashier/discharge_openers.h"
#include "cashier/frmcreditmemo.h"
#include "cashier/frmledger.h"
#include "cashier/frmreprint.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/state.h"
#include "components/program.h"
#include "components/registry.h"
#include "lookups/frmradiologist.h"
#include "masters/frmborrowedfilmstatus.h"
#include "masters/frmbuildfilms.h"
#include "masters/frmbuildtat.h"
#include "masters/frmexambuild.h"
#include "masters/frmfilenumbers.h"
#include "receivables/frmreceivablesearch.h"
#include "reports/frmborrowreport.h"
#include "reports/frmcensus.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangewithid.h"
#include "reports/frmmammorep.h"
#include "reports/frmreportbrowser.h"
#include "requests/openers.h"
#include "results/frmrequestnumentry.h"
#include "setup/consign_window.h"
#include "setup/frmchangetitle.h"
#include "setup/frmcolorscheme.h"
#include "setup/frmdefaultradio.h"
#include "setup/frmrevenuesetting.h"
#include "setup/frmuserlogs.h"
#include "setup/frmuserrights.h"
#include "templates/frmbuildformformats.h"
#include "templates/frminterpretbuild.h"
#include "unitrequests/frmadmitteder.h"
#include "unitrequests/frmchangerequestdoc.h"
#include "unitrequests/frmrequestformpackage.h"
#include "unitrequests/openers.h"
#include "unitrequests/slip_rules.h"
#include "worklist/frmeditappointment.h"
#include "worklist/frmrequestprinting.h"
#include "worklist/frmrequeststatus.h"
#include "worklist/frmscheduling.h"
#include "worklist/frmstatuspatientlist.h"

using components::CurrentUser;

// Connects the main window's buttons, labels and menu entries to the windows or procedures they
// open. Each handler is a lambda stored on its control, so nothing opens here and the body runs
// when the user clicks. Most windows are reached through Default(), which gives one shared
// instance, and are shown modal, so the main window waits until they close. Rights that a handler
// checks are therefore read at the click, for whoever is logged in then.
void frmMain::wireCommands()
{
    // The control array passes the clicked button's index, and cmdMain_Click chooses the window or
    // panel by it.
    cmdMain.Click = [this](int Index) { cmdMain_Click(Index); };
    // Only the index matters for hovering; the button, shift and position arguments are dropped.
    cmdMain.MouseMove = [this](int Index, int, int, double, double) { cmdMain_MouseMove(Index); };
    cmdLogOff->Click = [this] { cmdLogOff_Click(); };
    cmdExit->Click = [this] { cmdExit_Click(); };
    lblHoliday->DblClick = [this] { lblHoliday_DblClick(); };
    Picture2->DblClick = [this] { Picture2_DblClick(); };
    cmdLock->Click = [] {}; // the lock is the menu's and the idle timer's
    // The side panel is never shown; its own click would open the
    // assessment status like the button does.
    Picture1->Click = [this] { btnAssessmentStatus->Click(); };

    // --- Top bar ---------------------------------------------------------------
    cmdPendingReq->Click = [this] { cmdPendingReq_Click(); };
    btnRequestStat->Click = [this] {
        SetMousePointer(platform::vbHourglass);
        frmRequestStatus::Default().Show(platform::vbModal);
        SetMousePointer(platform::vbDefault);
    };
    // This is the one place that opens the scheduling window. The two buttons below call this
    // handler, so a change made here reaches all three.
    cmdAppointment->Click = [] { frmScheduling::Default().Show(platform::vbModal); };
    cmdScheduledRequests->Click = [this] { cmdAppointment->Click(); };
    cmdSchedules->Click = [this] { cmdAppointment->Click(); };

    // --- Maintenance panel -------------------------------------------------------
    btnDefault->Click = [] { frmRadiologist::Default().Show(platform::vbModal); };
    // Deleting a result starts with PLogin, so the user has to identify again before going
    // further.
    cmdDeleteResult->Click = [this] { PLogin(); };
    // The set-up windows are for those who may change the settings.
    auto settingsWindow = [](std::function<void()> show) {
        // Returns a handler that wraps the window's opener in the settings check. The opener is
        // captured by value because the handler outlives this call. The check runs at each click,
        // so a change of user takes effect without wiring again, and having no current user counts
        // as denied.
        return [show] {
            if (CurrentUser && CurrentUser->CheckUserSettings())
                show();
            else
                platform::MsgBox(QStringLiteral("Access Denied!"), platform::vbExclamation,
                                 common::ProgramTitle);
        };
    };
    cmdUserlogs->Click = settingsWindow([] { frmUserLogs::Default().Show(platform::vbModal); });
    cmdUserRights->Click = settingsWindow([] { frmUserRights::Default().Show(platform::vbModal); });
    cmdVerifyRights->Click = settingsWindow([] { frmVerifyRights::Default().Show(platform::vbModal); });
    cmdReceivableEntry->Click = [] {
        // Either right, A or S, is enough. The null test comes first, so with nobody logged in the
        // rights are not asked for and the refusal is shown.
        if (CurrentUser &&
            (CurrentUser->HAVE_RIGHTS(QStringLiteral("A")) || CurrentUser->HAVE_RIGHTS(QStringLiteral("S"))))
            frmReceivableSearch::Default().Show(platform::vbModal);
        else
            platform::MsgBox(QStringLiteral("Unauthorized Access."), platform::vbCritical,
                             common::ProgramTitle);
    };
    btnCancellation->Click = [this] { OpenRequestCancellation(); };
    btnWaste->Click = [this] {
        // Waste and adjustment share AdjustFilmsUsed and differ only in this field: 2 for waste, 1
        // for adjustment. It has to be set before the call so that the procedure runs with the
        // button just pressed, not the one before.
        FilmAdjustOrWaste = 2;
        AdjustFilmsUsed();
    };
    btnAdjust->Click = [this] {
        FilmAdjustOrWaste = 1;
        AdjustFilmsUsed();
    };
    btnDischargePatient->Click = [this] { OpenDischargeClearance(); };
    // The discharge sequence: the notice list, then the clearance of the
    // patient picked; both keep the notice poll and its wizard quiet.
    ShowDischargeNoticeList = [](QString &IdNum) { return cashier::ShowDischargeNoticeList(IdNum); };
    // Held in a replaceable member, like the list above, so the discharge sequence reaches the
    // cashier's window without naming it.
    ShowClearPatient = [](const QString &IdNum) { cashier::ShowClearPatient(IdNum); };
    // The order in the braces matters: the function that quiets the notices comes first, the one
    // that resumes them second. Both are static members, so the cashier's side holds no pointer to
    // this window.
    cashier::MainNotices() = {quietDischargeNotices, resumeDischargeNotices};
    btnExam->Click = [] { frmExamBuild::Default().Show(platform::vbModal); };
    Command3->Click = [] { frmBuildFormFormats::Default().Show(platform::vbModal); };
    Command2->Click = [this] { btnExam->Click(); };

    // --- Request panel -------------------------------------------------------------
    cmdCharge->Click = [this] { cmdCharge_Click(); };
    btnBorrow->Click = [this] { OpenBorrowedFilms(); };
    cmdFileNumbers->Click = [] { frmFileNumbers::Default().Show(platform::vbModal); };

    // --- Menus ----------------------------------------------------------------------
    mnuExit->Click = [this] { Unload(); };
    // Unloading goes through Form_Unload, so leaving by the menu takes the same closing steps as
    // any other unload of this window.
    mnuCancelResult->Click = [this] { mnuCancelResult_Click(); };
    mnuTat->Click = [this] { mnuTat_Click(); };
    mnuSetup->Click = [this] { mnuSetup_Click(); };
    mnuDefault->Click = [] { frmDefaultRadio::Default().Show(platform::vbModal); };
    mnuPendingRequest->Click = [this] { showPendingRequests(); };
    mnuRequestCancellation->Click = [this] { OpenRequestCancellation(); };
    // Forwards to a handler that is assigned further down. That works because cmdDuplicate->Click
    // is looked up at the click, not while wiring; the menu entries below that forward to buttons
    // rely on the same thing.
    mnuRequestForm->Click = [this] { cmdDuplicate->Click(); };
    mnuPatientLedger->Click = [this] { cmdLedger->Click(); };
    mnuInquiryFormatted->Click = [this] { OpenFormattedResultInquiry(); };
    // An empty handler keeps the entry callable without effect, so code that invokes its Click
    // directly does not meet an unset function.
    mnuInquiryFree->Click = [] {};
    mnuChangeDefaultDept->Click = [] {};
    mnuAssessment->Click = [this] { btnAssessment->Click(); };
    mnuOutPatient->Click = [this] { cmdCharge_Click(); };
    mnuInPatient->Click = [this] { btnInRequest->Click(); };
    mnuPharmacyRequest->Click = [this] { btnPHRequest->Click(); };
    mnuCSRRequest->Click = [this] { btnCSRequest->Click(); };
    // Index 0 is the results button, so the menu entry opens the same worklist and also hides the
    // two panels.
    mnuResultEntry->Click = [this] { cmdMain_Click(0); };
    mnuLock->Click = [this] {
        // SetTimers takes its argument by reference, so the value needs a named variable; a
        // literal false would not compile.
        bool off = false;
        SetTimers(off);
        // The timers are stopped before this modal window opens, since timers can still fire while
        // a modal window is up. The next line runs only once the stand-by window has closed, and
        // takes the tick off the menu entry.
        frmStandBy::Default().Show(platform::vbModal, this);
        mnuLock->SetChecked(false);
    };

    // The set-up windows of the maintenance panel.
    // The film types master.
    btnFilms->Click = [] { frmBuildFilms::Default().Show(platform::vbModal); };
    // The section master, a radiologist's title and position, and the two
    // consignment lists.
    Command6->Click = [] { frmRevenueSetting::Default().Show(platform::vbModal); };
    cmbDp->Click = [] { frmChangeTitle::Default().Show(platform::vbModal); };
    cmbCathAdd->Click = [] { frmCathLabCon::Default().Show(platform::vbModal); };
    invConsign->Click = [] { frmInvConsign::Default().Show(platform::vbModal); };
    mnuColorScheme->Click = [] { frmColorScheme::Default().Show(platform::vbModal); };
    // The hidden "User Settings" opens the rights editor without asking.
    mnuUser->Click = [] { frmUserRights::Default().Show(platform::vbModal); };
    // The section's film loans and their return.
    btnBorrowedFilmsStatus->Click = [] { frmBorrowedFilmStatus::Default().Show(platform::vbModal); };
    // The cashier's patient ledger and credit memo (modal) and the charge-slip
    // duplicates (modeless).
    cmdLedger->Click = [] { frmLedger::Default().Show(platform::vbModal); };
    // Shown without vbModal, so the main window stays usable while the duplicates are open.
    cmdDuplicate->Click = [] { frmReprint::Default().Show(); };
    mnuCreditMemo->Click = [] { frmCreditMemo::Default().Show(platform::vbModal); };
    // The in-patient census (modal) and the radiologic reports menu, one
    // instance beside the main window, brought forward when open.
    cmdCensus->Click = [] { reports::frmCensus::Default().Show(platform::vbModal); };
    Command5->Click = [] {
        reports::frmMammoRep &menu = reports::frmMammoRep::Default();
        // Show alone may leave a window that is already open behind others, so it is also raised
        // and given the focus.
        menu.Show(platform::vbModeless);
        menu.raise();
        menu.activateWindow();
    };
    wireReportLaunchers();
    // The package and prepaid lists, the admitted patients' ER charges and
    // the change of a slip's requesting doctor.
    auto openPendingList = [](const QString &mode) {
        // Package and prepaid requests share this one window. The mode is set before Show, because
        // the modal Show returns only after the user has finished with the list.
        frmRequestFormPackage &list = frmRequestFormPackage::Default();
        list.SetMode(mode);
        list.Show(platform::vbModal);
    };
    // The helper is captured by copy: it is a local of wireCommands and would be gone by the time
    // the button is clicked.
    cmdPackage->Click = [openPendingList] { openPendingList(unitrequests::PackageMode); };
    cmdPrepaid->Click = [openPendingList] { openPendingList(unitrequests::PrepaidMode); };
    Command1->Click = [] { frmAdmittedER::Default().Show(platform::vbModal); };
    // The consolidated entry runs the handler of a side-panel button, which still works although
    // that panel is not shown.
    mnuConsolidated->Click = [this] { Command1->Click(); };
    cmbModifyRP->Click = [] { frmChangeRequestDoc::Default().Show(platform::vbModal); };
    // Not to be confused with cmdAppointment: this button opens the appointment list, while that
    // one opens the scheduling window.
    cmdAppoint->Click = [] { worklist::ShowAppointmentList(); };
    cmdWalkInUpdate->Click = [] { frmWalkInUpdate::Default().Show(platform::vbModal); };
    btnAssessment->Click = [] { frmAssess::Default().Show(platform::vbModal); };
    btnAssessmentStatus->Click = [] { frmAssessStatus::Default().Show(platform::vbModal); };
    lblRequest->Click = [] { frmRequestPrinting::Default().Show(platform::vbModal); };
    cmdInventory->Click = [] { AdjustInventory(); };
    btnInRequest->Click = [] { requests::OpenInPatient(); };
    btnPHRequest->Click = [] { unitrequests::OpenPharmacyRequest(); };
    btnCSRequest->Click = [] { unitrequests::OpenSupplyRequest(); };
    btnInterpretation->Click = [] { templates::OpenInterpretationEditor(); };
}

// The film-loan report options; no command shows them.
void frmMain::ShowBorrowReport()
{
    reports::frmBorrowReport::Default().Show(platform::vbModal);
}

void frmMain::ShowReturnReport()
{
    reports::frmReturnReport::Default().Show(platform::vbModal);
}

// The inventory component is created at start-up only for a user who then
// held the inventory right; a later user granted it gets one on first use.
void frmMain::AdjustInventory()
{
    // A reference to the program's own slot, not a copy, so an object created here stays for later
    // calls and for other users of the slot.
    auto &inventory = components::Program.InventoryDll;
    if (!inventory) {
        inventory = components::CreateObject<Lensik::clsInventory>();
        // The connection is handed over once, right after creation and before the first use; an
        // object that already exists goes straight to Adjust.
        inventory->setconnection(CurrentUser);
    }
    inventory->Adjust();
}

void frmMain::mnuCancelResult_Click()
{
    // One site lets only those who may change settings in, without asking
    // them to identify again.
    if (common::Prog.ClientCode != QLatin1String("FUSK")) {
        // At the other sites everyone goes through PLogin, and the settings right is not looked at
        // here.
        PLogin();
        return;
    }
    if (CurrentUser && CurrentUser->CheckUserSettings()) {
        frmRequestNumEntry::Default().Show(platform::vbModal);
        return;
    }
    // The refused attempt is logged before the message appears, so the entry is written even if
    // the message is left standing.
    common::FunctionLib().Update_LogFile(common::Prog.CurrentEmployeeCode,
                                         QStringLiteral("Tried opening cancel result.; "));
    platform::MsgBox(QStringLiteral("Access Denied!"), platform::vbExclamation, common::ProgramTitle);
}

// Two checks in a row: the access window must accept the user, and the current user must also hold
// right A. Passing just one of them, for example being accepted without right A, ends in the
// refusal message.
void frmMain::mnuTat_Click()
{
    frmAccess &access = frmAccess::Default();
    access.Show(platform::vbModal);
    // The answer is read after the modal window has closed. The shared instance still exists then,
    // so its result can be asked for.
    if (access.CanAccess() && CurrentUser && CurrentUser->HAVE_RIGHTS(QStringLiteral("A")))
        frmBuildTAT::Default().Show(platform::vbModal);
    else
        platform::MsgBox(QStringLiteral("Access Denied!"), platform::vbExclamation,
                         QStringLiteral("Message"));
}

void frmMain::mnuSetup_Click()
{
    // Without a current user the settings are refused, because the null test stops the condition
    // before the right is asked.
    if (CurrentUser && CurrentUser->CheckUserSettings())
        app::ShowSetupWindow();
    else
        platform::MsgBox(QStringLiteral("System Settings Access Denied!"), platform::vbCritical,
                         common::ProgramTitle);
}

void frmMain::cmdMain_Click(int Index)
{
    // Both panels are hidden before the choice, so at most one is visible afterwards. Index 1 or 2
    // shows its own panel again; 0, 3 and any other index leave both hidden.
    pctRequest->SetVisible(false);
    pctMaintenance->SetVisible(false);
    switch (Index) {
    case 0: // the worklist: one window, modeless, brought forward when open
        frmStatusPatientList::Default().Show(platform::vbModeless);
        frmStatusPatientList::Default().raise();
        frmStatusPatientList::Default().activateWindow();
        break;
    case 3: // the report browser, one window beside this one
        // This window is passed as owner, which the worklist above does without.
        frmReportBrowser::Default().Show(platform::vbModeless, this);
        frmReportBrowser::Default().raise();
        frmReportBrowser::Default().activateWindow();
        break;
    case 1:
        pctRequest->SetVisible(true);
        break;
    case 2:
        pctMaintenance->SetVisible(true);
        break;
    default:
        break;
    }
}

void frmMain::cmdMain_MouseMove(int Index)
{
    // Mouse moves arrive in a stream while the pointer stays on a button, so only a change of
    // button does any work. From the starting value 0, moving onto button 2 shows the maintenance
    // panel, further moves there return at once, and moving onto button 0 or 3 hides it again.
    if (Index == hoverIndex_) return;
    hoverIndex_ = Index;
    pctRequest->SetVisible(false);
    pctMaintenance->SetVisible(false);
    if (Index == 1) pctRequest->SetVisible(true);
    if (Index == 2) pctMaintenance->SetVisible(true);
}

// Every command a right can switch, under the name the rights procedures
// use; a registered control at once takes the state recorded for it.
void frmMain::registerRightsTargets()
{
    // Full names have the form frmMain.btnExam. They must match the names the rights procedures
    // use, or a recorded right finds no control.
    const QString prefix = QStringLiteral("frmMain.");
    auto add = [&](const QString &name, auto *control) {
        common::RegisterRightsTarget(prefix + name, common::RightsTargetOf(control));
    };
// The macro turns the member's identifier into the registered name, so the two cannot drift apart.
// It also means that renaming a member changes its rights name.
#define RAD_RIGHTS_TARGET(control) add(QStringLiteral(#control), control.get())
    RAD_RIGHTS_TARGET(btnAssessment);
    RAD_RIGHTS_TARGET(btnInRequest);
    RAD_RIGHTS_TARGET(btnBorrow);
    RAD_RIGHTS_TARGET(cmdCharge);
    RAD_RIGHTS_TARGET(btnFilms);
    RAD_RIGHTS_TARGET(btnExam);
    RAD_RIGHTS_TARGET(btnInterpretation);
    RAD_RIGHTS_TARGET(btnDefault);
    RAD_RIGHTS_TARGET(btnCancellation);
    RAD_RIGHTS_TARGET(btnAdjust);
    RAD_RIGHTS_TARGET(btnWaste);
    RAD_RIGHTS_TARGET(btnAssessmentStatus);
    RAD_RIGHTS_TARGET(btnRequestStatus);
    RAD_RIGHTS_TARGET(btnRequestStat);
    RAD_RIGHTS_TARGET(cmdPrepaid);
    RAD_RIGHTS_TARGET(cmdWalkInUpdate);
    RAD_RIGHTS_TARGET(cmdDuplicate);
    RAD_RIGHTS_TARGET(cmdSlip);
    RAD_RIGHTS_TARGET(cmdLedger);
    RAD_RIGHTS_TARGET(cmdFileNumbers);
    RAD_RIGHTS_TARGET(cmdCensus);
    RAD_RIGHTS_TARGET(cmdPendingReq);
    RAD_RIGHTS_TARGET(btnPHRequest);
    RAD_RIGHTS_TARGET(btnCSRequest);
    RAD_RIGHTS_TARGET(cmdReceivableEntry);
    RAD_RIGHTS_TARGET(btnBorrowedFilmsStatus);
    RAD_RIGHTS_TARGET(cmdAppointment);
    RAD_RIGHTS_TARGET(cmdUserlogs);
    RAD_RIGHTS_TARGET(lblRequest);
    RAD_RIGHTS_TARGET(btnDischargePatient);
    RAD_RIGHTS_TARGET(btnRequestEntry);
    RAD_RIGHTS_TARGET(mnuPendingRequest);
    RAD_RIGHTS_TARGET(mnuTat);
    RAD_RIGHTS_TARGET(mnuCancelResult);
    RAD_RIGHTS_TARGET(mnuAssessment);
    RAD_RIGHTS_TARGET(mnuOutPatient);
    RAD_RIGHTS_TARGET(mnuInPatient);
    RAD_RIGHTS_TARGET(mnuPharmacyRequest);
    RAD_RIGHTS_TARGET(mnuCSRRequest);
    RAD_RIGHTS_TARGET(mnuResultEntry);
    RAD_RIGHTS_TARGET(mnuRequestCancellation);
    RAD_RIGHTS_TARGET(mnuRequestForm);
    RAD_RIGHTS_TARGET(mnuPatientLedger);
    RAD_RIGHTS_TARGET(DoctorPF);
    RAD_RIGHTS_TARGET(DoctorPFReport);
    RAD_RIGHTS_TARGET(cmdPF);
    RAD_RIGHTS_TARGET(inv);
    RAD_RIGHTS_TARGET(cmdInventory);
    RAD_RIGHTS_TARGET(cmbModifyRP);
    RAD_RIGHTS_TARGET(cmbCathAdd);
    RAD_RIGHTS_TARGET(cmbDp);
#undef RAD_RIGHTS_TARGET
    // Elements of control arrays carry their index in the name, giving frmMain.cmdMain(0) and
    // frmMain.cmdMain(1). The maintenance and reports buttons, 2 and 3, are not registered, so no
    // right switches them through this list.
    for (int i : {0, 1})
        add(QStringLiteral("cmdMain(%1)").arg(i), cmdMain(i));
    // Label 11 is the Manual Posting caption; registering it lets a right switch the caption as
    // well as a button.
    add(QStringLiteral("Label1(11)"), Label1(11));
}

// The report launchers: the doctor's fee report, and the old reports, each
// handing its code to the launcher as it stands.
void frmMain::wireReportLaunchers()
{
    DoctorPFReport->Click = [] {
        reports::frmDateRangeWithID &launcher = reports::frmDateRangeWithID::Default();
        // The code is set before Show, because the modal call does not return until the launcher
        // closes.
        launcher.ReportCode = QStringLiteral("DOCTORPF");
        launcher.Show(platform::vbModal);
    };
    // Each row ties a menu entry to its report code. The codes mix upper and lower case and are
    // passed on unchanged, so keep their spelling exactly.
    const std::pair<platform::Menu *, const char *> oldReports[] = {
        {mnuReportAudit, "auditzorp"},
        {mnuReportIncome, "incomezorp"},
        {mnuProfessional, "professional"},
        {mnuGrossIncome, "GROSSINCOME"},
        {mnuDailySummaryOPD, "DAILYSUMMARY_OPD"},
        {mnuReportStat, "statzorp"},
        {mnuReportStatDoctor, "statdoczorp"},
        {mnuUnPF, "UNPROFFEES"},
        {mnuReportDoctorContribution, "doctorcontribution"},
        {mnuDiagnostic, "DIAGNOSTICLOG"},
    };
    // Each handler owns its code as a QString captured by value, since the table and the loop
    // variables end with this method. All these entries share one launcher, so each click
    // overwrites the code the previous one left.
    for (const auto &[menu, code] : oldReports)
        menu->Click = [code = QString::fromLatin1(code)] {
            reports::frmDateRange &launcher = reports::frmDateRange::Default();
            launcher.ReportCode = code;
            launcher.Show(platform::vbModal);
        };
    mnuDailyProfFees->Click = [this] { mnuDailyProfFees_Click(); };
    // The daily report window, through the code it reads at load.
    const std::pair<platform::Menu *, const char *> dailyReports[] = {
        {mnuDailyProfFees2, "DAILYPROFFEES"},
        {mnuDischargePF, "DAILYDISCHARGEPF"},
        {mnuDailyDischargeList, "DAILYDISCHARGE"},
        {mnuDischargeNotice, "DISCHARGENOTICE"},
    };
    for (const auto &[menu, code] : dailyReports)
        menu->Click = [code = QString::fromLatin1(code)] {
            // The code goes into the program state before Default() is called, so it is already
            // there however early the window loads.
            common::Prog.CurrentReportCode = code;
            frmDaily::Default().Show(platform::vbModal);
        };
}

// The professional fees need the user's identity and the request-entry
// right; the launcher forgets the code afterwards either way.
void frmMain::mnuDailyProfFees_Click()
{
    reports::frmDateRange &launcher = reports::frmDateRange::Default();
    // Set ahead of the identity check, but without effect unless the check passes, because the
    // launcher is shown only then.
    launcher.ReportCode = QStringLiteral("PROFFEES");
    frmDeletePassword &check = frmDeletePassword::Default();
    // The password window is a shared instance and could still hold an approval from an earlier
    // use. Clearing the flag means that closing the window without identifying counts as a
    // refusal.
    check.OKProceed = false;
    check.lblRemarks->SetCaption(QStringLiteral("User Login Information needed."));
    check.Show(platform::vbModal);
    // Both conditions are needed: a user who identifies correctly but lacks the request-entry
    // right gets the same message as one who cancels.
    if (check.OKProceed && common::Prog.RightRequestEntry)
        launcher.Show(platform::vbModal);
    else
        platform::MsgBox(QStringLiteral("Insufficient User Rights."));
    // The old reports use this same launcher, so the fee report's code, which is guarded by the
    // check above, does not stay behind in it.
    launcher.ReportCode.clear();
}
