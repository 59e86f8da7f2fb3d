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
#include "requests/grid_layout.h"
#include "requests/request_session.h"
#include "requests/supply_pick.h"

#include "charges/markup_apply.h"
#include "common/classification.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/dialogs/dialogs.h"
#include "platform/vb/vb.h"
#include "pricing/validate_exams.h"

using common::Prog;
using namespace platform;
namespace vb = platform::vb;

void frmAssess::InitExamGrid()
{
    const requests::GridLayout layout = requests::AssessmentLayout(requests::CurrentLayoutSwitches());
    engine_.reset();
    session_.reset();
    requests::ApplyLayout(*grdTable, layout);
    cells_ = std::make_unique<common::FlexGridCells>(*grdTable);
    session_ = std::make_shared<requests::RequestSession>(layout.kind, *cells_, layout);

    ports_ = requests::RequestPorts{};
    ports_.validateExams = [this](const QString &code) { return ValidateExams(code); };
    ports_.reapplyMarkUps = [this] { InitMarkUps(); };
    ports_.computeTotal = [this] { ComputeTotal(); };
    ports_.getMarkUps = [this] { GetMarkUps(); };
    ports_.refreshMarkUpOption = [this] { LoadMarkUpOption(); };
    // A confined patient's supplies at the in-patient price, others' at the
    // out-patient price.
    ports_.supplyPriceIn = [this] { return ChosenPatientType() == assessment::PatientType::Confined; };
    ports_.loadDefaultFilm = [this] { LoadDefaultFilm(); };
    ports_.drugs = &requests::ProgramSupplies();
    ports_.films = &requests::ProgramFilmsDialog();
    rules_ = std::make_shared<requests::EntryRules>(requests::AssessmentEntryRules());
    engine_ =
        std::make_shared<requests::EntryEngine>(requests::EntryContext{*session_, *this, *rules_, ports_});
}

void frmAssess::gridEvent(void (requests::EntryEngine::*event)())
{
    if (engine_) (engine_.get()->*event)();
}

// --- Pricing ----------------------------------------------------------------------------------

bool frmAssess::ValidateExams(const QString &code)
{
    if (!session_) return false;
    requests::RequestSession &session = *session_;
    common::GridCells &grid = session.Grid();
    const common::GridColumns &c = session.Cols();
    bool nursing = false;
    // Until the assessment's own rate look-up is in: priced as a
    // registered out-patient's exam (class "A").
    pricing::ExamRowContext line(common::RequestKind::OutPatient, grid, c, nursing);
    line.row = grid.Row();
    line.col = grid.Col();
    line.stayNumber = txtIDNum->Text();
    line.entryText = txtEntry->Text();
    line.entryVisible = txtEntry->Visible();
    line.isExamAlreadySelected = [&session](int row, const QString &department, const QString &code) {
        return requests::IsDuplicateLine(session.Grid(), session.Cols(), row, department, code);
    };
    line.setColumnLocked = [&session](int col, bool locked) { session.Rules().SetLocked(col, locked); };
    line.leaveCell = [this] { gridEvent(&requests::EntryEngine::LeaveCell); };
    line.enterCell = [this] { gridEvent(&requests::EntryEngine::EnterCell); };
    line.clearEntryBox = [this] { txtEntry->SetText(QString()); };
    const int row = line.row;
    if (!pricing::ValidateExams(line, code, pricing::ProgramPricingPorts())) return false;
    // The reader's fee by the patient's rate class, asked for the code's
    // number ("007" as 7); a code that is no number is asked as it stands
    // (asked as 0 it would never have a fee).
    const QString item = grid.Text(row, c.code);
    const QString asked = !item.isEmpty() && item.at(0).isDigit() ? vb::CStr(vb::Val(item)) : item;
    grid.SetText(row, c.readerFee, vb::CStr(GetReaderFee(grid.Text(row, c.department), asked)));
    return true;
}

double frmAssess::GetReaderFee(const QString &section, const QString &examCode)
{
    return assessment::GetReaderFee(section, examCode, PatientRoomClass, txtIDNum->Text());
}

void frmAssess::LoadDefaultFilm()
{
    if (!session_ || !engine_) return;
    common::GridCells &grid = session_->Grid();
    const common::GridColumns &c = session_->Cols();
    const int row = grid.Row();
    if (row < 2) return;
    const auto film = assessment::ReadDefaultFilm(grid.Text(row - 1, c.code), Prog.CurrentRevenueID);
    if (!film) return;
    requests::EntryContext &context = engine_->Context();
    grid.SetText(row, c.department, film->revenueId);
    requests::ValidateRevenueCode(context, film->revenueId);
    grid.SetText(row, c.code, film->filmCode);
    requests::PickSupply(context, film->filmCode, grid.Text(row, c.location));
    grid.SetText(row, c.quantity, QStringLiteral("1"));
    grid.SetText(row, c.amount, vb::Format(vb::Val(grid.Text(row, c.price)), QStringLiteral("0.00")));
    // On to the film line's next cell.
    grid.SetCol(c.department);
    engine_->MoveToNextEditableCell();
}

