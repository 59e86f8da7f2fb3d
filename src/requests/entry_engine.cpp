#include "requests/entry_engine.h"

#include "requests/code_entry.h"
#include "requests/entry_host.h"
#include "requests/entry_rules.h"
#include "requests/films.h"
#include "requests/request_session.h"
#include "requests/statements.h"
#include "requests/supply_pick.h"

#include "charges/save_checks.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/vb/vb.h"

#include <algorithm>

namespace requests {

using common::Prog;
namespace vb = platform::vb;

namespace {

constexpr int KeyEscape = 27;

QString amountText(double amount)
{
    return vb::Format(amount, QStringLiteral("0.00"));
}

// Sets a flag for as long as it lives (the entry box being placed, Enter
// being handled), so that what happens meanwhile is not taken for the
// clerk's doing.
class FlagScope {
public:
    explicit FlagScope(bool &flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &flag_;
    bool before_;
};

} // namespace

EntryEngine::EntryEngine(EntryContext context) : context_(context) {}

bool EntryEngine::isCurrentSection(int row) const
{
    return context_.session.Grid().Text(row, context_.session.Cols().department) == Prog.CurrentRevenueID;
}

void EntryEngine::computeTotal()
{
    if (context_.ports.computeTotal) context_.ports.computeTotal();
}

// ---- entering and leaving cells -------------------------------------------

void EntryEngine::EnterCell()
{
    // A cell left by a click is confirmed where it is: the click places
    // the editors.
    if (leaving_) return;
    // A cell the rules pass by moves the cursor on, and the next cell is
    // entered in turn; the walk ends at the latest at the next line's
    // Department, which is always open.
    const int limit = 4 * std::max(context_.session.Grid().Cols(), 1) + 8;
    for (int step = 0; step < limit; ++step) {
        if (!enterOnce()) return;
        LeaveCell();
        if (!MoveToNextEditableCell()) return;
    }
}

bool EntryEngine::enterOnce()
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    ColumnRules &rules = context_.session.Rules();
    EntryHost &host = context_.host;
    const int row = grid.Row();
    const int col = grid.Col();
    if (row < 1 || row >= grid.Rows() || col < 1) return false;

    rules.SetLocked(c.department, false);
    rules.SetValidated(c.department, true);

    if (Prog.SetupFilm && !Prog.SetupFilmStockCard && col == c.film) {
        // Only an exam whose films are counted here takes the film button;
        // any other line passes the film cell by.
        if (grid.Text(row, c.classification) != QLatin1String("A")) return true;
        if (host.GridEnabled()) host.PlaceFilmButton(row, col);
        return false;
    }

    if (col == c.department && grid.Text(row, col).trimmed().isEmpty()) {
        grid.SetText(row, col, Prog.CurrentRevenueID);
        if (context_.ports.getMarkUps) context_.ports.getMarkUps();
    }
    // Defaults fill empty cells only: what the clerk typed stays.
    if (col == c.quantity && grid.Text(row, col).trimmed().isEmpty())
        grid.SetText(row, col, QStringLiteral("1"));
    if (col == c.reader && Prog.ClientCode != QLatin1String("BIMO") && grid.Text(row, col).isEmpty())
        grid.SetText(row, col, QStringLiteral("0"));
    if (col == c.pf && grid.Text(row, col).isEmpty()) grid.SetText(row, col, QStringLiteral("0"));

    if (c.push >= 0 && Prog.ClientSwitch1) {
        // The contrast-push columns show only while a contrast exam's line
        // is entered; on other lines they are hidden and passed by.
        const bool contrast =
            grid.Text(row, c.exam).trimmed().right(8).toUpper() == QLatin1String("CONTRAST");
        const bool pushColumn = col == c.push || col == c.pushDoctor || col == c.perPush;
        if (!contrast) {
            for (int p : {c.push, c.pushDoctor, c.perPush})
                host.SetColumnWidth(p, 0);
            if (pushColumn) return true;
        } else {
            if (pushColumn && grid.Text(row, col).trimmed().isEmpty())
                grid.SetText(row, col, QStringLiteral("0"));
            grid.SetText(0, c.push, QStringLiteral("Push"));
            grid.SetText(0, c.pushDoctor, QStringLiteral("Doctor's Name"));
            grid.SetText(0, c.perPush, QStringLiteral("Per Push Amount"));
            for (int p : {c.push, c.pushDoctor, c.perPush})
                host.SetColumnWidth(p, 1600);
        }
    }

