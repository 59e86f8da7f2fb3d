/*
 * Takes a typed code through the whole pricing of one grid line. ValidateExams makes the line's
 * section current, checks in-patients for a duplicate and a room class, has PriceExam work out the
 * price and hands the result to FillExamRow. Program-wide state in Prog is changed on the way and
 * is not put back when the code is refused. Errors thrown on the way end here as a message and
 * false.
 */
#include "pricing/validate_exams.h"

#include "common/institution.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/forms/errors.h"
#include "pricing/patient_facts.h"
#include "pricing/row_fill.h"

namespace pricing {

using common::Prog;
using common::RequestKind;

namespace {

void show(const Refusal &refusal)
{
    platform::MsgBox(refusal.text, refusal.style, refusal.title);
}

// With the sections unified the line's section becomes the current one, its
// set-up loaded; otherwise the current section's mark-up basis is refreshed.
// The in-patient window switches only for a line of another section (at
// ROX, always, and without unified sections never refreshes).
void switchToLineSection(RequestKind kind, const QString &department)
{
    bool switchSection = Prog.SetupUnifiedSections;
    if (kind == RequestKind::InPatient) {
        if (Prog.ClientCode == QLatin1String("ROX")) {
            if (!switchSection) return;
        } else {
            // An in-patient line already in the current section only has its mark-up basis
            // refreshed. Out-patients with unified sections go through the full switch each time.
            switchSection = switchSection && department != Prog.CurrentRevenueID;
        }
    }
    if (!switchSection) {
        StoredProcs::LoadSectionMarkupBasis(Prog.CurrentRevenueID);
        return;
    }
    StoredProcs::LoadSectionMarkupBasis(department);
    // Has to come before the set-up is loaded, because the next call takes the section from
    // Prog.CurrentRevenueID and not from the department.
    StoredProcs::SelectSection(department);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
}

} // namespace

bool ValidateExams(ExamRowContext &context, const QString &code, PricingPorts &ports)
{
    const bool inPatient = context.kind == RequestKind::InPatient;
    common::GridCells &grid = context.grid;
    const common::GridColumns &cols = context.cols;
    const QString department = grid.Text(context.row, cols.department);
    // Done before the first fact is asked for, so that this line is not priced from answers kept
    // for an earlier one.
    ports.facts.Forget();
    try {
        Prog.ItemRevenueID = department;
        switchToLineSection(context.kind, department);

        QString roomClass;
        if (inPatient) {
            // While the entry box is open, its text may not have reached the cell yet, so the box
            // is read first.
            const QString typed =
                context.entryVisible ? context.entryText : grid.Text(context.row, cols.code);
            if (context.isExamAlreadySelected &&
                context.isExamAlreadySelected(context.row, department, typed)) {
                platform::MsgBox(QStringLiteral("Exam already selected."), platform::vbExclamation,
                                 common::ProgramTitle);
                if (context.clearEntryBox) context.clearEntryBox();
                // No LineWriter exists yet, so the columns are named by hand: the cursor cell and
                // the exam name, besides the price and fees that are emptied in any case.
                ClearRefusedLine(grid, cols, context.row, {context.col, cols.exam});
                return false;
            }
            const Answer<QString> room = ports.facts.RoomClass(context.stayNumber);
            if (!room.Ok()) {
                show(FailedReadRefusal(code, room.error));
                return false;
            }
            // A read that succeeded but found no class is told apart from a failed read, which was
            // answered above with its own error text.
            if (room->isEmpty()) {
                platform::MsgBox(QStringLiteral("Unidentified Room Classification. Room:") +
                                     context.roomNumber + QStringLiteral("\r\nPlease Contact IT Department."),
                                 platform::vbCritical, common::ProgramTitle);
                return false;
            }
            roomClass = room->toUpper();
            // The flag is a reference to the window's own, so clearing it changes the window too.
            // It must happen before the pricing request below takes its value.
            if (common::WardAmountsStand()) context.nursingRequest = false;
        }

        // For out-patients roomClass is still empty here.
        const PricingResult result =
            PriceExam(PricingRequest::FromProgram(context.kind, code, department, context.stayNumber,
                                                  roomClass, context.nursingRequest),
                      ports);
        if (result.outcome == PriceOutcome::NotFound) return false;
        if (result.outcome == PriceOutcome::Refused) {
            show(result.refusal);
            return false;
        }
        Prog.ExamOpenQuantity = QStringLiteral("0");
        // Three cases: no value leaves "0" and the column lock alone, true gives "1" and unlocks
        // the quantity, false gives "0" and locks it.
        if (result.exam.openQuantity) {
            Prog.ExamOpenQuantity = *result.exam.openQuantity ? QStringLiteral("1") : QStringLiteral("0");
            if (context.setColumnLocked) context.setColumnLocked(cols.quantity, !*result.exam.openQuantity);
        }
        return FillExamRow(context, result.exam);
    } catch (...) {
        // The error text is read inside the handler, while the exception is still the current one.
        // If the line was being filled, FillExamRow has already cleared it.
        show(FailedReadRefusal(code, platform::CurrentError().Description));
        return false;
    }
}

} // namespace pricing
