/*
 * Runs the report menu. A group button picks one panel; a command in it prints at once, opens a
 * further panel, or is looked up by its control name in the browser rules and handed to a modal
 * launcher. CurrentGroup and the program-wide Prog state (client code, current section) steer what
 * shows. Visibility has several writers, namely the design, the load, activation, department
 * presses and the registered rights targets, and the last to run wins. Closing only hides the
 * window, so this state carries over to the next showing.
 */
#include "reports/frmreportbrowser.h"

#include "common/reports.h"
#include "common/rights.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "reports/browser_rules.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmdaterangeprocedure.h"

using namespace platform;
using common::Prog;
namespace browser = reports::browser;

void frmReportBrowser::Form_Load()
{
    SetWindowState(vbMaximized);
    pctDailyCensus->Move(120, 120);
    pctRadiologyReport->Move(120, 120);
    pctFinancialReport->Move(120, 1500);
    pctInventory->Move(120, 4650);
    pctCardio->Move(120, 4650);
    pctRadAndPet->Move(120, 5060);
    pctAssessmentReport->Move(3720, 1600);
    pctStatisticalReports->Move(3720, 3000);
    pctDoctorsComm->Move(3720, 2910);
    pctTAT->Move(3720, 2910);
    pctDoctorsContri->Move(3720, 2370);
    pctUltrasound->Move(7320, 3870);
    // No group has this number, so the first press, even of group 0, gets past the same-group test
    // in btnMenu1_Click.
    CurrentGroup = -1;
    const QString &client = Prog.ClientCode;
    cmdOutpatientCensus->SetVisible(client == QLatin1String("NIBEL"));
    pctDailyCensus->SetHeight(browser::CensusPanelHeight(client));
    if (client == QLatin1String("FUSK")) {
        cmdInDaily->SetCaption(QStringLiteral("In-Patient Monthly Census"));
        cmdOutDaily->SetCaption(QStringLiteral("Out-Patient Monthly Census"));
        // 3630 ends just below cmdRadReport(3), whose bottom is 3090 + 495 = 3585; the next
        // command down starts at 4320 and stays out of view.
        mnuOtherReports->SetHeight(3630);
        cmdRadReport(17)->SetVisible(false);
        cmdRadReport(20)->SetVisible(false);
    }
    if (client != QLatin1String("ZORP")) cmdRadReport(10)->SetVisible(false);
    // The section name is tested as "PETCT" here and as "PETCTSCAN" by the
    // department buttons.
    const bool sectionReports = Prog.CurrentSectionName == QLatin1String("PETCT") ||
                                Prog.CurrentSectionName == QLatin1String("RADONCO");
    // Button 5 and label 14 make up one menu entry, so they are switched together, here and in
    // optDepartment_Click.
    btnMenu1(5)->SetVisible(sectionReports);
    lblLabel(14)->SetVisible(sectionReports);
    // What the rights and the site adjustments set, before this load or later.
    registerRightsTargets();
}

void frmReportBrowser::registerRightsTargets()
{
    // Drops what an earlier load registered under this prefix before the controls are registered
    // again.
    common::UnregisterRightsTargets(QStringLiteral("frmReportBrowser."));
    const QString prefix = QStringLiteral("frmReportBrowser.");
    auto add = [&](const QString &name, auto *control) {
        common::RegisterRightsTarget(prefix + name, common::RightsTargetOf(control));
    };
    for (int i = 0; i <= 5; ++i)
        add(QStringLiteral("btnMenu1(%1)").arg(i), btnMenu1(i));
    // 0 to 22 spans the command array as designed; a command added to it needs this bound raised
    // before rights can reach it.
    for (int i = 0; i <= 22; ++i)
        add(QStringLiteral("cmdRadReport(%1)").arg(i), cmdRadReport(i));
    // These are the captions under group buttons 4 and 5. They are targets of their own because
    // hiding a button leaves its label standing.
    for (int i : {13, 14})
        add(QStringLiteral("lblLabel(%1)").arg(i), lblLabel(i));
    add(QStringLiteral("mnuCen"), mnuCen.get());
    add(QStringLiteral("mnuCenSec"), mnuCenSec.get());
    add(QStringLiteral("mnuCensusDaily"), mnuCensusDaily.get());
    add(QStringLiteral("mnuTopDoctorsHMO"), mnuTopDoctorsHMO.get());
    add(QStringLiteral("cmdOutpatientCensus"), cmdOutpatientCensus.get());
    add(QStringLiteral("cmdInDaily"), cmdInDaily.get());
    add(QStringLiteral("cmdOutDaily"), cmdOutDaily.get());
    add(QStringLiteral("mnuOtherReports"), mnuOtherReports.get());
    add(QStringLiteral("pctRadiologyReport"), pctRadiologyReport.get());
}