    if (!host.GridEnabled()) return false;
    if (col == c.type) {
        // The combo opens on the line's own type.
        const QString type = grid.Text(row, col);
        const bool stat = grid.Text(row, c.statFlag) == QLatin1String("Y") ||
                          type.toUpper() == QLatin1String("STAT") || type == QLatin1String("* .25");
        host.ProcessPendingEvents();
        host.PlaceTypeCombo(row, col, stat ? QStringLiteral("Stat") : QStringLiteral("Routine"));
        host.ProcessPendingEvents();
        return false;
    }
    // An exam whose rate is open may have its price typed where the clerk
    // goes to it, though the walk passes it by.
    const bool openPrice = context_.rules.opensPriceOfOpenRate && col == c.price && isCurrentSection(row) &&
                           grid.Text(row, c.canEdit) == QLatin1String("Y");
    if (rules.Locked(col) && !openPrice) return false;
    if (passedByOnFocus()) return true;
    host.ProcessPendingEvents();
    placedText_ = grid.Text(row, col);
    {
        const FlagScope placing(placing_);
        host.PlaceEntryBox(row, col, placedText_);
    }
    placedRow_ = row;
    placedCol_ = col;
    typed_ = false;
    if (context_.ports.getMarkUps) context_.ports.getMarkUps();
    return false;
}

bool EntryEngine::passedByOnFocus() const
{
    const common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    const int row = grid.Row();
    const int col = grid.Col();
    // The amount is typed only on lines marked for it.
    if (col == c.amount) return grid.Text(row, c.canEdit) != QLatin1String("Y");
    // Doctors and their fees belong to exam lines of the current section;
    // a fee without a doctor is not typed.
    if (col == c.reader || col == c.pf) return !isCurrentSection(row);
    if (col == c.readerFee) return !isCurrentSection(row) || grid.Text(row, c.reader) == QLatin1String("0");
    if (col == c.pfFee) return !isCurrentSection(row) || grid.Text(row, c.pf) == QLatin1String("0");
    return false;
}

void EntryEngine::LeaveCell()
{
    context_.host.HideEditors();
}

void EntryEngine::Click()
{
    EnterCell();
}

void EntryEngine::EntryGotFocus()
{
    if (placing_) return;
    ColumnRules &rules = context_.session.Rules();
    const common::GridColumns &c = context_.session.Cols();
    rules.SetLocked(c.department, false);
    rules.SetValidated(c.department, true);
    if (passedByOnFocus()) MoveOn();
}

// ---- typing ----------------------------------------------------------------

void EntryEngine::EntryChanged(const QString &text)
{
    common::GridCells &grid = context_.session.Grid();
    const int row = grid.Row();
    const int col = grid.Col();
    if (row < 1 || row >= grid.Rows() || col < 1) return;
    ColumnRules &rules = context_.session.Rules();
    rules.SetLocked(context_.session.Cols().department, false);
    rules.SetValidated(context_.session.Cols().department, true);
    const bool clerk = !placing_ && !confirming_ && !leaving_ && row == placedRow_ && col == placedCol_;
    // A department typed over starts its line again; a key that types
    // nothing (Shift, an arrow) changes no text and keeps the line.
    const common::GridColumns &c = context_.session.Cols();
    if (clerk && context_.rules.departmentRestartsLine && col == c.department && grid.Text(row, col) != text)
        for (int cell : {c.code, c.exam, c.price, c.quantity, c.amount, c.regular, c.portable,
                         c.classification, c.location})
            grid.SetText(row, cell, QString());
    grid.SetText(row, col, text);
    if (clerk) typed_ = true;
    // A quantity typed over the supply's stock is told of at once.
    if (clerk && context_.rules.noStockEmptiesLine && col == c.quantity) StockCheck(context_, false);
    computeTotal();
}

void EntryEngine::EntryKeyPress(int &keyAscii)
{
    if (keyAscii == platform::vbKeyReturn) {
        typed_ = false;
        const FlagScope confirming(confirming_);
        enterKey();
        return;
    }
    if (keyAscii == KeyEscape) {
        // The editors go. Where the window confirms a cell left, what was
        // typed is confirmed as Enter would; elsewhere the cell keeps it,
        // unconfirmed, for the save to ask about.
        if (context_.rules.leavingConfirms) ConfirmOnLeave();
        typed_ = false;
        LeaveCell();
        return;
    }
    keyAscii = context_.session.Rules().FilterKey(context_.session.Grid().Col(), keyAscii);
}

void EntryEngine::EntryKeyDown(int keyCode)
{
    if (!context_.rules.arrowsMoveLines) return;
    common::GridCells &grid = context_.session.Grid();
    const int row = grid.Row();
    int target = row;
    if (keyCode == platform::vbKeyUp && row > 1) target = row - 1;
    if (keyCode == platform::vbKeyDown && row < grid.Rows() - 1) target = row + 1;
    if (target == row) return;
    // What was typed in the cell left is confirmed where the window asks
    // it, else it stays there, unconfirmed.
    if (context_.rules.leavingConfirms) ConfirmOnLeave();
    if (target >= grid.Rows()) return;
    typed_ = false;
    LeaveCell();
    grid.SetRow(target);
    EnterCell();
}

void EntryEngine::enterKey()
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    const int row = grid.Row();
    const int col = grid.Col();
    if (row < 1 || row >= grid.Rows() || col < 1) return;

