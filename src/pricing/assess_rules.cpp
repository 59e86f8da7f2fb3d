/*
 * Chooses where a cash assessment line's code is looked up and prices the record found there. A
 * request copies the program's globals once, and ChooseAssessLookUp picks the list from its
 * section form and departments. After a search, an AssessRuleContext ties request, record and
 * look-up together for the rules. EachAssessRule then runs the whole chain over a starting price,
 * a later rule overriding an earlier one. The context keeps references, so those objects and the
 * ports must outlive it; it also remembers the two patient checks between rules.
 */
#include "pricing/assess_rules.h"

#include "common/state.h"
#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"
#include "pricing/section_table.h"

namespace pricing {

namespace vb = platform::vb;

// The globals are read at the moment of the call, so the pricing section must already be current;
// a later switch does not reach the request. idNum is trimmed here but roomClass is taken as
// given, and a padded class such as "A " later fails the one-letter test of assessRateClassColumn.
AssessPricingRequest AssessPricingRequest::FromProgram(const QString &code, const QString &rowRevenueId,
                                                       const QString &idNum, AssessPatient patient,
                                                       const QString &roomClass)
{
    const common::ProgramState &p = common::Prog;
    AssessPricingRequest r;
    r.code = code;
    r.rowRevenueId = rowRevenueId;
    r.section = p.CurrentRevenueID;
    r.sectionForm = p.CurrentSectionForm;
    r.idNum = idNum.trimmed();
    r.roomClass = roomClass;
    r.patient = patient;
    r.setup.cashBasis = p.SetupCashBasis;
    r.setup.evaluWalkIn = p.SetupEvaluCashBaseWalkIn;
    r.setup.evaluOPD = p.SetupEvaluCashBaseOPD;
    r.setup.evaluIPD = p.SetupEvaluCashBaseIPD;
    r.setup.merovinCash = p.SetupMerovinCash;
    r.setup.erCash = p.SetupERCash;
    r.setup.setting24 = p.RisSetting24;
    return r;
}

namespace {

AssessLookUp assessOwnList(int list, AssessLookUp::Classification classification)
{
    // The gate keeps its default, the patient-type switches, and otherRevenue stays false, so a
    // rate-class column is read from the price list.
    AssessLookUp l;
    l.list = list;
    l.classification = classification;
    return l;
}

AssessLookUp assessOtherRevenue(AssessLookUp::Gate gate, AssessLookUp::Classification classification)
{
    AssessLookUp l;
    l.list = OtherRevenueList;
    l.otherRevenue = true;
    l.gate = gate;
    l.classification = classification;
    return l;
}

} // namespace

// The section form is tested before the departments, so a CTSCAN or NUCLEAR form ignores both ids.
// Form "XRAY" with department "US" goes to the other revenue, while form "ULTRA" with "XR" returns
// the default look-up, whose list 0 means not found.
AssessLookUp ChooseAssessLookUp(const QString &sectionForm, const QString &rowRevenueId,
                                const QString &currentRevenueId)
{
    if (sectionForm == QLatin1String("CTSCAN")) return assessOwnList(14, AssessLookUp::ExamsOwn);
    if (sectionForm == QLatin1String("XRAY")) {
        if (rowRevenueId == QLatin1String("XR")) return assessOwnList(29, AssessLookUp::ExamsOwn);
        return assessOtherRevenue(AssessLookUp::NotRegisteredOutPatient, AssessLookUp::None);
    }
    if (sectionForm == QLatin1String("ULTRA")) {
        if (rowRevenueId == QLatin1String("US")) return assessOwnList(27, AssessLookUp::ExamsOwn);
        return {};
    }
    if (sectionForm == QLatin1String("NUCLEAR")) return assessOwnList(20, AssessLookUp::AlwaysA);
    if (rowRevenueId != currentRevenueId) return {};
    return assessOtherRevenue(AssessLookUp::PatientTypeSwitches, AssessLookUp::AlwaysA);
}

std::optional<AssessLookUp> SecondAssessLookUp(const QString &sectionForm, const QString &rowRevenueId)
{
    // The condition must stay in step with the list 27 branch of ChooseAssessLookUp, which this
    // backs up. Gate and classification differ from the first look-up's, so the rules need the
    // look-up that really found the record.
    if (sectionForm == QLatin1String("ULTRA") && rowRevenueId == QLatin1String("US"))
        return assessOtherRevenue(AssessLookUp::NotRegisteredOutPatient, AssessLookUp::None);
    return std::nullopt;
}

bool CashBasisGateOpen(const AssessLookUp &lookUp, const AssessPricingRequest &request)
{
    const AssessPatient p = request.patient;
    // This gate ignores the set-up switches and is open even with no patient option chosen; the
    // other gate is closed in that case, since each of its terms names an option.
    if (lookUp.gate == AssessLookUp::NotRegisteredOutPatient) return p != AssessPatient::OutPatient;
    const AssessSetup &s = request.setup;
    return (p == AssessPatient::WalkIn && s.evaluWalkIn) || (p == AssessPatient::OutPatient && s.evaluOPD) ||
           (p == AssessPatient::Confined && s.evaluIPD);
}

AssessRuleContext::AssessRuleContext(const AssessPricingRequest &request, const ExamRecord &record,
                                     const AssessLookUp &lookUp, PricingPorts &ports)
    : request(request), record(record), lookUp(lookUp), ports(ports)
{
}

namespace {

std::optional<bool> assessAnswer(const Answer<bool> &answer)
{
    return answer.Ok() ? std::optional<bool>(*answer) : std::nullopt;
}

} // namespace

std::optional<bool> AssessRuleContext::IsER()
{
    // The outer optional says whether the question was asked, the inner one whether it could be
    // answered. A failed read is therefore remembered too, and the second ER rule does not repeat
    // it.
    if (!er_) er_ = assessAnswer(ports.facts.IsERPatient(request.idNum));
    return *er_;
}

std::optional<bool> AssessRuleContext::IsFoundation()
{
    if (!foundation_) foundation_ = assessAnswer(ports.facts.IsFoundationPatient(request.idNum));
    return *foundation_;
}

namespace {

using AssessPrice = std::optional<double>;

// A text taken as a number: nothing when it is not one.
std::optional<double> assessNumber(const QString &text)
{
    if (!vb::IsNumeric(text)) return std::nullopt;
    // A conversion that throws although the text passed the numeric test also gives nothing, so
    // the rule is skipped and pricing goes on.
    try {
        return vb::CDbl(text);
    } catch (...) {
        return std::nullopt;
    }
}

double assessRate(const AssessRuleContext &c, char letter)
{
    // The result always holds a value, so a rule that applies with a rate of 0 does set the price
    // to 0; leaving the price alone takes an empty optional.
    return c.record.RateOf(QString(QLatin1Char(letter)));
}

// The rate-class column of the look-up's row: the room class (upper case)
// "A" to "O", the column's text with its backticks turned back into
// apostrophes, a number.
AssessPrice assessRateClassColumn(AssessRuleContext &c)
{
    const QString roomClass = c.request.roomClass.toUpper();
    // This keeps the column name below within RateA to RateO: "c" has become "C" and asks for
    // RateC, while an empty class, "P" or "AB" stops here.
    if (roomClass.size() != 1 || roomClass[0] < QLatin1Char('A') || roomClass[0] > QLatin1Char('O'))
        return std::nullopt;
    const Answer<std::optional<QString>> text =
        c.ports.rates.RateText(c.lookUp.otherRevenue, c.request.rowRevenueId, c.record.ResultCode,
                               QStringLiteral("Rate") + roomClass);
    // Two separate cases: the read failed, or it succeeded without a text. Both must be ruled out
    // before the double dereference below.
    if (!text.Ok() || !*text) return std::nullopt;
    return assessNumber(QString(**text).replace(QLatin1Char('`'), QLatin1Char('\'')));
}

const AssessRule assessCashBasis{"cash basis", [](AssessRuleContext &c) -> AssessPrice {
                                     if (!CashBasisGateOpen(c.lookUp, c.request)) return std::nullopt;
                                     // A basis that is not a number (an empty set-up column)
                                     // counts as 1.
                                     const double basis = assessNumber(c.request.setup.cashBasis).value_or(1);
                                     // The basis is compared as a number, so "1.0" acts like "1".
                                     // A basis of 3 goes on to the room-class column, and if that
                                     // gives nothing the price stays at what the chain started
                                     // with.
                                     if (basis == 1) return assessRate(c, 'G');
                                     if (basis == 2) return assessRate(c, 'A');
                                     return assessRateClassColumn(c);
                                 }};

const AssessRule assessIntensiveCare{
    "intensive-care class G", [](AssessRuleContext &c) -> AssessPrice {
        if (!(c.request.setup.setting24 && c.request.roomClass == QLatin1String("G"))) return std::nullopt;
        return assessRate(c, 'G');
    }};

const AssessRule assessFoundation{"foundation rate", [](AssessRuleContext &c) -> AssessPrice {
                                      // The switch is tested first, so the patient check is not
                                      // read when it is off. A check that failed counts as not a
                                      // foundation patient.
                                      if (!(c.request.setup.merovinCash && c.IsFoundation().value_or(false)))
                                          return std::nullopt;
                                      return assessRate(c, 'F');
                                  }};

const AssessRule assessEmergencySetUp{"ER rate of the set-up", [](AssessRuleContext &c) -> AssessPrice {
                                          if (!(c.request.setup.erCash && c.IsER().value_or(false)))
                                              return std::nullopt;
                                          return assessRate(c, 'B');
                                      }};

const AssessRule assessEmergency{"ER rate", [](AssessRuleContext &c) -> AssessPrice {
                                     if (!c.IsER().value_or(false)) return std::nullopt;
                                     return assessRate(c, 'I');
                                 }};

} // namespace

const AssessRuleChain &AssessRules()
{
    // The rules are copied into the vector on the first call, so that call must come after this
    // source's constants are initialised; a static initialiser elsewhere must not make it.
    static const AssessRuleChain chain{assessCashBasis, assessIntensiveCare, assessFoundation,
                                       assessEmergencySetUp, assessEmergency};
    return chain;
}

// Rules see the context but not the running price, so order alone settles conflicts. Starting at
// 100, with basis 1, an open gate, RateG 150 and an ER patient whose RateI is 180, the price goes
// 100, 150, 180.
double EachAssessRule(const AssessRuleChain &chain, AssessRuleContext &context, double price)
{
    for (const AssessRule &rule : chain)
        if (auto replaced = rule.price(context)) price = *replaced;
    return price;
}

} // namespace pricing
