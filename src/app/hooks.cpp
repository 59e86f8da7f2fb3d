#include "app/hooks.h"

#include "app/errors.h"
#include "app/frmdeletepassword.h"
#include "app/frmfingerprintscan.h"
#include "app/frmhelp.h"
#include "app/frmmain.h"
#include "app/frmregfingerprint.h"
#include "app/wait_note.h"
#include "assessment/frmwalkin.h"
#include "cashier/fund_details.h"
#include "cashier/fund_pdaf.h"
#include "charges/fund.h"
#include "common/checks.h"
#include "common/rights.h"
#include "common/stockcard.h"
#include "editor/table_insert.h"
#include "lookups/frmlistprevpatients.h"
#include "lookups/frmpatientlist.h"
#include "lookups/frmradiologist.h"
#include "masters/frmfilminventory.h"
#include "masters/frmfilms.h"
#include "masters/frmfilmsreleased.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "reports/report_window.h"
#include "reports/viewer_hooks.h"
#include "requests/services.h"
#include "resultprint/rtf_table.h"
#include "results/frmrequestnumentry.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "setup/consign_window.h"
#include "setup/frmprogsettings.h"
#include "setup/frmrevenuesetting.h"
#include "setup/frmsetup.h"
#include "setup/services.h"
#include "templates/result_entry_link.h"
#include "unitrequests/frmnursingrequest.h"
#include "worklist/frmscheduling.h"
#include "worklist/result_entry_link.h"

#include <memory>
#include <vector>

namespace app {

void ShowSetupWindow()
{
    frmSetup::Default().Show(platform::vbModal);
}

void InstallResultEntryServices()
{
    results::ResultEntryServices &services = results::Services();
    services.verifyFingerprint = [] {
        frmFingerPrintScan &scan = frmFingerPrintScan::Default();
        scan.Show(platform::vbModal);
        return results::FingerprintAnswer{scan.OkFingerPrint, scan.Verifier};
    };
    services.checkPassword = []() -> std::optional<QString> {
        frmDeletePassword &check = frmDeletePassword::Default();
        check.OKProceed = false;
        check.Show(platform::vbModal);
        if (!check.OKProceed) return std::nullopt;
        return check.VerifyID;
    };
    services.authorizeAdministrator = [] { return ModFunc::AuthorizeAdministrator(); };
    services.showHelp = [] {
        frmHelp &help = frmHelp::Default();
        help.SSTab1->SetTab(1);
        help.Show(platform::vbModal);
    };
    services.switchMainTimerOn = [] {
        if (platform::FindLoadedForm(QStringLiteral("frmMain")))
            frmMain::Default().tmrTimer->SetEnabled(true);
    };
    services.openAddress = [](const QString &address) { platform::OpenWithDesktop(address); };
    // "Films Used" of result entry records the request's films in the film
    // inventory.
    services.showFilmInventory = [](const QString &requestNum) { masters::ShowFilmInventory(requestNum); };
    services.showFilmsReleased = [](const QString &requestNum) {
        frmFilmsReleased &release = frmFilmsReleased::Default();
        release.RequestNum = requestNum;
        release.Show(platform::vbModal);
    };
}

void InstallProgramHooks()
{
    // An error no window traps names its kind as the program knows it.
    InstallErrorKinds();

    // A wait on the department server (the end of a save whose answer was
    // lost) is told in a note, and takes no input while it lasts.
    InstallWaitNote();

    // The rights editors' F3 and F12: fingerprint registration and the
    // program access settings.
    setup::Services().showFingerprintRegistration = [] {
        frmRegFingerPrint::Default().Show(platform::vbModal);
    };
    setup::Services().showProgramSettings = [] { frmProgSettings::Default().Show(platform::vbModal); };

    // The saving windows that ask for an administrator's second log-in.
    frmRegFingerPrint::AuthorizeAdministrator = [] { return ModFunc::AuthorizeAdministrator(); };
    frmRadiologist::AuthorizeAdministrator = [] { return ModFunc::AuthorizeAdministrator(); };

    // "Add Walkin" of the patient list registers a walk-in patient whose
    // number goes back to the assessment window and the list.
    frmPatientList::ShowWalkInRegistration = [] {
        frmWalkIn &registration = frmWalkIn::Default();
        registration.FromAssessment = true;
        registration.Show(platform::vbModal);
    };

    // The request windows' films command takes an exam line's films in the
    // films entry dialog.
    masters::InstallFilmsDialog();

    // The previous-patient list of the shared procedure class.
    lookups::InstallPreviousPatientPicker();

    // Stock cards are posted as rows of the inventory's stock-card table.
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());

