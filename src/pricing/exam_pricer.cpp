/*
 * Prices one exam code from look-up to fees and holds the checks and refusals around it. PriceExam
 * picks a list, searches it, runs the rule chains of the patient kind, lets the HMO override
 * replace the result, then reads fees and marks. A ReadFailure thrown on the way becomes a refusal
 * of the whole exam. A price of 0 still comes back as Priced, so the caller must ask
 * ZeroPriceRefusal separately.
 */
#include "pricing/exam_pricer.h"

#include "common/messages.h"
#include "common/state.h"
#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"
#include "pricing/rate_rules.h"
#include "pricing/section_table.h"

namespace pricing {

using common::RequestKind;

PricingPorts &ProgramPricingPorts()
{
    // The ports hold references, so facts and rates are declared first: they are then built before
    // ports and destroyed after it. All callers share these objects.
    static DbPatientFacts facts;
    static DbExamRates rates;
    static PricingPorts ports{ProgramCodeSearch(), facts, rates};
    return ports;
}

// Globals are copied as they stand at the call. The line's own values are neither trimmed nor
// upper-cased here, so the caller must pass them ready for use.
PricingRequest PricingRequest::FromProgram(RequestKind kind, const QString &code, const QString &rowRevenueId,
                                           const QString &stayNumber, const QString &roomClass,
                                           bool nursingRequest)
{
    const common::ProgramState &p = common::Prog;
    PricingRequest r;
    r.kind = kind;
    r.code = code;
    r.rowRevenueId = rowRevenueId;
    r.section = p.CurrentRevenueID;
    r.sectionForm = p.CurrentSectionForm;
    r.stayNumber = stayNumber;
    r.roomClass = roomClass;
    r.nursingRequest = nursingRequest;
    r.clientCode = p.ClientCode;
    r.setting49 = p.RisSetting49;
    r.setting50 = p.RisSetting50;
    r.setup.unified = p.SetupUnifiedSections;
    r.setup.allowICURate = p.SetupAllowICURate;
    r.setup.allowERRate = p.SetupAllowERRate;
    r.setup.companyRates = p.SetupCompanyRates;
    r.setup.erIn = p.SetupERIn;
    r.setup.erOut = p.SetupEROut;
    r.setup.merovinIn = p.SetupMerovinIn;
    r.setup.merovinOut = p.SetupMerovinOut;
    r.setup.companyRateMode = p.SetupCompanyRateMode;
    r.setup.companyMarkUp = p.SetupCompanyMarkUp;
    return r;
}

Refusal CashBasisRefusal()
{
    return {QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s).") +
                QStringLiteral(" Please proceed to Cash Assessment entry. "),
            platform::vbExclamation, common::ProgramTitle};
}

bool IsExamSelectedElsewhere(const common::GridCells &grid, const common::GridColumns &cols, int row,
                             const QString &code, const QString &department)
{
    // The scan starts at row 1 and skips the line itself, so retyping a line's own code is no
    // duplicate. The same code under another department does not count either, but an empty code
    // would match another empty line of the department.
    for (int r = 1; r < grid.Rows(); ++r)
        if (r != row && grid.Text(r, cols.code) == code && grid.Text(r, cols.department) == department)
            return true;
    return false;
}

namespace {

const RuleChain &inPatientRules(const LookUp &lookUp)
{
    // The two other kinds are settled first, so ctRuleOrder matters just for a look-up in the
    // section's own list.
    if (lookUp.kind == LookUp::OtherRevenue) return InPatientOtherRevenueRules();
    if (lookUp.kind == LookUp::OtherSection) return InPatientOtherSectionRules();
    return lookUp.ctRuleOrder ? InPatientCTRules() : InPatientSectionRules();
}

// The price, open quantity and classification of a found exam by the
// window's rules, up to the HMO class override.
void priceFound(const PricingRequest &request, const LookUp &lookUp, RuleContext &c, PricedExam &exam)
{
    // The price is made in two passes: a base price, 0 when no rule gives one, then the chains
    // that may replace it. The second pass must follow, as it takes the first one's price as its
    // input.
    const QString &code = c.record.ResultCode;
    const bool otherRevenue = lookUp.kind == LookUp::OtherRevenue;
    if (request.kind == RequestKind::InPatient) {
        exam.price = FirstRule(inPatientRules(lookUp), c).value_or(0);
    } else {
        exam.price =
            FirstRule(otherRevenue ? OutPatientOtherRevenueRules() : OutPatientSectionRules(), c).value_or(0);
    }
    // An empty code is not asked about. This read goes by the current section, as FixRate does in
    // PriceExam, whereas FreeItem goes by the line's department.
    exam.openQuantity =
        code.isEmpty() ? std::nullopt : c.Need(c.ports.rates.OpenQuantity(code, request.section));
    if (request.kind == RequestKind::InPatient) {
        exam.price = EachRule(InPatientOverrides(), c, exam.price);
    } else {
        exam.price = EachRule(OutPatientClosingRules(), c, exam.price);
        // A ward's own price of an other-revenue item stands over the
        // closing rules.
        if (otherRevenue) exam.price = EachRule(OutPatientOtherRevenueLastRules(), c, exam.price);
    }
    exam.classification = ShownClassification(lookUp, c.record);
}

} // namespace

