// The handlers both request windows share: closing, the apostrophe rule,
// the requesting doctor, the technologist pick list, the e-mail and
// additional-information panels, SOP and scheduling, the diagnosis, and the
// exam grid's hosting.
#include "requests/frmrequestwindow.h"

#include "requests/duplicates.h"
#include "requests/entry_engine.h"
#include "requests/entry_rules.h"
#include "requests/films.h"
#include "requests/grid_editors.h"
#include "requests/grid_layout.h"
#include "requests/patient_header.h"
#include "requests/services.h"
#include "requests/side_panels.h"
#include "requests/statements.h"
#include "requests/supplies.h"
#include "requests/supply_pick.h"

#include "charges/markup_apply.h"
#include "charges/totals.h"
#include "common/clsfunction.h"
#include "common/section_catalog.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsop.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "pricing/validate_exams.h"

#include <limits>

using common::Prog;
using namespace platform;

namespace requests {

namespace {
// Codes as the KeyPress handlers receive them in KeyAscii.
constexpr int KeyTab = 9;
constexpr int KeyApostrophe = 39;
constexpr int KeyBacktick = 96;
} // namespace

// Only the name is set here. The session, rules and engine stay null until InitExamGrid runs, so
// procedures that can be called earlier test session_ or engine_ first.
frmRequestWindow::frmRequestWindow(const QString &name) : Form(name) {}

// Defined here rather than in the header because the header only forward-declares EntryEngine and
// EntryRules, and unique_ptr needs the complete types to delete them.
frmRequestWindow::~frmRequestWindow() = default;

void frmRequestWindow::SetIdNum(const QString &idNum)
{
    // The flag is kept beside the number because GetDiagnosis passes it to HistoryNumber when the
    // number to look up is chosen.
    Opening.IdNum = idNum;
    Opening.OpenerSetIdNum = true;
    SyncOpening();
}

void frmRequestWindow::SyncOpening()
{
    // One way only: the window's Opening overwrites the session's copy. Call it after each change
    // to Opening, or the session goes on with the old values. Before InitExamGrid there is no
    // session and nothing is copied; InitExamGrid does it once the session exists.
    if (session_) session_->Opening() = Opening;
}

void frmRequestWindow::WriteRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

// --- Loading steps ---------------------------------------------------------------

void frmRequestWindow::InitExamGrid()
{
    const common::RequestKind kind = Traits().kind;
    // ExamLayout is virtual, so a window with its own layout gets it applied to the grid and
    // handed to the session alike.
    GridLayout layout = ExamLayout();
    ApplyLayout(*grdTable, layout);
    // The cells wrap the grid and the session is built on the cells, hence this order; Form_Unload
    // takes them down in reverse.
    cells_ = std::make_unique<common::FlexGridCells>(*grdTable);
    session_ = std::make_unique<RequestSession>(kind, *cells_, layout);
    // Values the opener set before loading had no session to go to; they reach the new one here.
    SyncOpening();

    // Starts from empty ports so that nothing of an earlier opening stays. The callbacks go
    // through this window, so an override of ReapplyMarkUps, ComputeTotal, GetMarkUps or priceExam
    // is what the engine reaches.
    ports_ = RequestPorts{};
    // The engine recomputes the line it priced itself.
    ports_.validateExams = [this](const QString &code) { return priceExam(code); };
    ports_.reapplyMarkUps = [this] { ReapplyMarkUps(); };
    ports_.computeTotal = [this] { ComputeTotal(); };
    ports_.getMarkUps = [this] { GetMarkUps(); };
    ports_.sectionSwitched = [this] { ShowSectionCommands(); };
    ports_.refreshMarkUpOption = [this] { LoadMarkUpOption(); };
    // Looks up the section current at the time of the call, not at loading, since a line can
    // switch the section. A section without cached settings gives a default MarkUp.
    ports_.statMarkUp = [this] {
        charges::MarkUp stat;
        if (const charges::MarkUpSettings *settings = session_->MarkUps().cache.For(Prog.CurrentRevenueID))
            stat = settings->stat;
        return stat;
    };
    ports_.drugs = &ProgramSupplies();
    ports_.films = &ProgramFilmsDialog();
    ports_.cashBasisFlagColumn = [](const QString &section) {
        return common::SectionKindOfSection(section).CashBasisFlag;
    };
    // The old engine was built from the old rules, so it goes first; the new rules must then exist
    // before the new engine is built from them.
    engine_.reset();
    rules_.reset();
    rules_ = std::make_unique<EntryRules>(ExamEntryRules());
    if (rules_) engine_ = std::make_unique<EntryEngine>(EntryContext{*session_, *this, *rules_, ports_});
}

const common::GridColumns &frmRequestWindow::ExamColumns() const
{
    return common::ColumnsOf(Traits().kind);
}

GridLayout frmRequestWindow::ExamLayout() const
{
    // Any kind other than InPatient gets the out-patient layout. The switches are read at each
    // call, so a changed setting shows at the next InitExamGrid.
    return Traits().kind == common::RequestKind::InPatient ? InPatientLayout(CurrentLayoutSwitches())
                                                           : OutPatientLayout(CurrentLayoutSwitches());
}

EntryRules frmRequestWindow::ExamEntryRules() const
{
    return Traits().kind == common::RequestKind::InPatient ? InPatientEntryRules() : OutPatientEntryRules();
}

void frmRequestWindow::InitSuppliesGrid()
{
    grdSupplies->SetCols(supply_columns::Count);
    // The heading row has to exist before it can be fixed. Rows already there are left for the
    // list's Init below.
    if (grdSupplies->Rows() < 1) grdSupplies->SetRows(1);
    grdSupplies->SetFixedRows(1);
    grdSupplies->SetFixedCols(1);
    // The location, inventory code and exam code are kept, not shown; the
    // exam row keeps the grid's own width.
    SetGridColumns(*grdSupplies, {{nullptr, 200},
                                  {nullptr, 1000},
                                  {nullptr, 1000},
                                  {nullptr, 3000},
                                  {nullptr, 1000},
                                  {nullptr, 0},
                                  {nullptr, 0},
                                  {nullptr, 0}});
    // Each loading builds the grid afresh.
    auto cells = std::make_unique<common::FlexGridCells>(*grdSupplies);
    // The list is pointed at the new cells before Init, so that the emptied list is written to
    // them. The old cells are released only at the end, when the list no longer shows in them.
    if (session_) {
        session_->Supplies().ShowIn(*cells);
        session_->Supplies().Init();
    }
    supplyCells_ = std::move(cells);
}

void frmRequestWindow::cmdSupplies_Click()
{
    if (fraSupplies->Visible()) {
        fraSupplies->SetVisible(false);
        return;
    }
    fraSupplies->SetVisible(true);
    fraSupplies->raise();
}

void frmRequestWindow::LoadSuppliesForAllRows()
{
    if (!session_) return;
    session_->Supplies().LoadSuppliesForAllRows(session_->Grid(), session_->Cols());
}

bool frmRequestWindow::LoadRequestedExams()
{
    // An opening that is neither a ward request nor a schedule has nothing to load and counts as
    // loaded. If both flags are set, the ward request wins.
    bool loaded = true;
    if (Opening.NursingRequest)
        loaded = NursingRequestStep();
    else if (Opening.SchedRequest)
        loaded = ScheduledRequestStep();
    if (!loaded) return false;
    ShowSectionCommands();
    // Only requested exams bring lines that need their supplies looked up here; a blank opening
    // skips it.
    if (Opening.NursingRequest || Opening.SchedRequest) LoadSuppliesForAllRows();
    return true;
}

void frmRequestWindow::ShowSectionCommands()
{
    // Reads the program-wide setting of the current section, so call it after the section has
    // switched, not before.
    ScheduleExam->SetVisible(Prog.SetupSchedPerExam);
}

void frmRequestWindow::ApplyFileNumberSetting()
{
    // This only takes the frame away. With the setting on, the frame keeps whatever state the
    // window's design gave it.
    if (Prog.RisSetting3) return;
    FileNumberFrame().SetVisible(false);
    FileNumberFrame().SetEnabled(false);
}

bool frmRequestWindow::LoadRequestRows(RequestSource source, const QString &idNum, const QString &item,
                                       const QString &noRowHead, const QString &noRowTail, bool bindLines)
{
    // Fills the session's grid directly; the result carries the first row's request number and
    // doctor, or nothing when no row came back. The session must exist by now, as it is used here
    // without a test.
    LoadResult result = LoadRequest(common::Db(), source, session_->Grid(), session_->Cols(), idNum,
                                    Prog.CurrentRevenueID, item, bindLines);
    if (!result.loaded) {
        MsgBox(NoRowMessage(noRowHead, result.statement, noRowTail), vbCritical, RequestMessageTitle);
        return false;
    }
    // ValidateStat and EvaluateMarkUps read the mark-up conditions by this number, so it must be
    // set before either runs.
    Opening.LoadedRequestNum = result.loaded->requestNum;
    SyncOpening();
    // Row 0 is the heading. Each loaded line takes its own code and department as the confirmed
    // ones, as though they had been entered and accepted.
    for (int row = 1; row < session_->Grid().Rows(); ++row) {
        LineMeta &line = session_->Line(row);
        line.confirmedCode = session_->Grid().Text(row, session_->Cols().code);
        line.confirmedDepartment = session_->Grid().Text(row, session_->Cols().department);
    }
    txtDoctorID->SetText(result.loaded->doctorId);
    txtDoctor->SetText(result.loaded->doctorName);
    lastLoaded_ = *result.loaded;
    return true;
}

void frmRequestWindow::ComputeTotal()
{
    if (!session_) return;
    // Adds up the grid as it stands, so it has to follow any change of amounts. ShowTotals is
    // virtual: the shared version shows the total alone, and a window with more boxes overrides it
    // to use the discount and net as well.
    const charges::Totals totals = charges::ComputeTotals(session_->Grid(), session_->Cols());
    ShowTotals(totals.total, totals.discount, totals.net);
}

bool frmRequestWindow::ValidateExams(const QString &code)
{
    if (!session_) return false;
    // Taken before pricing, because the pricing can fire LeaveCell and EnterCell and so may move
    // the current row; the line recomputed must be the one that was priced.
    const int row = session_->Grid().Row();
    const bool priced = priceExam(code);
    // The line priced is recomputed with its mark-ups, whatever it held.
    if (priced && engine_) engine_->RecomputeLine(row);
    return priced;
}

bool frmRequestWindow::priceExam(const QString &code)
{
    if (!session_) return false;
    RequestSession &session = *session_;
    // The pricing works with this local copy, and its value is written back to Opening below
    // whether the code was priced or refused.
    bool nursing = Opening.NursingRequest;
    pricing::ExamRowContext line(Traits().kind, session.Grid(), session.Cols(), nursing);
    // The line priced is the grid's current row, so callers must place the grid on it first. The
    // stay number, room and entry text are taken as they stand now.
    line.row = session.Grid().Row();
    line.col = session.Grid().Col();
    line.stayNumber = StayBox().Text();
    line.roomNumber = txtRoomNo->Text();
    line.entryText = txtEntry->Text();
    line.entryVisible = txtEntry->Visible();
    // The inner row and code are the ones the pricing asks about, not this method's own argument.
    line.isExamAlreadySelected = [&session](int row, const QString &department, const QString &code) {
        return IsDuplicateLine(session.Grid(), session.Cols(), row, department, code);
    };
    line.setColumnLocked = [&session](int col, bool locked) { session.Rules().SetLocked(col, locked); };
    // Both go through GridEvent, so they do nothing while there is no engine.
    line.leaveCell = [this] { GridEvent(&EntryEngine::LeaveCell); };
    line.enterCell = [this] { GridEvent(&EntryEngine::EnterCell); };
    line.clearEntryBox = [this] { txtEntry->SetText(QString()); };
    const bool priced = pricing::ValidateExams(line, code, pricing::ProgramPricingPorts());
    Opening.NursingRequest = nursing;
    SyncOpening();
    return priced;
}

void frmRequestWindow::GetMarkUps()
{
    if (!session_) return;
    // Without a result the boxes keep the enabling they had.
    if (const auto boxes = charges::GetMarkUps(session_->MarkUps(), Prog.CurrentRevenueID))
        EnableMarkUpBoxes(*boxes);
}

void frmRequestWindow::EnableMarkUpBoxes(const charges::BoxEnabling &boxes)
{
    // Enabling only; the ticks are untouched, so a disabled box can still be ticked and still
    // counts in ReapplyMarkUps.
    chkStat->SetEnabled(boxes.stat);
    chkPortable->SetEnabled(boxes.portable);
    chkERPatient->SetEnabled(boxes.er);
    chkHoliday->SetEnabled(boxes.holiday);
}

// Only ticks (and at one site unticks STAT): a box the checks leave alone
// keeps what the clerk or the load set. A changed box re-applies the lines.
void frmRequestWindow::ApplyMarkUpTicks(const charges::Evaluation &ticks)
{
    if (ticks.tickHoliday) chkHoliday->SetValue(vbChecked);
    if (ticks.tickStat) chkStat->SetValue(vbChecked);
    // Comes after the tick, so if both were asked for, STAT would end unticked.
    if (ticks.untickStat) chkStat->SetValue(vbUnchecked);
}

void frmRequestWindow::ValidateStat()
{
    const charges::ConditionInputs in = charges::ReadConditionInputs(Opening.LoadedRequestNum);
    // A request without ward data leaves the boxes as they are.
    if (!in.ward) return;
    // The ward's flags alone: no date or time takes part here.
    charges::Evaluation ticks = charges::EvaluateConditions(charges::MarkUpSettings{}, QDateTime(), {}, false,
                                                            in.ward, Prog.ClientCode, Traits().kind);
    ApplyMarkUpTicks(ticks);
}

void frmRequestWindow::EvaluateMarkUps()
{
    if (!session_) return;
    const common::RequestKind kind = Traits().kind;
    // Works from the section's settings and the loaded request's number, so the request rows must
    // be loaded first. The steps below follow an order: enabling, then ticks, then the lines.
    const charges::MarkUpEvaluation e =
        charges::EvaluateMarkUps(session_->MarkUps(), Prog.CurrentRevenueID, Opening.LoadedRequestNum, kind);
    if (e.boxes) EnableMarkUpBoxes(*e.boxes);
    // Ticked ahead of the message below, so the box already shows the holiday while the message is
    // open. ApplyMarkUpTicks sets the same value again.
    if (e.ticks.tickHoliday) chkHoliday->SetValue(vbChecked);
    // Only the in-patient window is stopped; for an out-patient the missing set-up passes without
    // a message and the lines are still re-applied.
    if (e.ticks.timeSetupMissing && kind == common::RequestKind::InPatient) {
        // Without regular hours the in-patient's charges cannot be marked
        // up right: nothing is entered or saved until the set-up is made.
        MsgBox(charges::TimeSetupMissingText(Prog.CurrentSectionForm), vbInformation);
        grdTable->SetEnabled(false);
        cmdSave->SetEnabled(false);
        cmdPrint->SetEnabled(false);
    }
    ApplyMarkUpTicks(e.ticks);
    // The out-patient's lines again at every loading, the in-patient's as
    // the boxes' changes re-applied them; at ROX the in-patient's first line
    // is re-applied as well.
    if (kind == common::RequestKind::OutPatient)
        ReapplyMarkUps();
    else if (Prog.ClientCode == QLatin1String("ROX"))
        ReapplyMarkUps(1, 1);
}

void frmRequestWindow::ReapplyMarkUps()
{
    ReapplyMarkUps(1, std::numeric_limits<int>::max());
}

void frmRequestWindow::ReapplyMarkUps(int first, int last)
{
    if (!session_) return;
    // The conditions are read from the boxes at each call. Only the value 1, ticked, counts as
    // set. Whether the time is beyond regular hours comes from the session, as there is no box for
    // it.
    const charges::Conditions conditions{chkStat->Value() == 1, chkPortable->Value() == 1,
                                         chkERPatient->Value() == 1, chkHoliday->Value() == 1,
                                         session_->MarkUps().BeyondRegularHours};
    charges::MarkUpMessages messages{[](const QString &text) { MsgBox(text, vbOKOnly); }};
    const charges::MarkUpStyle style = Traits().kind == common::RequestKind::InPatient
                                           ? charges::InPatientMarkUps()
                                           : charges::OutPatientMarkUps();
    charges::ReapplyLines(session_->Grid(), session_->Cols(), conditions, session_->MarkUps(), style,
                          messages, first, last);
    // The totals cover the whole grid, so they are computed again even when a single line was
    // re-applied.
    ComputeTotal();
}

void frmRequestWindow::LoadMarkUpOption()
{
    if (!session_) return;
    // If no option can be read, the session keeps the one it had.
    if (const auto option = charges::ReadMarkUpOption(Prog.CurrentRevenueID))
        session_->MarkUps().option = *option;
}

void frmRequestWindow::ShowTotals(const QString &total, const QString &, const QString &)
{
    txtTotal->SetText(total);
}

// --- Diagnosis ---------------------------------------------------------------------

void frmRequestWindow::GetDiagnosis()
{
    // The stay box and the opener's number are the two candidates. The last argument is always
    // true for an out-patient; for an in-patient it is true only when SetIdNum was called.
    const QString number =
        HistoryNumber(StayBox().Text(), Opening.IdNum,
                      Opening.OpenerSetIdNum || Traits().kind == common::RequestKind::OutPatient);
    const auto row = ReadBriefHistory(common::Db(), number, txtReason->Text(), HistoryBox().Text());
    // No history found: the boxes and the kept texts stay as they are.
    if (!row) return;
    historyChief_ = row->chiefComplaint;
    historyReason_ = row->reason;
    historySurgical_ = row->surgicalReason;
    // The diagnosis is always replaced. The reason and history are optional: when the fill leaves
    // one out, its box keeps what was typed.
    const DiagnosisFill fill = FillFromHistory(Traits().kind, *row);
    txtDiagnosis->SetText(fill.diagnosis);
    if (fill.reason) txtReason->SetText(*fill.reason);
    if (fill.history) HistoryBox().SetText(*fill.history);
}

// --- Closing -------------------------------------------------------------------------

void frmRequestWindow::cmdClose_Click()
{
    // Answering No returns before anything is logged and the window stays open. After Yes two
    // remarks are written: this one, and the exit remark that Form_Unload adds. When ExitAsks is
    // false the window closes at once with the exit remark alone.
    if (ExitAsks()) {
        if (MsgBox(QStringLiteral("Data is not saved. Abandon current entry?"), vbYesNo + vbQuestion,
                   Traits().exitQuestionTitle) != vbYes)
            return;
        WriteRemark(ExitRemarkOnYes());
    }
    Unload();
}

void frmRequestWindow::Form_Unload(int &)
{
    // The Cancel argument is unnamed because this step never holds the closing back.
    WriteRemark(Traits().exitRemark);
    Opening.ClearAtUnload();
    // Reverse order of building: the engine was made from the session and the session from the
    // cells, so neither may outlive what it stands on. Handlers running after this find null
    // pointers and do nothing where they test for them.
    engine_.reset();
    session_.reset();
    cells_.reset();
    supplyCells_.reset();
}

void frmRequestWindow::Form_KeyPress(int &KeyAscii)
{
    // KeyAscii is a reference, so the box receives the changed character: typing O'Neil enters
    // O`Neil.
    if (KeyAscii == KeyApostrophe) KeyAscii = KeyBacktick;
}

// --- Requesting doctor -----------------------------------------------------------------

void frmRequestWindow::txtDoctorID_KeyPress(int &KeyAscii)
{
    // A zero KeyAscii swallows the key, Enter included, so neither typing nor the search gets
    // through.
    if (SchedPerExamLocksDoctor() && Prog.SetupSchedPerExam) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != platform::vbKeyReturn) return;
    BeforeDoctorEnter();
    // Code 0 stands for an outside doctor, who has no record to search: the name box is unlocked
    // and emptied for typing. Spaces around the 0 do not matter, but 00 goes to the search. This
    // path ends here, without AfterDoctorEnter.
    if (txtDoctorID->Text().trimmed() == QLatin1String("0") && Prog.SetupOutsideDoctors) {
        txtDoctor->SetLocked(false);
        txtDoctor->SetText(QString());
        txtDoctor->SetFocus();
        return;
    }
    // Locked again because an earlier 0 may have opened the name box; a searched doctor's name is
    // not for typing over.
    txtDoctor->SetLocked(true);
    cmdDoctor_Click();
    // Runs even when the search picked nobody; AfterDoctorPicked, inside cmdDoctor_Click, runs
    // only after a pick.
    AfterDoctorEnter();
}

