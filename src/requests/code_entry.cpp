/*
 * Confirms what was typed in the grid's current cell and decides whether the save commands stay
 * usable. ValidateGridEntry picks the path by column. A department is looked up, written into the
 * line and made the current section before the cursor moves on. A code passes the duplicate check,
 * the section switch and ClassifyLine, then goes to pricing, the doctor list or the stock. The
 * paths share Prog's current section, the LineMeta of the row and the session's two maps by
 * department, which SaveCommandsAllowed reads. The row is taken before MoveOn, because the move
 * can change the grid's current row.
 */
#include "requests/code_entry.h"

#include "requests/doctor_lines.h"
#include "requests/duplicates.h"
#include "requests/entry_engine.h"
#include "requests/entry_host.h"
#include "requests/entry_rules.h"
#include "requests/statements.h"
#include "requests/supply_pick.h"

#include "charges/request_sources.h"
#include "charges/statements.h"
#include "common/checks.h"
#include "common/classification.h"
#include "common/messages.h"
#include "common/section_catalog.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/textconv.h"
#include "lookups/clsradiorevenuecode.h"
#include "platform/dialogs/dialogs.h"
#include "pricing/row_fill.h"

#include <set>
#include <stdexcept>

namespace requests {

using common::Prog;

namespace {

// The existence of a row is the whole answer; none of its columns is read.
bool sectionHasSetup(const QString &section)
{
    return !common::Open(charges::sql::SectionSetupRow(section)).Eof();
}

// The patient's cash basis for the section the department made current.
void checkCashBasis(EntryContext &context, const QString &department)
{
    // The window may name the flag itself; otherwise the section catalog
    // does, by the section's group.
    const QString flagColumn = context.ports.cashBasisFlagColumn
                                   ? context.ports.cashBasisFlagColumn(Prog.CurrentRevenueID)
                                   : common::SectionKindOfGroup(Prog.CurrentGtype).CashBasisFlag;
    // The flag column belongs to the section now current, so SwitchSection must have run for this
    // department first. A name that is not a plain SQL name makes this call throw, and then
    // nothing is stored.
    const bool under = UnderCashBasis(context.host.StayNumber(), flagColumn);
    // False is stored as well as true, so a later check that finds the patient free lifts the
    // earlier block. The key is trimmed because SaveCommandsAllowed looks it up trimmed.
    context.session.CashBasisByDepartment[department.trimmed()] = under;
    // The message stops nothing by itself: the department stays confirmed, and the block works
    // through the save commands below.
    if (under)
        platform::MsgBox(QStringLiteral("Patient has been placed under cash basis. ") +
                             QStringLiteral("Please contact the credit and collections officer.") +
                             QStringLiteral("\r\n") + QStringLiteral(" Unable to continue."),
                         platform::vbExclamation, common::ProgramTitle);
    // Worked out over all lines instead of from `under`, since another line may still block. With
    // department A flagged and B not, confirming B leaves the commands disabled because of A's
    // line.
    context.host.SetSaveCommandsEnabled(SaveCommandsAllowed(context));
}

// A refused code or department: the line keeps what the clerk typed but
// loses its description, price, amount, fees and mark-ups, and its code
// counts as not looked up, so that nothing of the line it was is shown,
// totalled or saved.
void clearRefusedLine(EntryContext &context, int row)
{
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    // Row 0 holds the column headings and must not be cleared.
    if (row < 1 || row >= grid.Rows()) return;
    // A window without one of these columns has a negative index for it, which is left out; the
    // set keeps an index once if two names share it.
    std::set<int> cells;
    for (int col : {c.exam, c.regular, c.portable, c.limit, c.beyond, c.company, c.stat, c.er, c.holiday,
                    c.discount, c.net})
        if (col >= 0 && col < grid.Cols()) cells.insert(col);
    pricing::ClearRefusedLine(grid, c, row, cells);
    LineMeta &meta = context.session.Line(row);
    // With no confirmed code, confirmDepartment no longer takes the line for a priced one and will
    // not confirm its code again.
    meta.confirmedCode.clear();
    // The per-unit values must go too, or recomputeCells would write the amounts back: a unit net
    // of 80 left here would return as 160.00 at quantity 2.
    meta.unitDiscount.clear();
    meta.unitNet.clear();
    if (context.ports.computeTotal) context.ports.computeTotal();
}

bool confirmCode(EntryEngine &engine, const QString &code);

// The department of a line priced under another one changed: its code is
// confirmed again for the new department, as Enter on the department and
// then on the code would. A code the department does not hold leaves the
// line with the refusal, so that no exam is kept at another department's
// price and fees.
void confirmCodeAgain(EntryEngine &engine, int row)
{
    EntryContext &context = engine.Context();
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    if (row < 1 || row >= grid.Rows()) return;
    const QString code = grid.Text(row, c.code);
    // confirmCode works on the grid's current row, and MoveOn has already carried the cursor away
    // from the department cell, so the cursor is put on the line's code first.
    grid.SetRow(row);
    grid.SetCol(c.code);
    if (confirmCode(engine, code)) return;
    // A duplicate's refusal has emptied the code itself.
    if (grid.Text(row, c.code).trimmed().isEmpty()) return;
    const QString department = grid.Text(row, c.department);
    // A doctor's line said "Invalid Code." already.
    if (!IsDoctorDepartment(department))
        platform::MsgBox(
            QStringLiteral("The code %1 is not one of the department %2. Please enter the code again.")
                .arg(code.trimmed(), department.trimmed()),
            platform::vbInformation, common::ProgramTitle);
    // confirmCode leaves a refused code in its cell for the clerk to correct. Here the code was
    // typed for the former department, so it is emptied as well.
    grid.SetText(row, c.code, QString());
    // The entry box belongs to the current cell; emptying it while the cursor is elsewhere would
    // touch another cell's text.
    if (grid.Row() == row && grid.Col() == c.code) context.host.SetEntryText(QString());
    clearRefusedLine(context, row);
}

// The order matters: look up, remember, switch the section, move, check cash basis, and only then
// confirm an old code again, because that last step needs the new section to be current.
bool confirmDepartment(EntryEngine &engine, const QString &code)
{
    EntryContext &context = engine.Context();
    if (!ValidateRevenueCode(context, code)) {
        clearRefusedLine(context, context.session.Grid().Row());
        return false;
    }
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    // Read back from the grid, so this is the department the look-up returned and not the text
    // typed.
    const QString department = grid.Text(row, c.department);
    const LineMeta before = context.session.Line(row);
    // True only when a confirmed code is still in the line and the department really differs. Code
    // 101 confirmed under A and then moved to B gives true; A typed again, with or without blanks,
    // gives false. Where departmentRestartsLine has emptied the code, it is false too.
    const bool pricedElsewhere = !before.confirmedCode.trimmed().isEmpty() &&
                                 !grid.Text(row, c.code).trimmed().isEmpty() &&
                                 before.confirmedDepartment.trimmed() != department.trimmed();
    context.session.Line(row).confirmedDepartment = department;
    // The line's section becomes current before the cursor reaches its
    // code, so the code's mark-ups are that section's.
    SwitchSection(context, department);
    engine.MoveOn();
    // The move may have set the save commands from its clearance check. Both checks store their
    // result by department and decide through SaveCommandsAllowed, so neither undoes the other's
    // block.
    if (context.rules.checksCashBasis) checkCashBasis(context, department);
    if (pricedElsewhere) confirmCodeAgain(engine, row);
    // Speaks for the department alone: it is true even when the old code was refused under it.
    return true;
}

void refuseDuplicate(EntryContext &context, int row)
{
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    if (context.rules.duplicateWarns)
        platform::MsgBox(QStringLiteral("Exam already selected."), platform::vbExclamation,
                         common::ProgramTitle);
    else
        platform::MsgBox(QStringLiteral("Exam already selected."));
    context.host.SetEntryText(QString());
    grid.SetText(row, c.code, QString());
    grid.SetText(row, c.price, QString());
    grid.SetText(row, c.amount, QString());
    if (context.rules.duplicateClearsQuantity) grid.SetText(row, c.quantity, QString());
}

// Copies the cells as they stand, so it must run after the line is filled: a doctor line then
// keeps the code the search returned, not the one typed. confirmDepartment compares against these
// values later.
void confirmed(EntryContext &context, int row, LineKind kind)
{
    const common::GridColumns &c = context.session.Cols();
    LineMeta &meta = context.session.Line(row);
    meta.confirmedCode = context.session.Grid().Text(row, c.code);
    meta.confirmedDepartment = context.session.Grid().Text(row, c.department);
    meta.kind = kind;
}

bool confirmExam(EntryEngine &engine, const QString &code, const QString &department, int row)
{
    EntryContext &context = engine.Context();
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    ColumnRules &rules = context.session.Rules();
    context.session.RowRevenueID = department;
    Prog.ItemRevenueID = department;

    const bool accepted = context.ports.validateExams && context.ports.validateExams(code);
    if (accepted) {
        confirmed(context, row, LineKind::Exam);
        if (context.rules.engineWritesQuantity) {
            // Both locks are read before the move and put back after it, so whatever the move does
            // to them does not outlast it.
            const bool price = rules.Locked(c.price);
            const bool amount = rules.Locked(c.amount);
            // With "0" the walk passes the quantity by and stops at the next open column; with
            // another value the cursor can stop there.
            rules.SetLocked(c.quantity, Prog.ExamOpenQuantity == QLatin1String("0"));
            grid.SetText(row, c.quantity, QStringLiteral("1"));
            engine.MoveOn();
            rules.SetLocked(c.price, price);
            rules.SetLocked(c.amount, amount);
            // Opened whatever the setting was, since enterOnce places no entry box on a locked
            // column and the clerk could not click into the quantity.
            rules.SetLocked(c.quantity, false);
        } else {
            const LockGuard keep(rules);
            engine.MoveOn();
        }
    }
    // The priced line, whichever line the move reached.
    engine.RecomputeLine(row);
    // Runs for a refused code too, with the department and code the cells hold now.
    if (context.rules.showsFreeItemCounter) {
        const QString lineDepartment = grid.Text(row, c.department);
        const QString lineCode = grid.Text(row, c.code);
        if (StoredProcs::IsFreeItem(lineDepartment, lineCode))
            context.host.ShowChargeCount(
                QStringLiteral(" Exam (code : ") + lineCode + QStringLiteral(") Charge Counter : ") +
                QString::number(StoredProcs::GetChargeCount(lineDepartment, lineCode)));
    }
    // A false result makes confirmCode clear the line, after the recomputing above.
    return accepted;
}

bool confirmDoctorLine(EntryEngine &engine, const QString &code, int row)
{
    EntryContext &context = engine.Context();
    if (!AddProfessionalFeeLine(context, code)) {
        platform::MsgBox(QStringLiteral("Invalid Code."), platform::vbExclamation,
                         context.rules.messageTitle);
        return false;
    }
    // Must follow the fill above, because it copies the code cell.
    confirmed(context, row, LineKind::DoctorLine);
    // The next stop is the price, where the clerk types the fee.
    ColumnRules &rules = context.session.Rules();
    const common::GridColumns &c = context.session.Cols();
    const LockGuard keep(rules);
    // With price open and quantity locked, the walk from the code passes the quantity by. The
    // amount can be typed as well, since the fee line is marked "Y" in its canEdit cell.
    rules.SetLocked(c.price, false);
    rules.SetLocked(c.quantity, true);
    rules.SetLocked(c.amount, false);
    engine.MoveOn();
    return true;
}

bool confirmSupply(EntryEngine &engine, const QString &code, int row)
{
    EntryContext &context = engine.Context();
    const common::GridColumns &c = context.session.Cols();
    const QString location = context.session.Grid().Text(row, c.location);
    if (location.trimmed().isEmpty()) return false;
    if (!PickSupply(context, code, location)) return false;
    confirmed(context, row, LineKind::Supply);
    engine.MoveOn();
    // Lifts the lock confirmCodeAs may have put on the quantity, so that it can be typed after the
    // move.
    context.session.Rules().SetLocked(c.quantity, false);
    return true;
}

bool confirmCodeAs(EntryEngine &engine, const QString &code);

bool confirmCode(EntryEngine &engine, const QString &code)
{
    EntryContext &context = engine.Context();
    // Row and department are read before the attempt, which may move the cursor. The duplicate
    // test below uses the typed `code`, because the refusal has already emptied the cell.
    const int row = context.session.Grid().Row();
    const QString department = context.session.Grid().Text(row, context.session.Cols().department);
    if (confirmCodeAs(engine, code)) return true;
    // The duplicate's refusal empties the line itself; any other refusal
    // takes the line's old exam away.
    if (!IsDuplicateLine(context.session.Grid(), context.session.Cols(), row, department, code))
        clearRefusedLine(context, row);
    return false;
}

bool confirmCodeAs(EntryEngine &engine, const QString &code)
{
    EntryContext &context = engine.Context();
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    const QString department = grid.Text(row, c.department);

    // One rule, before any look-up: the same code under the same department
    // on any other line.
    if (IsDuplicateLine(grid, c, row, department, code)) {
        refuseDuplicate(context, row);
        return false;
    }
    if (context.rules.engineWritesQuantity) context.session.Rules().SetLocked(c.quantity, true);
    Prog.ItemRevenueID = department;
    // A line without a department has nothing to look its code up in.
    if (department.trimmed().isEmpty()) return false;
    // A click can reach the code of any line without its department being confirmed again, so the
    // section is switched here as well. ClassifyLine compares the department with the section this
    // leaves current.
    SwitchSection(context, department);
    if (!sectionHasSetup(Prog.CurrentRevenueID)) {
        platform::MsgBox(QStringLiteral("Please contact IT Department for revenue settings.") +
                             QStringLiteral("\r\n*Revenue Markups") +
                             QStringLiteral("\r\n*Request Settings") +
                             QStringLiteral("\r\n*Result security preferences"),
                         platform::vbInformation, common::ProgramTitle);
        return false;
    }
    switch (ClassifyLine(department, Prog.CurrentRevenueID, grid.Text(row, c.location))) {
    case LineKind::Exam:
        return confirmExam(engine, code, department, row);
    case LineKind::DoctorLine:
        return confirmDoctorLine(engine, code, row);
    case LineKind::Supply:
        return confirmSupply(engine, code, row);
    // Refused without a message; confirmCode then clears the line.
    case LineKind::None:
        break;
    }
    return false;
}

} // namespace

LineKind ClassifyLine(const QString &department, const QString &currentRevenueId, const QString &location)
{
    // The first match wins: a department that is the current section is an exam even with a stock
    // location. The emptiness test keeps a blank department from matching a blank current section.
    // The comparison is exact, so blanks around the department count.
    if (!department.isEmpty() && department == currentRevenueId) return LineKind::Exam;
    if (IsDoctorDepartment(department)) return LineKind::DoctorLine;
    if (!location.trimmed().isEmpty()) return LineKind::Supply;
    return LineKind::None;
}

bool ValidateGridEntry(EntryEngine &engine, const QString &code)
{
    EntryContext &context = engine.Context();
    const common::GridColumns &c = context.session.Cols();
    const int col = context.session.Grid().Col();
    // A refusal leaves the cursor on the cell; a column not handled below returns false with
    // nothing done.
    if (col == c.department) return confirmDepartment(engine, code);
    if (col == c.code) return confirmCode(engine, code);
    if (col == c.reader) {
        // At BIMO the reader is always chosen through the look-up.
        const QString reader = Prog.ClientCode == QLatin1String("BIMO") ? QString() : code;
        if (!SetReaderFromRadiologist(context, reader)) {
            if (context.rules.saysInvalidReader)
                platform::MsgBox(QStringLiteral("Invalid Code."), platform::vbExclamation,
                                 context.rules.messageTitle);
            return false;
        }
        engine.MoveOn();
        return true;
    }
    if (col == c.pf) {
        if (!SetPFDoctorFromRadiologist(context, code)) return false;
        engine.MoveOn();
        return true;
    }
    return false;
}

bool ValidateRevenueCode(EntryContext &context, const QString &code)
{
    clsRadioRevenueCode &revenue = lookups::RadioRevenueCode();
    if (!revenue.Validate(code)) return false;
    common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const int row = grid.Row();
    // The line takes the department as the look-up gives it, which may differ from the typed text.
    // Nothing has been written before this point, so a refused code leaves these cells alone.
    grid.SetText(row, c.department, revenue.RevenueID());
    grid.SetText(row, c.exam, revenue.Revenue());
    // Overwritten even when empty: a location left from the former department would make
    // ClassifyLine take the line for a supply.
    grid.SetText(row, c.location, revenue.LocationID());
    grid.SetText(row, c.inventoryCode, revenue.InventoryCode());
    return true;
}

void SwitchSection(EntryContext &context, const QString &department)
{
    const QString before = Prog.CurrentRevenueID;
    StoredProcs::SelectSection(department);
    // What counts is whether the current section changed, not which department was asked for, so
    // confirming further lines of one section does not load its set-up again.
    if (Prog.CurrentRevenueID == before) return;
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    if (context.ports.getMarkUps) context.ports.getMarkUps();
    if (context.ports.sectionSwitched) context.ports.sectionSwitched();
}

bool UnderCashBasis(const QString &admission, const QString &flagColumn)
{
    // A section without a flag column never keeps the patient on cash basis.
    if (flagColumn.isEmpty()) return false;
    // The name becomes part of the statement, so only a plain column name is let through.
    // Throwing, instead of returning false, keeps a bad name from passing as a patient who may be
    // charged.
    if (!common::IsPlainSqlName(flagColumn))
        throw std::invalid_argument("The section's cash-basis column is not a column name.");
    platform::Recordset rs = common::Open(sql::CashBasisFlag(admission, flagColumn));
    // No admission row: the patient may be charged. A Null flag reads 1.
    const QString flag = rs.Eof() ? QStringLiteral("True") : rs.Text(QStringLiteral("Okey"));
    // The flag says that charging is allowed, so the result is its reverse: "0" or "False" gives
    // true, while "1" or "True" gives false.
    return flag == QLatin1String("False") || flag == QLatin1String("0");
}

bool ClearedForDischarge(const QString &admission, const QString &department)
{
    // The save reads it again the same way.
    return charges::ClearedForDischarge(admission, department);
}

// Asks the database nothing: it reads the results checkCashBasis and the engine's clearance check
// have stored, and a department not checked yet does not block.
bool SaveCommandsAllowed(EntryContext &context)
{
    const common::GridCells &grid = context.session.Grid();
    const common::GridColumns &c = context.session.Cols();
    const auto holds = [](const std::map<QString, bool> &found, const QString &department) {
        const auto it = found.find(department);
        return it != found.end() && it->second;
    };
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString department = grid.Text(row, c.department).trimmed();
        if (department.isEmpty()) continue;
        // Only departments still in the grid are asked about, so removing the last line of a
        // blocked department frees the commands, although its entry stays in the map.
        if (holds(context.session.CashBasisByDepartment, department)) return false;
        if (holds(context.session.ClearedByDepartment, department)) return false;
    }
    return true;
}

} // namespace requests
