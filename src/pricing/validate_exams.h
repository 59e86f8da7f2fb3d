#pragma once
// The price of an exam code typed into a request grid: the exam is looked up
// in its section's list, priced by the rules of the window's patient kind
// (in-patients by room class, out-patients by class "A"; HMO, company, ICU,
// emergency, foundation, business-class and ward rates), and written into the
// line with its fees, classification and fixed-rate mark. One engine for
// both windows.

#include "common/request_grid.h"
#include "platform/vb/currency.h"

#include <QString>

#include <functional>

namespace pricing {

class CodeSearchPort;
class PatientFacts;

// The line being priced and what the window knows of it.
struct ExamRowContext {
    common::RequestKind kind = common::RequestKind::InPatient;
    common::GridCells &grid;
    const common::GridColumns &cols;
    int row = 0, col = 0;
    QString stayNumber, roomNumber; // txtAdmNo / txtOPDNo, txtRoomNo
    QString entryText;              // the entry box (the in-patient's first duplicate check)
    bool entryVisible = false;
    bool &nursingRequest;        // in-patient: cleared when setting 51 is 1
    bool portableTicked = false; // out-patient
    QString rowRevenueId;        // the line's department
    double companyMarkUp = 0;    // the section's company mark-up (per cent)
    double companyRateModeValue = 0;
    std::function<void(int col, bool locked)> setColumnLocked;
    std::function<void()> leaveCell, enterCell, clearEntryBox;
};

struct PricingPorts {
    CodeSearchPort &search;
    PatientFacts &facts;
};
// The program's code search and the database's patient facts.
PricingPorts &ProgramPricingPorts();

// Prices `code` into the context's line; false (after its own messages) when
// the code is refused, with the line's price, amount and fees cleared and its
// department kept.
bool ValidateExams(ExamRowContext &context, const QString &code, PricingPorts &ports);

// The pure inputs of one pricing: the line, the patient, the current section
// and the switches, so the rules can be run without a window.
struct PricingRequest {
    common::RequestKind kind = common::RequestKind::InPatient;
    QString code;
    QString rowRevenueId;         // the line's department
    QString section, sectionForm; // the current section's code and form ("XRAY", "CTSCAN", ...)
    QString stayNumber, roomNumber, roomClass;
    bool nursingRequest = false, portableTicked = false;
    double companyMarkUp = 0, companyRateModeValue = 0;
};

enum class PriceOutcome { Priced, NotFound, Refused };

struct PricedExam {
    QString code, name, classification;
    double price = 0;
    platform::Currency readerFee, profFee;
    bool hmoFlag = false, fixRate = false, openQuantity = false, canEdit = false, freeItem = false;
};

struct PricingResult {
    PriceOutcome outcome = PriceOutcome::NotFound;
    PricedExam exam;
    QString refusalMessage;
};

PricingResult PriceExam(const PricingRequest &request, PricingPorts &ports);

} // namespace pricing