void frmRequestWindow::cmdDoctor_Click()
{
    auto &search = lookups::CodeSearchComponent();
    // Whatever is in the code box starts the search. Without a pick both doctor boxes keep their
    // text.
    if (!search.SearchListing(txtDoctorID->Text().trimmed(), 1)) return;
    const auto &doctor = search.DoctorRecord();
    txtDoctorID->SetText(doctor.ResultCode);
    txtDoctor->SetText(DoctorDisplayName(doctor.LastName, doctor.FirstName, doctor.MiddleName));
    AfterDoctorPicked();
}

void frmRequestWindow::txtDoctor_KeyPress(int &KeyAscii)
{
    if (SchedPerExamLocksDoctor() && Prog.SetupSchedPerExam) {
        KeyAscii = 0;
        return;
    }
    if (KeyAscii != platform::vbKeyReturn) return;
    // The focus may go only to a visible, enabled grid, and EvaluateMarkUps can have disabled it.
    // In that case Enter does nothing.
    if (grdTable->Visible() && grdTable->isEnabled()) {
        grdTable->SetFocus();
        AfterDoctorNameEnter();
    }
}

// --- Technologist ---------------------------------------------------------------------

void frmRequestWindow::cmdRadCode_Click()
{
    lblDoctors->SetCaption(QStringLiteral("Technologists"));
    grdDoctors->SetDataSource(common::Db().Execute(sql::SelectRadTech(txtRadTech->Text())));
    // Follows the data source because the widths depend on how many columns the query gave.
    Init_DoctorsGrid();
    // Lines up the right edges of list and button, so the list opens to the left. With a button at
    // 5000, 300 wide, and a list 4000 wide, the list starts at 5000 - 3700 = 1300 and both end at
    // 5300.
    pctDoctors->Move(cmdRadCode->Left() - (pctDoctors->Width() - cmdRadCode->Width()),
                     txtRadTech->Top() + txtRadTech->Height() + 10);
    pctDoctors->SetVisible(true);
    pctDoctors->raise();
}

