/*
 * Decides which code-search list a late-charge code belongs to and holds the rules that price it
 * as ordered tables. The chosen branch selects a ladder, where the first rule that holds sets the
 * price; single-rule chains run afterwards through EachReceivableRule and may replace it. The
 * rules work on one ReceivableRuleContext, which carries the request, the exam record, the ports
 * and the price so far. Returning no value means that a rule does not hold, while 0 is a real
 * price that ends a ladder or replaces what was there. Failed reads leave a rule as ReadFailure,
 * so the caller must be ready to catch it.
 */
#include "pricing/receivable_rules.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"
#include "pricing/statements.h"

namespace pricing {

namespace vb = platform::vb;

// Starts from the defaults of ReceivableLookUp, which are list 21, the other-revenue branch and no
// classification, and changes them only for a known section form. An unknown or empty form
// therefore ends as other revenue.
ReceivableLookUp ChooseReceivableLookUp(const QString &sectionForm, const QString &selectedDepartment,
                                        bool unified)
{
    ReceivableLookUp l;
    // Clearing otherRevenue here is what makes the caller search the list without a department.
    auto own = [&l](ReceivableBranch branch, int list, ReceivableLookUp::Classification classification) {
        l.branch = branch;
        l.list = list;
        l.otherRevenue = false;
        l.classification = classification;
        return l;
    };
    if (sectionForm == QLatin1String("CTSCAN"))
        return own(ReceivableBranch::CT, 14, ReceivableLookUp::ExamsOwn);
    if (sectionForm == QLatin1String("XRAY"))
        return own(ReceivableBranch::XRay, 29, ReceivableLookUp::ExamsOwn);
    if (sectionForm == QLatin1String("ULTRA"))
        return own(ReceivableBranch::Ultrasound, 27, ReceivableLookUp::ExamsOwn);
    if (sectionForm == QLatin1String("NUCLEAR")) {
        if (selectedDepartment == QLatin1String("NU") || unified)
            return own(ReceivableBranch::NuclearList, 20, ReceivableLookUp::AlwaysA);
        // Only the branch changes: the search stays on list 21 of the line's department, but the
        // later steps still treat the exam as nuclear. A line of department "XR" under the form
        // "NUCLEAR" with separate sections ends here.
        l.branch = ReceivableBranch::NuclearOtherRevenue;
    }
    return l;
}

// Takes copies, so later changes of the program state do not reach a pricing under way. The line's
// section must already be current, because the section, its form and the set-up switches come from
// the program state as it stands at the call.
ReceivablePricingRequest ReceivablePricingRequest::FromProgram(const QString &code, const QString &department,
                                                               const QString &admNo, const QString &opdNo,
                                                               const QString &roomClassId,
                                                               double companyMarkUp)
{
    const common::ProgramState &p = common::Prog;
    ReceivablePricingRequest r;
    r.code = code;
    r.department = department;
    r.selectedDepartment = department;
    r.section = p.CurrentRevenueID;
    r.sectionForm = p.CurrentSectionForm;
    r.admNo = admNo;
    r.opdNo = opdNo;
    r.roomClassId = roomClassId;
    r.clientCode = p.ClientCode;
    r.setting49 = p.RisSetting49;
    r.unified = p.SetupUnifiedSections;
    r.allowICURate = p.SetupAllowICURate;
    r.erIn = p.SetupERIn;
    r.merovinIn = p.SetupMerovinIn;
    r.companyRateMode = p.SetupCompanyRateMode;
    r.companyMarkUp = companyMarkUp;
    return r;
}

PricingRequest ReceivablePricingRequest::Shared() const
{
    PricingRequest r;
    r.kind = common::RequestKind::InPatient;
    r.code = code;
    r.rowRevenueId = department;
    r.section = section;
    r.sectionForm = sectionForm;
    r.stayNumber = admNo;
    // The class ranges of the rules accept capitals only, so a stored "b" has to become "B" here.
    // The request's own roomClassId stays as stored for the HMO class override.
    r.roomClass = roomClassId.toUpper();
    r.clientCode = clientCode;
    r.setting49 = setting49;
    r.setup.unified = unified;
    r.setup.allowICURate = allowICURate;
    r.setup.erIn = erIn;
    r.setup.merovinIn = merovinIn;
    r.setup.companyRateMode = companyRateMode;
    r.setup.companyMarkUp = vb::CStr(companyMarkUp);
    return r;
}

// ---- The site's reads ----------------------------------------------------------

Answer<bool> DbReceivableReads::AdmissionType9(const QString &admNo)
{
    // The answer is whether the statement finds a row; no column is read.
    return Reading<bool>(QStringLiteral("the patient's admission type"),
                         [&] { return !common::Open(sql::AdmissionType9(admNo)).Eof(); });
}

Answer<std::optional<double>> DbReceivableReads::MasterRateF(ReceivableBranch branch, const QString &code,
                                                             const QString &department)
{
    return Reading<std::optional<double>>(
        QStringLiteral("the exam master's RateF"), [&]() -> std::optional<double> {
            QString statement;
            // There is no default case, so a new branch needs its own case or an empty statement
            // would be opened.
            switch (branch) {
            case ReceivableBranch::CT:
                statement = sql::MasterRateF(sql::RateFMaster::CT, code, department);
                break;
            case ReceivableBranch::XRay:
                statement = sql::MasterRateF(sql::RateFMaster::XRay, code, department);
                break;
            case ReceivableBranch::Ultrasound:
                statement = sql::MasterRateF(sql::RateFMaster::Ultrasound, code, department);
                break;
            case ReceivableBranch::OtherRevenue:
                statement = sql::MasterRateF(sql::RateFMaster::OtherRevenue, code, department);
                break;
            // Nuclear exams get no master rate and no statement is run for them.
            case ReceivableBranch::NuclearList:
            case ReceivableBranch::NuclearOtherRevenue:
                return std::nullopt;
            }
            platform::Recordset rs = common::Open(statement);
            // No row and a Null both answer nothing rather than 0, which lets the site rule keep
            // the ladder's price instead of replacing it with 0.
            if (rs.Eof() || rs.IsNull(QStringLiteral("RateF"))) return std::nullopt;
            return vb::CDbl(rs.Text(QStringLiteral("RateF")));
        });
}

ReceivableReads &ProgramReceivableReads()
{
    // One instance, created at the first call and kept for the rest of the program; it is the
    // default reads of the pricing functions.
    static DbReceivableReads reads;
    return reads;
}

// ---- The context ---------------------------------------------------------------

ReceivableRuleContext::ReceivableRuleContext(const ReceivablePricingRequest &receivable,
                                             const PricingRequest &shared, const ExamRecord &record,
                                             ReceivableBranch branch, PricingPorts &ports,
                                             ReceivableReads &reads)
    : RuleContext(shared, record, ports), receivable(receivable), branch(branch), reads(reads)
{
}

bool ReceivableRuleContext::Nuclear() const
{
    return branch == ReceivableBranch::NuclearList || branch == ReceivableBranch::NuclearOtherRevenue;
}

namespace {

using Price = std::optional<double>;

// The late-charge chains run on their own context only.
ReceivableRuleContext &recv(RuleContext &c)
{
    // The cast is unchecked: running one of these rules on a plain RuleContext would be undefined
    // behaviour.
    return static_cast<ReceivableRuleContext &>(c);
}

// Whether the rate class lies in "A" to `last`.
bool recvClassUpTo(const QString &rateClass, char last)
{
    // Exactly one capital letter passes. Up to 'H', "C" holds, while "J", "c", "AB" and an empty
    // class do not.
    return rateClass.size() == 1 && rateClass[0] >= QLatin1Char('A') && rateClass[0] <= QLatin1Char(last);
}

bool recvMode(RuleContext &c, const char *mode)
{
    return recv(c).receivable.companyRateMode == QLatin1String(mode);
}

bool recvHmo(RuleContext &c)
{
    // Goes by the admission number, whereas the HMO class override goes by the registration
    // number.
    return c.Need(c.ports.facts.HmoClass(recv(c).receivable.admNo.trimmed())) == QLatin1String("P");
}

bool recvER(RuleContext &c)
{
    return c.Need(c.ports.facts.IsERPatient(recv(c).receivable.admNo.trimmed()));
}

const QString &recvCode(RuleContext &c)
{
    return c.record.ResultCode;
}

const PriceRule recvIntensiveCare{
    "intensive-care rate", [](RuleContext &c) -> Price {
        // The switch is tested first, so the station is not read where the site has the rate
        // turned off.
        if (!(c.request.setup.allowICURate && c.Need(c.ports.facts.IsICUStation(recv(c).receivable.admNo))))
            return std::nullopt;
        const QString hmoClass = c.Need(c.ports.facts.HmoClass(recv(c).receivable.admNo.trimmed()));
        const double rate = c.Need(c.ports.rates.ICURate(recvCode(c), hmoClass));
        // Formatting and reading back rounds to the cent: 1234.567 becomes "1234.57" and then
        // 1234.57.
        return vb::Val(vb::Format(rate, QStringLiteral("#####.00")));
    }};

// Stands only in the nuclear ladder, ahead of the HMO rules, so an ER patient of this client gets
// RateI whatever the company mode.
const PriceRule recvSiteEmergency{"site ER rate", [](RuleContext &c) -> Price {
                                      if (!(c.request.clientCode == QLatin1String("BEX") && recvER(c)))
                                          return std::nullopt;
                                      return c.record.RateOf(QStringLiteral("I"));
                                  }};

const PriceRule recvHmoMarkUp{"HMO mark-up rate", [](RuleContext &c) -> Price {
                                  // The mode is tested before the patient, so in another mode this
                                  // rule makes no HMO read that could fail.
                                  if (!(recvMode(c, "1") && recvHmo(c))) return std::nullopt;
                                  // A class out of range gives 0, not "no price": the ladder stops
                                  // here and does not go on to the room-class rate.
                                  if (!recvClassUpTo(c.rateClass, recv(c).Nuclear() ? 'O' : 'H')) return 0.0;
                                  const double rate = c.record.RateOf(c.rateClass);
                                  // A rate of 500 with a mark-up of 10 per cent gives 500 + 10 /
                                  // 100 * 500 = 550.
                                  return rate + recv(c).receivable.companyMarkUp / 100 * rate;
                              }};

const PriceRule recvHmoFixed{"HMO fixed rate", [](RuleContext &c) -> Price {
                                 if (!(recvMode(c, "3") && recvHmo(c))) return std::nullopt;
                                 // The same column for every room class, so no range is checked.
                                 return c.record.RateOf(QStringLiteral("H"));
                             }};

// The class letter completes the column name: class "C" reads HMORateC of the line's department.
// Outside nuclear the range ends at J, two letters beyond the mark-up rule's H. A price list with
// no value gives 0, which still ends the ladder.
const PriceRule recvHmoClass{"HMO class rate", [](RuleContext &c) -> Price {
                                 if (!(recvMode(c, "5") && recvHmo(c))) return std::nullopt;
                                 if (!recvClassUpTo(c.rateClass, recv(c).Nuclear() ? 'O' : 'J')) return 0.0;
                                 return c
                                     .Need(c.ports.rates.ListingRate(recv(c).receivable.department,
                                                                     recvCode(c),
                                                                     QStringLiteral("HMORate") + c.rateClass))
                                     .value_or(0);
                             }};

// Has no condition and gives a price in every case, so it has to stay last in its ladder; a rule
// placed after it would not be reached.
const PriceRule recvRecordRate{"room-class rate", [](RuleContext &c) -> Price {
                                   if (!recvClassUpTo(c.rateClass, 'H')) return 0.0;
                                   return c.record.RateOf(c.rateClass);
                               }};

// The nuclear counterpart of the record's rate: class "K" reads RateK from the price list, and a
// missing value prices 0. It too holds without condition and must close its ladder.
const PriceRule recvListingRate{"room-class rate of the price list", [](RuleContext &c) -> Price {
                                    if (!recvClassUpTo(c.rateClass, 'O')) return 0.0;
                                    return c
                                        .Need(c.ports.rates.ListingRate(recv(c).receivable.department,
                                                                        recvCode(c),
                                                                        QStringLiteral("Rate") + c.rateClass))
                                        .value_or(0);
                                }};

// The whole ladder of nuclear other revenue, so neither intensive-care nor HMO ladder rules touch
// those exams.
const PriceRule recvOtherRevenueRate{
    "room-class rate of the other-revenue master", [](RuleContext &c) -> Price {
        if (!recvClassUpTo(c.rateClass, 'O')) return 0.0;
        return c
            .Need(c.ports.rates.OtherRevenueRate(recv(c).receivable.department, recvCode(c),
                                                 QStringLiteral("Rate") + c.rateClass))
            .value_or(0);
    }};

// An admission of type 9 at one site pays the section master's RateF; a CT
// exam then takes the company mark-up on top, also where the master has no
// RateF of it.
const PriceRule recvSiteMasterRate{
    "site master rate", [](RuleContext &c) -> Price {
        ReceivableRuleContext &r = recv(c);
        if (!(c.request.clientCode == QLatin1String("ROX") &&
              c.Need(r.reads.AdmissionType9(r.receivable.admNo))))
            return std::nullopt;
        // Begins with the price the ladder left, which stays when the master has no RateF.
        double price = r.price;
        if (auto rateF = c.Need(r.reads.MasterRateF(r.branch, recvCode(c), r.receivable.department)))
            price = *rateF;
        // With a ladder price of 400, a RateF of 300 and a mark-up of 10 per cent, a CT exam costs
        // 330 and an X-ray 300; without a RateF the CT exam costs 440.
        if (r.branch == ReceivableBranch::CT) price = price + r.receivable.companyMarkUp / 100 * price;
        return price;
    }};

const PriceRule recvFoundation{
    "foundation rate", [](RuleContext &c) -> Price {
        if (!(c.request.setup.merovinIn &&
              c.Need(c.ports.facts.IsFoundationPatient(recv(c).receivable.admNo.trimmed()))))
            return std::nullopt;
        // This RateF comes from the exam record found by the search, not from the section master
        // that the site rule reads. It replaces the site rule's price, mark-up included.
        return c.record.RateOf(QStringLiteral("F"));
    }};

// Runs after the foundation rule, so a patient who meets both conditions pays RateB.
const PriceRule recvNuclearER{"ER rate", [](RuleContext &c) -> Price {
                                  if (!(c.request.setup.erIn && recvER(c))) return std::nullopt;
                                  return c.record.RateOf(QStringLiteral("B"));
                              }};

// The registration's HMO class decides; the room class goes as stored.
const PriceRule recvHmoClassOverride{
    "HMO class override", [](RuleContext &c) -> Price {
        const ReceivablePricingRequest &r = recv(c).receivable;
        // The HMO class is read before the mode is compared, so a failed read refuses the line in
        // every mode, not just in "4".
        if (!(c.Need(c.ports.facts.HmoClass(r.opdNo.trimmed())) == QLatin1String("P") &&
              r.companyRateMode == QLatin1String("4")))
            return std::nullopt;
        // The last character tells the two kinds apart: "12345" counts as an admission and uses
        // the stored room class, "12345A" uses class "A". The empty test must come first, since
        // back() needs a character.
        const bool admission = !r.opdNo.isEmpty() && r.opdNo.back().isDigit();
        return c.Need(
            c.ports.rates.HmoRateByClass(recvCode(c), admission ? r.roomClassId : QStringLiteral("A")));
    }};

} // namespace

const RuleChain &ReceivableSectionLadder()
{
    // The three HMO rules need different company modes, so at most one can hold and their order
    // among themselves does not matter; intensive care first and the room-class rate last does.
    // The rules are copied at the first call, so a call from another file's static initialiser
    // could come before they are built.
    static const RuleChain chain{recvIntensiveCare, recvHmoMarkUp, recvHmoFixed, recvHmoClass,
                                 recvRecordRate};
    return chain;
}

const RuleChain &ReceivableNuclearLadder()
{
    // Intensive care wins over the site ER rate, and both win over the HMO rates. The last rule
    // reads the price list where the other sections use the record.
    static const RuleChain chain{recvIntensiveCare, recvSiteEmergency, recvHmoMarkUp,
                                 recvHmoClass,      recvHmoFixed,      recvListingRate};
    return chain;
}

const RuleChain &ReceivableNuclearOtherLadder()
{
    static const RuleChain chain{recvOtherRevenueRate};
    return chain;
}

const RuleChain &ReceivableSiteRules()
{
    // A chain of one, so that it runs through EachReceivableRule and can replace the ladder's
    // price.
    static const RuleChain chain{recvSiteMasterRate};
    return chain;
}

const RuleChain &ReceivableFoundationRule()
{
    static const RuleChain chain{recvFoundation};
    return chain;
}

const RuleChain &ReceivableNuclearERRule()
{
    static const RuleChain chain{recvNuclearER};
    return chain;
}

const RuleChain &ReceivableHmoClassOverride()
{
    // Run after the other chains, so when it holds its price is final.
    static const RuleChain chain{recvHmoClassOverride};
    return chain;
}

const RuleChain &ReceivableLadder(ReceivableBranch branch)
{
    switch (branch) {
    case ReceivableBranch::NuclearList:
        return ReceivableNuclearLadder();
    case ReceivableBranch::NuclearOtherRevenue:
        return ReceivableNuclearOtherLadder();
    // Covers CT, X-ray, ultrasound and other revenue; a new branch would also land here unless it
    // gets a case.
    default:
        return ReceivableSectionLadder();
    }
}

// Unlike FirstRule it does not stop at the first price. Each result is stored in the context at
// once, so the next rule sees it, and with no rule holding the price comes back unchanged.
double EachReceivableRule(const RuleChain &chain, ReceivableRuleContext &context)
{
    for (const PriceRule &rule : chain)
        if (auto replaced = rule.price(context)) context.price = *replaced;
    return context.price;
}

} // namespace pricing
