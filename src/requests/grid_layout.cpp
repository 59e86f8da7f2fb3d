/*
 * Designs the columns of the exam grids and keeps the rules for typing in them. A layout function
 * turns the section's switches into a GridLayout; ApplyLayout puts its headings and widths on the
 * grid, while ColumnRules copies its locks, confirmations and key rules. From then on the rules
 * change as rows are left, and the layout stays as built. Grid and rules share column numbers, so
 * both must be given the same layout. In the builders later calls overwrite earlier ones, so their
 * order matters.
 */
#include "requests/grid_layout.h"

#include "requests/doctor_lines.h"

#include "common/state.h"
#include "platform/grid/flexgrid.h"

namespace requests {

namespace {

// Neither this nor the helpers below check the column, so it must be under the map's count.
void header(GridLayout &layout, int col, const char *text)
{
    layout.columns[static_cast<size_t>(col)].header = QString::fromLatin1(text);
}

// A width of 0 hides the column; a negative one makes ApplyLayout leave the grid's own width.
void width(GridLayout &layout, int col, double twips)
{
    layout.columns[static_cast<size_t>(col)].width = twips;
}

// Both ends are included: lock(layout, 3, 4) locks columns 3 and 4.
void lock(GridLayout &layout, int from, int to, bool locked = true)
{
    for (int c = from; c <= to; ++c)
        layout.columns[static_cast<size_t>(c)].locked = locked;
}

// Code, Department: confirmed on Enter, typed in upper case.
void codeColumn(GridLayout &layout, int col)
{
    ColumnDesign &column = layout.columns[static_cast<size_t>(col)];
    column.locked = false;
    column.validated = true;
    column.keyRule = KeyRule::UpperCase;
}

// The reader's or the professional-fee doctor's three columns (code, name,
// fee): shown and open only when the section charges them per exam line.
void doctorColumns(GridLayout &layout, int first, bool on, const char *code, const char *name,
                   const char *fee, double nameWidth)
{
    if (on) {
        header(layout, first, code);
        header(layout, first + 1, name);
        header(layout, first + 2, fee);
    }
    width(layout, first, on ? 1000 : 0);
    width(layout, first + 1, on ? nameWidth : 0);
    width(layout, first + 2, on ? 1000 : 0);
    // With first = 34, column 34 is the code, 35 the name and 36 the fee. The name stays locked
    // even when the group is on. Unlike codeColumn, this sets no upper-case key rule.
    layout.columns[static_cast<size_t>(first)].locked = !on;
    layout.columns[static_cast<size_t>(first)].validated = on;
    layout.columns[static_cast<size_t>(first + 1)].locked = true;
    layout.columns[static_cast<size_t>(first + 2)].locked = !on;
}

GridLayout emptyLayout(common::RequestKind kind)
{
    GridLayout layout;
    layout.kind = kind;
    // The layout points to the shared column map and does not copy it, so the map must outlive it.
    layout.map = &common::ColumnsOf(kind);
    layout.columns.assign(static_cast<size_t>(layout.map->count), ColumnDesign{});
    // The row marker is never edited.
    layout.columns[0].locked = true;
    width(layout, 0, 200);
    return layout;
}

bool filmMode(const LayoutSwitches &s)
{
    // The film cell needs film on and the stock card off; with both on it is hidden and locked.
    return s.film && !s.filmStockCard;
}

// The six mark-up columns from `first` on.
void markUpHeaders(GridLayout &layout, int first)
{
    const char *markUps[] = {"Highest Mark-up Limit",
                             "Beyond Regular Hrs Mark-up",
                             "Company Mark-up",
                             "Stat Mark-up",
                             "ER Patient",
                             "Holiday"};
    // From 22 the headings fill 22 to 27, from 23 they fill 23 to 28, so the start must match the
    // window's column map.
    for (int i = 0; i < 6; ++i)
        header(layout, first + i, markUps[i]);
}

// What the clerk types into, alike in both windows: department and code
// confirmed, price and quantity numbers, the film cell in film mode, the
// doctors by the section's switches; the hidden columns locked.
void entryColumns(GridLayout &layout, const LayoutSwitches &switches, double doctorNameWidth)
{
    codeColumn(layout, 1);
    codeColumn(layout, 2);
    lock(layout, 3, 4);
    // The price starts locked but has its key rule already, for when ColumnRules opens it for a
    // row.
    layout.columns[4].keyRule = KeyRule::Number;
    layout.columns[5].keyRule = KeyRule::Number;
    lock(layout, 6, 7);
    layout.columns[8].locked = !filmMode(switches);
    // Ends just before the doctors' columns, which set their own locks from 34 on.
    lock(layout, 9, 33);
    doctorColumns(layout, 34, switches.itemReader, "Reader", "Reader Name", "ReaderFee", doctorNameWidth);
    doctorColumns(layout, 37, switches.itemPF, "PF", "PFName", "PFFee", doctorNameWidth);
}

} // namespace

// Reads the settings at the moment of the call; a layout already built does not follow a later
// change. The values are filled in by position, so they must stay in the order of the struct's
// fields.
LayoutSwitches CurrentLayoutSwitches()
{
    const auto &p = common::Prog;
    return {p.SetupFilm, p.SetupFilmStockCard, p.SetupItemReader, p.SetupItemPF, p.SetupEnableRadioPF};
}

GridLayout InPatientLayout(const LayoutSwitches &switches)
{
    GridLayout layout = emptyLayout(common::RequestKind::InPatient);
    const char *headers[] = {nullptr,      "Department", "Code",          "Exam",
                             "Price",      "Quantity",   "Amount",        nullptr,
                             "Enter Film", "Can Edit?",  "Regular Price", "Portable Price"};
    // Column 7 has no heading here, so its null entry is skipped.
    for (int c = 1; c <= 11; ++c)
        if (headers[c]) header(layout, c, headers[c]);
    header(layout, 19, "FixRate");
    header(layout, 20, "Location");
    header(layout, 21, "InventoryCode");
    markUpHeaders(layout, 22);

    const double widths[] = {200, 1000, 900, 3000, 1000, 1000, 1000, 0};
    for (int c = 0; c <= 7; ++c)
        width(layout, c, widths[c]);
    width(layout, 8, filmMode(switches) ? 500 : 0);
    // The headings from 19 to 27 belong to columns of width 0, so they are set but not seen.
    for (int c = 9; c <= 33; ++c)
        width(layout, c, 0);

    entryColumns(layout, switches, 2500);
    // 40 to 43 (type and contrast pushes) keep the grid's default width and
    // stay open.
    return layout;
}

GridLayout OutPatientLayout(const LayoutSwitches &switches)
{
    GridLayout layout = emptyLayout(common::RequestKind::OutPatient);
    const char *headers[] = {nullptr,  "Department",    "Code",  "Exam",      "Price",   "Quantity",
                             "Amount", "Classifiction", "Film?", "Can Edit?", "Regular", "Portable"};
    for (int c = 1; c <= 11; ++c)
        header(layout, c, headers[c]);
    header(layout, 19, "FixedRate");
    header(layout, 20, "LocationID");
    header(layout, 21, "InventoryCode");
    // The mark-ups start one column later than in the in-patient layout, at 23 instead of 22.
    markUpHeaders(layout, 23);
    header(layout, 40, "Routine");

    // The Department column is as wide as the in-patient's: the grid's
    // default width cuts its heading.
    const double widths[] = {200, 1000, 1000, 3000, 1000, 1000, 1000, 0};
    for (int c = 0; c <= 7; ++c)
        width(layout, c, widths[c]);
    width(layout, 8, filmMode(switches) ? 500 : 0);
    for (int c = 9; c <= 33; ++c)
        width(layout, c, 0);
    // Of the columns after the doctors', only the type is shown; 41 and 42 are hidden.
    width(layout, 40, 750);
    width(layout, 41, 0);
    width(layout, 42, 0);

    entryColumns(layout, switches, 3000);
    // The type has its own drop-down box: the entry box never opens on 40,
    // and the walk passes it by.
    lock(layout, 40, 42);
    return layout;
}

// Built without emptyLayout because it takes its own column map, although its kind is still
// OutPatient. Code that needs to tell it apart must test the assessment flag.
GridLayout AssessmentLayout(const LayoutSwitches &switches)
{
    GridLayout layout;
    layout.kind = common::RequestKind::OutPatient;
    layout.assessment = true;
    layout.map = &common::AssessmentColumns();
    layout.columns.assign(static_cast<size_t>(layout.map->count), ColumnDesign{});
    const char *headers[] = {nullptr,          "Department",     "Code",       "Particular",
                             "Price",          "Quantity",       "Amount",     "Regular Price",
                             "Portable Price", "Classification", "FixedPrice", "FixedPrice"};
    for (int c = 1; c <= 11; ++c)
        header(layout, c, headers[c]);
    markUpHeaders(layout, 20);
    const double widths[] = {200, 1000, 1000, 4000, 1000, 1000, 1000};
    for (int c = 0; c <= 6; ++c)
        width(layout, c, widths[c]);
    for (int c = 7; c <= 25; ++c)
        width(layout, c, 0);
    // Must follow the loop above, which sets column 12 to 0 with the others.
    width(layout, 12, filmMode(switches) ? 500 : 0);

    layout.columns[0].locked = true;
    codeColumn(layout, 1);
    codeColumn(layout, 2);
    // Locks the whole stretch first; quantity and film are then opened one by one, so these lines
    // cannot change places.
    lock(layout, 3, 25);
    layout.columns[5].locked = false;
    // Here a quantity may carry a minus sign, which the other layouts' number rule refuses.
    layout.columns[5].keyRule = KeyRule::SignedNumber;
    layout.columns[12].locked = !filmMode(switches);
    doctorColumns(layout, 26, switches.enableRadioPF, "ReaderID", "Reader", "Reader's Fee", 3500);
    // The headers stand whether or not the columns show.
    header(layout, 26, "ReaderID");
    header(layout, 27, "Reader");
    header(layout, 28, "Reader's Fee");
    // The fee's heading shows whole.
    width(layout, 28, switches.enableRadioPF ? 1100 : 0);
    return layout;
}

GridLayout ReceivableLayout(const LayoutSwitches &switches)
{
    GridLayout layout;
    layout.kind = common::RequestKind::OutPatient;
    layout.map = &common::ReceivableColumns();
    // Selects the separate branch of AdjustFromLeavingRow, since the kind alone is the same as the
    // out-patient's.
    layout.receivableLocks = true;
    layout.columns.assign(static_cast<size_t>(layout.map->count), ColumnDesign{});
    layout.columns[0].locked = true;
    width(layout, 0, 200);
    const char *headers[] = {nullptr,  "Department",    "Code",  "Exam",      "Price",   "Quantity",
                             "Amount", "Classifiction", "Film?", "Can Edit?", "Regular", "Portable"};
    for (int c = 1; c <= 11; ++c)
        header(layout, c, headers[c]);
    header(layout, 19, "FixedRate");
    header(layout, 20, "LocationID");
    header(layout, 21, "InventoryCode");
    markUpHeaders(layout, 23);
    // The Department column keeps the grid's default width.
    const double widths[] = {200, -1, 1000, 3000, 1000, 1000, 1000, 0};
    // Starts at 2, so the first two entries are not read: column 0 has its width already, and
    // column 1 is left alone.
    for (int c = 2; c <= 7; ++c)
        width(layout, c, widths[c]);
    width(layout, 8, filmMode(switches) ? 500 : 0);
    for (int c = 9; c <= 33; ++c)
        width(layout, c, 0);
    codeColumn(layout, 1);
    codeColumn(layout, 2);
    lock(layout, 3, 4);
    layout.columns[4].keyRule = KeyRule::Number;
    layout.columns[5].keyRule = KeyRule::Number;
    lock(layout, 6, 7);
    layout.columns[8].locked = !filmMode(switches);
    lock(layout, 9, 33);
    return layout;
}

ColumnRules::ColumnRules(const GridLayout &layout)
{
    Reset(layout);
}

// Starts again from the layout, dropping every lock changed since. The flags are copied, so later
// changes here do not reach the layout.
void ColumnRules::Reset(const GridLayout &layout)
{
    kind_ = layout.kind;
    assessment_ = layout.assessment;
    map_ = layout.map;
    receivableLocks_ = layout.receivableLocks;
    const size_t n = layout.columns.size();
    locked_.assign(n, false);
    validated_.assign(n, false);
    rules_.assign(n, KeyRule::Any);
    for (size_t c = 0; c < n; ++c) {
        locked_[c] = layout.columns[c].locked;
        validated_[c] = layout.columns[c].validated;
        rules_[c] = layout.columns[c].keyRule;
    }
}

bool ColumnRules::Locked(int col) const
{
    // A column outside the layout counts as not locked, and setting its lock does nothing, so
    // callers need no range test.
    return col >= 0 && col < static_cast<int>(locked_.size()) && locked_[static_cast<size_t>(col)];
}

void ColumnRules::SetLocked(int col, bool locked)
{
    if (col >= 0 && col < static_cast<int>(locked_.size())) locked_[static_cast<size_t>(col)] = locked;
}

bool ColumnRules::Validated(int col) const
{
    return col >= 0 && col < static_cast<int>(validated_.size()) && validated_[static_cast<size_t>(col)];
}

void ColumnRules::SetValidated(int col, bool validated)
{
    if (col >= 0 && col < static_cast<int>(validated_.size()))
        validated_[static_cast<size_t>(col)] = validated;
}

KeyRule ColumnRules::Rule(int col) const
{
    if (col < 0 || col >= static_cast<int>(rules_.size())) return KeyRule::Any;
    return rules_[static_cast<size_t>(col)];
}

// Returns the key to use, with 0 meaning it is swallowed. In an upper-case column 97 (a) becomes
// 65 (A); a minus becomes 0 under Number but passes under SignedNumber.
int ColumnRules::FilterKey(int col, int keyAscii) const
{
    // Enter, Escape, Backspace and the blank pass whatever the column.
    if (keyAscii <= 32) return keyAscii;
    const QChar key(keyAscii);
    switch (Rule(col)) {
    case KeyRule::UpperCase:
        return key.toUpper().unicode();
    case KeyRule::SignedNumber:
        return QStringLiteral("1234567890.+-").contains(key) ? keyAscii : 0;
    case KeyRule::Number:
        return QStringLiteral("1234567890.+").contains(key) ? keyAscii : 0;
    case KeyRule::Any:
        break;
    }
    return keyAscii;
}

// Locks belong to columns, not rows: what a branch leaves untouched keeps its state from the rows
// before. Within a branch the tests run in order and the last one that applies wins.
void ColumnRules::AdjustFromLeavingRow(const common::GridCells &grid, int row,
                                       const QString &currentRevenueId)
{
    if (!map_) return;
    const QString department = grid.Text(row, map_->department);
    if (assessment_) {
        // The price opens for C2 and is locked for other departments, until the doctor test below
        // opens it again.
        SetLocked(map_->price, department != QLatin1String("C2"));
        if (IsDoctorDepartment(department)) {
            SetLocked(map_->price, false);
            SetLocked(map_->quantity, false);
            SetLocked(map_->amount, true);
        }
        return;
    }
    const bool canEdit = grid.Text(row, map_->canEdit) == QLatin1String("Y");
    if (receivableLocks_) {
        if (canEdit) {
            SetLocked(map_->price, false);
            SetLocked(map_->quantity, false);
            SetLocked(map_->amount, false);
        } else {
            SetLocked(map_->price, true);
            SetLocked(map_->quantity, true);
        }
        // Overrides the test above: a row that is not Y but belongs to another department ends
        // with price and quantity open.
        if (department != currentRevenueId) {
            SetLocked(map_->price, false);
            SetLocked(map_->quantity, false);
        }
        return;
    }
    if (kind_ == common::RequestKind::InPatient) {
        // Here Y locks price and amount, where the receivable branch opens them. A C2 row with Y
        // still ends with its price open, through the next test.
        if (canEdit) {
            SetLocked(map_->amount, true);
            SetLocked(map_->price, true);
        }
        if (department == QLatin1String("C2")) SetLocked(map_->price, false);
        if (IsDoctorDepartment(department)) SetLocked(map_->price, false);
        // A row of the current department with Y thus ends with the amount open again but the
        // price still locked.
        if (department == currentRevenueId) {
            SetLocked(map_->quantity, false);
            SetLocked(map_->amount, false);
        }
        return;
    }
    if (canEdit) {
        SetLocked(map_->price, true);
        SetLocked(map_->amount, true);
    }
    // The quantity opens whatever the row holds, and the amount, once locked by Y, is not reopened
    // in this branch.
    SetLocked(map_->quantity, false);
    if (department == QLatin1String("C2")) SetLocked(map_->price, false);
    if (IsDoctorDepartment(department)) SetLocked(map_->price, false);
}

// Sets six locks outright, whatever earlier rows left behind; the film and doctor columns are not
// touched.
void ColumnRules::OpenForAddedLines()
{
    if (!map_) return;
    SetLocked(map_->department, false);
    SetLocked(map_->code, false);
    SetLocked(map_->quantity, false);
    SetLocked(map_->exam, true);
    SetLocked(map_->price, true);
    SetLocked(map_->amount, true);
}

// Remembers the locks of columns 4, 5 and 6 and puts them back when the scope ends, also on an
// early return. The numbers are fixed, not taken from the map, and the rules must outlive the
// guard.
LockGuard::LockGuard(ColumnRules &rules)
    : rules_(rules), price_(rules.Locked(4)), quantity_(rules.Locked(5)), amount_(rules.Locked(6))
{
}

LockGuard::~LockGuard()
{
    rules_.SetLocked(4, price_);
    rules_.SetLocked(5, quantity_);
    rules_.SetLocked(6, amount_);
}

void ApplyLayout(platform::FlexGrid &grid, const GridLayout &layout)
{
    const int cols = layout.Cols();
    if (layout.kind == common::RequestKind::OutPatient) {
        // Going down to one row and back to two drops the old lines and leaves the heading with
        // one blank row. The assessment and receivable layouts have this kind too, so they are
        // emptied as well, while an in-patient grid keeps its lines.
        grid.SetRows(1);
        grid.SetRows(2);
    } else if (grid.Rows() < 2) {
        grid.SetRows(2);
    }
    grid.SetCols(cols);
    // Set after the rows and columns, since a flex grid needs at least one row and column beyond
    // the fixed ones.
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int c = 0; c < cols; ++c) {
        const ColumnDesign &column = layout.columns[static_cast<size_t>(c)];
        grid.SetTextMatrix(0, c, column.header);
        if (column.width >= 0) grid.SetColWidth(c, column.width);
    }
}

} // namespace requests
