#pragma once
// The price rules of exam pricing as tables: each chain lists its rules in
// the order they are tried. A rule gives a price when its condition holds
// (the price may be nothing: 0) and no price when it does not.
//
//   in-patient, X-ray/ultrasound/nuclear   nurse amount, intensive-care rate, site ER rate,
//                                          HMO mark-up rate, HMO class rate, HMO fixed rate,
//                                          room-class rate (price list)
//   in-patient, any other section          the same, room-class rate from the other-revenue master
//   in-patient, CT                         nurse amount, intensive-care rate, HMO fixed rate,
//                                          site ER rate, HMO class rate, room-class rate
//   in-patient, other revenue              nurse amount, room-class rate (other-revenue master)
//   in-patient overrides                   foundation rate, then ER rate (each replaces)
//   out-patient, section                   nurse amount, ER exam rate, business-class rate,
//                                          HMO class rate, HMO fixed rate, class-A rate
//   out-patient, other revenue             HMO fixed or class-A rate
//   out-patient closing rules              special HMO rate, ER rate, foundation rate (each replaces)
//   out-patient, other revenue, last       nurse amount (replaces)
//   both, at the end                       HMO class override (replaces)
//
// Rules read the patient through the context; a read that fails raises
// ReadFailure, and the pricing refuses the line naming it.

#include "pricing/code_search_port.h"
#include "pricing/exam_pricer.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pricing {

struct ReadFailure {
    QString what;
};

// What the rules of one pricing read: the request, the exam found and the
// patient's answers (each read at most once).
class RuleContext {
public:
    RuleContext(const PricingRequest &request, const ExamRecord &record, PricingPorts &ports);

    const PricingRequest &request;
    const ExamRecord &record;
    PricingPorts &ports;
    // The rate class of the rates and fees: the room class in-patient, "A"
    // out-patient.
    QString rateClass;

    QString HmoClass();
    bool IsHmo(); // HMO class "P"
    bool IsER();
    bool IsFoundation();
    bool IsICU();
    QString BusinessClass();
    QString SpecialHmo();
    double Setting50();
    double CompanyMarkUp();        // per cent
    double CompanyRateModeValue(); // the set-up's company rate mode as a number
    // A value the ports answered, or ReadFailure.
    template <class T> T Need(const Answer<T> &answer);
};

template <class T> T RuleContext::Need(const Answer<T> &answer)
{
    if (!answer.Ok()) throw ReadFailure{answer.error};
    return *answer.value;
}

struct PriceRule {
    const char *name;
    std::function<std::optional<double>(RuleContext &)> price;
};
using RuleChain = std::vector<PriceRule>;

const RuleChain &InPatientSectionRules();
const RuleChain &InPatientOtherSectionRules();
const RuleChain &InPatientCTRules();
const RuleChain &InPatientOtherRevenueRules();
const RuleChain &InPatientOverrides();
const RuleChain &OutPatientSectionRules();
const RuleChain &OutPatientOtherRevenueRules();
const RuleChain &OutPatientClosingRules();
const RuleChain &OutPatientOtherRevenueLastRules();
const RuleChain &HmoClassOverride();

// The price of the first rule that applies; nothing when none does.
std::optional<double> FirstRule(const RuleChain &chain, RuleContext &context);
// `price` replaced by every rule that applies, in order; `applied` tells
// whether any did.
double EachRule(const RuleChain &chain, RuleContext &context, double price, bool *applied = nullptr);

} // namespace pricing