void frmRequestWindow::Init_DoctorsGrid()
{
    lblDoctors->SetCaption(QStringLiteral("RadTech"));
    grdDoctors->SetColWidth(0, 200);
    // Column 0 is the narrow margin; the others are sized only if the result has them.
    if (grdDoctors->Cols() > 1) grdDoctors->SetColWidth(1, 1000);
    if (grdDoctors->Cols() > 2) grdDoctors->SetColWidth(2, 3000);
}

void frmRequestWindow::grdDoctors_Click()
{
    // The row count alone decides whether one click is enough; the pick itself is the double
    // click's.
    if (RadTechPicksOnClick(grdDoctors->Rows())) grdDoctors_DblClick();
}

void frmRequestWindow::grdDoctors_DblClick()
{
    const int row = grdDoctors->Row();
    // The heading row names no technologist.
    if (row < 1 || row >= grdDoctors->Rows()) return;
    // Column 1 holds the code and column 2 the name, in the order the query returns them.
    txtRadTechID->SetText(grdDoctors->TextMatrix(row, 1));
    txtRadTech->SetText(grdDoctors->TextMatrix(row, 2));
    pctDoctors->SetVisible(false);
}

// --- E-mail panel ------------------------------------------------------------------------

void frmRequestWindow::cmdEmailDetails_Click()
{
    if (fraEmail->Visible()) {
        fraEmail->SetVisible(false);
        return;
    }
    fraEmail->SetVisible(true);
    fraEmail->raise();
    // Must follow the showing: a box in a hidden frame cannot take the focus.
    txtEmailAdd(0)->SetFocus();
}

