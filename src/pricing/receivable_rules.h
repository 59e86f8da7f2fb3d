#pragma once
// The late-charge (receivable) window's exam pricing as tables, beside the
// request windows' (rate_rules.h) and on their ports: which list of the code
// search a code typed on a late-charge line is looked up in, and the rule
// chains that price it. The window does not run these itself: it calls
// pricing::ValidateReceivableExams (receivable_pricer.h), which runs them.
//
//   section form  further condition                    list  branch               classification
//   CTSCAN        -                                    14    CT                   the exam's, "A" when empty
//   XRAY          -                                    29    X-ray                the exam's, "A" when empty
//   ULTRA         -                                    27    ultrasound           the exam's, "A" when empty
//   NUCLEAR       the line's department "NU", or the   20    nuclear list         "A"
//                 sections unified
//   NUCLEAR       otherwise                            21    nuclear other revenue  none
//   any other     -                                    21    other revenue        none
//
// List 21 is searched in the line's department. The rate class is the
// window's room class in upper case. Main ladder, the first rule that holds
// sets the price (class letters outside the rule's range price 0):
//
//   rule                     condition                        price                           branches
//   intensive-care rate      ICU switch and an ICU station    exam master's ICU rate to the   all but nuclear
//   other
//                                                             cent ("#####.00"), HMO or plain
//   site ER rate             client BEX and an ER patient     RateI                           nuclear list
//   HMO mark-up rate         HMO "P", company mode "1"        Rate + mark-up % of Rate        all but nuclear
//   other
//                                                             (A-H; nuclear A-O)
//   HMO fixed rate           HMO "P", mode "3"                RateH                           all but nuclear
//   other HMO class rate           HMO "P", mode "5"                price list HMORate<class>       all but
//   nuclear other
//                                                             (A-J; nuclear A-O)
//   room-class rate          -                                the record's Rate<class> (A-H); all
//                                                             nuclear list: the price list's
//                                                             (A-O); nuclear other: the other-
//                                                             revenue master's (A-O)
//
// After the ladder, each rule that holds replaces the price:
//
//   site master rate   CT, X-ray, ultrasound, other revenue, client ROX and an admission of type
//                      9: the section master's RateF (none: the price stays); CT then adds the
//                      company mark-up per cent
//   foundation rate    the in-patient foundation switch and a foundation patient: RateF
//   ER rate            nuclear (both), the in-patient ER switch and an ER patient: RateB
//   HMO class override every branch: the registration's HMO "P", company mode "4": the price
//                      list's HMO rate of the room class as stored (of "A" when the registration
//                      does not end in a digit), a currency amount
//
// Every patient fact and rate is read through the ports; a read that fails
// refuses the line naming it (no rule is taken on it).

#include "pricing/code_search_port.h"
#include "pricing/exam_pricer.h"
#include "pricing/rate_rules.h"

#include <QString>

#include <optional>

namespace pricing {

enum class ReceivableBranch { CT, XRay, Ultrasound, NuclearList, NuclearOtherRevenue, OtherRevenue };

struct ReceivableLookUp {
    ReceivableBranch branch = ReceivableBranch::OtherRevenue;
    int list = OtherRevenueListNumber;
    bool otherRevenue = true; // list 21 of the line's department
    enum Classification { ExamsOwn, AlwaysA, None } classification = None;

    static constexpr int OtherRevenueListNumber = 21;
};

// The look-up of a line: the current section's form, the line's department
// (the window's SelectedDepartment) and whether the sections are unified.
ReceivableLookUp ChooseReceivableLookUp(const QString &sectionForm, const QString &selectedDepartment,
                                        bool unified);

// The pure inputs of one late-charge pricing.
struct ReceivablePricingRequest {
    QString code;               // the Code cell as typed
    QString department;         // the line's Department cell (ItemRevenueID)
    QString selectedDepartment; // SelectedDepartment: the same, stored by the grid
    QString section, sectionForm;
    QString admNo, opdNo; // txtAdmNo and txtOPDNo as shown (both the patient's IdNum)
    QString roomClassId;  // the window's RoomClassID as stored
    QString clientCode, setting49;
    bool unified = false, allowICURate = false, erIn = false, merovinIn = false;
    QString companyRateMode;  // "1", "3", "4" or "5"
    double companyMarkUp = 0; // the window's own set-up value, per cent

    // The program's current section, set-up, client and settings around the
    // line's and the window's own values.
    static ReceivablePricingRequest FromProgram(const QString &code, const QString &department,
                                                const QString &admNo, const QString &opdNo,
                                                const QString &roomClassId, double companyMarkUp);
    // The request windows' request the shared rules read: an in-patient of
    // the upper-case room class.
    PricingRequest Shared() const;
};

// What only the late-charge rules read: a site's admission type and the
// section masters' RateF.
class ReceivableReads {
public:
    virtual ~ReceivableReads() = default;
    // Whether the admission is of admission type 9.
    virtual Answer<bool> AdmissionType9(const QString &admNo) = 0;
    // RateF of the exam in its section's own master (other revenue: of the
    // department); nothing without a row or with a Null RateF.
    virtual Answer<std::optional<double>> MasterRateF(ReceivableBranch branch, const QString &code,
                                                      const QString &department) = 0;
};

class DbReceivableReads : public ReceivableReads {
public:
    Answer<bool> AdmissionType9(const QString &admNo) override;
    Answer<std::optional<double>> MasterRateF(ReceivableBranch branch, const QString &code,
                                              const QString &department) override;
};
ReceivableReads &ProgramReceivableReads();

// What the late-charge rules read: the shared context (patient facts of
// txtAdmNo, the record, the ports), the late-charge request, the branch and
// the price so far. The late-charge chains run on this context only.
class ReceivableRuleContext : public RuleContext {
public:
    ReceivableRuleContext(const ReceivablePricingRequest &receivable, const PricingRequest &shared,
                          const ExamRecord &record, ReceivableBranch branch, PricingPorts &ports,
                          ReceivableReads &reads);

    const ReceivablePricingRequest &receivable;
    ReceivableBranch branch;
    ReceivableReads &reads;
    double price = 0; // as the rules so far left it

    bool Nuclear() const;
};

const RuleChain &ReceivableSectionLadder();      // CT, X-ray, ultrasound, other revenue
const RuleChain &ReceivableNuclearLadder();      // nuclear list 20
const RuleChain &ReceivableNuclearOtherLadder(); // nuclear other revenue
const RuleChain &ReceivableSiteRules();          // site master rate (not nuclear)
const RuleChain &ReceivableFoundationRule();
const RuleChain &ReceivableNuclearERRule();
const RuleChain &ReceivableHmoClassOverride();

// The main ladder of the context's branch.
const RuleChain &ReceivableLadder(ReceivableBranch branch);
// The context's price replaced by every rule of the chain that applies, in
// order (each rule sees the price the one before left). Raises ReadFailure.
double EachReceivableRule(const RuleChain &chain, ReceivableRuleContext &context);

} // namespace pricing
