// The assessment window's exam grid: its layout and the grid engine it
// hosts, the pricing of a code, the mark-ups and the total, the default
// film line and the reader's fee, and the entry as a save reads it.
#include "assessment/frmassess.h"

#include "assessment/assess_entry_rules.h"

#include "requests/code_entry.h"
#include "requests/duplicates.h"
#include "requests/entry_engine.h"
#include "requests/entry_rules.h"
#include "requests/films.h"
#include "requests/grid_editors.h"
#include "requests/grid_layout.h"
#include "requests/request_session.h"
#include "requests/supply_pick.h"

#include "charges/assess_amounts.h"
#include "charges/assess_markups.h"
#include "common/classification.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"
#include "pricing/assess_pricer.h"
#include "pricing/exam_pricer.h"

using common::Prog;
using namespace platform;
namespace vb = platform::vb;

// Builds the exam grid anew: layout, cell adapter, session, callbacks, rules, then the engine over
// them all. ValidateExams, InitMarkUps and ComputeTotal return at once while session_ is null, so
// nothing is priced or totalled before this has run.
void frmAssess::InitExamGrid()
{
    const requests::GridLayout layout = requests::AssessmentLayout(requests::CurrentLayoutSwitches());
    // The engine is built over *session_, so it goes first. With both pointers null while the
    // layout is applied, a grid event raised meanwhile finds no engine and does nothing.
    engine_.reset();
    session_.reset();
    requests::ApplyLayout(*grdTable, layout);
    cells_ = std::make_shared<common::FlexGridCells>(*grdTable);
    session_ = std::make_shared<requests::RequestSession>(layout.kind, *cells_, layout);

    // Starts from empty ports so that no callback of an earlier call remains. The lambdas hold
    // this window's pointer and must not be called after it is gone.
    ports_ = requests::RequestPorts{};
    ports_.validateExams = [this](const QString &code) { return ValidateExams(code); };
    ports_.reapplyMarkUps = [this] { InitMarkUps(); };
    ports_.computeTotal = [this] { ComputeTotal(); };
    // The bool of GetMarkUps is dropped here, so the engine does not learn from this call that the
    // window was unloaded.
    ports_.getMarkUps = [this] { GetMarkUps(); };
    ports_.refreshMarkUpOption = [this] { LoadMarkUpOption(); };
    // A confined patient's supplies at the in-patient price, others' at the
    // out-patient price.
    ports_.supplyPriceIn = [this] { return ChosenPatientType() == assessment::PatientType::Confined; };
    ports_.loadDefaultFilm = [this] { LoadDefaultFilm(); };
    ports_.drugs = &requests::ProgramSupplies();
    ports_.films = &requests::ProgramFilmsDialog();
    rules_ = std::make_shared<requests::EntryRules>(requests::AssessmentEntryRules());
    // Comes last, because it dereferences session_ and rules_, which must both exist by now.
    engine_ =
        std::make_shared<requests::EntryEngine>(requests::EntryContext{*session_, *this, *rules_, ports_});
}

// Takes one of the engine's methods and runs it as a counted step, so that grdTable_GotFocus can
// tell the engine's own work from the clerk's.
void frmAssess::gridEvent(void (requests::EntryEngine::*event)())
{
    gridStep([&] {
        if (engine_) (engine_.get()->*event)();
    });
}

// Counts steps instead of setting a flag, because they nest: an engine event can call
// ValidateExams, whose leaveCell starts another. The count then goes 1, 2, 1, 0, whereas a flag
// would be cleared by the inner step while the outer one still runs.
void frmAssess::gridStep(const std::function<void()> &step)
{
    ++gridSteps_;
    // The destructor lowers the count even when the step throws. A count left above 0 would make
    // grdTable_GotFocus ignore the focus from then on.
    struct Done {
        int &steps;
        ~Done() { --steps; }
    } done{gridSteps_};
    step();
}

// The grid reached by Tab or by the program: the entry box goes over its
// current cell, so that what the clerk types goes in, as a click would place
// it.
void frmAssess::grdTable_GotFocus()
{
    // Focus that reaches the grid during a step comes from the program's own moves, and entering
    // the cell then would start a second entry inside the first. With the box already showing
    // there is nothing to place.
    if (gridSteps_ > 0 || txtEntry->Visible()) return;
    gridEvent(&requests::EntryEngine::EnterCell);
}