void frmRequestWindow::txtEmailAdd_KeyPress(int Index, int &KeyAscii)
{
    // Checks only when the clerk is leaving the box by Enter or Tab; other keys type as usual. A
    // refused address is cleared and the focus put back.
    if (KeyAscii != platform::vbKeyReturn && KeyAscii != KeyTab) return;
    TextBox *box = txtEmailAdd(Index);
    if (EmailAddressValid(box->Text())) return;
    MsgBox(QStringLiteral("Invalid Email address"), vbOKOnly);
    box->SetText(QString());
    box->SetFocus();
}

void frmRequestWindow::cmdOkEmailAdds_Click()
{
    // False in the shared class, so the button does nothing unless a window overrides
    // EmailPanelActs.
    if (!EmailPanelActs()) return;
    // The texts are gathered first and checked together, so emptying one box below cannot alter
    // the list being walked. Each refused box gets its own message.
    QStringList boxes;
    for (int i = 0; i <= txtEmailAdd.UBound(); ++i)
        boxes << txtEmailAdd(i)->Text();
    for (int index : InvalidEmailBoxes(boxes)) {
        MsgBox(QStringLiteral("Invalid Email Address"), vbOKOnly);
        txtEmailAdd(index)->SetText(QString());
        txtEmailAdd(index)->SetFocus();
    }
    fraEmail->SetVisible(false);
}

