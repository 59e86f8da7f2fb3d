/*
 * Checks a late charge, saves it in one transaction and prints it when asked. RunReceivableCommand
 * drives the whole course: the reason and doctor checks, the administrator gate, CheckReceivable,
 * SaveReceivable, then the steps after the commit. Inside the transaction a ReceivableWriter draws
 * one slip number and sends each coded line down one of three ways: exam, doctor's charge or stock
 * item. CheckReceivable must route lines as the writer does, or a line could pass the checks and
 * be refused halfway through the save. The section, its set-up and the per-section slip numbers
 * are shared through Prog.
 */
#include "receivables/receivable_saving.h"

#include "charges/request_saver.h"
#include "charges/save_checks.h"
#include "charges/save_command.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/chargeslip.h"
#include "common/clsfunction.h"
#include "common/doctors.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"
#include "receivables/receivable_printing.h"
#include "receivables/saving_statements.h"
#include "receivables/statements.h"

using charges::SaveLine;
using common::Prog;
using platform::vb::Trim;
using platform::vb::Val;

namespace receivables {

namespace {

bool endsInDigit(const QString &text)
{
    return !text.isEmpty() && text.back() >= QLatin1Char('0') && text.back() <= QLatin1Char('9');
}

bool chargedDoctorLine(const QString &department)
{
    return department == QLatin1String("MD") || department == QLatin1String("RS");
}

QString lineTitle(const SaveLine &line)
{
    return QStringLiteral("line %1 (%2 %3)").arg(line.row).arg(Trim(line.code), Trim(line.exam));
}

// The window's grid: the out-patient grid's columns 1 to 33.
const common::GridColumns &columns()
{
    return common::ReceivableColumns();
}

// Writes one request's statements and is meant for one Run, since each Run draws a new slip
// number. It holds references to the request, the outcome and the step text, so all three must
// outlive it. The step is set before the work it names, so when a statement throws it still tells
// what was under way.
class ReceivableWriter {
public:
    ReceivableWriter(const LateCharge &r, charges::SaveOutcome &out, QString &step)
        : r_(r), out_(out), step_(step)
    {
    }

    void Run()
    {
        step_ = QStringLiteral("drawing the charge slip");
        // A late charge goes on an out-patient slip whatever the patient.
        slip_ = StoredProcs::RequireChargeSlipNumber(false);
        // The mark, the charges and the stock cards written below all carry this number, so it has
        // to be drawn before them.
        out_.slip = slip_;
        step_ = QStringLiteral("writing the save's mark");
        charges::WriteSaveToken(out_, slip_);
        const QString section = Prog.CurrentRevenueID;
        for (const SaveLine &line : r_.lines) {
            if (line.code.isEmpty()) continue;
            // The order of the tests decides the way: with section XR current, a line of XR is an
            // exam, one of MD or RS a doctor's charge, and one of another department a stock item,
            // which needs a location.
            if (line.department == section)
                chargeExam(line);
            else if (chargedDoctorLine(line.department))
                chargeDoctor(line);
            else
                chargeItem(line);
        }
        step_ = QStringLiteral("closing the patient's late charges in billing");
        common::Run(sql::UpdateReceivableOtherInfo(Trim(r_.idNum)));
    }

private:
    QStringList films(const SaveLine &line) const
    {
        // Only the XRAY form records film counts. Elsewhere each count becomes an empty value
        // instead of being dropped, because the charge statements take a fixed number of values in
        // a fixed order.
        const bool counted = Prog.CurrentSectionForm == QLatin1String("XRAY");
        QStringList v;
        for (const QString &count : line.film)
            v << (counted ? count : QString());
        return v;
    }