// --- Pricing ----------------------------------------------------------------------------------

bool frmAssess::ValidateExams(const QString &code)
{
    // Without a session there is no line to price, and the code is reported as not valid.
    if (!session_) return false;
    requests::RequestSession &session = *session_;
    common::GridCells &grid = session.Grid();
    const common::GridColumns &c = session.Cols();
    pricing::AssessLine line(grid, c);
    line.row = grid.Row();
    line.col = grid.Col();
    // Carries the window's patient type over to the pricer's own enum. A type added to one must be
    // added here too, or line.patient keeps the value AssessLine gave it.
    switch (ChosenPatientType()) {
    case assessment::PatientType::WalkIn:
        line.patient = pricing::AssessPatient::WalkIn;
        break;
    case assessment::PatientType::OutPatient:
        line.patient = pricing::AssessPatient::OutPatient;
        break;
    case assessment::PatientType::Confined:
        line.patient = pricing::AssessPatient::Confined;
        break;
    }
    line.idNum = txtIDNum->Text();
    line.portableTicked = chkPortable->Value() == 1;
    line.patientRoomClass = PatientRoomClass;
    // Copied by value into the fee callback below, so the fee is asked for the line being priced
    // even if leaveCell or enterCell has moved the current cell.
    const int row = line.row;
    line.readerFee = [this, &grid, &c, row](const QString &department, const QString &number) {
        // The fee is asked for the code's number ("007" as 7); a code that
        // is no number is asked as it stands (as 0 it would never have one).
        const QString item = grid.Text(row, c.code);
        // Looks at the first character alone: "007" and "12A" start with a digit and send number,
        // "XR12" goes as it stands, and an empty cell sends number.
        return GetReaderFee(department, !item.isEmpty() && !item.at(0).isDigit() ? item : number);
    };
    line.setQuantityLocked = [&session, &c](bool locked) { session.Rules().SetLocked(c.quantity, locked); };
    // Both cell callbacks go through gridEvent, so they count as steps nested in the one that
    // asked for the pricing.
    line.leaveCell = [this] { gridEvent(&requests::EntryEngine::LeaveCell); };
    line.enterCell = [this] { gridEvent(&requests::EntryEngine::EnterCell); };
    return pricing::ValidateAssessExams(line, code, pricing::ProgramPricingPorts());
}

// Prices with PatientRoomClass, which ComputeTotal writes; a fee asked before a total uses the
// class held until then.
double frmAssess::GetReaderFee(const QString &section, const QString &examCode)
{
    return pricing::AssessReaderFee(section, examCode, PatientRoomClass, txtIDNum->Text().trimmed(),
                                    pricing::ProgramPricingPorts());
}

// Fills the current row with the film that belongs to the exam on the row above, prices it as one
// piece and moves the entry on.
void frmAssess::LoadDefaultFilm()
{
    if (!session_ || !engine_) return;
    common::GridCells &grid = session_->Grid();
    const common::GridColumns &c = session_->Cols();
    const int row = grid.Row();
    // The exam is read from row - 1, so row 2 is the first that can take a film: its exam stands
    // on row 1.
    if (row < 2) return;
    const auto film = assessment::ReadDefaultFilm(grid.Text(row - 1, c.code), Prog.CurrentRevenueID);
    if (!film) return;
    requests::EntryContext &context = engine_->Context();
    // The department is written and validated before the film code goes in, and PickSupply then
    // works on a row that already has its section.
    grid.SetText(row, c.department, film->revenueId);
    requests::ValidateRevenueCode(context, film->revenueId);
    grid.SetText(row, c.code, film->filmCode);
    if (requests::PickSupply(context, film->filmCode, grid.Text(row, c.location))) {
        // The film line is looked up as if typed: the save takes it as it is.
        requests::LineMeta &meta = session_->Line(row);
        // Read back from the cells, not from film, because Entry compares the cell's text with
        // confirmedCode. If the pick fails, this is skipped and the line is not marked as looked
        // up.
        meta.confirmedCode = grid.Text(row, c.code);
        meta.confirmedDepartment = grid.Text(row, c.department);
        meta.kind = requests::LineKind::Supply;
    }
    grid.SetText(row, c.quantity, QStringLiteral("1"));
    // With a quantity of 1 the amount equals the price: "350" gives "350.00", and an empty price
    // gives "0.00".
    grid.SetText(row, c.amount, vb::Format(vb::Val(grid.Text(row, c.price)), QStringLiteral("0.00")));
    // On to the film line's next cell.
    grid.SetCol(c.department);
    engine_->MoveToNextEditableCell();
}