void frmRequestWindow::cmdCancelOK_Click()
{
    if (!EmailPanelActs()) return;
    fraEmail->SetVisible(false);
    for (int i = 1; i <= txtEmailAdd.UBound(); ++i)
        txtEmailAdd(i)->SetText(QString());
}

void frmRequestWindow::txtEmailChargeSlip_Validate()
{
    if (!EmailPanelActs()) return;
    // No return between here and the end, so the pointer is restored on each path; keep it so when
    // adding a case.
    SetMousePointer(vbHourglass);
    const QString slip = txtEmailChargeSlip->Text();
    // A blank slip number is not an error: nothing is looked up or reported.
    if (!slip.trimmed().isEmpty()) {
        const ChargeSlipCheck check = CheckEmailChargeSlip(common::Db(), slip);
        if (!check.found) {
            MsgBox(QStringLiteral("Chargeslip not found!"), vbInformation, RequestMessageTitle);
            txtEmailChargeSlip->SetText(QString());
            txtEmailChargeSlip->SetFocus();
        } else {
            // With a count of 0 the loop is skipped and the slip number stays in its box.
            for (int i = 0; i < check.emailCharged; ++i) {
                MsgBox(QStringLiteral("Request has already charged with e-mail service fee."), vbCritical,
                       RequestMessageTitle);
                txtEmailChargeSlip->SetText(QString());
                txtEmailChargeSlip->SetFocus();
            }
            txtEmailAdd(0)->SetFocus();
        }
    }
    SetMousePointer(vbDefault);
}

