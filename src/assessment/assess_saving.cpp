/*
 * Checks a cash assessment, draws its number and writes it in one transaction. SaveCashAssessment
 * leads: CheckAssessment reads without writing, NextAssessmentNum draws the number on its own, and
 * AssessmentWriter then writes the mark, the e-mail addresses, the lines with their readers' fees
 * and the audit row. Inside the transaction a problem is thrown, so that WriteInOneTransaction can
 * end the whole save as refused or failed. The step text is set ahead of the work it names and
 * tells the clerk where a save stopped. Refusals carry the focus or grid cell to which the window
 * returns.
 */
#include "assessment/assess_saving.h"

#include "charges/assessment_number.h"
#include "charges/save_checks.h"
#include "charges/save_command.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/chargeslip.h"
#include "common/checks.h"
#include "common/doctors.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/database/database.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"

#include <algorithm>

using common::Prog;
using platform::vb::Trim;
using platform::vb::Val;

namespace assessment {

namespace {

// The grid's code and quantity columns, where the entry box opens on a
// refused line.
constexpr int CodeColumn = 2;
constexpr int QuantityColumn = 5;

// Leaves row, column and the e-mail panel alone; callers that point at a grid cell or open the
// panel set these on the result.
charges::Refusal refusalOf(const QString &message, int icon, const QString &title, const QString &focus = {})
{
    charges::Refusal r;
    r.message = message;
    r.style = icon;
    r.title = title;
    r.focus = focus;
    return r;
}

QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("MM/dd/yyyy"));
}

// The amount as a line carries it: "0.00" with two decimals; a doctor's
// line without an amount goes as 0.00, as the server reads an empty money.
QString lineAmount(const QString &cell)
{
    const QString amount = charges::AmountText(cell);
    return Trim(amount).isEmpty() ? QStringLiteral("0.00") : amount;
}

// What the client adds after the queue number: at VX an empty value and
// the rad-tech, at BEX the rad-tech, elsewhere nothing.
QStringList clientValues(const AssessmentEntry &form)
{
    // These values are passed on by position, which is why VX needs its empty value in front of
    // the rad-tech.
    if (Prog.ClientCode == QLatin1String("VX")) return {QString(), form.header.radTechId};
    if (Prog.ClientCode == QLatin1String("BEX")) return {form.header.radTechId};
    return {};
}

// Writes the assessment under `number` (drawn before), inside the caller's
// transaction.
class AssessmentWriter {
public:
    // Keeps references to the form, the sections and the step text, so the writer must not outlive
    // them; SaveCashAssessment uses it as a temporary within one call.
    AssessmentWriter(const AssessmentEntry &form, charges::SectionPort &sections, QString &step,
                     const QString &number)
        : form_(form), sections_(sections), step_(step), name_(PatientName(form)), number_(number)
    {
    }

    // Expects an open transaction. Any exception is left to pass through, since catching one here
    // would let a half-written assessment be committed.
    void Run(charges::SaveOutcome &out)
    {
        out.slip = number_;
        step_ = QStringLiteral("writing the save's mark");
        // Written in the same transaction as the lines, so the mark is kept exactly when the
        // assessment is; that is what lets a save be settled after a connection lost at the
        // commit.
        charges::WriteSaveToken(out, number_);
        // Must run before the lines: it sets emailCharge_, which writeLine passes with each entry,
        // and it can still refuse the save.
        storeEmailAddresses();
        for (const AssessmentLine &line : form_.lines)
            if (!line.code.isEmpty()) writeLine(line);
        step_ = QStringLiteral("writing the audit row");
        common::Run(
            charges::sql::LogUserUpdate(charges::RecordingUser(), Prog.CurrentSectionForm,
                                        QStringLiteral("ASSESSMENT ENTRY; HOSPNUM:") + form_.header.hospNum));
    }

private:
    void storeEmailAddresses()
    {
        step_ = QStringLiteral("checking the e-mail charges");
        emailCharge_ = ChargesEmailResult(form_);
        // Without an e-mail charge the method stops here, and addresses stored earlier for this
        // hospital number are neither deleted nor replaced.
        if (!emailCharge_) return;
        // The first box itself must be filled; an address in the second box alone is refused.
        if (form_.header.emails.isEmpty() || Trim(form_.header.emails.first()).isEmpty()) {
            charges::Refusal r =
                refusalOf(QStringLiteral("Atleast 1 email address is required."), platform::vbInformation,
                          lookups::AppTitle, QStringLiteral("txtEmailAdd"));
            r.showEmailPanel = true;
            // Thrown and not returned, because the transaction is already open and has to be
            // undone; the number drawn stays spent.
            throw charges::SaveRefused{r};
        }
        step_ = QStringLiteral("storing the e-mail addresses");
        const QString hospNum = Trim(form_.header.hospNum);
        // Deleting first makes the new list replace the old one for this hospital number. Both
        // statements use the OutPatient kind, whatever the patient's type, and must keep naming
        // the same one.
        common::Run(charges::sql::DeleteEmailAddresses(common::RequestKind::OutPatient, hospNum));
        // The index goes with the address, so a blank box leaves a gap: boxes 0 and 2 filled are
        // stored as 0 and 2.
        for (int i = 0; i < form_.header.emails.size(); ++i)
            if (!Trim(form_.header.emails.at(i)).isEmpty())
                common::Run(charges::sql::SaveEmailAddress(common::RequestKind::OutPatient, hospNum, number_,
                                                           form_.header.emails.at(i), i));
    }