// --- Mark-ups and the total ---------------------------------------------------------------------

void frmAssess::LoadMarkUpOption()
{
    // Fills markUps_, the state that GetMarkUps, EvaluateMarkUps and InitMarkUps work on.
    charges::LoadMarkUpOption(markUps_, Prog.CurrentRevenueID);
}

// Returns false when the section has no mark-up setup. The window has then been told to unload, so
// a caller must stop, as EvaluateMarkUps does.
bool frmAssess::GetMarkUps()
{
    const auto boxes = charges::GetAssessMarkUps(markUps_, Prog.CurrentRevenueID);
    if (!boxes) {
        MsgBox(charges::NoAssessMarkUpSetupText(Prog.CurrentRevenueID), vbOKOnly, lookups::AppTitle);
        // Set before Unload, so that whatever runs during the unload already finds it true.
        closing_ = true;
        Unload();
        return false;
    }
    // A mark-up whose value is 0 is off: its box goes, and stays so.
    if (!boxes->portable) chkPortable->SetEnabled(false);
    if (!boxes->er) chkERPatient->SetEnabled(false);
    if (!boxes->holiday) chkHoliday->SetEnabled(false);
    if (!boxes->stat) chkStat->SetEnabled(false);
    return true;
}

void frmAssess::EvaluateMarkUps()
{
    if (!GetMarkUps()) return;
    const charges::Evaluation e = charges::EvaluateAssessConditions(markUps_);
    // The tick runs the box's click: a pass and the total.
    if (e.tickHoliday) chkHoliday->SetValue(vbChecked);
    // Runs whether or not the holiday box was ticked, since without a tick no click has made the
    // pass.
    InitMarkUps();
}

// Applies the mark-ups of the four boxes to the grid's lines. The total is worked out again when
// the pass returns true.
void frmAssess::InitMarkUps()
{
    if (!session_) return;
    // The four flags are all bool, in the order stat, portable, ER, holiday; the compiler would
    // not notice two of them swapped.
    const charges::Conditions conditions =
        charges::AssessConditions(markUps_, chkStat->Value() == 1, chkPortable->Value() == 1,
                                  chkERPatient->Value() == 1, chkHoliday->Value() == 1);
    charges::MarkUpMessages messages{[](const QString &text) { MsgBox(text, vbOKOnly, lookups::AppTitle); }};
    if (charges::InitAssessMarkUps(session_->Grid(), session_->Cols(), conditions, markUps_, messages))
        ComputeTotal();
}

// The open cell is confirmed first, so that the recomputation works from what the clerk has just
// typed.
void frmAssess::ConfirmGrid()
{
    gridEvent(&requests::EntryEngine::ConfirmOnLeave);
    gridEvent(&requests::EntryEngine::RecomputeLines);
}

// Gives two results: the total shown in txtGross, and the room class that later pricing and
// reader's fees are asked with.
void frmAssess::ComputeTotal()
{
    if (!session_) return;
    const charges::AssessTotal t =
        charges::ComputeAssessTotal(session_->Grid(), session_->Cols(), txtIDNum->Text());
    txtGross->SetText(t.total);
    PatientRoomClass = t.roomClass;
}

// --- The entry -------------------------------------------------------------------------------------