// --- SOP and scheduling -------------------------------------------------------------------

void frmRequestWindow::Label12_Click()
{
    // The SOP window is opened only once a patient with a hospital number is in the boxes.
    if (txtHospNo->Text().isEmpty()) return;
    frmSOP::Default().Show(vbModal);
}

void frmRequestWindow::ScheduleExam_Click()
{
    ScheduleHandOver h;
    h.lastName = txtSname->Text();
    h.firstName = txtFname->Text();
    h.hospNum = txtHospNo->Text();
    h.idNum = StayBox().Text();
    h.middleName = txtMname->Text();
    h.age = txtAge->Text();
    h.doctorId = txtDoctorID->Text();
    h.doctor = txtDoctor->Text();
    // The three address boxes are joined into the one text the schedule takes.
    h.address = ScheduleAddress(txtHouse->Text(), txtBarangay->Text(), txtTown->Text());
    const common::GridColumns &cols = ExamColumns();
    // Only the first line is handed over. With just the heading row the exam and its code stay
    // empty, and the schedule opens with the patient and doctor alone.
    if (grdTable->Rows() > 1) {
        h.exam = grdTable->TextMatrix(1, cols.exam);
        h.examId = grdTable->TextMatrix(1, cols.code);
    }
    Services().scheduleExam(h);
}