// Runs again at later activations, so what a rights target did to commands 19 and 21 in between
// gives way to the lines below.
void frmReportBrowser::Form_Activate()
{
    if (Prog.ClientCode != QLatin1String("ZORP")) cmdRadReport(10)->SetVisible(false);
    cmdRadReport(19)->SetVisible(true);
    cmdRadReport(21)->SetVisible(true);
}

void frmReportBrowser::Form_Resize()
{
    // Each step is guarded on its own, so a size refused in one does not stop the later ones. A
    // window narrower than 2650, for instance, gives Picture1 (left 2250) a negative width.
    const auto attempt = [](const std::function<void()> &step) {
        try {
            step();
        } catch (const std::exception &) {
        }
    };
    attempt([this] {
        Picture1->SetWidth(Width() - Picture1->Left() - 400);
        // Keeps Picture1 100 twips clear of the description: at a height of 11520 with a
        // description 1455 high, Picture1 ends at 9465 and the description starts at 9565.
        Picture1->SetHeight(Height() - Picture1->Top() - txtDescription->Height() - 600);
    });
    attempt([this] { pctReports->SetHeight(Height() - pctReports->Top() - 500); });
    attempt([this] {
        txtDescription->SetTop(Height() - txtDescription->Height() - 500);
        txtDescription->SetWidth(Width() - txtDescription->Left() - 500);
    });
    attempt([this] { Shape6->SetWidth(Width()); });
    attempt([this] {
        if (Prog.SetupUnifiedSections) common::ShowSectionButtons(optDepartment, 1, 11);
    });
    SetCaption(Prog.HospitalName + QStringLiteral(" - ") + QStringLiteral(" Report Browser"));
}

// The close box hides the window as Close does, so that it keeps its state
// and what the log-in's rights set on it.
void frmReportBrowser::Form_QueryUnload(int &Cancel, int UnloadMode)
{
    // Only the user's own close is turned into a hide; for other reasons, such as the program
    // ending, the unload goes ahead.
    if (UnloadMode != vbFormControlMenu) return;
    Cancel = 1;
    Hide();
}

void frmReportBrowser::optDepartment_Click(int Index)
{
    // Has to come first: the caption and the panel rules below read the current section from Prog.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    lblLabel(11)->SetCaption(QStringLiteral("(") + Prog.CurrentSectionName + QStringLiteral(")"));
    const browser::SectionPanel panel = browser::SectionPanelOf(Prog.CurrentSectionName);
    btnMenu1(5)->SetVisible(panel.shown);
    lblLabel(14)->SetVisible(panel.shown);
    if (panel.shown) {
        lblLabel(14)->SetCaption(panel.label);
    } else {
        pctRadAndPet->SetVisible(false);
    }
    // Showing comes before hiding, so a name in both lists ends hidden. Each name must be a button
    // of this window, as commandNamed answers nullptr for others.
    for (const QString &name : panel.showButtons)
        commandNamed(name)->SetVisible(true);
    for (const QString &name : panel.hideButtons)
        commandNamed(name)->SetVisible(false);
    // A zero top or height means the section sets none, and the panel keeps the value it has.
    if (panel.top) pctRadAndPet->SetTop(panel.top);
    if (panel.height) pctRadAndPet->SetHeight(panel.height);
    pctRadAndPet->SetWidth(3555);
}

void frmReportBrowser::btnMenu1_Click(int Index)
{
    // Done before the same-group test, so pressing the current group again still applies the
    // client's height.
    pctFinancialReport->SetHeight(browser::FinancialPanelHeight(Prog.ClientCode));
    if (Prog.ClientCode == QLatin1String("BEX")) cmdRadReport(22)->SetVisible(true);
    // Pressing the group already shown leaves its panel, and a sub-panel open beside it, as they
    // are.
    if (Index == CurrentGroup) return;
    CurrentGroup = Index;
    HideAllPanels();
    switch (Index) {
    case 0:
        mnuOtherReports->SetVisible(true);
        break;
    case 1:
        pctDailyCensus->SetVisible(true);
        break;
    // Control names and headings differ here: this panel is headed "Statistical Reports", while
    // mnuOtherReports of group 0 is headed "Radiology Reports".
    case 2:
        pctRadiologyReport->SetVisible(true);
        break;
    case 3:
        pctFinancialReport->SetVisible(true);
        break;
    // Both panels are designed at the same place (120, 4650); the client code decides which one
    // stands for this group.
    case 4:
        (Prog.ClientCode == QLatin1String("VAD") ? pctCardio : pctInventory)->SetVisible(true);
        break;
    case 5:
        pctRadAndPet->SetVisible(true);
        break;
    default:
        break;
    }
}