    void writeLine(const AssessmentLine &line)
    {
        step_ = QStringLiteral("line %1 (%2)").arg(line.row).arg(Trim(line.code));
        // Has to come before Current() below: with unified sections the lines may belong to
        // different sections, and the type and revenue ID would otherwise be those of the section
        // entered before.
        if (Prog.SetupUnifiedSections) charges::EnterSectionOf(sections_, line.department);
        const charges::SectionFacts current = sections_.Current();
        QString reader = line.readerId, fee = line.readerFee;
        if (reader == QLatin1String("0") && fee == QLatin1String("0")) reader = fee = QString();
        // "0" is no reader: the fee priced with the exam stays in its cell,
        // uncharged (and out of the total), until a reader is named.
        if (!charges::NamesDoctor(reader)) reader.clear();
        const bool xray = current.form == QLatin1String("XRAY");
        // The statement takes its values by position: these 14, then 7 films, then 6 more from the
        // reason to the reader, 27 in all. A value added or dropped shifts those behind it.
        QStringList v = {current.gtype,
                         name_,
                         dateText(StoredProcs::GetServerDate()),
                         line.department,
                         line.code,
                         line.quantity,
                         lineAmount(line.amount),
                         charges::RecordingUser(),
                         number_,
                         Trim(form_.header.idNum),
                         Trim(form_.header.hospNum),
                         form_.header.doctorId,
                         form_.header.doctorName,
                         current.revenueId};
        // Outside the XRAY form seven empty values still go in, to keep the later positions.
        // value(i) gives an empty text where the line holds fewer films.
        for (int i = 0; i < 7; ++i)
            v << (xray ? line.films.value(i) : QString());
        v << Trim(form_.header.reason) << Trim(form_.header.history) << QStringLiteral("0")
          << QStringLiteral("0") << form_.header.remarks << reader;
        // emailCharge_ is one answer for the whole assessment: a single line with the fee sets it
        // on every entry written. The queue number stays empty unless RisSetting10 is on.
        common::Run(charges::sql::AssessmentEntry(v, Prog.RisSetting10 ? Prog.QueueNumberDefault : QString(),
                                                  emailCharge_, clientValues(form_)));
        // A line with reader "0" and fee "150.00" ends here: its entry is written with an empty
        // reader, and no doctor entry follows.
        if (reader.isEmpty() || fee.isEmpty()) return;
        step_ = QStringLiteral("line %1 (%2), the reader's fee").arg(line.row).arg(Trim(line.code));
        // A second row under the same number, for the reader as department "MD" with quantity 1.
        // Its order differs from the list above: here the hospital number stands before the ID
        // number.
        common::Run(charges::sql::AssessmentEntryDoctor(
            {current.gtype, name_, dateText(platform::vb::Now()), QStringLiteral("MD"), reader,
             QStringLiteral("1"), fee, charges::LoggedInEmployee(), number_, Trim(form_.header.hospNum),
             Trim(form_.header.idNum), form_.header.doctorId, charges::Backticked(form_.header.doctorName),
             reader, fee}));
    }

