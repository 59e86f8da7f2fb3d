/*
 * Lists one section's pending package or prepaid requests in a grid, and prints or recognizes the
 * selected one. Loading either shows the section buttons or lists the current section at once; a
 * button changes the section in the shared program state and lists again. The commands take the
 * charge slip from the grid's current row, so printing has to finish before the list is reloaded.
 * The mode decides the list statement, the title and how a slip is recognized, and should be set
 * before the form loads.
 */
#include "unitrequests/frmrequestformpackage.h"

#include "unitrequests/slip_rules.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/forms/layout.h"
#include "platform/services/services.h"

using namespace platform;
using common::Prog;

namespace {

const QString PendingCaption = QStringLiteral("Pending Requests");
const QString ExitRemark = QStringLiteral("Exit Pending Request Form; ");

QString requestFormPath()
{
    return ProgramFolder() + QStringLiteral("\\Reports\\RadioConsultationCharged.rpt");
}

// With nobody logged in the user is null and the report gets an empty name.
QString loggedInEmployeeName()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

void auditRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

} // namespace

void frmRequestFormPackage::Design()
{
    FixedDialog(*this, PendingCaption, 12600, 7400);
    common::DesignTitleBand(*this, *Shape2, *Label6, PendingCaption, 600);
    Place({{Image1, nullptr, 11700, 80, 480, 440},
           {grdRequest, nullptr, 120, 1140, 12300, 5000},
           {Label3, nullptr, 120, 6250, 6000, 285, "Double-click on the patient you want to process."},
           {Image2, nullptr, 120, 6600, 480, 440}});
    // Buttons are laid out from index 1: number 1 stands at 120 and number 11 at 120 + 10 * 760 =
    // 7720. Index 0 falls at -640, left of the form, and the later loops skip it. All start
    // hidden; only unified sections bring them up.
    for (int i = 0; i <= LastDepartment; ++i) {
        Place({{optDepartment(i), nullptr, 120 + (i - 1) * 760.0, 720, 740, 315}});
        optDepartment(i)->SetVisible(false);
    }
    ButtonRow(12420, 6620,
              {{cmdAccept, "Recognized"}, {cmdPrint, "&Print Request Form"}, {cmdClose, "&Close"}}, 1900);
    designGrid();

    optDepartment.Click = [this](int index) { optDepartment_Click(index); };
    cmdAccept->Click = [this] { cmdAccept_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

// Two rows are the heading and one blank line, the same shape an empty list is put back to. The
// ninth column, index 8, has no heading but holds the charge slip the commands read, so the column
// order must match the list statement and the Column values.
void frmRequestFormPackage::designGrid()
{
    grdRequest->SetRows(2);
    grdRequest->SetCols(9);
    grdRequest->SetFixedRows(1);
    grdRequest->SetFixedCols(1);
    SetGridColumns(*grdRequest, {{"", 200},
                                 {"Hospnum", 1000},
                                 {"IDNum", 1000},
                                 {"LastName", 1400},
                                 {"Firstname", 1400},
                                 {"Middlename", 1200},
                                 {"ItemID", 900},
                                 {"ItemDesc", 3000},
                                 {"", 1200}});
}

void frmRequestFormPackage::Form_Load()
{
    SetMousePointer(vbHourglass);
    // The scheme may be absent; the buttons then keep their own colour.
    if (const auto scheme = common::ApplyColorScheme({this, Shape2, Label6}))
        for (int i = 1; i <= LastDepartment; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    if (Prog.SetupUnifiedSections)
        common::ShowSectionButtons(optDepartment, 1, LastDepartment); // its button lists
    else
        LoadPackageRequests(); // no buttons: the current section's list
    Prog.FromNurseRequest = QStringLiteral("1");
    // The prefix goes before the band's present text: "Pending Requests" becomes " Package Pending
    // Requests", or " Industrial/Package Pending Requests" in prepaid mode. The window caption is
    // copied afterwards so that both agree.
    Label6->SetCaption((unitrequests::IsPrepaidMode(mode_) ? QStringLiteral(" Industrial/Package ")
                                                           : QStringLiteral(" Package ")) +
                       Label6->Caption());
    SetCaption(Label6->Caption());
    auditRemark(QStringLiteral("Open Pending Request Form; "));
    SetMousePointer(vbDefault);
}

void frmRequestFormPackage::Form_Unload(int &)
{
    auditRemark(ExitRemark);
}

// The section is selected first because the setup and the list both work from the current section
// in the shared state. The caption comes last and puts the section's name before the band's text.
void frmRequestFormPackage::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    LoadPackageRequests();
    SetCaption(Prog.CurrentSectionName + QLatin1Char(' ') + Label6->Caption());
}

void frmRequestFormPackage::LoadPackageRequests()
{
    grdRequest->Clear();
    Recordset rs = common::Open(unitrequests::PendingListStatement(mode_, Prog.CurrentRevenueID));
    // A recordset that did not open is treated like an empty one: the grid goes back to its
    // heading and one blank row, and both commands are disabled until a list with rows is loaded.
    if (!rs.IsOpen() || rs.RecordCount() < 1) {
        grdRequest->Clear();
        grdRequest->SetRows(2);
        cmdAccept->SetEnabled(false);
        cmdPrint->SetEnabled(false);
    } else {
        grdRequest->SetDataSource(rs);
        cmdAccept->SetEnabled(true);
        cmdPrint->SetEnabled(true);
    }
    rs.Close();
}

QString frmRequestFormPackage::currentCell(int col)
{
    return grdRequest->TextMatrix(grdRequest->Row(), col);
}

// Prints before reloading, because the form takes its slip from the grid's current row and a new
// list may put another request there. A blank row does nothing; a refused slip is not printed, but
// the list is still refreshed to show its present state.
void frmRequestFormPackage::cmdAccept_Click()
{
    const QString slip = currentCell(colChargeslip).trimmed();
    if (slip.isEmpty()) return;
    if (Update_PrintStatus(slip)) {
        auditRemark(QStringLiteral("Click Reognized the Prepaid Request; "));
        PrintPackageRequestForm();
    }
    LoadPackageRequests();
}

void frmRequestFormPackage::cmdPrint_Click()
{
    PrintPackageRequestForm();
}

void frmRequestFormPackage::cmdClose_Click()
{
    auditRemark(ExitRemark);
    Unload();
}

// Works on the shared current report in a fixed order: load it with its parameters, prepare the
// subreports, then show it. The slip is trimmed and a blank one stops the print; the hospital
// number is passed as it stands in the grid.
void frmRequestFormPackage::PrintPackageRequestForm()
{
    const QString slip = currentCell(colChargeslip).trimmed();
    const QString hospNum = currentCell(colHospNum);
    if (slip.isEmpty()) return;
    const QString database = QStringLiteral("RADIOLOGY");
    ModFunc::LoadReport(requestFormPath(), database,
                        {slip, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress,
                         Prog.HospitalTitle, loggedInEmployeeName(), hospNum, QString()});
    // Subreports only of a form that opened.
    const bool opened = Prog.ReportLoading && common::CurrentReport();
    if (opened && Prog.RisSetting23)
        ModFunc::PrepareSubreport(QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), {});
    // For this client both item subreports are narrowed to the same slip, section and patient as
    // the form.
    if (opened && Prog.ClientCode == QLatin1String("ROX")) {
        ModFunc::PrepareSubreport(QStringLiteral("ItemCharged"), database,
                                  {slip, Prog.CurrentRevenueID, hospNum});
        ModFunc::PrepareSubreport(QStringLiteral("ItemCharged2"), database,
                                  {slip, Prog.CurrentRevenueID, hospNum});
    }
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
                        QString(), QString(), QString());
}

// Only database errors become a message and false; any other exception passes to the caller. The
// true answer is what lets cmdAccept_Click write its remark and print.
bool frmRequestFormPackage::Update_PrintStatus(const QString &ChargeSlip)
{
    try {
        unitrequests::RecognizeSlip(mode_, ChargeSlip, Prog.CurrentEmployeeCode, Prog.CurrentRevenueID);
        return true;
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("Failed to recognize. ") + DbErrorText(e), vbCritical, common::ProgramTitle);
        return false;
    }
}

// The answer depends only on the arguments, not on the selected row or the mode; the same holds
// for the two look-ups below.
QString frmRequestFormPackage::GetRequestingDoctor(const QString &ChargeSlip, const QString &TypeCode)
{
    return unitrequests::RequestingDoctorOfSlip(ChargeSlip, TypeCode);
}

QString frmRequestFormPackage::GetPackageName(const QString &ChargeSlip)
{
    return unitrequests::PackageNameOfSlip(ChargeSlip);
}

QString frmRequestFormPackage::GetEmployeeName(const QString &EmployeeCode)
{
    return unitrequests::EmployeeName(EmployeeCode);
}
