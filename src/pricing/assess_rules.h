#pragma once
// The cash assessment's exam pricing as tables, beside the request windows'
// (rate_rules.h): which list of the code search a code typed on an
// assessment line is looked up in, and the rules that price it. The
// assessment window does not call these itself: it calls
// pricing::ValidateAssessExams (assess_pricer.h), which runs them.
//
//   section form  line department        list  rate-class row of           cash-basis gate classification
//   CTSCAN        any                    14    the price list              patient-type switches         the
//   exam's, "A" when empty XRAY          "XR"                   29    the price list patient-type switches
//   the exam's, "A" when empty XRAY          any other              21    the other-revenue master    not a
//   registered out-patient  none ULTRA         "US"                   27    the price list patient-type
//   switches         the exam's, "A" when empty
//     (not in 27, then)                  21    the other-revenue master    not a registered out-patient  none
//   ULTRA         any other              not looked up
//   NUCLEAR       any                    20    the price list              patient-type switches         "A"
//   any other     the current section    21    the other-revenue master    patient-type switches         "A"
//   any other     any other              not looked up
//
// Department comparisons are exact. The price starts as the record's RateA;
// each rule below that applies replaces it, in this order:
//
//   cash basis         the gate open: basis 1 (or no number) RateG, 2 RateA, any other the
//                      row's column Rate<room class> (a class A to O and a number there)
//   intensive care     numbered setting 24 and room class exactly "G": RateG
//   foundation         the cash foundation switch and a foundation patient: RateF
//   emergency set-up   the cash ER switch and an ER patient: RateB
//   emergency          an ER patient, whatever the switches: RateI (so RateI wins over RateB)
//
// A read that fails (a search, a patient check, a rate) skips its rule and
// shows nothing: the price stays as it was.

#include "pricing/code_search_port.h"
#include "pricing/exam_pricer.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace pricing {

// The patient-type option of the assessment window (at most one is on).
enum class AssessPatient { None, WalkIn, OutPatient, Confined };

// The section set-up and settings the assessment's rules read.
struct AssessSetup {
    QString cashBasis = QStringLiteral("2");                      // the pricing section's SetupCashBasis
    bool evaluWalkIn = false, evaluOPD = false, evaluIPD = false; // SetupEvaluCashBase…
    bool merovinCash = false, erCash = false;                     // SetupMerovinCash, SetupERCash
    bool setting24 = false;                                       // RisSetting24
};

// The pure inputs of one assessment pricing.
struct AssessPricingRequest {
    QString code;         // as typed
    QString rowRevenueId; // the line's department (column 1)
    QString section;      // CurrentRevenueID (after the pricing section's switch)
    QString sectionForm;  // CurrentSectionForm
    QString idNum;        // txtIDNum, trimmed
    QString roomClass;    // ModFunc::GetRoomClass of the trimmed IdNum
    AssessPatient patient = AssessPatient::None;
    AssessSetup setup;

    // The program's current section, set-up and settings around the line's
    // own values.
    static AssessPricingRequest FromProgram(const QString &code, const QString &rowRevenueId,
                                            const QString &idNum, AssessPatient patient,
                                            const QString &roomClass);
};

struct AssessLookUp {
    int list = 0;              // 0: the line is not looked up (not found)
    bool otherRevenue = false; // list 21 of the line's department, rates from the other-revenue master
    enum Gate { PatientTypeSwitches, NotRegisteredOutPatient } gate = PatientTypeSwitches;
    enum Classification { ExamsOwn, AlwaysA, None } classification = None;
};

// The look-up of a line.
AssessLookUp ChooseAssessLookUp(const QString &sectionForm, const QString &rowRevenueId,
                                const QString &currentRevenueId);
// The second look-up when the first list did not hold the code: an
// ultrasound line's other revenue; nothing elsewhere.
std::optional<AssessLookUp> SecondAssessLookUp(const QString &sectionForm, const QString &rowRevenueId);

// Whether the cash-basis rule runs for this look-up and patient.
bool CashBasisGateOpen(const AssessLookUp &lookUp, const AssessPricingRequest &request);

// What the rules of one assessment pricing read: the request, the found
// record, its look-up and the ports (the patient's answers asked once).
class AssessRuleContext {
public:
    AssessRuleContext(const AssessPricingRequest &request, const ExamRecord &record,
                      const AssessLookUp &lookUp, PricingPorts &ports);

    const AssessPricingRequest &request;
    const ExamRecord &record;
    const AssessLookUp &lookUp;
    PricingPorts &ports;

    // Nothing when the check could not be read.
    std::optional<bool> IsER();
    std::optional<bool> IsFoundation();

private:
    std::optional<std::optional<bool>> er_, foundation_;
};

struct AssessRule {
    const char *name;
    std::function<std::optional<double>(AssessRuleContext &)> price;
};
using AssessRuleChain = std::vector<AssessRule>;

// The five rules above, in order.
const AssessRuleChain &AssessRules();
// `price` replaced by every rule that applies, in order.
double EachAssessRule(const AssessRuleChain &chain, AssessRuleContext &context, double price);

} // namespace pricing