    const AssessmentEntry &form_;
    charges::SectionPort &sections_;
    QString &step_;
    const QString name_;
    const QString number_;
    // Set by storeEmailAddresses and read by writeLine; false until then.
    bool emailCharge_ = false;
};

} // namespace

QString PatientName(const AssessmentEntry &form)
{
    // "Cruz", "Ana" and no middle name give "Cruz, Ana " with the blank at the end.
    return Trim(form.header.lastName) + QStringLiteral(", ") + Trim(form.header.firstName) +
           QLatin1Char(' ') + Trim(form.header.middleName);
}

std::optional<charges::Refusal> CheckAssessment(const AssessmentEntry &form)
{
    // With all three names blank PatientName gives a comma and two blanks, which trims to the ","
    // compared here.
    if (PatientName(form).trimmed() == QLatin1String(","))
        return refusalOf(QStringLiteral("Please enter the patient's lastname."), platform::vbExclamation,
                         common::ProgramTitle, QStringLiteral("txtSname"));
    const bool anyEntry = std::any_of(form.lines.begin(), form.lines.end(),
                                      [](const AssessmentLine &l) { return !l.particular.isEmpty(); });
    if (!anyEntry)
        return refusalOf(QStringLiteral("There are no entries to be saved."), platform::vbExclamation,
                         lookups::AppTitle);
    // Asked of a quotation too, whose own command checks leave the code out. The look-up may
    // throw; CheckingReads in SaveCashAssessment takes that up before a number is drawn.
    if (form.header.doctorId != QLatin1String("0") && !ModFunc::DoctorExists(form.header.doctorId))
        return refusalOf(QStringLiteral("Please enter patient's requesting doctor"), platform::vbExclamation,
                         common::ProgramTitle, QStringLiteral("txtDoctorID"));
    for (const AssessmentLine &l : form.lines) {
        if (l.code.isEmpty()) continue;
        // A typing slip is told here, in the clerk's words, rather than by
        // the server after the number is drawn; doctor lines too.
        if (l.unconfirmed) {
            charges::Refusal r = refusalOf(charges::CodeNotLookedUpText(l.code, l.row),
                                           platform::vbInformation, common::ProgramTitle);
            r.row = l.row;
            r.col = CodeColumn;
            return r;
        }
        // The reader's fee is tested only where a reader is named, because otherwise writeLine
        // never writes it.
        const auto outOfRange = charges::ChargeLineOutOfRange(
            l.particular, l.quantity, l.amount, charges::NamesDoctor(l.readerId) ? l.readerFee : QString());
        if (outOfRange) {
            charges::Refusal r =
                refusalOf(outOfRange->message, platform::vbExclamation, common::ProgramTitle);
            r.row = l.row;
            // The check tells which value was out of range, and Column turns that into its place
            // in the assessment grid, so the entry box opens on the right cell.
            r.col = outOfRange->Column(common::AssessmentColumns());
            return r;
        }
        // Doctor lines may carry a zero quantity or amount. The skip stands after the two checks
        // above so that those still cover them.
        if (charges::IsDoctorDepartment(l.department)) continue;
        // Val gives 0 for an empty text, so a missing quantity is refused like a typed "0";
        // quantity "2" with amount "0.00" is refused as well.
        if (Val(l.quantity) == 0 || Val(charges::AmountText(l.amount)) == 0) {
            charges::Refusal r = refusalOf(QStringLiteral("Please enter the quantity for the exam ") +
                                               l.particular + QLatin1Char('.'),
                                           platform::vbExclamation, common::ProgramTitle);
            r.row = l.row;
            r.col = QuantityColumn;
            return r;
        }
    }
    return std::nullopt;
}

