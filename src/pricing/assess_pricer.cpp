/*
 * Prices an exam for an assessment line and writes the outcome into the line's grid row.
 * ValidateAssessExams sets the program's current section, builds a request and hands it to
 * PriceAssessExam, which finds the exam's record through at most two look-ups and runs the pricing
 * rules over it. The reader's fee is worked out separately, from the code and department already
 * in the row. Database reads go through the ports, while the section and the open-quantity flag
 * are shared through Prog, so the section must be set before the request is made.
 */
#include "pricing/assess_pricer.h"

#include "common/classification.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"
#include "pricing/exam_rates.h"
#include "pricing/patient_facts.h"
#include "pricing/selected_check.h"

namespace pricing {

namespace vb = platform::vb;
using common::Prog;

namespace {

// The look-up's search; a search that fails finds nothing.
std::optional<ExamRecord> assessSearch(const AssessPricingRequest &request, const AssessLookUp &lookUp,
                                       PricingPorts &ports)
{
    // The row's revenue id is passed only when the look-up asks for it; otherwise the search gets
    // a null text.
    const Answer<std::optional<ExamRecord>> found = ports.search.Search(
        request.code, lookUp.list, lookUp.otherRevenue ? request.rowRevenueId : QString());
    if (!found.Ok()) return std::nullopt;
    return *found;
}

} // namespace

AssessPricingResult PriceAssessExam(const AssessPricingRequest &request, PricingPorts &ports)
{
    AssessPricingResult result;
    AssessLookUp lookUp = ChooseAssessLookUp(request.sectionForm, request.rowRevenueId, request.section);
    // List 0 means there is nothing to search, and the result goes back with found unset.
    if (lookUp.list == 0) return result;
    std::optional<ExamRecord> record = assessSearch(request, lookUp, ports);
    if (!record) {
        const auto second = SecondAssessLookUp(request.sectionForm, request.rowRevenueId);
        if (!second) return result;
        // The look-up is replaced, not just the record, because the rules and the classification
        // below must see the one that found the record.
        lookUp = *second;
        record = assessSearch(request, lookUp, ports);
        if (!record) return result;
    }

    result.found = true;
    AssessPricedExam &exam = result.exam;
    // The code comes from the record and may differ from the one requested; the quantity read
    // below and the caller's grid both use this one.
    exam.code = record->ResultCode;
    exam.name = record->Name;
    AssessRuleContext c(request, *record, lookUp, ports);
    // The record's "A" rate is what the rules are given to start from; what they return is the
    // exam's rate.
    exam.rate = EachAssessRule(AssessRules(), c, record->RateOf(QStringLiteral("A")));
    if (!exam.code.isEmpty()) {
        const Answer<std::optional<bool>> open = ports.rates.OpenQuantity(exam.code, request.section);
        // A failed read leaves openQuantity untouched, which the caller tells apart from a
        // definite yes or no.
        if (open.Ok()) exam.openQuantity = *open;
    }
    exam.openPrice = record->FixRate == QLatin1String("N");
    exam.classification = ShownClassification(lookUp, *record);
    // Half as much again as the regular rate: 200 gives 300.
    exam.portable = exam.rate + exam.rate * 0.5;
    return result;
}

double AssessReaderFee(const QString &section, const QString &code, const QString &patientRoomClass,
                       const QString &idNum, PricingPorts &ports)
{
    QString feeClass = patientRoomClass;
    if (!(feeClass.size() == 1 && feeClass[0] >= QLatin1Char('A') && feeClass[0] <= QLatin1Char('I'))) {
        const Answer<bool> er = ports.facts.IsERPatient(idNum);
        feeClass = er.Ok() && *er ? QStringLiteral("I") : QStringLiteral("A");
    }
    const Answer<std::optional<double>> fee =
        ports.rates.ListingRate(section, code, QStringLiteral("ReaderFee") + feeClass);
    return fee.Ok() && *fee ? **fee : 0;
}

namespace {

// The section the line is priced in: with unified sections the line's own,
// made current with its set-up; otherwise the current one (or the line's
// when one is given) for its cash basis only. A read that fails is passed
// over.
void assessPricingSection(const QString &itemRevenueId)
{
    try {
        if (Prog.SetupUnifiedSections) {
            StoredProcs::LoadSectionMarkupBasis(itemRevenueId);
            StoredProcs::SelectSection(itemRevenueId);
            // CurrentRevenueID is read after SelectSection has run, so these two calls must keep
            // their order. An error in any step skips those after it.
            StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
        } else {
            StoredProcs::LoadSectionMarkupBasis(itemRevenueId.isEmpty() ? Prog.CurrentRevenueID
                                                                        : itemRevenueId);
        }
    } catch (...) {
    }
}

QString assessRoomClass(const QString &idNum)
{
    try {
        return ModFunc::GetRoomClass(idNum.trimmed());
    } catch (...) {
        return {};
    }
}

} // namespace

// Returns false when no record is found or the exam is refused. The row's cells are unwritten
// then, but Prog.ItemRevenueID and the section are already changed, and after a refusal the
// open-quantity flag and the quantity lock may be too.
bool ValidateAssessExams(AssessLine &line, const QString &code, PricingPorts &ports)
{
    common::GridCells &grid = line.grid;
    const common::GridColumns &cols = line.cols;
    const QString department = grid.Text(line.row, cols.department);
    ports.facts.Forget();
    Prog.ItemRevenueID = department;
    assessPricingSection(Prog.ItemRevenueID);

    const AssessPricingResult result =
        PriceAssessExam(AssessPricingRequest::FromProgram(code, department, line.idNum, line.patient,
                                                          assessRoomClass(line.idNum)),
                        ports);
    if (!result.found) return false;
    const AssessPricedExam &exam = result.exam;

    // Reset first, so that an exam whose setting is unknown does not keep the value of the line
    // priced before; the lock is then left as it was.
    Prog.ExamOpenQuantity = QStringLiteral("0");
    if (exam.openQuantity) {
        Prog.ExamOpenQuantity = *exam.openQuantity ? QStringLiteral("1") : QStringLiteral("0");
        if (line.setQuantityLocked) line.setQuantityLocked(!*exam.openQuantity);
    }

    // Tested with the record's code, not the typed one, and before the first cell is written.
    if (RefusedAsSelected(line, exam.code, department)) return false;

    const int r = line.row;
    grid.SetText(r, cols.code, exam.code);
    grid.SetText(r, cols.exam, exam.name);
    grid.SetText(r, cols.regular, vb::Format(exam.rate, QStringLiteral("0.00")));
    grid.SetText(r, cols.portable, vb::Format(exam.portable, QStringLiteral(" 0.00")));
    // The fee is asked for the code's leading number: 007 as 7.
    const QString feeCode = vb::CStr(vb::Val(grid.Text(r, cols.code)));
    const QString feeDepartment = grid.Text(r, cols.department);
    // A line that brings its own fee function overrides the listing look-up.
    const double fee = line.readerFee ? line.readerFee(feeDepartment, feeCode)
                                      : AssessReaderFee(feeDepartment, feeCode, line.patientRoomClass,
                                                        line.idNum.trimmed(), ports);
    grid.SetText(r, cols.readerFee, vb::CStr(fee));
    // The price is taken from the cell just filled, so it carries that cell's two decimals: a rate
    // of 200 with portable ticked gives "300.00", formatted anew without the portable cell's
    // leading blank.
    const int priceFrom = line.portableTicked ? cols.portable : cols.regular;
    grid.SetText(r, cols.price, vb::Format(vb::Val(grid.Text(r, priceFrom)), QStringLiteral("0.00")));
    grid.SetText(r, cols.classification, exam.classification);
    grid.SetText(r, cols.canEdit, exam.openPrice ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

} // namespace pricing