// --- The exam grid's host ---------------------------------------------------------------

void frmRequestWindow::PlaceEntryBox(int row, int col, const QString &text)
{
    // The cell must be made current first: CellLeft, CellTop and the sizes describe the grid's
    // current cell.
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    // Cell positions count from the grid's corner, so the grid's own position is added: a grid at
    // 120 with the cell at 1000 puts the box at 1120.
    txtEntry->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(),
                   grdTable->CellWidth(), grdTable->CellHeight());
    // Text first, then shown, raised and focused, so the box never appears with the previous
    // cell's text and is visible when it takes the focus.
    txtEntry->SetText(text);
    txtEntry->SetVisible(true);
    txtEntry->raise();
    txtEntry->SetFocus();
}

void frmRequestWindow::PlaceTypeCombo(int row, int col, const QString &type)
{
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    // Placed like the entry box but without a height, which the combo keeps as its own.
    cmbType->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(),
                  grdTable->CellWidth());
    cmbType->SetText(type);
    cmbType->SetVisible(true);
    cmbType->raise();
    cmbType->SetFocus();
}

void frmRequestWindow::PlaceFilmButton(int row, int col)
{
    grdTable->SetRow(row);
    grdTable->SetCol(col);
    cmdFilm->Move(grdTable->Left() + grdTable->CellLeft(), grdTable->Top() + grdTable->CellTop(),
                  grdTable->CellWidth(), grdTable->CellHeight());
    cmdFilm->SetVisible(true);
    cmdFilm->raise();
    cmdFilm->SetFocus();
}

