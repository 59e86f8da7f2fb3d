#pragma once
// The price of one exam code, without a grid: the look-up the section table
// chooses, the rule chains of the window's patient kind, the overrides and
// closing rules, the HMO class override, the fees and the marks the line
// takes (classification, fixed rate, open quantity, free item). Everything
// the rules read is in the request or behind the ports, so the rules run in
// tests and benchmarks as they run in the windows.

#include "common/request_grid.h"
#include "platform/vb/currency.h"
#include "pricing/code_search_port.h"

#include <QString>

#include <optional>

namespace pricing {

class CodeSearchPort;
class PatientFacts;
class ExamRates;

struct PricingPorts {
    CodeSearchPort &search;
    PatientFacts &facts;
    ExamRates &rates;
};
// The program's code search and the database's patient facts and rates.
PricingPorts &ProgramPricingPorts();

// The current section's set-up values the rules read.
struct SectionSetup {
    bool unified = false, allowICURate = false, allowERRate = false, companyRates = false;
    bool erIn = false, erOut = false, merovinIn = false, merovinOut = false;
    QString companyRateMode; // "1", "3", "4" or "5": the HMO pricing rule; anything else none
    QString companyMarkUp;   // per cent, as the set-up row holds it
};

// The pure inputs of one pricing: the line, the patient, the current section
// and the switches, so the rules can be run without a window.
struct PricingRequest {
    common::RequestKind kind = common::RequestKind::InPatient;
    QString code;                 // as typed (or a ward request's item)
    QString rowRevenueId;         // the line's department
    QString section, sectionForm; // the current section's code and form ("XRAY", "CTSCAN", ...)
    QString stayNumber;           // admission or registration
    QString roomClass;            // the in-patient's rate class, upper case; unused out-patient
    bool nursingRequest = false;  // the window holds a ward's request
    QString clientCode;
    QString setting49, setting50; // numbered settings as read
    SectionSetup setup;

    // The program's current section, set-up, client and settings around the
    // line's own values.
    static PricingRequest FromProgram(common::RequestKind kind, const QString &code,
                                      const QString &rowRevenueId, const QString &stayNumber,
                                      const QString &roomClass, bool nursingRequest);
};

enum class PriceOutcome { Priced, NotFound, Refused };

struct PricedExam {
    QString code, name, classification;
    QString rateClass; // the class the rates and fees were read for
    double price = 0;
    platform::Currency readerFee, profFee;
    bool hmoFlag = false;             // priced by the HMO class override
    bool fixRate = false;             // the price may not be changed
    std::optional<bool> openQuantity; // nothing: the price list has no row of it
    bool canEdit = false;             // "Can Edit?" before the fixed-rate mark
    bool freeItem = false;            // out-patient: may be charged at nothing
};

// A message box: its text, style (buttons and icon) and title.
struct Refusal {
    QString text;
    int style = 0;
    QString title;
};

struct PricingResult {
    PriceOutcome outcome = PriceOutcome::NotFound;
    PricedExam exam;
    Refusal refusal; // when refused
};

PricingResult PriceExam(const PricingRequest &request, PricingPorts &ports);

// The refusal of a code whose price could not be read: the read that failed
// is named; nothing is charged.
Refusal FailedReadRefusal(const QString &code, const QString &what);

// The refusal of a priced exam whose price is nothing (a free out-patient
// item excepted), as each window words it; nothing when the price stands.
std::optional<Refusal> ZeroPriceRefusal(common::RequestKind kind, const PricedExam &exam);

// The refusal of a non-emergency item for a cash-basis patient.
Refusal CashBasisRefusal();

// The classification a priced line shows, as its look-up says: the exam's
// own ("A" when it has none), always "A", or none.
template <class LookUpOf> QString ShownClassification(const LookUpOf &lookUp, const ExamRecord &record)
{
    switch (lookUp.classification) {
    case LookUpOf::ExamsOwn:
        return record.Classification.isEmpty() ? QStringLiteral("A") : record.Classification;
    case LookUpOf::AlwaysA:
        return QStringLiteral("A");
    case LookUpOf::None:
        break;
    }
    return {};
}

// Whether a line other than `row` holds the code under the department
// (exact, case counts).
bool IsExamSelectedElsewhere(const common::GridCells &grid, const common::GridColumns &cols, int row,
                             const QString &code, const QString &department);

} // namespace pricing
