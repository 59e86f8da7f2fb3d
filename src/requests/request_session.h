#pragma once
// What one opening of a request window holds besides its controls: the
// openers' properties, the grid with its layout and column tables, what each
// line was confirmed with, the supplies and the mark-up state.

#include "charges/markup_apply.h"
#include "common/request_grid.h"
#include "requests/grid_layout.h"
#include "requests/supplies.h"

#include <QString>

#include <vector>

namespace requests {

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

// What a line was last confirmed with.
struct LineMeta {
    QString confirmedCode, confirmedDepartment;
    // Out-patient discount and net amount of one unit, so that a quantity
    // change never compounds them.
    QString unitDiscount, unitNet;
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