void frmReportBrowser::HideAllPanels()
{
    for (PictureBox *panel :
         {mnuOtherReports.get(), pctDailyCensus.get(), pctRadiologyReport.get(), pctFinancialReport.get()})
        panel->SetVisible(false);
    HideSubPanels();
    HideUltrasoundPanels();
    txtDescription->SetText(QString());
    for (PictureBox *panel : {pctInventory.get(), pctRadAndPet.get(), pctCardio.get()})
        panel->SetVisible(false);
}

// Closes what opens beside a group panel and leaves the group panel itself, so hovering over
// another command can call it.
void frmReportBrowser::HideSubPanels()
{
    for (PictureBox *panel : {pctDoctorsContri.get(), pctAssessmentReport.get(), pctDoctorsComm.get()})
        panel->SetVisible(false);
    frmRadiologistsRep->SetVisible(false);
    pctTAT->SetVisible(false);
    HideUltrasoundPanels();
}

void frmReportBrowser::HideUltrasoundPanels()
{
    pctUltrasound->SetVisible(false);
    pctStatisticalReports->SetVisible(false);
}

void frmReportBrowser::cmdStatisticalReports_Click()
{
    // Asks whether the panel is shown within this window, whatever the state of the window itself;
    // a second press therefore closes it.
    if (pctStatisticalReports->isVisibleTo(this)) {
        pctStatisticalReports->SetVisible(false);
        return;
    }
    // Must precede the showing, because it hides pctStatisticalReports too, through
    // HideUltrasoundPanels.
    HideSubPanels();
    pctStatisticalReports->SetVisible(true);
    pctStatisticalReports->raise();
}

void frmReportBrowser::cmdRadReport_Click(int Index)
{
    switch (Index) {
    case 0:
        PrintListOfExams();
        return;
    // Opens a panel with the paid and unpaid commands instead of a report; those two launch by
    // their own names.
    case 12:
        HideSubPanels();
        pctAssessmentReport->SetVisible(true);
        pctAssessmentReport->raise();
        return;
    default:
        launch(QStringLiteral("cmdRadReport(%1)").arg(Index));
    }
}

void frmReportBrowser::cmdRadReport_MouseMove(int Index)
{
    txtDescription->SetText(browser::DescriptionOf(Index, cmdRadReport(Index)->Caption()));
    switch (Index) {
    case 5:
        break;
    case 7:
        break;
    case 12:
        pctAssessmentReport->SetVisible(true);
        pctAssessmentReport->raise();
        break;
    case 11:
    case 15:
    case 16:
        // Their sub-panels belong to commands nobody can reach.
        break;
    // Moving onto an ordinary command closes the sub-panel, so the one opened by hovering over 12
    // goes when the pointer reaches 13.
    default:
        HideSubPanels();
    }
}

void frmReportBrowser::launch(const QString &control)
{
    const browser::BrowserReport *report = browser::ReportOfControl(control);
    if (!report) return;
    if (report->launcher == browser::Launcher::Daily) {
        // The daily window is given its code through Prog, the other launchers through their own
        // fields. Either way it is set before Show, which returns only once the modal window
        // closes.
        Prog.CurrentReportCode = report->code;
        frmDaily::Default().Show(vbModal);
        return;
    }
    if (report->launcher == browser::Launcher::Procedure) {
        reports::frmDateRangeProcedure &launcher = reports::frmDateRangeProcedure::Default();
        launcher.ReportCode = report->code;
        launcher.Show(vbModal);
        return;
    }
    // A command sets only what it names; the launcher keeps the rest.
    reports::frmDateRange &launcher = reports::frmDateRange::Default();
    launcher.ReportCode = report->code;
    if (!report->subCode.isEmpty()) launcher.ReportSubCode = report->subCode;
    if (report->revId) launcher.RevID = Prog.CurrentRevenueID;
    if (report->searchByCompany) launcher.enableSearchingByCompany(true);
    launcher.Show(vbModal);
}

void frmReportBrowser::PrintListOfExams()
{
    const QString path = ProgramFolder() + QStringLiteral("\\Reports\\ListExams.rpt");
    if (!common::ReportFileThere(path)) return;
    // The values go over without names, so their order is what ties them to the report.
    ModFunc::LoadReport(path, QStringLiteral("BUILD_FILE"),
                        {Prog.CurrentSectionName, Prog.HospitalAddress, Prog.CurrentRevenueID,
                         QStringLiteral("0"), Prog.HospitalName});
    ModFunc::ShowReport(false, QStringLiteral("LIST OF ASSESSMENTS"), false, 1, QString(), QString(),
                        QString(), QString(), QString());
}