    if (col == c.price && context_.rules.priceEnterSetsQuantity) {
        // A typed price is for one; the quantity comes next.
        ColumnRules &rules = context_.session.Rules();
        rules.SetLocked(c.price, true);
        rules.SetLocked(c.amount, false);
        grid.SetText(row, c.quantity, QStringLiteral("1"));
        grid.SetText(row, c.amount, amountText(vb::Val(grid.Text(row, c.price))));
        RecomputeLine(row);
    } else if (col == c.price) {
        // The amount of the price typed, for one while no quantity is.
        const QString quantity = grid.Text(row, c.quantity).trimmed();
        const double units = quantity.isEmpty() ? 1 : vb::Val(quantity);
        grid.SetText(row, c.amount, amountText(vb::Val(grid.Text(row, c.price)) * units));
        RecomputeLine(row);
    } else if (col == c.quantity) {
        if (context_.rules.refusesQuantityOutOfRange && !charges::QuantityFitsCharge(grid.Text(row, col))) {
            refuseQuantity(row, col);
            return;
        }
        if (!StockCheck(context_)) {
            if (context_.rules.noStockEmptiesLine && !leaving_) {
                // The line's supply is typed again.
                LeaveCell();
                grid.SetCol(c.code);
                EnterCell();
            }
            return;
        }
        if (context_.rules.zeroQuantityBecomesOne && vb::Val(grid.Text(row, c.quantity)) == 0) {
            grid.SetText(row, c.quantity, QStringLiteral("1"));
            context_.host.SetEntryText(QStringLiteral("1"));
        }
        RecomputeLine(row);
    } else if (col == c.amount) {
        grid.SetText(row, c.amount,
                     amountText(vb::Val(grid.Text(row, c.price)) * vb::Val(grid.Text(row, c.quantity))));
        computeTotal();
    } else if (col == c.readerFee || col == c.pfFee || col == c.type) {
        computeTotal();
    }

    if (context_.session.Rules().Validated(col))
        ValidateGridEntry(*this, grid.Text(row, col));
    else
        MoveOn();
    // Whatever the confirmation wrote (a doctor's fee, a refused line's
    // emptied cells) is in the totals at once.
    computeTotal();
}

