// Printing from the board: the request form of a row ("Print Request" and
// the popup's "Request Form Printing") and its charge slips (the popup's
// "Chargeslip Printing", "Exams/Items" and "Reader's Fee", and a double
// click). Every value comes from the grid's current row; the row's section
// becomes the current section.
#include "worklist/frmrequeststatus.h"

#include "worklist/board_rules.h"
#include "worklist/board_statements.h"

#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;
using platform::vb::Trim;

namespace {

const QString Database = QStringLiteral("RADIOLOGY");
const QString NoRowSelected = QStringLiteral("Please select a request from the list first.");

// The doubled backslashes are escapes for single ones: "RadioNurseRequest.rpt" becomes the program
// folder followed by \Reports\RadioNurseRequest.rpt.
QString reportPath(const char *file)
{
    return ProgramFolder() + QStringLiteral("\\Reports\\") + QLatin1String(file);
}

// Without a logged-in user the name is an empty string, so the report still receives a value in
// that parameter's place.
QString employeeName()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

// Unscoped on purpose of use: printChargeSlip takes an int, and these values convert to it without
// a cast.
enum SlipKind { Exams, Items, ReadersFee };

} // namespace

// The selection comes first because the setup is loaded for Prog.CurrentRevenueID, which has to be
// the row's section by then. The switch outlasts the printing, so later actions work in that
// section too.
void frmRequestStatus::switchToRowSection(int row)
{
    StoredProcs::SelectSection(cell(row, colRevenueID));
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

void frmRequestStatus::PrintChargeSlipExams()
{
    printChargeSlip(Exams);
}

void frmRequestStatus::PrintChargeSlipItems()
{
    printChargeSlip(Items);
}

void frmRequestStatus::PrintChargeSlipRF()
{
    printChargeSlip(ReadersFee);
}

// Runs one sequence for the three kinds of slip: find the slip number, switch to the row's
// section, ask whether printing is allowed, and open the report. Only the reader's fee uses a
// number other than the row's own and has to prove that such a slip exists.
void frmRequestStatus::printChargeSlip(int which)
{
    const int row = currentRow();
    const QString slip = Trim(cell(row, colRefNum));
    // Both numbers are needed. A row with a request but no slip number has nothing to print.
    if (slip.isEmpty() || Trim(cell(row, colRequestNum)).isEmpty()) {
        MsgBox(NoRowSelected, vbExclamation, common::ProgramTitle);
        return;
    }
    QString number = slip;
    // The reader's fee is looked for under the number that follows the row's slip. If no following
    // number can be formed, the handler stops before the section is switched.
    if (which == ReadersFee) {
        const auto next = worklist::IncrementCodeNumber(slip);
        if (!next) {
            MsgBox(QStringLiteral("The reader's fee slip of %1 cannot be told: the slip number has no number "
                                  "between its first and last character.")
                       .arg(slip),
                   vbExclamation, common::ProgramTitle);
            return;
        }
        number = *next;
    }
    SelectedRefNum = number;
    // Done before the checks and the report, since the section test for items and the report's
    // section parameter both read Prog.CurrentRevenueID.
    switchToRowSection(row);
    // Permission is judged by the row's own status and slip number, for a reader's fee too, not by
    // the number after it. An empty answer means that printing is allowed.
    const QString refusal =
        worklist::ChargeSlipRefusal(cell(row, colStatus), cell(row, colRefNum), Prog.PrintSlipCashOnRequest);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, vbOKOnly);
        return;
    }
    if (which == ReadersFee) {
        // The number after the row's slip is its reader's-fee slip only when
        // it holds nothing but reader's lines of the same stay; otherwise it
        // is the slip of a request saved after it, perhaps another patient's.
        const Recordset rs =
            common::Open(worklist::board_sql::SlipLinesOfStay(number, Trim(cell(row, colIdNum))));
        const int lines = rs.Eof() ? 0 : rs.Value(QStringLiteral("Lines")).toInt();
        // The test for zero is needed because 0 reader's lines out of 0 lines would otherwise
        // match. Two of two lines print, while two of three are refused.
        if (lines == 0 || rs.Value(QStringLiteral("ReaderLines")).toInt() != lines) {
            MsgBox(QStringLiteral("There is no reader's fee slip for this request."), vbInformation,
                   common::ProgramTitle);
            return;
        }
        // Set only after the slip has been confirmed, so a refused request does not change it.
        ReadersFeeHospNum = cell(row, colHospNum);
    }
    // The click is logged before the test for items below, so it leaves an entry even when that
    // test ends the call without a report.
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Click Print Request Form from Communication; "));
    // The doctors' section keeps no exams of its own.
    if (which == Items && Prog.CurrentRevenueID == QLatin1String("MD")) return;
    // The parameters are given by position, so their order has to match the report. The kind of
    // slip is not among them: Exams and Items open the same form with the same values.
    ModFunc::OpenAndShowReport(
        Database, reportPath("ChargeSlip_NewFormat.rpt"), QStringLiteral("Exam Charge Slip"), false,
        {SelectedRefNum, Trim(cell(row, colIdNum)), Prog.CurrentRevenueID, Prog.HospitalAddress,
         Prog.HospitalName, employeeName(), QStringLiteral("0")});
}

