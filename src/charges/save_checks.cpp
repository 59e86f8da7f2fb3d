/*
 * Judges a request before anything of it is written and turns the first failing check into a
 * Refusal that carries the message, its style and title, and the cell or box to go to. PlanSave is
 * the main path: it runs the checks in a fixed order and gathers in one SavePlan the rows left
 * out, the e-mail charge and the server facts read on the way. The rows left out must be settled
 * first, for the later checks skip them by asking the plan. CheckBeforeSave puts the command's own
 * checks in front of that path, or takes a much shorter one for a send for payment.
 */
#include "charges/save_checks.h"

#include "charges/file_numbers.h"
#include "charges/request_saver.h"
#include "charges/save_values.h"
#include "charges/statements.h"
#include "common/checks.h"
#include "common/classification.h"
#include "common/doctors.h"
#include "common/messages.h"
#include "common/money_range.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "platform/dialogs/dialogs.h"
#include "platform/session/server_clock.h"
#include "platform/vb/vb.h"

#include <algorithm>

using common::Prog;
using platform::vb::Trim;

namespace charges {

namespace {

constexpr int Information = platform::vbInformation;
constexpr int Exclamation = platform::vbExclamation;

// Leaves row and column as Refusal sets them; a check that concerns one grid line wraps the result
// in atCell.
Refusal refusal(const QString &message, int style, const QString &title, const QString &focus = {})
{
    Refusal r;
    r.message = message;
    r.style = style;
    r.title = title;
    r.focus = focus;
    return r;
}

Refusal atCell(Refusal r, int row, int col)
{
    r.row = row;
    r.col = col;
    return r;
}

// The code is tested untrimmed, so a cell of blanks counts as a code here; checkQuantities tests
// the trimmed code as well for out-patients.
bool hasCode(const SaveLine &line)
{
    return !line.code.isEmpty();
}

// The out-patient window is in OR mode when its receipt box starts "OR".
bool orMode(const RequestSnapshot &s)
{
    // The prefix is compared as typed: "or12" or a receipt with a leading blank is not OR mode.
    return !inPatient(s) && s.orNumber.left(2) == QLatin1String("OR");
}

bool readsZero(const QString &cell)
{
    // Val gives 0 for a typed zero and also for text that does not begin with a number, so one
    // test catches both.
    return platform::vb::Val(AmountText(cell)) == 0;
}

// The column numbers depend on the kind of window, so a refusal must take its cell from here and
// not from a fixed number.
const common::GridColumns &columns(const RequestSnapshot &s)
{
    return common::ColumnsOf(s.kind);
}

// The in-patient cash-basis rule with setting 49 on: the lines the patient
// may not be charged are left out (and named).
void dropLinesOfCashBasis(const RequestSnapshot &s, SavePlan &plan)
{
    for (const SaveLine &line : s.lines) {
        if (!hasCode(line)) continue;
        // The call gets a local copy, so the snapshot's own department stays as the clerk left it.
        QString department = line.department;
        if (ModFunc::IsExamAllowedForPatient(department, line.code, s.stayNumber)) continue;
        // Row and name are added together: Drops goes by the row, while the clerk's notice and the
        // choice of message in PlanSave go by the name.
        plan.droppedRows.push_back(line.row);
        plan.droppedLines << Trim(line.exam);
    }
}

// The lines' exams for the e-mail charge flags, each once (none without the
// e-mail service).
QList<std::pair<QString, QString>> emailItems(const RequestSnapshot &s, const SavePlan &plan)
{
    QList<std::pair<QString, QString>> items;
    if (!Prog.RisSetting2) return items;
    for (const SaveLine &line : s.lines) {
        if (line.department.isEmpty() || !hasCode(line) || plan.Drops(line.row)) continue;
        // Department and code are compared as a pair: the same code under two departments gives
        // two items, the same pair on two lines gives one.
        if (!items.contains(std::pair(line.department, line.code)))
            items.append({line.department, line.code});
    }
    return items;
}

// What an in-patient save is judged on, read in one round trip before any
// of it is judged: whether the patient is under cash basis (setting 49
// off), whether the requesting doctor's code is known, and whether a line
// carries the e-mail charge.
struct InPatientFacts {
    // The defaults are the answers that refuse nothing, so a question that was not asked cannot
    // stop the save.
    bool cashBasis = false;
    bool doctorKnown = true;
    bool emailCharge = false;
    SavePlan::ServerNowAndLogin serverNowAndLogin;
};

// Puts only the questions that apply into one statement and reads back only the answers to those.
// `cashBasisRead` is true when setting 49 is off; with it on, the lines have been judged one by
// one already.
InPatientFacts readInPatientFacts(const RequestSnapshot &s, SectionPort &sections, const SavePlan &plan,
                                  bool cashBasisRead)
{
    sql::InPatientFactsAsked asked;
    const QString flagColumn = sections.Current().cashBasisFlag;
    // A section without a flag column never has a patient under cash basis.
    if (cashBasisRead && !flagColumn.isEmpty()) asked.flagColumn = flagColumn;
    // A doctor code of "0" is not looked up, so doctorKnown stays true for it.
    if (s.doctorId != QLatin1String("0")) asked.doctorId = s.doctorId;
    // Depends on the plan's dropped rows being filled in already; otherwise a line that is left
    // out could still bring in the e-mail charge.
    asked.emailItems = emailItems(s, plan);
    // What the save reads first otherwise, read here in the same round trip.
    asked.loginsOfEmployee = Prog.CurrentEmployeeCode;
    InPatientFacts facts;
    const QString read = sql::InPatientSaveFacts(s.stayNumber, asked);
    const platform::Recordset rs = common::Open(read);
    facts.serverNowAndLogin.serverNow =
        platform::ServerDateTimeValue(rs.Value(QStringLiteral("serverdate")), read);
    // Started as soon as the server's time is in hand, so `since` tells how old that reading is.
    facts.serverNowAndLogin.since.start();
    if (rs.Text(QStringLiteral("OpenLogins")).toInt() > 0)
        facts.serverNowAndLogin.remarks = rs.Text(QStringLiteral("Remarks"));
    if (asked.flagColumn) {
        // No patient row: not under cash basis.
        const QString flag = rs.Text(QStringLiteral("Okey"));
        // The flag reads the other way round: "False" or "0" means the patient is under cash
        // basis, while "True" or an empty text means not.
        facts.cashBasis = flag == QLatin1String("False") || flag == QLatin1String("0");
    }
    if (asked.doctorId) facts.doctorKnown = rs.Text(QStringLiteral("Doctors")).toInt() > 0;
    if (!asked.emailItems.isEmpty()) facts.emailCharge = rs.Text(QStringLiteral("EmailCharges")).toInt() > 0;
    return facts;
}

// Finds the first line whose tested cell reads zero. In-patient lines get no exemption;
// out-patient lines are let through in OR mode, with a blank code or for a free item.
std::optional<Refusal> checkQuantities(const RequestSnapshot &s, const SavePlan &plan)
{
    const bool wardOrSchedule = s.nursingRequest || s.schedRequest;
    const int quantityCol = columns(s).quantity;
    for (const SaveLine &line : s.lines) {
        if (!hasCode(line) || plan.Drops(line.row)) continue;
        // Lines of a ward request or a schedule are judged by their quantity, all others by their
        // amount. The refusal points at the quantity column in both cases.
        const QString &tested = wardOrSchedule ? line.quantity : line.amount;
        if (inPatient(s)) {
            if (readsZero(tested))
                return atCell(
                    refusal(QStringLiteral("Enter the quantity for ") + line.exam + QLatin1Char('.'),
                            Information, common::ProgramTitle),
                    line.row, quantityCol);
            continue;
        }
        if (Trim(line.code).isEmpty() || orMode(s) || !readsZero(tested)) continue;
        // Asked last, so that only a line that reads zero and has no other exemption costs this
        // call.
        if (StoredProcs::IsFreeItem(line.department, line.code)) continue;
        return atCell(refusal(QStringLiteral("Please indicate the quantity for the exam '") +
                                  Trim(line.exam) + QStringLiteral("'."),
                              Information, QStringLiteral("Outpatient Charges")),
                      line.row, quantityCol);
    }
    return std::nullopt;
}

// The e-mail service fee: the request carries it when a line of a section
// with a code is an e-mail charge; it needs the first address. The flags
// are read here unless `charged` has them already.
std::optional<Refusal> checkEmail(const RequestSnapshot &s, SavePlan &plan, std::optional<bool> charged)
{
    if (!Prog.RisSetting2) return std::nullopt;
    // In-patient saves arrive with the answer from readInPatientFacts; for out-patients `charged`
    // is empty and the flags are read below. Either way the plan keeps the result, even when the
    // address is then refused.
    if (charged) {
        plan.emailCharge = *charged;
    } else {
        // The lines' exams are read in one statement, each once.
        const auto items = emailItems(s, plan);
        // With no items the statement is not run and the plan's flag stays as it was.
        if (!items.isEmpty())
            for (platform::Recordset rs = common::Open(sql::EmailChargeOfItems(items)); !rs.Eof();
                 rs.MoveNext())
                if (rs.Text(QStringLiteral("isEmailCharge")) == QLatin1String("1")) plan.emailCharge = true;
    }
    // value(0) gives an empty text when the list has no entries, so no address at all and a blank
    // first address are refused alike. A second address alone does not do.
    if (!plan.emailCharge || !Trim(s.emails.value(0)).isEmpty()) return std::nullopt;
    Refusal r =
        refusal(QStringLiteral("Atleast 1 email address is required."), Information, common::ProgramTitle);
    r.showEmailPanel = true;
    return r;
}

// A department or code typed over after it was looked up: refused before
// anything else of its line is judged, for the line holds nothing of the new
// code yet.
std::optional<Refusal> checkConfirmed(const RequestSnapshot &s, const SavePlan &plan)
{
    const common::GridColumns &c = columns(s);
    for (const SaveLine &line : s.lines) {
        if (!hasCode(line) || plan.Drops(line.row)) continue;
        // Both sides are trimmed, so added blanks do not count as a change. The department comes
        // before the code: a line with both typed over is reported at its department.
        if (Trim(line.department) != Trim(line.confirmedDepartment))
            return atCell(refusal(DepartmentNotLookedUpText(line.department, line.row), Information,
                                  common::ProgramTitle),
                          line.row, c.department);
        if (Trim(line.code) != Trim(line.confirmedCode))
            return atCell(
                refusal(CodeNotLookedUpText(line.code, line.row), Information, common::ProgramTitle),
                line.row, c.code);
    }
    return std::nullopt;
}

// A quantity or an amount the charge rows cannot hold: refused before
// anything is written, at the cell the clerk types it in.
std::optional<Refusal> lineOutOfRange(const RequestSnapshot &s, const SaveLine &line)
{
    // A fee is handed on only when its cell names a doctor; a figure left over beside an empty
    // reader or PF cell is not judged.
    const auto fault = ChargeLineOutOfRange(line.exam, line.quantity, line.amount,
                                            NamesDoctor(line.reader) ? line.readerFee : QString(),
                                            NamesDoctor(line.pf) ? line.pfFee : QString());
    if (!fault) return std::nullopt;
    return atCell(refusal(fault->message, Information, common::ProgramTitle), line.row,
                  fault->Column(columns(s)));
}

std::optional<Refusal> checkLines(const RequestSnapshot &s, const SavePlan &plan)
{
    for (const SaveLine &line : s.lines) {
        if (!hasCode(line) || plan.Drops(line.row)) continue;
        if (auto r = lineOutOfRange(s, line)) return r;
    }
    return std::nullopt;
}

// Looks for the number in the program's current section, not in the departments of the lines. A
// blank number, or one marked as new, is not looked up.
std::optional<Refusal> checkFileNumber(const RequestSnapshot &s, SectionPort &sections)
{
    if (!Prog.RisSetting3 || Trim(s.fileNumber).isEmpty() || s.fileNumberIsNew) return std::nullopt;
    const auto owner = FileNumberHeldByOther(sections.Current().revenueId, s.fileNumber, s.hospNo);
    if (!owner) return std::nullopt;
    // All four values go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a name is not taken for a further place.
    return refusal(
        QStringLiteral("The File Num. %1 is assigned to %2, %3 %4. Please enter the patient's own file "
                       "number or generate a new one.")
            .arg(Trim(s.fileNumber), owner->lastName, owner->firstName, owner->middleName),
        Information, common::ProgramTitle, QStringLiteral("txtFileNumber"));
}

} // namespace

// `row` is the line's own row as the snapshot holds it, not its position in the list of lines.
bool SavePlan::Drops(int row) const
{
    return std::find(droppedRows.begin(), droppedRows.end(), row) != droppedRows.end();
}

// With the setting on, in-patients are always asked for a reason, and out-patients unless their
// stay number is "CASH".
bool ChecksReason(const RequestSnapshot &snapshot)
{
    return Prog.SetupImagingReason && (inPatient(snapshot) || snapshot.stayNumber != QLatin1String("CASH"));
}

// Reason, doctor's code and doctor's name are checked in that order and the first failure is
// returned. Titles differ by command and window, and only an in-patient save also asks for the
// grid to be disabled.
std::optional<Refusal> CheckCommand(const RequestSnapshot &s, CommandKind command)
{
    const bool save = command == CommandKind::Save;
    if (ChecksReason(s) && Trim(s.reason).isEmpty()) {
        Refusal r =
            refusal(QStringLiteral("No chief complaint or purpose of request is indicated. Interpretations "
                                   "can be entered only after this information is provided in the request."),
                    Information, save && !inPatient(s) ? s.caption : QStringLiteral("MESSAGE"),
                    QStringLiteral("txtReason"));
        r.disableGrid = save && inPatient(s);
        return r;
    }
    // An in-patient save skips the code here because PlanSave asks for it in the round trip of
    // readInPatientFacts. The other cases have no such read and look it up now.
    const bool checksCode = !save || !inPatient(s);
    if (checksCode && s.doctorId != QLatin1String("0") && !ModFunc::DoctorExists(s.doctorId))
        return refusal(QStringLiteral("Pls verify the doctor code."), Information,
                       save ? s.caption : QStringLiteral("Message"), QStringLiteral("txtDoctorID"));
    // The name is required for each command, also when the code is "0" and was not looked up.
    if (Trim(s.doctor).isEmpty())
        return refusal(QStringLiteral("Pls verify the doctor name."), Information, QStringLiteral("Message"),
                       QStringLiteral("txtDoctor"));
    return std::nullopt;
}

SavePlan PlanSave(const RequestSnapshot &s, SectionPort &sections)
{
    SavePlan plan;
    // Stores a refusal and tells whether the plan now has one, so checks can be chained with ||
    // and stop at the first that refuses. An empty result leaves the plan unchanged.
    auto refuse = [&plan](std::optional<Refusal> r) {
        if (r) plan.refusal = std::move(r);
        return plan.refusal.has_value();
    };
    // Stays empty for an out-patient, which tells checkEmail to read the flags itself.
    std::optional<bool> emailCharge;
    if (inPatient(s)) {
        // The setting picks one of two cash-basis rules: non-zero leaves out single lines, zero
        // refuses the whole request when the patient's flag says so.
        const bool dropsLines = common::TextToDouble(Prog.RisSetting49) != 0;
        // Must run before readInPatientFacts, which builds its e-mail question from the lines that
        // remain.
        if (dropsLines) dropLinesOfCashBasis(s, plan);
        const InPatientFacts facts = readInPatientFacts(s, sections, plan, !dropsLines);
        if (facts.cashBasis &&
            refuse(
                refusal(QStringLiteral("Patient has been placed under cash basis. Please contact the credit "
                                       "and collections officer."),
                        Exclamation, common::ProgramTitle)))
            return plan;
        if (!facts.doctorKnown && refuse(refusal(QStringLiteral("Please enter patient's requesting doctor"),
                                                 Exclamation, common::ProgramTitle)))
            return plan;
        emailCharge = facts.emailCharge;
        plan.readWithChecks = facts.serverNowAndLogin;
    }
    // Goes by the exam text alone. A line with an exam but no code passes here and is caught by
    // anyLeft further down.
    const bool anyEntry =
        std::any_of(s.lines.begin(), s.lines.end(), [](const SaveLine &l) { return !l.exam.isEmpty(); });
    if (!anyEntry && refuse(refusal(QStringLiteral("There are no entries to be saved."), Exclamation,
                                    common::ProgramTitle)))
        return plan;
    // The order matters: a line whose code was typed over still holds the figures of the old code,
    // so it is refused before its quantity or e-mail charge is judged.
    if (refuse(checkConfirmed(s, plan)) || refuse(checkQuantities(s, plan)) ||
        refuse(checkEmail(s, plan, emailCharge)))
        return plan;

    // Nothing left to charge: a request whose every line the cash-basis rule
    // leaves out, or whose lines have no code, is refused before a number is
    // drawn rather than reported saved.
    const bool anyLeft = std::any_of(s.lines.begin(), s.lines.end(),
                                     [&plan](const SaveLine &l) { return hasCode(l) && !plan.Drops(l.row); });
    // Two lines, both dropped, give the cash-basis message; two lines with exam text but no code
    // dropped nothing and give the "no entries" one.
    if (!anyLeft) {
        refuse(
            plan.droppedLines.isEmpty()
                ? refusal(QStringLiteral("There are no entries to be saved."), Exclamation,
                          common::ProgramTitle)
                : refusal(QStringLiteral("None of the items can be charged for CASH-BASIS patient(s). Please "
                                         "proceed to Cash Assessment entry."),
                          Exclamation, common::ProgramTitle));
        return plan;
    }
    if (refuse(checkLines(s, plan))) return plan;
    // The last check needs no early return: its refusal, if there is one, is already in the plan
    // returned next.
    refuse(checkFileNumber(s, sections));
    return plan;
}

// Gives back only the refusal; the plan made for it, with its dropped lines, is discarded. A send
// for payment needs just one line with a code and figures in range: reason, doctor and cash basis
// are not checked here.
std::optional<Refusal> CheckBeforeSave(const RequestSnapshot &snapshot, CommandKind command)
{
    if (command == CommandKind::SendForPayment) {
        const bool any = std::any_of(snapshot.lines.begin(), snapshot.lines.end(), hasCode);
        if (!any)
            return refusal(QStringLiteral("There are no entries to be sent for payment."), Exclamation,
                           common::ProgramTitle);
        for (const SaveLine &line : snapshot.lines)
            if (hasCode(line))
                if (auto r = lineOutOfRange(snapshot, line)) return r;
        return std::nullopt;
    }
    if (auto r = CheckCommand(snapshot, command)) return r;
    return PlanSave(snapshot, ProgramSections()).refusal;
}

QString DroppedLinesNotice(const QStringList &droppedLines)
{
    return QStringLiteral(
               "These items cannot be charged for CASH-BASIS patient(s) and are left out: %1. Please "
               "proceed to Cash Assessment entry for them. The other items will be saved.")
        .arg(droppedLines.join(QStringLiteral(", ")));
}

QString CodeNotLookedUpText(const QString &code, int row)
{
    return QStringLiteral("The code %1 on line %2 was changed and not looked up again. "
                          "Please enter the code again.")
        .arg(Trim(code))
        .arg(row);
}

QString DepartmentNotLookedUpText(const QString &department, int row)
{
    return QStringLiteral("The department %1 on line %2 was changed and not looked up again. "
                          "Please enter the department again.")
        .arg(Trim(department))
        .arg(row);
}

bool QuantityFitsCharge(const QString &quantity)
{
    const QString text = Trim(quantity);
    const double value = common::TextToDouble(text);
    // Both ends are included: 0 and 32767 fit, -1 and 32768 do not. Nothing here asks for a whole
    // number, and a zero that must not be charged is left to checkQuantities.
    return common::IsNumericText(text) && value >= 0 && value <= 32767;
}

QString QuantityOutOfRangeText(const QString &exam)
{
    return QStringLiteral("The quantity for %1 must be a number from 0 to 32,767.").arg(Trim(exam));
}

int LineOutOfRange::Column(const common::GridColumns &columns) const
{
    switch (field) {
    case Quantity:
        return columns.quantity;
    case ReaderFee:
        return columns.readerFee;
    case PFFee:
        return columns.pfFee;
    case Amount:
        break;
    }
    // An amount out of range is shown at the price column, which also serves as the fallback for
    // the switch.
    return columns.price;
}

// Reports one fault at a time: quantity first, then amount, reader's fee and professional fee.
std::optional<LineOutOfRange> ChargeLineOutOfRange(const QString &exam, const QString &quantity,
                                                   const QString &amount, const QString &readerFee,
                                                   const QString &pfFee)
{
    if (!QuantityFitsCharge(quantity))
        return LineOutOfRange{LineOutOfRange::Quantity, QuantityOutOfRangeText(exam)};
    const std::pair<LineOutOfRange::Field, const char *> amounts[] = {
        {LineOutOfRange::Amount, "The amount of %1"},
        {LineOutOfRange::ReaderFee, "The reader's fee of %1"},
        {LineOutOfRange::PFFee, "The professional fee of %1"}};
    // Runs parallel to `amounts`, and the loop pairs them by index: i = 1 joins the reader's fee
    // text with `readerFee`. A new amount needs an entry in both arrays and a higher loop bound.
    const QString *typed[] = {&amount, &readerFee, &pfFee};
    for (int i = 0; i < 3; ++i)
        if (!common::AmountFitsMoney(*typed[i]))
            return LineOutOfRange{
                amounts[i].first,
                common::AmountBeyondMoneyMessage(QString::fromLatin1(amounts[i].second).arg(Trim(exam)))};
    return std::nullopt;
}

} // namespace charges