void EntryEngine::TypeComboKeyPress(int &keyAscii, const QString &comboText)
{
    if (keyAscii == KeyEscape) {
        LeaveCell();
        return;
    }
    if (keyAscii != platform::vbKeyReturn) return;
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows()) return;
    RequestPorts &ports = context_.ports;

    grid.SetText(row, c.type, comboText);
    if (comboText == QLatin1String("Stat")) {
        grid.SetText(row, c.statFlag, QStringLiteral("Y"));
        if (ports.refreshMarkUpOption) ports.refreshMarkUpOption();
        const charges::MarkUp stat = ports.statMarkUp ? ports.statMarkUp() : charges::MarkUp{};
        const QString rate = vb::CStr(stat.rate);
        if (vb::Val(rate) != 0) {
            if (ports.reapplyMarkUps) ports.reapplyMarkUps();
            grid.SetText(row, c.type, stat.op + rate);
        }
        computeTotal();
    } else if (grid.Text(row, c.statFlag) == QLatin1String("Y")) {
        // Routine after Stat: the line is no longer urgent, and its STAT
        // mark-up goes.
        grid.SetText(row, c.statFlag, QString());
        if (ports.reapplyMarkUps) ports.reapplyMarkUps();
        computeTotal();
    }
    MoveOn();
}

void EntryEngine::FilmClick()
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows()) return;
    FilmsDialog &films = context_.ports.films ? *context_.ports.films : ProgramFilmsDialog();
    WriteFilmCounts(grid, c, row, films.Show(ReadFilmCounts(grid, c, row)));
    MoveOn();
}

void EntryEngine::refuseQuantity(int row, int col)
{
    common::GridCells &grid = context_.session.Grid();
    platform::MsgBox(charges::QuantityOutOfRangeText(grid.Text(row, context_.session.Cols().exam)),
                     platform::vbExclamation, common::ProgramTitle);
    if (!leaving_) {
        // Enter: the box stays on the cell, which is still to be confirmed.
        typed_ = true;
        return;
    }
    // Left: the cell is given back as it was when the box came to it, so
    // that the line shows and charges what it did before.
    if (row == placedRow_ && col == placedCol_) grid.SetText(row, col, placedText_);
}

// ---- moving ----------------------------------------------------------------

void EntryEngine::ConfirmOnLeave()
{
    if (!typed_ || confirming_ || leaving_) return;
    typed_ = false;
    common::GridCells &grid = context_.session.Grid();
    if (placedRow_ < 1 || placedRow_ >= grid.Rows() || placedCol_ < 1) return;
    const int row = grid.Row();
    const int col = grid.Col();
    const bool elsewhere = row != placedRow_ || col != placedCol_;
    if (elsewhere) {
        grid.SetRow(placedRow_);
        grid.SetCol(placedCol_);
    }
    {
        const FlagScope leaving(leaving_);
        const FlagScope confirming(confirming_);
        enterKey();
    }
    LeaveCell();
    if (elsewhere && row < grid.Rows()) {
        grid.SetRow(row);
        grid.SetCol(col);
    }
}

void EntryEngine::MoveOn()
{
    if (leaving_) {
        // Confirming a left cell: the editors go, the cursor stays.
        LeaveCell();
        return;
    }
    LeaveCell();
    // A move the discharge clearance refused leaves the editors hidden.
    if (MoveToNextEditableCell()) EnterCell();
}