    void chargeExam(const SaveLine &line)
    {
        step_ = QStringLiteral("charging ") + lineTitle(line);
        const QString amount = charges::AmountText(line.amount);
        const QString portable = QString::number(r_.portable);
        // Both lists put the films before the doctor's name. With seven film counts the
        // admission's list has 11 + 7 + 5 = 23 values and the out-patient's 10 + 7 + 4 = 21, the
        // numbers the statements take; adding or moving a value shifts all that follow.
        if (ChargedAsAdmission(r_.idNum)) {
            QStringList v = {Prog.CurrentGtype,
                             Trim(r_.idNum),
                             line.code,
                             line.exam,
                             line.quantity,
                             amount,
                             Trim(r_.hospNum),
                             Trim(r_.doctorId),
                             Trim(r_.roomNo),
                             charges::RecordingUser(),
                             slip_};
            v += films(line);
            v << QString() << r_.doctor << QString() << portable << line.department;
            common::Run(sql::SaveInCharge(v));
            return;
        }
        // This list differs in order as well as length: quantity and amount follow the code
        // without the exam's name, the room comes last before the films, and the patient's numbers
        // go in as typed instead of trimmed.
        QStringList v = {
            Prog.CurrentGtype,        r_.idNum, line.code, line.quantity, amount, r_.hospNum, r_.doctorId,
            charges::RecordingUser(), slip_,    r_.roomNo};
        v += films(line);
        v << QString() << r_.doctor << portable << line.department;
        common::Run(sql::SaveOutCharge(v));
    }

    void chargeDoctor(const SaveLine &line)
    {
        step_ = QStringLiteral("charging the doctor's ") + lineTitle(line);
        common::Run(
            sql::DoctorCharge(DoctorLineOfAdmission(r_.idNum) ? QStringLiteral("I") : QStringLiteral("O"),
                              {slip_, r_.idNum, line.code, charges::AmountText(line.amount),
                               charges::RecordingUser(), line.department}));
    }