// Chooses the form by client code, fills it from the current row and shows it. Two sites have a
// form of their own and all others get the standard one.
void frmRequestStatus::cmdPrint_Click()
{
    const int row = currentRow();
    if (Trim(cell(row, colRequestNum)).isEmpty()) {
        MsgBox(NoRowSelected, vbExclamation, common::ProgramTitle);
        return;
    }
    SelectedRefNum = cell(row, colRefNum);
    const QString itemId = cell(row, colItemCode);
    const QString hospNum = cell(row, colHospNum);
    // Only with unified sections does the row's section become current. Otherwise the report is
    // given the section already selected, unlike the charge slips, which always switch.
    if (Prog.SetupUnifiedSections) switchToRowSection(row);
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Click Print Request Form; "));
    // Remembers that the standard form is used, as only that one is given the patient's photo
    // below.
    const bool defaultForm =
        Prog.ClientCode != QLatin1String("GELDAN") && Prog.ClientCode != QLatin1String("ZORP");
    // Each form has its own number and order of parameters, so a list cannot be moved from one to
    // another. The standard form takes eight: without RisSetting13 the last is passed empty rather
    // than left out.
    if (Prog.ClientCode == QLatin1String("GELDAN"))
        ModFunc::LoadReport(reportPath("RadioConsultation_Version2.rpt"), Database,
                            {SelectedRefNum, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress,
                             Prog.HospitalTitle, employeeName(), hospNum});
    else if (Prog.ClientCode == QLatin1String("ZORP"))
        ModFunc::LoadReport(reportPath("RadioNurseRequest.rpt"), Database,
                            {Prog.CurrentRevenueID, SelectedRefNum, itemId});
    else
        ModFunc::LoadReport(reportPath("RadioConsultationCharged.rpt"), Database,
                            {SelectedRefNum, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress,
                             Prog.HospitalTitle, employeeName().toUpper(), hospNum,
                             Prog.RisSetting13 ? itemId : QString()});
    // The photo is prepared only when a report has actually been loaded, and before it is shown.
    // It is looked up by hospital number.
    if (defaultForm && Prog.RisSetting23 && Prog.ReportLoading && common::CurrentReport())
        ModFunc::PrepareSubreport(QStringLiteral("PatientPhoto"), QStringLiteral("Patient_data"), {hospNum});
    ModFunc::ShowReport(false, QStringLiteral("Exam Request Form"), false, 1, QString(), QString(),
                        cell(row, colRequestNum), hospNum, cell(row, colIdNum));
}

// The nurse-request form of one exam, its values given by name.
void frmRequestStatus::PrintRequestFormZORP(const QString &RefNum, const QString &ItemID)
{
    // The site's own procedure opens the standard form, never a customised copy.
    ModFunc::LoadStandardReport(reportPath("RadioNurseRequest.rpt"), Database);
    Report *report = common::CurrentReport();
    // Loading may leave no report, and the loop below needs one to read its parameters.
    if (!Prog.ReportLoading || !report) return;
    // Matching by name makes the order of the form's parameters irrelevant, and the upper-casing
    // makes "@RefNum" and "@REFNUM" the same. Parameters with other names keep what they have.
    for (ParameterField &field : report->parameters()) {
        const QString name = field.Name().toUpper();
        if (name == QLatin1String("@REVENUEID"))
            field.SetCurrentValue(Prog.CurrentRevenueID);
        else if (name == QLatin1String("@REFNUM"))
            field.SetCurrentValue(RefNum);
        else if (name == QLatin1String("@ITEMID"))
            field.SetCurrentValue(ItemID);
    }
    // The last three values are empty. cmdPrint_Click passes the request, hospital and patient
    // numbers of its row there, but this method is given only a reference and an item.
    ModFunc::ShowReport(false, QStringLiteral("Exam Request Form"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
}