PricingResult PriceExam(const PricingRequest &request, PricingPorts &ports)
{
    PricingResult result;
    const bool inPatient = request.kind == RequestKind::InPatient;
    const LookUp lookUp = ChooseLookUp(request.kind, request.sectionForm, request.rowRevenueId,
                                       request.section, request.setup.unified);
    const Answer<std::optional<ExamRecord>> found = ports.search.Search(
        request.code, lookUp.list, lookUp.list == OtherRevenueList ? request.rowRevenueId : QString());
    // A failed search is refused under the code as typed, because no record exists yet; later
    // failures name the record's own code.
    if (!found.Ok()) {
        result.outcome = PriceOutcome::Refused;
        result.refusal = FailedReadRefusal(request.code, found.error);
        return result;
    }
    if (!*found) return result; // not found: nothing to say, nothing written

    const ExamRecord &record = **found;
    // This refers into the result, so a refusal further down can leave name, price or fees half
    // filled. Callers must check the outcome before using them.
    PricedExam &exam = result.exam;
    exam.code = record.ResultCode;
    exam.name = record.Name;
    RuleContext c(request, record, ports);
    exam.rateClass = c.rateClass;
    try {
        // The cash-basis rule of admitted patients, for the section's own
        // exams.
        if (inPatient && lookUp.kind != LookUp::OtherRevenue && request.setting49 == QLatin1String("1") &&
            !c.Need(ports.facts.ExamAllowedForPatient(request.rowRevenueId, exam.code, request.stayNumber))) {
            result.outcome = PriceOutcome::Refused;
            result.refusal = CashBasisRefusal();
            return result;
        }
        priceFound(request, lookUp, c, exam);
        // This must come after priceFound, whose price it replaces, and before the fees, because
        // the in-patient reader's fee depends on hmoFlag.
        if (auto replaced = FirstRule(HmoClassOverride(), c)) {
            exam.price = *replaced;
            exam.hmoFlag = true;
        }
        if (inPatient) {
            exam.readerFee = c.Need(ports.rates.ReaderFee(exam.code, c.rateClass, exam.hmoFlag));
        } else {
            // The out-patient fee does not look at exam.hmoFlag: it takes the HMO fee for an HMO
            // patient under company rate mode 4, whether or not the override set the price.
            const bool hmoFee = c.IsHmo() && c.CompanyRateModeValue() == 4;
            exam.readerFee = c.Need(ports.rates.ReaderFee(exam.code, c.rateClass, hmoFee));
        }
        exam.profFee = c.Need(ports.rates.ProfFee(exam.code, c.rateClass));
        exam.fixRate = c.Need(ports.rates.FixRate(exam.code, request.section));
        if (!inPatient) {
            // The free-item read is made just for a price of 0, and that price must be final, so
            // this stays below the HMO override.
            exam.freeItem = exam.price == 0 && c.Need(ports.rates.FreeItem(request.rowRevenueId, exam.code));
            exam.canEdit = exam.price == 0 || lookUp.editablePrice;
        }
        if (exam.fixRate) exam.canEdit = true;
    } catch (const ReadFailure &failure) {
        // One failed read gives up the exam, where the cash assessment's rules would skip that
        // read and keep the price.
        result.outcome = PriceOutcome::Refused;
        result.refusal = FailedReadRefusal(exam.code, failure.what);
        return result;
    }
    result.outcome = PriceOutcome::Priced;
    return result;
}

Refusal FailedReadRefusal(const QString &code, const QString &what)
{
    // Both texts go into one arg call, so a "%2" inside the code is not taken for a placeholder. A
    // code of " X1 " and a read named "the exam search" give "Unable to price X1: the exam
    // search."
    return {QStringLiteral("Unable to price %1: %2.").arg(code.trimmed(), what) + QStringLiteral("\r\n") +
                QStringLiteral("Nothing was charged. Please contact IT Department."),
            platform::vbCritical, common::ProgramTitle};
}

std::optional<Refusal> ZeroPriceRefusal(RequestKind kind, const PricedExam &exam)
{
    namespace vb = platform::vb;
    if (kind == RequestKind::InPatient) {
        // The in-patient window tests the price as the line shows it.
        if (vb::Val(vb::Format(exam.price, QStringLiteral("0.00"))) != 0) return std::nullopt;
        return Refusal{QStringLiteral("Cannot process Zero Amount.") + exam.name +
                           QStringLiteral(". Please Contact IT department for details."),
                       platform::vbOKOnly, common::ProgramTitle};
    }
    // The out-patient test uses the unrounded price, so 0.004 stands here. A free item passes at
    // 0.
    if (exam.price != 0 || exam.freeItem) return std::nullopt;
    return Refusal{QStringLiteral("Cannot process Zero Amount. Contact IT department for details."),
                   platform::vbCritical, common::ProgramTitle};
}

} // namespace pricing