    // The report helpers show reports in the report viewer window.
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    // The viewer's "Add Consignment" adds to the cath-lab consignment list.
    reports::Hooks().addConsignment = [] { frmCathLabCon::Default().Show(platform::vbModal); };
    // The set-up window's "Update Imaging Department Settings" opens the
    // section master.
    setup::Services().showSectionMaster = [] { frmRevenueSetting::Default().Show(platform::vbModal); };

    // The request windows' "Schedule Exam" opens the scheduling window.
    requests::Services().scheduleExam = [](const requests::ScheduleHandOver &handOver) {
        worklist::OpenSchedulingForRequest(handOver);
    };
    // The cashier's fund class is the program's fund service (used while
    // the institution's fund switch is on); the request windows' fund
    // buttons open its two windows.
    static cashier::clsPDAF fund;
    charges::InstallFundService(&fund);
    requests::Services().fundDetails = [](const QString &hospNum, const QString &idNum) {
        cashier::OpenFundDetailsOfFundRegistration(hospNum, idNum);
    };
    requests::Services().fundViewing = [] { cashier::OpenFundViewing(); };
    // Insert Table of the result and template editors builds its table with
    // result printing's RTF table builder.
    editor::SetTableBuilder([](platform::RichTextBox &box, const editor::TableShape &shape) {
        resultprint::InsertTableAtCaret(box, shape.rows, shape.columns,
                                        std::vector<long>(shape.widths.begin(), shape.widths.end()),
                                        shape.centered);
    });
    // Result entry's identity checks, help and the main window's poll.
    InstallResultEntryServices();

    // The worklist opens a result-entry window per request, and every saved
    // result refreshes the worklist.
    worklist::ResultEntryOpener() = [](const worklist::ResultEntryRequest &r) {
        return results::OpenResultEntry({r.propRequestnum, r.propRevenueID, r.propGType, r.PropHospNum,
                                         r.PropRequestStatus, r.PropProcedureDate, r.heldBy});
    };
    results::AfterResultSaved() = [] { worklist::ResultSaved(); };
    // The worklist's "New Request(s) Found" shows the ward-request list.
    worklist::NursingRequestWindow() = [] { frmNursingRequest::Default().Show(platform::vbModal); };
    // The coded-interpretation list appends a template to the result-entry
    // window opened last.
    templates::AppendToResultEntry() = [](const QString &text, const QString &code) {
        frmResultEntry *target = nullptr;
        for (platform::Form *form : platform::LoadedForms())
            if (auto *window = dynamic_cast<frmResultEntry *>(form)) target = window;
        if (!target) return false;
        platform::RichTextBox &box = *target->txtInterpretation;
        box.SetText(box.Text() + QStringLiteral("\r\n\r\n\r\n") + text);
        target->txtInterpretationCode->SetText(code);
        return true;
    };
    common::AfterResultReleased() = [] { worklist::ResultSaved(); };

    // The set-up window (the rights windows' F2) and its result
    // cancellation button.
    setup::Services().showSetup = [] { ShowSetupWindow(); };
    setup::Services().showResultCancellation = [] { frmRequestNumEntry::Default().Show(platform::vbModal); };
}

} // namespace app