QString NextAssessmentNum(platform::Connection &db, PatientType type)
{
    if (Prog.ClientCode == QLatin1String("PENKO")) {
        // The section's slip counter, as read: the out-patient option draws
        // from OPDSlip, walk-ins and in-patients from IPDSlip.
        const common::ChargeSlipDraw draw =
            common::DrawChargeSlip(db, common::CurrentChargeSlipContext(), type != PatientType::OutPatient);
        // An empty number reports that none was drawn and leaves Prog untouched;
        // SaveCashAssessment turns it into a failure.
        if (draw.number.isEmpty()) return {};
        Prog.ChargeSlipNumber = draw.counterText;
        // keptIn points to a member of Prog and may be null, in which case only ChargeSlipNumber
        // is updated. Neither is set back here if the save fails later.
        if (draw.keptIn) Prog.*draw.keptIn = draw.number;
        return draw.number;
    }
    return charges::DrawAssessmentNumber(db, Prog.CurrentRevenueID);
}

bool ChargesEmailResult(const AssessmentEntry &form)
{
    // With the setting off no line is looked up; with it on the search stops at the first line
    // that is charged.
    if (!Prog.RisSetting2) return false;
    return std::any_of(form.lines.begin(), form.lines.end(), [](const AssessmentLine &l) {
        return !l.department.isEmpty() && !l.code.isEmpty() &&
               StoredProcs::IsEmailCharge(l.department, l.code);
    });
}

QString SaveFailureText(const QString &step, const QString &error)
{
    // Fills an outcome only to borrow the wording of FailureMessage; it never leaves this
    // function.
    charges::SaveOutcome failed;
    failed.failedStep = step;
    failed.error = error;
    return charges::FailureMessage(failed, QStringLiteral("saving the assessment"));
}

charges::SaveOutcome SaveCashAssessment(const AssessmentEntry &form, charges::SectionPort *sections)
{
    charges::SaveOutcome out;
    std::optional<charges::Refusal> refusal;
    // False means the checks could not be carried out, with the reason in out.error; a refusal
    // means they ran and found something. Both end the save before a number is spent.
    if (!charges::CheckingReads([&] { refusal = CheckAssessment(form); }, out)) {
        platform::MsgBox(
            QStringLiteral("There was a problem checking the assessment (%1). Nothing was saved. Please "
                           "contact IT Department.")
                .arg(out.error),
            platform::vbCritical, common::ProgramTitle);
        return out;
    }
    if (refusal) {
        charges::ShowRefusal(*refusal);
        out.refusal = refusal;
        return out;
    }
    charges::SectionPort &port = sections ? *sections : charges::ProgramSections();
    // The number is drawn, and the counter let go, before the assessment's
    // transaction begins: a workstation that stops in the middle of its
    // save holds no other assessment up. A save that then fails or is
    // refused leaves its number spent.
    QString number;
    try {
        number = NextAssessmentNum(common::Db(), form.header.patientType);
        // Thrown inside the try so that an empty number takes the same way out as a database
        // error: one message, and nothing written.
        if (number.isEmpty())
            throw platform::DbError(50002, QStringLiteral("No assessment number could be drawn."));
    } catch (const std::exception &e) {
        out.failedStep = QStringLiteral("drawing the assessment number");
        out.error = platform::ErrorText(e);
        platform::MsgBox(SaveFailureText(out.failedStep, out.error), platform::vbCritical,
                         common::ProgramTitle);
        return out;
    }
    // Replaces the whole outcome, so whatever was put into out earlier is lost; the number is
    // therefore set again below for a save that was not kept.
    out = charges::WriteInOneTransaction([&](QString &step, charges::SaveOutcome &drawn) {
        AssessmentWriter(form, port, step, number).Run(drawn);
    });
    // The caller holds the number drawn, a refused or failed save's too.
    if (!out.saved) out.slip = number;
    // Tested first, so that no refusal or failure message is shown while the end of the save is
    // still open; RunAssessCommand settles it through LearnEndAfterLoss.
    if (out.lostAtCommit) {
        // The connection went with the commit: what its mark told (or that
        // it could not be read) is the command's to tell.
    } else if (out.refusal) {
        charges::ShowRefusal(*out.refusal);
    } else if (out.Failed()) {
        platform::MsgBox(SaveFailureText(out.failedStep, out.error), platform::vbCritical,
                         common::ProgramTitle);
    }
    return out;
}

} // namespace assessment