assessment::AssessmentEntry frmAssess::Entry()
{
    assessment::AssessmentEntry entry;
    assessment::AssessmentHeader &h = entry.header;
    h.patientType = ChosenPatientType();
    h.idNum = txtIDNum->Text();
    h.hospNum = txtHospNum->Text();
    h.lastName = txtSname->Text();
    h.firstName = txtFname->Text();
    h.middleName = txtMname->Text();
    h.age = txtAge->Text();
    h.doctorId = txtDoctorID->Text();
    h.doctorName = txtDoctor->Text();
    h.radTechId = txtRadTechID->Text();
    h.radTechName = txtRadTech->Text();
    h.reason = txtReason->Text();
    h.history = txtSurgical->Text();
    h.remarks = txtRemarks->Text();
    // Blank boxes are added too, so the list has three entries and entry i belongs to box i.
    for (int i = 0; i < 3; ++i)
        h.emails << txtEmailAdd(i)->Text();
    h.fileNumber = txtFileNumber->Text();
    h.stat = chkStat->Value() == 1;
    h.erPatient = chkERPatient->Value() == 1;
    h.holiday = chkHoliday->Value() == 1;
    h.portable = chkPortable->Value() == 1;
    // Takes the total as displayed. It is not worked out here, so ComputeTotal must have run after
    // the last change to the lines.
    h.total = txtGross->Text();
    if (session_) {
        entry.lines = assessment::ReadLines(session_->Grid(), session_->Cols());
        for (assessment::AssessmentLine &line : entry.lines) {
            // Looked up by the line's own grid row, not by its position in entry.lines.
            const requests::LineMeta &meta = session_->Line(line.row);
            // A code changed after its lookup is flagged: "A10" confirmed and "A12" in the cell
            // gives true, while "A10 " with a trailing space still matches.
            line.unconfirmed = line.code.trimmed() != meta.confirmedCode.trimmed();
        }
    }
    return entry;
}

// --- The grid engine's host ------------------------------------------------------------------------

void frmAssess::PlaceEntryBox(int row, int col, const QString &text)
{
    // Row and column are set first because CellLeft, CellTop and the cell sizes describe the
    // current cell. Those positions count from the grid's corner, so the grid's own are added: 120
    // + 1500 places the box at 1620.
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    txtEntry->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(),
                   grdTable->CellWidth(), grdTable->CellHeight());
    txtEntry->SetText(text);
    txtEntry->SetVisible(true);
    txtEntry->raise();
    // Qt's isVisible is false while a parent is still hidden, so the box takes no focus before the
    // window itself is shown.
    if (txtEntry->isVisible() && txtEntry->isEnabled()) txtEntry->SetFocus();
}

// Does nothing: this window shows no type combo over a cell, though HideEditors hides cmbType
// along with the others.
void frmAssess::PlaceTypeCombo(int, int, const QString &) {}

void frmAssess::PlaceFilmButton(int row, int col)
{
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    // The cell's height serves as both width and height, which makes a square button at the cell's
    // left edge.
    const double side = grdTable->CellHeight();
    cmdFilm->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(), side, side);
    cmdFilm->SetVisible(true);
    cmdFilm->raise();
    if (cmdFilm->isVisible()) cmdFilm->SetFocus();
}

void frmAssess::HideEditors()
{
    // Must come before the hiding: Qt passes the focus of a hidden widget on to another one, which
    // could take the clerk out of the grid.
    requests::KeepFocusInGrid(*grdTable, {txtEntry.get(), cmdFilm.get(), cmbType.get()});
    txtEntry->SetVisible(false);
    cmdFilm->SetVisible(false);
    cmbType->SetVisible(false);
}

QString frmAssess::EntryText() const
{
    // The cast is there because the text is read through a non-const control; nothing is changed.
    return const_cast<frmAssess *>(this)->txtEntry->Text();
}

void frmAssess::SetEntryText(const QString &text)
{
    txtEntry->SetText(text);
}

void frmAssess::SetColumnWidth(int col, double twips)
{
    grdTable->SetColWidth(col, twips);
}

void frmAssess::SetSaveCommandsEnabled(bool enabled)
{
    cmdSave->SetEnabled(enabled);
    cmdPrint->SetEnabled(enabled);
}

bool frmAssess::GridEnabled() const
{
    auto *self = const_cast<frmAssess *>(this);
    // Needs both the grid and its frame enabled; switching off either one stops entry.
    return self->grdTable->isEnabled() && self->fraExams->Enabled();
}

QString frmAssess::StayNumber() const
{
    return const_cast<frmAssess *>(this)->txtIDNum->Text();
}

void frmAssess::ProcessPendingEvents()
{
    // Waiting events run inside this call, so handlers may have changed the grid or the window by
    // the time it returns.
    DoEvents();
}
