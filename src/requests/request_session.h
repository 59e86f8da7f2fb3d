#pragma once
// What one opening of a request window holds besides its controls: the
// openers' properties, the grid with its layout and column tables, what each
// line was confirmed with, the supplies and the mark-up state.

#include "charges/markup_apply.h"
#include "common/request_grid.h"
#include "requests/grid_layout.h"
#include "requests/supplies.h"

#include <QString>

#include <map>
#include <vector>

namespace requests {

// What a line holds, told by its department when its code is confirmed: an
// exam of a section, a doctor's fee line ("RD", "MD", "SN", "RS"), a supply
// of a department with a stock location, or nothing to look up.
enum class LineKind { Exam, DoctorLine, Supply, None };

// The properties the openers set before the window loads. They are the
// window's own: the unload clears what must not reach the next opening.
struct OpeningState {
    bool NursingRequest = false, SchedRequest = false, CashRequest = false;
    QString IdNum, HospNum, ItemID, RoomClassID, RequestingNurse, NursingRemarks, Account, CompanyClassID;
    // The request number of the ward or scheduled request the load brought in.
    QString LoadedRequestNum;
    // Whether an opener set IdNum for this opening (a plain opening has no
    // patient until one is picked).
    bool OpenerSetIdNum = false;

    // The mode flags, ItemID, RoomClassID, RequestingNurse, NursingRemarks,
    // LoadedRequestNum, CompanyClassID and the opener's IdNum.
    void ClearAtUnload();
};

// What a line was last confirmed with. Saving refuses a line whose code is
// not the one confirmed (a code typed and left with Escape).
struct LineMeta {
    QString confirmedCode, confirmedDepartment;
    LineKind kind = LineKind::None;
    // Out-patient discount and net amount of one unit, so that a quantity
    // change never compounds them.
    QString unitDiscount, unitNet;
    // The paid exam of the receipt the cash list's hand-over put on this
    // line ("" for a line the clerk added).
    QString receiptItem;
};

class RequestSession {
public:
    RequestSession(common::RequestKind kind, common::GridCells &grid, const GridLayout &layout);

    common::RequestKind Kind() const { return kind_; }
    common::GridCells &Grid() { return grid_; }
    const common::GridColumns &Cols() const { return cols_; }
    const GridLayout &Layout() const { return layout_; }
    ColumnRules &Rules() { return rules_; }
    SuppliesList &Supplies() { return supplies_; }
    OpeningState &Opening() { return opening_; }
    charges::MarkUpState &MarkUps() { return markUps_; }

    // The line's meta, grown with the grid.
    LineMeta &Line(int row);
    // A line left the grid: the metas below move up.
    void RemoveLine(int row);
    // Lines the load brought in (a ward or scheduled request, already
    // priced): each line with a code counts as an exam confirmed with it.
    void ConfirmLoadedLines();

    // What the checks found of each department confirmed in this opening:
    // the patient is under cash basis for its section, or cleared for
    // discharge in it. Save and Save&Print follow every line, not the last
    // check (SaveCommandsAllowed).
    std::map<QString, bool> CashBasisByDepartment;
    std::map<QString, bool> ClearedByDepartment;

    // The department of the line being priced.
    QString RowRevenueID;
    // The stock on hand of the supply last looked up.
    QString SupplyStockOnHand;

private:
    common::RequestKind kind_;
    common::GridCells &grid_;
    const common::GridColumns &cols_;
    GridLayout layout_;
    ColumnRules rules_;
    SuppliesList supplies_;
    OpeningState opening_;
    charges::MarkUpState markUps_;
    std::vector<LineMeta> lines_;
};

} // namespace requests
