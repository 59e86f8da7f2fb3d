/*
 * Decides which price an exam gets by trying small rules in a fixed order. Each rule looks at a
 * RuleContext and either gives a price or returns nothing to step aside; a price of 0 is still a
 * price. The rules are grouped into chains by kind of patient and section. FirstRule walks a chain
 * until one rule answers, while EachRule runs the whole chain and lets the last answer stand.
 * Patient facts and rates are fetched through the context's ports only when a rule asks, so the
 * order of conditions also decides which reads take place.
 */
#include "pricing/rate_rules.h"

#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"

namespace pricing {

namespace vb = platform::vb;

// Only in-patients are priced by their room's class; every other kind of request is class "A"
// whatever room class it carries.
RuleContext::RuleContext(const PricingRequest &request, const ExamRecord &record, PricingPorts &ports)
    : request(request), record(record), ports(ports),
      rateClass(request.kind == common::RequestKind::InPatient ? request.roomClass : QStringLiteral("A"))
{
}

QString RuleContext::HmoClass()
{
    return Need(ports.facts.HmoClass(request.stayNumber));
}

bool RuleContext::IsHmo()
{
    // Only the exact class "P" makes an HMO patient here; an empty or different class does not.
    return HmoClass() == QLatin1String("P");
}

bool RuleContext::IsER()
{
    return Need(ports.facts.IsERPatient(request.stayNumber));
}

bool RuleContext::IsFoundation()
{
    return Need(ports.facts.IsFoundationPatient(request.stayNumber));
}

bool RuleContext::IsICU()
{
    return Need(ports.facts.IsICUStation(request.stayNumber));
}

QString RuleContext::BusinessClass()
{
    return Need(ports.facts.BusinessClass(request.stayNumber));
}

QString RuleContext::SpecialHmo()
{
    return Need(ports.facts.SpecialHmo(request.stayNumber));
}

namespace {

// A number of the set-up or the settings, read strictly; empty is 0.
double settingNumber(const QString &text, const QString &what)
{
    // An unset setting is normal and means 0; without this line it would reach the strict
    // conversion and be reported as not a number.
    if (text.trimmed().isEmpty()) return 0;
    try {
        return vb::CDbl(text);
    } catch (const platform::VbError &) {
        // The conversion error is replaced by a ReadFailure that names the setting and quotes its
        // text, for example: numbered setting 50: "12x" is not a number.
        throw ReadFailure{what + QStringLiteral(": \"") + text + QStringLiteral("\" is not a number")};
    }
}

// A rate computed to cents the way the rules round it: formatted
// "#####.00" and read back.
double toCents(double rate)
{
    // For example, 12.346 is formatted as "12.35" and read back as 12.35.
    return vb::Val(vb::Format(rate, QStringLiteral("#####.00")));
}

// Accepts exactly one capital letter from A to O, so "C" passes while "", "c", "P" and "AB" do
// not. The rules check this before the letter is used to pick a rate or is joined into a column
// name such as "RateC".
bool isRateClass(const QString &rateClass)
{
    return rateClass.size() == 1 && rateClass[0] >= QLatin1Char('A') && rateClass[0] <= QLatin1Char('O');
}

const QString &code(RuleContext &c)
{
    return c.record.ResultCode;
}

// Compares the mode as text, so "1" matches but "1.0" or " 1" does not. As the mode holds one
// text, at most one of the rules tied to different modes can apply.
bool companyMode(RuleContext &c, const char *mode)
{
    return c.request.setup.companyRateMode == QLatin1String(mode);
}

// ---- The rules ---------------------------------------------------------------

using Price = std::optional<double>;

const PriceRule nurseAmount{
    "nurse amount", [](RuleContext &c) -> Price {
        // The setting is read before the request is looked at, so a setting that is no number
        // raises a ReadFailure even for a request that is not from nursing.
        if (!(c.Setting50() == 1 && c.request.nursingRequest)) return std::nullopt;
        return c.Need(c.ports.facts.NurseAmount(c.request.stayNumber, code(c), c.request.rowRevenueId))
            .toDouble();
    }};

const PriceRule intensiveCareRate{"intensive-care rate", [](RuleContext &c) -> Price {
                                      // The switch comes first, so the patient's station is not
                                      // read at all while intensive-care rates are off.
                                      if (!(c.request.setup.allowICURate && c.IsICU())) return std::nullopt;
                                      return toCents(c.Need(c.ports.rates.ICURate(code(c), c.HmoClass())));
                                  }};

const PriceRule siteEmergencyRate{"site ER rate", [](RuleContext &c) -> Price {
                                      if (!(c.request.clientCode == QLatin1String("BEX") && c.IsER()))
                                          return std::nullopt;
                                      return c.record.RateOf(QStringLiteral("I"));
                                  }};

const PriceRule hmoMarkUpRate{"HMO mark-up rate", [](RuleContext &c) -> Price {
                                  if (!(companyMode(c, "1") && c.IsHmo())) return std::nullopt;
                                  // An unusable class gives a price of 0 rather than stepping
                                  // aside, so under FirstRule no later rule gets a turn.
                                  if (!isRateClass(c.rateClass)) return 0.0;
                                  const double rate = c.record.RateOf(c.rateClass);
                                  // The mark-up is a percentage on top of the class rate: a rate
                                  // of 200 with a mark-up of 10 gives 200 + 10 / 100 * 200 = 220.
                                  // An empty mark-up counts as 0 and leaves 200. The result is not
                                  // rounded here.
                                  return rate + c.CompanyMarkUp() / 100 * rate;
                              }};

const PriceRule hmoClassRate{"HMO class rate", [](RuleContext &c) -> Price {
                                 if (!(companyMode(c, "5") && c.IsHmo())) return std::nullopt;
                                 if (!isRateClass(c.rateClass)) return 0.0;
                                 // For class C this reads the column HMORateC. A missing
                                 // price-list row gives 0, which still counts as an answer.
                                 return c
                                     .Need(c.ports.rates.ListingRate(c.request.rowRevenueId, code(c),
                                                                     QStringLiteral("HMORate") + c.rateClass))
                                     .value_or(0);
                             }};

const PriceRule hmoFixedRate{"HMO fixed rate", [](RuleContext &c) -> Price {
                                 if (!(companyMode(c, "3") && c.IsHmo())) return std::nullopt;
                                 return c.record.RateOf(QStringLiteral("H"));
                             }};

// Has no condition and always answers, so under FirstRule any rule placed after it would never
// run.
const PriceRule roomClassRate{"room-class rate", [](RuleContext &c) -> Price {
                                  if (!isRateClass(c.rateClass)) return 0.0;
                                  return c
                                      .Need(c.ports.rates.ListingRate(c.request.rowRevenueId, code(c),
                                                                      QStringLiteral("Rate") + c.rateClass))
                                      .value_or(0);
                              }};

// The counterpart of roomClassRate for items kept in the other-revenue master; it too always
// answers, with 0 for an unusable class or a missing row.
const PriceRule otherRevenueRoomClassRate{
    "room-class rate of the other-revenue master", [](RuleContext &c) -> Price {
        if (!isRateClass(c.rateClass)) return 0.0;
        return c
            .Need(c.ports.rates.OtherRevenueRate(c.request.rowRevenueId, code(c),
                                                 QStringLiteral("Rate") + c.rateClass))
            .value_or(0);
    }};

const PriceRule foundationRateIn{"foundation rate", [](RuleContext &c) -> Price {
                                     // The in-patient and out-patient versions of this rule charge
                                     // the same class F rate and differ only in the switch they
                                     // obey; the same holds for the two ER rules with class B.
                                     if (!(c.request.setup.merovinIn && c.IsFoundation()))
                                         return std::nullopt;
                                     return c.record.RateOf(QStringLiteral("F"));
                                 }};

const PriceRule emergencyRateIn{"ER rate", [](RuleContext &c) -> Price {
                                    if (!(c.request.setup.erIn && c.IsER())) return std::nullopt;
                                    return c.record.RateOf(QStringLiteral("B"));
                                }};

const PriceRule emergencyExamRate{"ER exam rate", [](RuleContext &c) -> Price {
                                      // HMO patients are left out on purpose of the condition, so
                                      // in the out-patient chain an HMO patient who came through
                                      // the ER goes on to the HMO rules below.
                                      if (!(c.request.setup.allowERRate && c.IsER() && !c.IsHmo()))
                                          return std::nullopt;
                                      return toCents(c.Need(c.ports.rates.RateI(code(c))));
                                  }};

const PriceRule businessClassRate{
    "business-class rate", [](RuleContext &c) -> Price {
        if (!(c.request.clientCode == QLatin1String("PENKO") && c.BusinessClass() == QLatin1String("AA")))
            return std::nullopt;
        return c.record.RateOf(QStringLiteral("H"));
    }};

// Emergency patients pay the price list's HMO rate of class I, the others
// that of class A.
const PriceRule outPatientHmoClassRate{
    "HMO class rate", [](RuleContext &c) -> Price {
        if (!(companyMode(c, "5") && c.IsHmo())) return std::nullopt;
        const QString column = c.IsER() ? QStringLiteral("HMORateI") : QStringLiteral("HMORateA");
        return c.Need(c.ports.rates.ListingRate(c.request.rowRevenueId, code(c), column)).value_or(0);
    }};

// Unlike hmoFixedRate this does not look at the company mode: any HMO patient who gets this far
// pays class H.
const PriceRule outPatientHmoFixedRate{"HMO fixed rate", [](RuleContext &c) -> Price {
                                           if (!c.IsHmo()) return std::nullopt;
                                           return c.record.RateOf(QStringLiteral("H"));
                                       }};

const PriceRule classARate{"class-A rate",
                           [](RuleContext &c) -> Price { return c.record.RateOf(QStringLiteral("A")); }};

// Covers both cases itself, class H for HMO patients and class A for the rest, so it never steps
// aside.
const PriceRule otherRevenueRate{"HMO fixed or class-A rate", [](RuleContext &c) -> Price {
                                     return c.record.RateOf(c.IsHmo() ? QStringLiteral("H")
                                                                      : QStringLiteral("A"));
                                 }};

// A special HMO's rate of 0 is no special rate.
const PriceRule specialHmoRate{"special HMO rate", [](RuleContext &c) -> Price {
                                   if (!c.request.setup.companyRates) return std::nullopt;
                                   const QString hmo = c.SpecialHmo();
                                   // Without a special HMO there is nothing to look up, and the
                                   // rate is not read.
                                   if (hmo.isEmpty()) return std::nullopt;
                                   const double rate =
                                       c.Need(c.ports.rates.SpecialHmoRate(code(c), c.request.section, hmo));
                                   if (rate == 0) return std::nullopt;
                                   return rate;
                               }};

const PriceRule emergencyRateOut{"ER rate", [](RuleContext &c) -> Price {
                                     if (!(c.request.setup.erOut && c.IsER())) return std::nullopt;
                                     return c.record.RateOf(QStringLiteral("B"));
                                 }};

const PriceRule foundationRateOut{"foundation rate", [](RuleContext &c) -> Price {
                                      if (!(c.request.setup.merovinOut && c.IsFoundation()))
                                          return std::nullopt;
                                      return c.record.RateOf(QStringLiteral("F"));
                                  }};

// Here a rate of 0 does count as the price, unlike in specialHmoRate, which steps aside on 0.
const PriceRule hmoClassOverride{
    "HMO class override", [](RuleContext &c) -> Price {
        if (!(c.request.clientCode != QLatin1String("ROX") && companyMode(c, "4") && c.IsHmo()))
            return std::nullopt;
        return c.Need(c.ports.rates.HmoRateByClass(code(c), c.rateClass));
    }};

} // namespace

double RuleContext::Setting50()
{
    return settingNumber(request.setting50, QStringLiteral("numbered setting 50"));
}

double RuleContext::CompanyMarkUp()
{
    return settingNumber(request.setup.companyMarkUp, QStringLiteral("the section's company mark-up"));
}

// Gives the same setting as a number that companyMode compares as text; an empty mode is 0 here
// and matches none of the modes tested by the rules.
double RuleContext::CompanyRateModeValue()
{
    return settingNumber(request.setup.companyRateMode, QStringLiteral("the section's company rate mode"));
}

// Order is priority under FirstRule: the ward's own price beats intensive care, which beats the
// site's ER rate, and so on. The three HMO rules need different modes, so their order among
// themselves does not matter. The chain is built on the first call, once the rules above exist.
const RuleChain &InPatientSectionRules()
{
    static const RuleChain chain{nurseAmount,  intensiveCareRate, siteEmergencyRate, hmoMarkUpRate,
                                 hmoClassRate, hmoFixedRate,      roomClassRate};
    return chain;
}

const RuleChain &InPatientOtherSectionRules()
{
    static const RuleChain chain{nurseAmount,  intensiveCareRate, siteEmergencyRate,        hmoMarkUpRate,
                                 hmoClassRate, hmoFixedRate,      otherRevenueRoomClassRate};
    return chain;
}

// The fixed HMO rate stands before the site's ER rate here. A patient who meets both, with mode
// "3", pays class H, where the ordinary section chain would give class I. There is no mark-up
// rule, so in mode "1" an HMO patient can fall through to the room-class rate.
const RuleChain &InPatientCTRules()
{
    static const RuleChain chain{nurseAmount,       intensiveCareRate, hmoFixedRate,
                                 siteEmergencyRate, hmoClassRate,      roomClassRate};
    return chain;
}

const RuleChain &InPatientOtherRevenueRules()
{
    static const RuleChain chain{nurseAmount, otherRevenueRoomClassRate};
    return chain;
}

// Both rules can hold for one patient. EachRule would then leave the ER rate standing because it
// comes last, while FirstRule would pick the foundation rate, so the order must suit the way the
// chain is walked.
const RuleChain &InPatientOverrides()
{
    static const RuleChain chain{foundationRateIn, emergencyRateIn};
    return chain;
}

const RuleChain &OutPatientSectionRules()
{
    // The HMO class rule has to precede the fixed one, which accepts any HMO patient and would
    // hide it. Class A comes last because it always answers, so only patients without an HMO reach
    // it.
    static const RuleChain chain{
        nurseAmount, emergencyExamRate, businessClassRate, outPatientHmoClassRate, outPatientHmoFixedRate,
        classARate};
    return chain;
}

const RuleChain &OutPatientOtherRevenueRules()
{
    static const RuleChain chain{otherRevenueRate};
    return chain;
}

// None of these rules is sure to answer, so the chain may give nothing. Under EachRule a special
// HMO rate of 300 followed by an ER rate of 250 ends as 250.
const RuleChain &OutPatientClosingRules()
{
    static const RuleChain chain{specialHmoRate, emergencyRateOut, foundationRateOut};
    return chain;
}

const RuleChain &OutPatientOtherRevenueLastRules()
{
    static const RuleChain chain{nurseAmount};
    return chain;
}

const RuleChain &HmoClassOverride()
{
    static const RuleChain chain{hmoClassOverride};
    return chain;
}

// Stops at the first rule that returns a price, so the reads of later rules never happen. The test
// is for the presence of a price, not its size: 0 ends the walk too. An empty chain, or one where
// all rules step aside, gives nothing.
std::optional<double> FirstRule(const RuleChain &chain, RuleContext &context)
{
    for (const PriceRule &rule : chain)
        if (auto price = rule.price(context)) return price;
    return std::nullopt;
}

// Starts from the given price and replaces it with each answer in turn; if no rule answers, it
// comes back unchanged. The rules do not see the running price, so they replace it and cannot add
// to it. The applied pointer may be null.
double EachRule(const RuleChain &chain, RuleContext &context, double price, bool *applied)
{
    // Cleared before the walk so that an old value of the caller's cannot pass for an applied
    // rule.
    if (applied) *applied = false;
    for (const PriceRule &rule : chain)
        if (auto replaced = rule.price(context)) {
            price = *replaced;
            // Records that a rule answered, even when its price equals the one it replaced.
            if (applied) *applied = true;
        }
    return price;
}

} // namespace pricing
