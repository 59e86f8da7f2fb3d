/*
 * Runs the three commands that end an assessment and reports to the window what to do next.
 * RunAssessCommand first lets checkCommand look at the entry, then asks for the administrator, and
 * only then hands a copy of the entry to SaveCashAssessment. The save's result is settled by
 * LearnEndAfterLoss before it is read, because printing may follow only an assessment known to be
 * kept. Work after the commit goes through charges::AfterCommit, so that its failure becomes a
 * message and not an exception. The shared settings in Prog decide which checks and gates apply.
 */
#include "assessment/assess_commands.h"

#include "assessment/assess_printing.h"
#include "assessment/statements.h"
#include "charges/save_command.h"
#include "common/chargeslip.h"
#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

using common::Prog;
using platform::vb::Trim;

namespace assessment {

namespace {

// Only builds the refusal: checkCommand shows nothing itself, and RunAssessCommand both shows it
// and passes it on to the window.
charges::Refusal commandRefusal(const QString &message, int icon, const QString &title, const QString &focus)
{
    charges::Refusal r;
    r.message = message;
    r.style = icon;
    r.title = title;
    r.focus = focus;
    return r;
}

// The command's own checks, in their order: the reason (Save asks it only
// of a patient who is not a walk-in), then for Save and Save/Print the
// requesting doctor's code and name.
std::optional<charges::Refusal> checkCommand(const AssessmentEntry &form, AssessCommand command)
{
    // A walk-in under Save/Print is asked for the reason, while the same walk-in under Save is
    // not. With SetupImagingReason off nobody is asked; a reason of blanks counts as none.
    const bool asksReason = command != AssessCommand::Save || form.header.patientType != PatientType::WalkIn;
    if (asksReason && Prog.SetupImagingReason && Trim(form.header.reason).isEmpty())
        return commandRefusal(QStringLiteral("No chief complaint or purpose of request is indicated. "
                                             "Interpretations can be entered only after this information is "
                                             "provided in the request."),
                              platform::vbInformation, QStringLiteral("MESSAGE"),
                              QStringLiteral("txtReason"));
    // Has to stand before the doctor checks: an empty doctor code is filled with "0" only later,
    // in RunAssessCommand, so a quotation without a doctor would be refused here.
    if (command == AssessCommand::RequestQuotation) return std::nullopt;
    // The code "0" skips the look-up but not the name check below, so Save with "0" and a blank
    // name is still refused.
    if (form.header.doctorId != QLatin1String("0") && !ModFunc::DoctorExists(form.header.doctorId))
        return commandRefusal(QStringLiteral("Please enter patient's requesting doctor"),
                              platform::vbExclamation, common::ProgramTitle, QString());
    if (Trim(form.header.doctorName).isEmpty())
        return commandRefusal(QStringLiteral("Pls verify the doctor name."), platform::vbInformation,
                              QStringLiteral("Message"), QStringLiteral("txtDoctor"));
    return std::nullopt;
}

// A step after the assessment is committed: its failure is told, and the
// command still ends as a saved one.
void afterSaving(const QString &what, const QString &number, const std::function<void()> &step)
{
    // The three texts are filled in with one arg call, so a percent sign inside the error text is
    // not taken for another place to fill.
    if (const auto error = charges::AfterCommit(step))
        platform::MsgBox(QStringLiteral("The assessment was saved under number %1, but %2 failed: %3")
                             .arg(number, what, *error),
                         platform::vbExclamation, common::ProgramTitle);
}

} // namespace

bool OffersQuotation()
{
    // An exact comparison, case included. RunAssessCommand does not ask this itself, so the caller
    // has to before it offers the command.
    return Prog.ClientCode == QLatin1String("ZORP");
}

AssessCommandOutcome RunAssessCommand(const AssessmentEntry &entry, AssessCommand command,
                                      charges::SectionPort *sections)
{
    // Handed back unchanged by an early return, this means nothing saved and the window left open.
    AssessCommandOutcome outcome;
    std::optional<charges::Refusal> refusal;
    try {
        // The doctor look-up can throw; caught here, it ends the command before anything is drawn
        // or written.
        refusal = checkCommand(entry, command);
    } catch (const std::exception &e) {
        platform::MsgBox(
            QStringLiteral("There was a problem checking the requesting doctor (%1). Nothing was "
                           "saved. Please contact IT Department.")
                .arg(platform::ErrorText(e)),
            platform::vbCritical, common::ProgramTitle);
        return outcome;
    }
    if (refusal) {
        charges::ShowRefusal(*refusal);
        outcome.refusal = refusal;
        return outcome;
    }
    // Comes after the checks, so nobody is asked to authorize a command they already refuse.
    // Without the authorization the outcome carries no refusal, and nothing is saved.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return outcome;

    // A copy, since the entry is const and the doctor filled in below must reach the save, the
    // printing and the outcome alike.
    AssessmentEntry form = entry;
    if (command == AssessCommand::RequestQuotation && form.header.doctorId.isEmpty()) {
        // A quotation needs no requesting doctor: the save's doctor check
        // passes on "0".
        form.header.doctorId = QStringLiteral("0");
        form.header.doctorName = QStringLiteral(" ");
        outcome.doctorId = form.header.doctorId;
        outcome.doctor = form.header.doctorName;
    }

    charges::SaveOutcome saved = SaveCashAssessment(form, sections);
    // SaveCashAssessment shows no message for a connection lost at the commit; that case is
    // settled here, so this must run before endUnknown, refusal and saved are read.
    charges::LearnEndAfterLoss(saved, QStringLiteral("assessment"), QStringLiteral("assessment number"));
    if (saved.endUnknown) {
        // Whether it was kept is not known: nothing follows that could save
        // or revoke it twice.
        outcome.endUnknown = true;
        return outcome;
    }
    // The save has already shown this refusal; it is copied only so that the window can place the
    // focus.
    outcome.refusal = saved.refusal;
    if (saved.saved) {
        outcome.saved = true;
        // Set before the printing and not taken back: the assessment is committed, so a paper that
        // fails to print must not leave the window open for a second save.
        outcome.closeWindow = true;
        outcome.number = saved.slip;
        switch (command) {
        case AssessCommand::Save:
            common::LogRemark(QStringLiteral("Click Save; "));
            break;
        case AssessCommand::SaveAndPrint:
            common::LogRemark(QStringLiteral("Click Save and Print; "));
            afterSaving(QStringLiteral("printing its charge slip"), saved.slip,
                        [&] { PrintChargeSlipNewFormat(saved.slip, form.header.idNum); });
            outcome.clearSurname = true;
            break;
        case AssessCommand::RequestQuotation:
            common::LogRemark(QStringLiteral("Click Save and Print; "));
            afterSaving(QStringLiteral("printing the quotation"), saved.slip,
                        [&] { PrintQuotation(saved.slip, form.header.idNum); });
            outcome.clearSurname = true;
            break;
        }
    }
    if (command == AssessCommand::RequestQuotation) {
        // A quotation is no assessment to be paid: whatever the printing
        // did, its lines are revoked at once.
        if (const auto error = charges::AfterCommit([&] {
                common::Run(sql::RevokeAssessment(QStringLiteral("NULL"), saved.slip, Prog.CurrentRevenueID));
            }))
            platform::MsgBox(
                QStringLiteral("The quotation %1 could not be revoked: %2. Please revoke it in the "
                               "assessment status window.")
                    .arg(saved.slip, *error),
                platform::vbExclamation, common::ProgramTitle);
        common::LogRemark(QStringLiteral("Request Quote; "));
    }
    // Reached after a refused or failed save too, but not from the early returns above, which
    // leave the charge slip numbers as they stand.
    if (Prog.SetupUnifiedSections) StoredProcs::ClearChargeSlipNumbers();
    return outcome;
}

} // namespace assessment
