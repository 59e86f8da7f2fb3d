#pragma once
// The supplies panel of the result window worked as a user does: a line
// typed through (department, code, quantity; the next line reached by Enter
// in the last one's quantity), with the drug components the start-up
// creates, whose postings go to the stock card of the session's connection.
//
//   supplylines::InstallDrugComponents();
//   ... the result window opened, Show Options, Supplies ...
//   supplylines::typeLine(w, 2, "100203", "3");

#include "common/masters.h"
#include "common/stockcard.h"
#include "components/druglist_window.h"
#include "components/program.h"
#include "platform/forms/keys.h"
#include "platform/grid/flexgrid.h"
#include "results/frmresultentry.h"
#include "results/supplies_grid.h"

#include "support/ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace supplylines {

inline void InstallDrugComponents()
{
    auto &p = components::Program;
    p.ListDrugs = std::make_shared<Jurrow::clsListDrugs>();
    p.DrugInfo = std::make_shared<Nerrit::clsDrug>();
    common::SetDrugSearch([drug = p.DrugInfo](long number, int kind, QString *admission) {
        return drug->Drug().SearchDrug(number, kind, admission);
    });
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
}

// Enter in the edit box.
inline void enter(frmResultEntry *w)
{
    ui::Press(w->txtEntry, platform::vbKeyReturn);
}
// Types into the edit box over what it shows.
inline void retype(frmResultEntry *w, const QString &text)
{
    ui::Focus(w->txtEntry);
    while (!w->txtEntry->Text().isEmpty())
        ui::Press(w->txtEntry, platform::vbKeyBack);
    ui::Type(w->txtEntry, text);
}
// The box is open over this cell.
inline bool editing(frmResultEntry *w, int row, int col)
{
    return w->txtEntry->Visible() && w->grdSupplies->Row() == row && w->grdSupplies->Col() == col;
}
// A line typed through: department (the proposed one), code, quantity.
// A line not there yet is reached by Enter in the last line's quantity.
inline void typeLine(frmResultEntry *w, int row, const QString &code, const QString &quantity)
{
    namespace supply = results::supply;
    if (row >= w->grdSupplies->Rows()) {
        ui::ClickCell(w->grdSupplies, row - 1, supply::Quantity);
        enter(w);
    } else {
        ui::ClickCell(w->grdSupplies, row, supply::Department);
    }
    ASSERT_TRUE(editing(w, row, supply::Department));
    enter(w);
    ASSERT_TRUE(editing(w, row, supply::Code));
    ui::Type(w->txtEntry, code);
    enter(w);
    ASSERT_TRUE(editing(w, row, supply::Quantity));
    retype(w, quantity);
    enter(w);
}

} // namespace supplylines