    void chargeItem(const SaveLine &line)
    {
        // The checks refused a line without a stock location; one that got
        // here all the same is refused, and nothing of the request is kept.
        if (line.location.isEmpty()) throw charges::SaveRefused{unchargeable(line)};
        const QString amount = charges::AmountText(line.amount);
        step_ = QStringLiteral("the stock card of ") + lineTitle(line);
        // Quantity and amount go to the card as numbers through Val, but into the request row as
        // text. Both writes are in the same transaction, so neither stays without the other.
        ModFunc::AppendStockCard(line.inventoryCode, r_.hospNum, r_.admNo, line.code, slip_,
                                 Val(line.quantity), Val(amount), QString(), line.location, r_.roomNo);
        step_ = QStringLiteral("charging ") + lineTitle(line);
        common::Run(sql::SaveRequestOnly({Prog.CurrentRevenueID, r_.hospNum, r_.admNo, line.code, r_.doctorId,
                                          line.quantity, amount, r_.roomNo, slip_, line.department,
                                          charges::LoggedInEmployee(), r_.media, r_.creatinine, r_.ekg,
                                          r_.oximeter, r_.particular, r_.relevant, r_.precaution}));
    }

public:
    // Static and public so that CheckReceivable can give, before anything is drawn, the same
    // refusal that chargeItem throws during the save.
    static charges::Refusal unchargeable(const SaveLine &line)
    {
        QString why;
        if (line.department == QLatin1String("RD") || line.department == QLatin1String("SN"))
            why = QStringLiteral("a doctor's line of %1 is not charged here").arg(line.department);
        else
            why = QStringLiteral("it is no exam of section %1 and has no stock location")
                      .arg(Prog.CurrentRevenueID);
        charges::Refusal r;
        r.message = QStringLiteral("'%1' (%2 %3) on line %4 cannot be charged: %5. Nothing was saved; "
                                   "please remove the line or charge it from its own section.")
                        .arg(Trim(line.exam), line.department, Trim(line.code))
                        .arg(line.row)
                        .arg(why);
        r.style = platform::vbInformation;
        r.title = common::ProgramTitle;
        r.row = line.row;
        r.col = columns().department;
        return r;
    }

private:
    const LateCharge &r_;
    charges::SaveOutcome &out_;
    QString &step_;
    QString slip_;
};

void clearSlipNumbersOfUnifiedSections()
{
    if (Prog.SetupUnifiedSections) StoredProcs::ClearChargeSlipNumbers();
}

// A step after the commit that failed: the request stays saved, and the
// clerk is told so.
void tellSavedBut(const QString &slip, const QString &what, const std::optional<QString> &error)
{
    if (!error) return;
    platform::MsgBox(
        QStringLiteral("The request was saved under charge slip %1, but %2: %3").arg(slip, what, *error),
        platform::vbExclamation, common::ProgramTitle);
}

} // namespace

std::vector<SaveLine> ReceivableLines(const common::GridCells &grid)
{
    return charges::SnapshotLines(grid, columns());
}

bool ChargedAsAdmission(const QString &idNum)
{
    // Tested as typed: 1234 is an admission; 1234 followed by a blank, 1234B or an empty box is
    // not.
    return endsInDigit(idNum);
}

bool DoctorLineOfAdmission(const QString &idNum)
{
    // With the blanks trimmed, 1234 followed by a blank does count as an admission here, so
    // merging the two tests would change how such a number is charged.
    return endsInDigit(Trim(idNum));
}

std::optional<charges::Refusal> CheckReceivable(const LateCharge &request, const QString &currentSection)
{
    bool anyExam = false;
    for (const SaveLine &line : request.lines)
        anyExam = anyExam || !line.exam.isEmpty();
    if (!anyExam)
        return charges::Refusal{QStringLiteral("There are no entries to be saved."), platform::vbExclamation,
                                common::ProgramTitle};
    for (const SaveLine &line : request.lines) {
        if (Trim(line.code).isEmpty()) continue;
        if (Val(charges::AmountText(line.amount)) == 0) {
            charges::Refusal r{QStringLiteral("Please indicate the quantity for the exam '") +
                                   Trim(line.exam) + QStringLiteral("'."),
                               platform::vbInformation, QStringLiteral("Outpatient Charges")};
            // The entry box opens on Quantity of the row that was current.
            r.col = columns().quantity;
            return r;
        }
    }
    for (const SaveLine &line : request.lines) {
        if (Trim(line.code).isEmpty()) continue;
        const auto outOfRange = charges::ChargeLineOutOfRange(line.exam, line.quantity, line.amount);
        if (!outOfRange) continue;
        charges::Refusal r{outOfRange->message, platform::vbInformation, common::ProgramTitle};
        r.row = line.row;
        r.col = outOfRange->Column(columns());
        return r;
    }
    // Repeats the writer's routing: a line passes as an exam of the current section, an MD or RS
    // charge, or an item with a location. A new way added to Run needs its exemption here as well.
    for (const SaveLine &line : request.lines) {
        if (line.code.isEmpty() || line.department == currentSection) continue;
        if (chargedDoctorLine(line.department) || !line.location.isEmpty()) continue;
        return ReceivableWriter::unchargeable(line);
    }
    return std::nullopt;
}

void SaveSupplies(const LateCharge &r, const std::vector<charges::SupplyRow> &supplies,
                  const QString &reference, const QString &examCode)
{
    for (const charges::SupplyRow &supply : supplies) {
        if (supply.code.isEmpty() || supply.examCode != examCode) continue;
        // Posts the quantity with an amount of 0, where chargeItem posts the line's amount. Each
        // match is posted, so a supply listed twice for the exam goes on the card twice.
        ModFunc::AppendStockCard(supply.inventoryCode.isEmpty() ? QStringLiteral("CS") : supply.inventoryCode,
                                 r.hospNum, r.idNum, supply.revenueId, reference, Val(supply.quantity), 0,
                                 QString(), supply.location, r.roomNo);
    }
}

charges::SaveOutcome SaveReceivable(const LateCharge &request, const QString &auditText)
{
    // The charges and the audit row share one transaction, so no audit row stays for a request
    // that was not kept. The audit comes last, after every line went through.
    return charges::WriteInOneTransaction([&](QString &step, charges::SaveOutcome &out) {
        ReceivableWriter(request, out, step).Run();
        step = QStringLiteral("writing the audit row");
        common::Run(
            charges::sql::LogUserUpdate(charges::RecordingUser(), Prog.CurrentSectionForm, auditText));
    });
}

// The request is taken by value because getDiagnosis may refill its reason; the filled copy is
// then what is checked, saved and printed.
ReceivableOutcome RunReceivableCommand(LateCharge r, charges::CommandKind command,
                                       const ReceivablePorts &ports)
{
    ReceivableOutcome outcome;
    const bool prints = command == charges::CommandKind::SaveAndPrint;
    auto refuse = [&outcome](const charges::Refusal &refusal) {
        charges::ShowRefusal(refusal);
        outcome.refusal = refusal;
        return outcome;
    };
    auto failed = [&outcome](const charges::SaveOutcome &saved) {
        platform::MsgBox(charges::FailureMessage(saved), platform::vbCritical, common::ProgramTitle);
        return outcome;
    };

    // The command's checks and the administrator gate leave everything as
    // it was, the per-section slip numbers too.
    charges::SaveOutcome failedRead;
    std::optional<charges::Refusal> refusal;
    const bool readsWell = charges::CheckingReads(
        [&] {
            // The diagnosis is fetched first so that a reason it fills in satisfies the check. A
            // CASH number skips both steps, and without a getDiagnosis port the reason is tested
            // as the window gave it.
            if (Prog.SetupImagingReason && r.idNum != QLatin1String("CASH")) {
                if (ports.getDiagnosis) ports.getDiagnosis(r);
                if (Trim(r.reason).isEmpty()) {
                    charges::Refusal no{
                        QStringLiteral(
                            "No chief complaint or purpose of request is indicated. Interpretations "
                            "can be entered only after this information is provided in the "
                            "request."),
                        platform::vbInformation, QStringLiteral("MESSAGE"), QStringLiteral("txtReason")};
                    no.disableGrid = true;
                    refusal = no;
                    return;
                }
            }
            // Code 0 passes without a lookup; any other code, an empty one too, has to be found.
            if (r.doctorId != QLatin1String("0") && !ModFunc::DoctorExists(r.doctorId))
                refusal =
                    charges::Refusal{QStringLiteral("Pls verify the doctor code."), platform::vbInformation,
                                     QStringLiteral("Message"), QStringLiteral("txtDoctorID")};
        },
        failedRead);
    if (!readsWell) return failed(failedRead);
    if (refusal) return refuse(*refusal);
    // A failed authorization ends the command with an empty outcome: no refusal, no closing,
    // nothing saved.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return outcome;

    // From here on an unsuccessful save clears the per-section numbers as a
    // successful one does.
    if (!charges::CheckingReads([&] { refusal = CheckReceivable(r, Prog.CurrentRevenueID); }, failedRead)) {
        clearSlipNumbersOfUnifiedSections();
        return failed(failedRead);
    }
    if (refusal) {
        clearSlipNumbersOfUnifiedSections();
        return refuse(*refusal);
    }
    const QString audit = (prints ? QStringLiteral("SAVE/PRINT OPD REQUEST; HOSPNUM:")
                                  : QStringLiteral("SAVE OPD REQUEST; HOSPNUM:")) +
                          r.hospNum + QStringLiteral("; IDNUM:") + r.idNum;
    charges::SaveOutcome saved = SaveReceivable(r, audit);
    charges::LearnEndAfterLoss(saved, QStringLiteral("request"), QStringLiteral("slip"));
    // Tested before `saved.saved`, because an unknown end is neither a success nor a failure:
    // nothing is printed, no failure is told here, and the per-section numbers are left as they
    // are.
    if (saved.endUnknown) {
        outcome.endUnknown = true;
        return outcome;
    }
    if (!saved.saved) {
        clearSlipNumbersOfUnifiedSections();
        if (saved.lostAtCommit) return outcome; // told: nothing of it was kept
        if (saved.refusal) return refuse(*saved.refusal);
        return failed(saved);
    }
    outcome.saved = true;
    outcome.slip = saved.slip;
    // Everything below comes after the commit: the window closes whatever
    // happens here, so a second click cannot charge the request again.
    outcome.closeWindow = true;
    platform::MsgBox(QStringLiteral("Requests have been saved."), platform::vbInformation,
                     common::ProgramTitle);
    // This remark is written outside the transaction, apart from the audit row, so losing it only
    // brings a message.
    tellSavedBut(saved.slip, QStringLiteral("the action remark could not be written"),
                 charges::AfterCommit([&] {
                     common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                                          prints ? QStringLiteral("Click Save and Print; ")
                                                                 : QStringLiteral("Click Save; "));
                 }));
    if (prints) {
        // The print runs while the per-section numbers are still set, because PrintSavedRequest
        // reads them from Prog; the clearing has to stay below it.
        if (const auto error = charges::AfterCommit([&] {
                if (ports.print)
                    ports.print(r, saved.slip);
                else
                    PrintSavedRequest(r, saved.slip);
            })) {
            outcome.printError = *error;
            platform::MsgBox(charges::PrintingFailedMessage(false, saved.slip, *error),
                             platform::vbExclamation, common::ProgramTitle);
        }
    }
    // Cleared after a failed print too: numbers left behind would print
    // another request's slips with the next one.
    tellSavedBut(saved.slip, QStringLiteral("the section's charge-slip numbers could not be cleared"),
                 charges::AfterCommit(clearSlipNumbersOfUnifiedSections));
    return outcome;
}

} // namespace receivables
