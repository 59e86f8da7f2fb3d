#include "charges/save_command.h"

#include "charges/fund.h"
#include "charges/request_forms.h"
#include "common/chargeslip.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"

using common::Prog;
using platform::vb::Trim;

namespace charges {

namespace {

// The administrator gate, where the section asks for it. The in-patient
// Save&Print at BEX spares users with a six-character code; the charges are
// then recorded under that user, not under whoever passed the gate last.
bool passGate(const CommandStyle &style)
{
    if (!Prog.SetupLoginID) return true;
    const QString employee = common::UserEmployeeCode();
    if (style.gateSparesSixCharacterCodesAtBEX && Prog.ClientCode == QLatin1String("BEX") &&
        employee.size() == 6) {
        Prog.AuthorizedEmployeeCode = employee;
        return true;
    }
    return ModFunc::AuthorizeAdministrator();
}

void clearSlipNumbersOfUnifiedSections()
{
    if (Prog.SetupUnifiedSections) StoredProcs::ClearChargeSlipNumbers();
}

void showFundDetails(const RequestSnapshot &s, FundService *fund)
{
    if (inPatient(s) || !fund || !common::TextToBool(Prog.HospitalPDAF).value_or(false)) return;
    if (!fund->CheckCompanyFund(Trim(s.stayNumber))) return;
    fund->ShowFundDetails(Trim(s.hospNo), Trim(s.stayNumber),
                          s.sname + QStringLiteral(", ") + s.fname + QStringLiteral(" [ ") + s.hospNo +
                              QStringLiteral(" ]"));
}

// A step after the commit that failed: the request stays saved, and the
// clerk is told so and what failed.
void tellAfterCommit(const QString &number, const QString &what, const std::optional<QString> &error)
{
    if (!error) return;
    platform::MsgBox(
        QStringLiteral("The request was saved under charge slip %1, but %2: %3").arg(number, what, *error),
        platform::vbExclamation, common::ProgramTitle);
}

void print(const RequestSnapshot &s, const SaveOutcome &saved)
{
    if (inPatient(s)) {
        PrintRequestForm(s, saved.slip);
        return;
    }
    // The site's own forms are the cost-center slip of GELDAN; a section set
    // up for them elsewhere prints the ordinary forms.
    if (Prog.SetupClientForm && Prog.ClientCode == QLatin1String("GELDAN")) {
        PrintSiteRequestForm(s, saved.slip);
        return;
    }
    PrintRequestForm(s, saved.slip);
    if (Prog.SetupSeparateRFCS && !saved.readerFeeSlip.isEmpty())
        PrintChargeSlipNewFormat(s, saved.readerFeeSlip);
}

} // namespace

const CommandStyle &StyleOf(common::RequestKind kind, CommandKind command)
{
    static const CommandStyle inPatientSave{QStringLiteral("SAVE IN-PATIENT REQUEST; HOSPNUM:"),
                                            QStringLiteral("Click Save; ")};
    static const CommandStyle outPatientSave{QStringLiteral("SAVE OPD REQUEST; HOSPNUM:"),
                                             QStringLiteral("Click Save; ")};
    // The in-patient printing writes its own remark.
    static const CommandStyle inPatientPrint{QStringLiteral("SAVE/PRINT IPD REQUEST; HOSPNUM:"), QString(),
                                             true, false, true};
    static const CommandStyle outPatientPrint{QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:"),
                                              QStringLiteral("Click Save and Print; "), true, true};
    const bool print = command == CommandKind::SaveAndPrint;
    if (kind == common::RequestKind::InPatient) return print ? inPatientPrint : inPatientSave;
    return print ? outPatientPrint : outPatientSave;
}

void ShowRefusal(const Refusal &refusal)
{
    platform::MsgBox(refusal.message, refusal.style, refusal.title);
}

void LearnEndAfterLoss(SaveOutcome &outcome, const QString &what, const QString &numberName)
{
    if (outcome.endUnknown && !outcome.lostAtCommit) {
        // The disk refused part of the commit and no later one reached it:
        // no look can tell yet, and the window keeps Save disabled.
        platform::MsgBox(FailureMessage(outcome, QStringLiteral("saving the ") + what), platform::vbCritical,
                         common::ProgramTitle);
        return;
    }
    if (!outcome.lostAtCommit) return;
    const bool learned = common::AskWhileSaveEndNotKnown(what, [&]() -> std::optional<QString> {
        if (LookUpSaveToken(outcome)) return std::nullopt;
        return outcome.error;
    });
    if (!learned) return;
    platform::MsgBox(EndLearnedMessage(outcome, what, numberName),
                     outcome.saved ? platform::vbInformation : platform::vbExclamation, common::ProgramTitle);
}

CommandOutcome RunSaveCommand(const RequestSnapshot &snapshot, CommandKind command, SavePorts &ports)
{
    CommandOutcome outcome;
    const CommandStyle &style = StyleOf(snapshot.kind, command);
    RequestSnapshot s = snapshot;
    if (ChecksReason(s) && ports.getDiagnosis) ports.getDiagnosis(s);

    // A refusal of the command's own checks or of the gate leaves everything
    // as it was, the per-section slip numbers too.
    std::optional<Refusal> commandRefusal;
    SaveOutcome failedRead;
    if (!CheckingReads([&] { commandRefusal = CheckCommand(s, command); }, failedRead)) {
        platform::MsgBox(FailureMessage(failedRead), platform::vbCritical, common::ProgramTitle);
        return outcome;
    }
    if (commandRefusal) {
        ShowRefusal(*commandRefusal);
        outcome.refusal = commandRefusal;
        return outcome;
    }
    if (!passGate(style)) return outcome;

    SavePlan plan;
    if (!CheckingReads([&] { plan = PlanSave(s, ports.Sections()); }, failedRead)) {
        platform::MsgBox(FailureMessage(failedRead), platform::vbCritical, common::ProgramTitle);
        clearSlipNumbersOfUnifiedSections();
        return outcome;
    }
    if (plan.refusal) {
        ShowRefusal(*plan.refusal);
        outcome.refusal = plan.refusal;
        clearSlipNumbersOfUnifiedSections();
        return outcome;
    }
    if (!plan.droppedLines.isEmpty()) {
        platform::MsgBox(DroppedLinesNotice(plan.droppedLines), platform::vbInformation,
                         common::ProgramTitle);
        // The log-in row may have changed while the message was open: the
        // save reads it again.
        plan.readWithChecks.reset();
    }

    const QString auditRemark = style.auditText + s.hospNo + QStringLiteral("; IDNUM:") + s.stayNumber;
    SaveOutcome saved = SaveRequest(s, plan, ports, auditRemark);
    LearnEndAfterLoss(saved, QStringLiteral("request"), QStringLiteral("slip"));
    if (saved.endUnknown) {
        outcome.endUnknown = true;
        return outcome;
    }
    if (!saved.saved) {
        if (saved.lostAtCommit) {
            // Told already: nothing of it was kept.
        } else if (saved.refusal) {
            ShowRefusal(*saved.refusal);
            outcome.refusal = saved.refusal;
        } else {
            platform::MsgBox(FailureMessage(saved), platform::vbCritical, common::ProgramTitle);
        }
        clearSlipNumbersOfUnifiedSections();
        return outcome;
    }
    outcome.saved = true;
    outcome.number = saved.slip;
    outcome.readerFeeSlip = saved.readerFeeSlip;

    // Everything below comes after the commit: nothing shown or printed can
    // leave a request half-written, and the window closes whatever happens
    // here, so a second click cannot charge the request again.
    outcome.closeWindow = true;
    const auto remark = [&] { common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, style.remark); };
    tellAfterCommit(saved.slip, QStringLiteral("the company fund details could not be shown"),
                    AfterCommit([&] { showFundDetails(s, ports.Fund()); }));
    if (!style.remarkAfterPrinting && !style.remark.isEmpty())
        tellAfterCommit(saved.slip, QStringLiteral("the action remark could not be written"),
                        AfterCommit(remark));
    if (style.prints) {
        if (const auto error = AfterCommit([&] { print(s, saved); }))
            platform::MsgBox(PrintingFailedMessage(false, saved.slip, *error), platform::vbExclamation,
                             common::ProgramTitle);
    }
    if (style.remarkAfterPrinting)
        tellAfterCommit(saved.slip, QStringLiteral("the action remark could not be written"),
                        AfterCommit(remark));
    tellAfterCommit(saved.slip, QStringLiteral("the section's charge-slip numbers could not be cleared"),
                    AfterCommit(clearSlipNumbersOfUnifiedSections));
    return outcome;
}

std::optional<QString> AfterCommit(const std::function<void()> &step)
{
    try {
        step();
        return std::nullopt;
    } catch (...) {
        return platform::CurrentError().Description;
    }
}

QString PrintingFailedMessage(bool sentForPayment, const QString &number, const QString &error)
{
    if (sentForPayment)
        return QStringLiteral("The request was sent for payment under assessment number %1, but its forms "
                              "could not be printed: %2\nDo not send it again: the cashier has it under that "
                              "number.")
            .arg(number, error);
    return QStringLiteral(
               "The request was saved under charge slip %1, but its forms could not be printed: %2\n"
               "Do not save it again: print its charge slip from the Request Status board.")
        .arg(number, error);
}

} // namespace charges