// --- Mark-ups and the total ---------------------------------------------------------------------

void frmAssess::LoadMarkUpOption()
{
    if (!session_) {
        // Before the grid is laid out there is no opening to keep it in.
        charges::MarkUpState state;
        charges::LoadMarkUpOption(state, Prog.CurrentRevenueID);
        return;
    }
    charges::LoadMarkUpOption(session_->MarkUps(), Prog.CurrentRevenueID);
}

void frmAssess::GetMarkUps()
{
    if (!session_) return;
    const auto boxes = charges::GetMarkUps(session_->MarkUps(), Prog.CurrentRevenueID);
    if (!boxes) return;
    // A mark-up whose value is 0 is off: its box goes, and stays so.
    if (!boxes->portable) chkPortable->SetEnabled(false);
    if (!boxes->er) chkERPatient->SetEnabled(false);
    if (!boxes->holiday) chkHoliday->SetEnabled(false);
    if (!boxes->stat) chkStat->SetEnabled(false);
}

void frmAssess::EvaluateMarkUps()
{
    if (!session_) return;
    const charges::MarkUpEvaluation e = charges::EvaluateMarkUps(session_->MarkUps(), Prog.CurrentRevenueID,
                                                                 QString(), common::RequestKind::OutPatient);
    if (!e.boxes) {
        MsgBox(QStringLiteral("There was a problem loading markup values under revenue '") +
                   Prog.CurrentRevenueID +
                   QStringLiteral("' .Please contact IT Department for setting assistance."),
               vbOKOnly, lookups::AppTitle);
        Unload();
        return;
    }
    GetMarkUps();
    if (e.ticks.tickHoliday) chkHoliday->SetValue(vbChecked);
    InitMarkUps();
}

void frmAssess::InitMarkUps()
{
    if (!session_) return;
    const charges::Conditions conditions{chkStat->Value() == 1, chkPortable->Value() == 1,
                                         chkERPatient->Value() == 1, chkHoliday->Value() == 1,
                                         session_->MarkUps().BeyondRegularHours};
    charges::MarkUpMessages messages{[](const QString &text) { MsgBox(text, vbOKOnly, lookups::AppTitle); }};
    // Until the assessment's own mark-up style is in: the out-patient's.
    charges::ReapplyAll(session_->Grid(), session_->Cols(), conditions, session_->MarkUps(),
                        charges::OutPatientMarkUps(), messages);
    ComputeTotal();
}

void frmAssess::ComputeTotal()
{
    if (!session_) return;
    PatientRoomClass = ModFunc::GetRoomClass(txtIDNum->Text().trimmed());
    const common::GridCells &grid = session_->Grid();
    const common::GridColumns &c = session_->Cols();
    // The amounts only: the readers' fees are not the patient's to pay here.
    double total = 0;
    for (int row = 1; row < grid.Rows(); ++row)
        total += vb::Val(grid.Text(row, c.amount));
    txtGross->SetText(vb::Format(total, QStringLiteral("0.00")));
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
    for (int i = 0; i < 3; ++i)
        h.emails << txtEmailAdd(i)->Text();
    h.fileNumber = txtFileNumber->Text();
    h.stat = chkStat->Value() == 1;
    h.erPatient = chkERPatient->Value() == 1;
    h.holiday = chkHoliday->Value() == 1;
    h.portable = chkPortable->Value() == 1;
    h.total = txtGross->Text();
    if (session_) entry.lines = assessment::ReadLines(session_->Grid(), session_->Cols());
    return entry;
}

// --- The grid engine's host ------------------------------------------------------------------------

void frmAssess::PlaceEntryBox(int row, int col, const QString &text)
{
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    txtEntry->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(),
                   grdTable->CellWidth(), grdTable->CellHeight());
    txtEntry->SetText(text);
    txtEntry->SetVisible(true);
    txtEntry->raise();
    if (txtEntry->isVisible() && txtEntry->isEnabled()) txtEntry->SetFocus();
}

void frmAssess::PlaceTypeCombo(int, int, const QString &) {}

void frmAssess::PlaceFilmButton(int row, int col)
{
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    const double side = grdTable->CellHeight();
    cmdFilm->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(), side, side);
    cmdFilm->SetVisible(true);
    cmdFilm->raise();
    if (cmdFilm->isVisible()) cmdFilm->SetFocus();
}

void frmAssess::HideEditors()
{
    txtEntry->SetVisible(false);
    cmdFilm->SetVisible(false);
    cmbType->SetVisible(false);
}

QString frmAssess::EntryText() const
{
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
    return self->grdTable->isEnabled() && self->fraExams->Enabled();
}

QString frmAssess::StayNumber() const
{
    return const_cast<frmAssess *>(this)->txtIDNum->Text();
}

void frmAssess::ProcessPendingEvents()
{
    DoEvents();
}
