/*
 * Prices one exam code typed on a late-charge line and writes the result into that grid line.
 * ValidateReceivableExams drives the work: it settles the current section, copies the program
 * state into a request, lets PriceReceivableExam find and price the exam without touching the
 * grid, adds the portable part and fills the line. The price comes from rule chains that share one
 * context, whose price the later stages replace. The section step must come first, because the
 * request copies the current section's set-up.
 */
#include "pricing/receivable_pricer.h"

#include "common/checks.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/errors.h"
#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"
#include "pricing/row_fill.h"
#include "pricing/selected_check.h"

#include <set>

namespace pricing {

namespace vb = platform::vb;
using common::Prog;

ReceivablePricingResult PriceReceivableExam(const ReceivablePricingRequest &request, PricingPorts &ports,
                                            ReceivableReads &reads)
{
    ReceivablePricingResult result;
    const ReceivableLookUp lookUp =
        ChooseReceivableLookUp(request.sectionForm, request.selectedDepartment, request.unified);
    // The department narrows the search only for the other-revenue list; the other lists are
    // searched with an empty one.
    const Answer<std::optional<ExamRecord>> found =
        ports.search.Search(request.code, lookUp.list, lookUp.otherRevenue ? request.department : QString());
    if (!found.Ok()) {
        result.outcome = PriceOutcome::Refused;
        result.refusal = FailedReadRefusal(request.code, found.error);
        return result;
    }
    if (!*found) return result; // not found: nothing to say here, nothing written

    const ExamRecord &record = **found;
    ReceivablePricedExam &exam = result.exam;
    exam.code = record.ResultCode;
    exam.name = record.Name;
    // The context holds references to both requests, so this copy must stay a named local that
    // outlives it.
    const PricingRequest shared = request.Shared();
    ReceivableRuleContext c(request, shared, record, lookUp.branch, ports, reads);
    const bool nuclear = c.Nuclear();
    try {
        // The cash-basis check comes before any rule, so a refused exam is never priced. Need
        // raises ReadFailure when the check itself cannot be read.
        if (lookUp.branch == ReceivableBranch::NuclearList && request.setting49 == QLatin1String("1") &&
            !c.Need(
                ports.facts.ExamAllowedForPatient(request.selectedDepartment, exam.code, request.admNo))) {
            result.outcome = PriceOutcome::Refused;
            result.refusal = CashBasisRefusal();
            return result;
        }
        // The ladder must set the price first, since the site rule starts from it. The stages then
        // replace in order: for a nuclear exam with a ladder price of 100, a foundation rate of 80
        // and an ER rate of 120, the price goes 100, 80, 120 before the HMO override.
        c.price = FirstRule(ReceivableLadder(lookUp.branch), c).value_or(0);
        if (nuclear) {
            if (!exam.code.isEmpty())
                exam.openQuantity = c.Need(ports.rates.OpenQuantity(exam.code, request.section));
        } else {
            EachReceivableRule(ReceivableSiteRules(), c);
        }
        EachReceivableRule(ReceivableFoundationRule(), c);
        if (nuclear) EachReceivableRule(ReceivableNuclearERRule(), c);
        exam.classification = ShownClassification(lookUp, record);
        EachReceivableRule(ReceivableHmoClassOverride(), c);
        exam.price = c.price;
        exam.fixRate = c.Need(ports.rates.FixRate(exam.code, request.section));
    } catch (const ReadFailure &failure) {
        // The exam may be partly filled by now, price included, so a caller has to look at the
        // outcome before using it.
        result.outcome = PriceOutcome::Refused;
        result.refusal = FailedReadRefusal(exam.code, failure.what);
        return result;
    }
    result.outcome = PriceOutcome::Priced;
    return result;
}

// For a price of 200: "+" with 50 adds 50, "*" with 0.3 adds 60, and any other operator, an empty
// one included, adds 100.
double PortableAddition(double price, const PortableOption &option)
{
    if (option.op == QLatin1String("+")) return option.value;
    if (option.op == QLatin1String("*")) return price * option.value;
    return price * 0.5;
}

double PortablePrice(double price, const PortableOption &option, bool holidayTicked)
{
    return holidayTicked ? price + PortableAddition(price, option) : price;
}

namespace {

void recvShow(const Refusal &refusal)
{
    platform::MsgBox(refusal.text, refusal.style, refusal.title);
}

// With unified sections a line of another section makes that section
// current with its set-up; otherwise the current section's mark-up basis is
// refreshed.
void recvLineSection(const QString &itemRevenueId)
{
    if (itemRevenueId != Prog.CurrentRevenueID && Prog.SetupUnifiedSections) {
        StoredProcs::LoadSectionMarkupBasis(itemRevenueId);
        StoredProcs::SelectSection(itemRevenueId);
        // CurrentRevenueID is read again after SelectSection, so the set-up loaded is that of the
        // section just made current.
        StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    } else {
        StoredProcs::LoadSectionMarkupBasis(Prog.CurrentRevenueID);
    }
}

QString recvMoney(double value)
{
    return vb::Format(value, QStringLiteral("0.00"));
}

void recvLock(ReceivableLine &line, int col, bool locked)
{
    // The callback is optional; calling an empty std::function would throw.
    if (line.setColumnLocked) line.setColumnLocked(col, locked);
}

// The priced exam into the line; false after the zero-price refusal (what
// was written taken back). An error of the earlier-charge check takes the
// written cells back too and rises.
bool recvFill(ReceivableLine &line, const ReceivablePricedExam &exam, double portable)
{
    common::GridCells &grid = line.grid;
    const common::GridColumns &k = line.cols;
    const int r = line.row;
    std::set<int> written;
    // Cells are written through this helper so that the set lists exactly the columns to take back
    // on a refusal. A direct SetText would leave its cell behind.
    auto set = [&](int col, const QString &text) {
        grid.SetText(r, col, text);
        written.insert(col);
    };
    try {
        set(k.code, exam.code);
        set(k.exam, exam.name);
        // Runs after the code and name are in the line but before any amount; an error here goes
        // to the handler below.
        StoredProcs::CheckCurrentCharges(line.admNo, Prog.CurrentRevenueID, exam.code, exam.name);
        set(k.regular, recvMoney(exam.price));
        set(k.portable, recvMoney(portable));
        // The price is copied from the cell already formatted: with 200.00 regular and 260.00
        // portable, a ticked portable box charges 260.00.
        const int priceFrom = line.portableTicked ? k.portable : k.regular;
        set(k.price, vb::Format(grid.Text(r, priceFrom), QStringLiteral("0.00")));
        set(k.canEdit, QStringLiteral("N"));
        set(k.classification, exam.classification);
        recvLock(line, k.price, exam.fixRate);
        set(k.fixRate, exam.fixRate ? QStringLiteral("True") : QStringLiteral("False"));
        if (exam.fixRate) set(k.canEdit, QStringLiteral("Y"));
        recvLock(line, k.price, exam.fixRate);
        recvLock(line, k.quantity, exam.fixRate);
    } catch (...) {
        ClearRefusedLine(grid, k, r, written);
        throw;
    }
    // The test reads the two-decimal text, so a price of 0.004 shows as 0.00 and is refused too.
    if (vb::Val(grid.Text(r, k.price)) == 0) {
        // Nothing is charged at nothing: the line loses what the call wrote.
        platform::MsgBox(QStringLiteral("Cannot process Zero Amount.") + exam.name +
                             QStringLiteral(". Contact IT department for details."),
                         platform::vbOKOnly);
        ClearRefusedLine(grid, k, r, written);
        return false;
    }
    return true;
}

} // namespace

bool ValidateReceivableExams(ReceivableLine &line, const QString &code, PricingPorts &ports,
                             ReceivableReads &reads)
{
    common::GridCells &grid = line.grid;
    const common::GridColumns &cols = line.cols;
    ports.facts.Forget();
    try {
        Prog.ItemRevenueID = grid.Text(line.row, cols.department);
        // Has to precede FromProgram, which copies the section, its form and its set-up from the
        // program state.
        recvLineSection(Prog.ItemRevenueID);
        const ReceivablePricingRequest request = ReceivablePricingRequest::FromProgram(
            code, Prog.ItemRevenueID, line.admNo, line.opdNo, line.roomClassId, line.companyMarkUp);
        const ReceivablePricingResult result = PriceReceivableExam(request, ports, reads);
        if (result.outcome == PriceOutcome::NotFound) return false;
        if (result.outcome == PriceOutcome::Refused) {
            recvShow(result.refusal);
            return false;
        }
        const ReceivablePricedExam &exam = result.exam;
        // The result does not carry the branch; the same inputs choose the same one again.
        const ReceivableBranch branch =
            ChooseReceivableLookUp(request.sectionForm, request.selectedDepartment, request.unified).branch;
        if (branch == ReceivableBranch::NuclearList || branch == ReceivableBranch::NuclearOtherRevenue) {
            // Reset first, so an exam without an open-quantity answer does not keep the value of
            // an earlier line.
            Prog.ExamOpenQuantity = QStringLiteral("0");
            if (exam.openQuantity) {
                Prog.ExamOpenQuantity = *exam.openQuantity ? QStringLiteral("1") : QStringLiteral("0");
                recvLock(line, cols.quantity, !*exam.openQuantity);
            }
        }
        const double portable = PortablePrice(exam.price, line.option, line.holidayTicked);

        // The typed text is what another line is compared with.
        const QString typed = grid.Text(line.row, cols.code);
        const QString department = grid.Text(line.row, cols.department);
        // Must run before recvFill, which overwrites the typed code with the exam's own.
        if (RefusedAsSelected(line, typed, department)) return false;
        return recvFill(line, exam, portable);
    } catch (...) {
        // An error raised above, including the one recvFill passes on after clearing its cells,
        // ends as a message and false.
        recvShow(FailedReadRefusal(code, platform::CurrentError().Description));
        return false;
    }
}

} // namespace pricing