bool EntryEngine::MoveToNextEditableCell()
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    ColumnRules &rules = context_.session.Rules();
    const int row = grid.Row();

    if (context_.rules.checksClearance && Prog.ClientCode == QLatin1String("ZORP")) {
        const QString department = grid.Text(row, c.department);
        const bool cleared = ClearedForDischarge(context_.host.StayNumber(), department);
        context_.session.ClearedByDepartment[department.trimmed()] = cleared;
        if (cleared) {
            platform::MsgBox(department + QStringLiteral(" is already cleared!"));
            context_.host.SetSaveCommandsEnabled(false);
            return false;
        }
        context_.host.SetSaveCommandsEnabled(SaveCommandsAllowed(context_));
    }

    rules.AdjustFromLeavingRow(grid, row, Prog.CurrentRevenueID);
    const int last = grid.Cols() - 1;
    int found = -1;
    for (int col = grid.Col() + 1; col <= last && found < 0; ++col)
        if (!rules.Locked(col)) found = col;
    if (found < 0) {
        if (row >= grid.Rows() - 1) grid.AddRow();
        grid.SetRow(row + 1);
        for (int col = 1; col <= last && found < 0; ++col)
            if (!rules.Locked(col)) found = col;
        if (found < 0) found = c.department;
    }
    grid.SetCol(found);

    // Stepping onto a new line after an exam of the current section: that
    // exam's built-in supplies are taken anew.
    if (Prog.SetupFilmStockCard && found == c.department && grid.Row() >= 2) {
        const int previous = grid.Row() - 1;
        if (grid.Text(previous, c.department) == Prog.CurrentRevenueID && context_.ports.loadDefaultFilm) {
            context_.ports.loadDefaultFilm();
        } else if (grid.Text(previous, c.department) == Prog.CurrentRevenueID) {
            SuppliesList &supplies = context_.session.Supplies();
            supplies.RemoveExamSupplies(previous);
            supplies.LoadExamSupplies(grid.Text(previous, c.code), Prog.CurrentRevenueID, previous);
        }
    }
    return true;
}

void EntryEngine::RecomputeRowAmount()
{
    RecomputeLine(context_.session.Grid().Row());
}

void EntryEngine::RecomputeLine(int row)
{
    if (row < 1 || row >= context_.session.Grid().Rows()) return;
    recomputeCells(row);
    if (context_.ports.reapplyMarkUps) context_.ports.reapplyMarkUps();
    computeTotal();
}

void EntryEngine::RecomputeLines()
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    for (int row = 1; row < grid.Rows(); ++row)
        if (!grid.Text(row, c.code).trimmed().isEmpty()) recomputeCells(row);
    if (context_.ports.reapplyMarkUps) context_.ports.reapplyMarkUps();
    computeTotal();
}

void EntryEngine::recomputeCells(int row)
{
    common::GridCells &grid = context_.session.Grid();
    const common::GridColumns &c = context_.session.Cols();
    const QString quantity = grid.Text(row, c.quantity);
    const double units = vb::Val(quantity);
    if (!quantity.isEmpty())
        grid.SetText(row, c.amount, amountText(vb::Val(grid.Text(row, c.price)) * units));
    // Discount and net amount are kept per unit, so that a second change of
    // the quantity does not multiply them again.
    const LineMeta &meta = context_.session.Line(row);
    if (c.net >= 0 && !meta.unitNet.isEmpty())
        grid.SetText(row, c.net, amountText(vb::Val(meta.unitNet) * units));
    if (c.discount >= 0 && !meta.unitDiscount.isEmpty())
        grid.SetText(row, c.discount, amountText(vb::Val(meta.unitDiscount) * units));
}

// ---- cancelling a ward line ---------------------------------------------------

void EntryEngine::DoubleClick()
{
    RequestSession &session = context_.session;
    if (!session.Opening().NursingRequest) return;
    common::GridCells &grid = session.Grid();
    const common::GridColumns &c = session.Cols();
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows()) return;
    // Only a line a ward's request brought in has a request to revoke.
    if (grid.Text(row, c.lineRequestRef).trimmed().isEmpty()) return;
    if (platform::MsgBox(QStringLiteral("Do you want to cancel request?"),
                         platform::vbYesNo + platform::vbQuestion,
                         QStringLiteral("Warning")) != platform::vbYes)
        return;
    // The ward's request of the line's own department is revoked first; the
    // line leaves the grid only once that is done.
    common::Run(sql::RevokeWardRequest(grid.Text(row, c.department), grid.Text(row, c.code),
                                       context_.host.StayNumber()));
    LeaveCell();
    grid.RemoveRow(row);
    session.RemoveLine(row);
    session.Supplies().LineRemoved(row);
    if (grid.Rows() < 2) grid.AddRow();
    grid.SetRow(std::min(row, grid.Rows() - 1));
    grid.SetCol(c.department);
    context_.host.LineRemoved(row);
    context_.host.SetSaveCommandsEnabled(SaveCommandsAllowed(context_));
    computeTotal();
}

} // namespace requests
