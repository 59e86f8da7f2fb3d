// The late-charge window's pricing, mark-ups and totals: a code priced by
// the late-charge ladder, the section's settings loaded once as the window
// opens, every line's mark-ups times its quantity, the total.
#include "receivables/frmreceivableentry.h"

#include "requests/entry_engine.h"

#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "pricing/receivable_pricer.h"

using common::Prog;
using namespace platform;
using namespace requests;

namespace {
// Lets the mark-up rules tell the clerk something without knowing about windows: they call this
// function with a text and it shows a box with OK only.
charges::MarkUpMessages receivableMessages()
{
    return charges::MarkUpMessages{[](const QString &text) { MsgBox(text, vbOKOnly); }};
}
} // namespace

void frmReceivableEntry::LoadMarkUpOption()
{
    // Fills markUps_, which the conditions, the re-applied mark-ups and priceExam all read, so it
    // has to run before them.
    charges::LoadMarkUpOption(markUps_, Prog.CurrentRevenueID);
}

void frmReceivableEntry::GetMarkUps()
{
    // An empty result means there is nothing to change, and the boxes stay as they are.
    if (const auto boxes = charges::GetReceivableMarkUps(markUps_, Prog.CurrentRevenueID)) showBoxes(*boxes);
}

// This only hides. A later call with a flag set does not bring back a box that an earlier call
// hid.
void frmReceivableEntry::showBoxes(const charges::BoxEnabling &boxes)
{
    // A mark-up the section does not charge has no box.
    if (!boxes.portable) chkPortable->SetVisible(false);
    if (!boxes.er) chkERPatient->SetVisible(false);
    if (!boxes.holiday) chkHoliday->SetVisible(false);
    if (!boxes.stat) chkStat->SetVisible(false);
}

void frmReceivableEntry::EvaluateMarkUps()
{
    const charges::ReceivableEvaluation e =
        charges::EvaluateReceivableMarkUps(markUps_, Prog.CurrentRevenueID);
    if (e.boxes) showBoxes(*e.boxes);
    // The tick re-applies the lines by the box's click.
    if (e.ticks.tickHoliday) chkHoliday->SetValue(vbChecked);
    // Runs whether or not the holiday box was ticked, so the lines and the total are worked out
    // even when no click happened.
    ReapplyMarkUps();
}

charges::Conditions frmReceivableEntry::MarkUpConditions() const
{
    // The cast is there only to read the boxes from a const method; nothing is changed through it.
    // A value of 1 is ticked, so unticked (0) and greyed (2) both count as no.
    auto *self = const_cast<frmReceivableEntry *>(this);
    return charges::ReceivableConditions(markUps_, self->chkStat->Value() == 1,
                                         self->chkPortable->Value() == 1, self->chkERPatient->Value() == 1,
                                         self->chkHoliday->Value() == 1);
}

void frmReceivableEntry::ReapplyMarkUps()
{
    if (!Session()) return;
    charges::MarkUpMessages messages = receivableMessages();
    // The call hands back the new total as text, so no separate ComputeTotal is needed after it.
    txtTotal->SetText(charges::InitReceivableMarkUps(Session()->Grid(), Session()->Cols(), MarkUpConditions(),
                                                     markUps_, messages));
}

void frmReceivableEntry::ComputeTotal()
{
    if (!Session()) return;
    // Takes no conditions or mark-up state, so it totals the lines as they stand, without applying
    // mark-ups again.
    txtTotal->SetText(charges::ReceivableTotal(Session()->Grid(), Session()->Cols()));
}

// Gathers what the pricing rules need into one line object and returns their verdict; without a
// session the code is refused.
bool frmReceivableEntry::priceExam(const QString &code)
{
    if (!Session()) return false;
    RequestSession &session = *Session();
    pricing::ReceivableLine line(session.Grid(), session.Cols());
    line.row = session.Grid().Row();
    line.col = session.Grid().Col();
    line.admNo = txtAdmNo->Text();
    line.opdNo = txtOPDNo->Text();
    line.roomClassId = Opening.RoomClassID;
    // Of the four boxes only holiday and portable are handed to the pricer. Stat and ER reach the
    // lines through MarkUpConditions instead.
    line.holidayTicked = chkHoliday->Value() == 1;
    line.portableTicked = chkPortable->Value() == 1;
    line.option = {markUps_.option.markup, markUps_.option.op};
    line.companyMarkUp = markUps_.CompanyMarkUp();
    // The callbacks hold the session by reference and this window by pointer, which holds good
    // because the line object lives only as long as this call.
    line.setColumnLocked = [&session](int col, bool locked) { session.Rules().SetLocked(col, locked); };
    line.leaveCell = [this] { GridEvent(&EntryEngine::LeaveCell); };
    line.enterCell = [this] { GridEvent(&EntryEngine::EnterCell); };
    return pricing::ValidateReceivableExams(line, code, pricing::ProgramPricingPorts());
}