void frmRequestWindow::HideEditors()
{
    // Has to come before the hiding: a focused control that is hidden passes its focus on to some
    // other control, and the next key would go there.
    requests::KeepFocusInGrid(*grdTable, {txtEntry.get(), cmdFilm.get(), cmbType.get()});
    txtEntry->SetVisible(false);
    cmdFilm->SetVisible(false);
    cmbType->SetVisible(false);
}

QString frmRequestWindow::EntryText() const
{
    // The control is reached as a non-const member, hence the cast; the text is only read.
    // GridEnabled and RoomNumber do the same.
    return const_cast<frmRequestWindow *>(this)->txtEntry->Text();
}

void frmRequestWindow::SetEntryText(const QString &text)
{
    txtEntry->SetText(text);
}

void frmRequestWindow::SetColumnWidth(int col, double twips)
{
    grdTable->SetColWidth(col, twips);
}

void frmRequestWindow::SetSaveCommandsEnabled(bool enabled)
{
    // Covers Save and Print only; Send for Payment is not switched here.
    cmdSave->SetEnabled(enabled);
    cmdPrint->SetEnabled(enabled);
}

bool frmRequestWindow::GridEnabled() const
{
    return const_cast<frmRequestWindow *>(this)->grdTable->isEnabled();
}

QString frmRequestWindow::RoomNumber() const
{
    return const_cast<frmRequestWindow *>(this)->txtRoomNo->Text();
}

// Nothing to show in the shared window; a window that displays the count overrides this.
void frmRequestWindow::ShowChargeCount(const QString &) {}

void frmRequestWindow::ProcessPendingEvents()
{
    // Waiting events run inside this call, so other handlers may have changed the grid or closed
    // the window by the time it returns.
    DoEvents();
}

// No shared step follows a removed line; a window that keeps something per line can override this.
void frmRequestWindow::LineRemoved(int) {}

void frmRequestWindow::focusGridAfterEscape()
{
    // The window may be unloading when this runs, so it is tested first; a hidden or disabled grid
    // is not given the focus.
    if (IsLoaded() && grdTable->Visible() && grdTable->isEnabled()) grdTable->SetFocus();
}

void frmRequestWindow::GridEvent(void (EntryEngine::*event)())
{
    // Calls the event handed over as a member pointer, such as EntryEngine::LeaveCell, on the
    // current engine. Grid events that arrive before InitExamGrid or after Form_Unload find no
    // engine and are dropped.
    if (engine_) (engine_.get()->*event)();
}

} // namespace requests
