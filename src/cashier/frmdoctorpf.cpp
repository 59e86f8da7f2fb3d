/*
 * Looks up the professional fees of one charge slip and shows the rows in a grid. Design places
 * the controls and sends both the button and Enter to cmdFind_Click, which empties the grid, runs
 * the query, binds the result and only then sets the column widths, since the columns come with
 * the data.
 */
#include "cashier/frmdoctorpf.h"

#include "cashier/statements.h"

#include "common/session.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;

void frmDoctorPF::Design()
{
    FixedDialog(*this, QStringLiteral("Doctor Professional Fee"), 12000, 5400);
    Place({{lblLabel, nullptr, 120, 180, 1700, 255, "Chargslip Number:"},
           {txtChargeSlip, nullptr, 1850, 140, 2400, 315},
           {cmdFind, nullptr, 4300, 100, 450, 400},
           {grdDetails, nullptr, 120, 660, 11700, 4400}});
    cmdFind->SetToolTipText(QStringLiteral("Find the doctors' fees of the charge slip"));
    cmdFind->SetCaption(QStringLiteral("..."));
    grdDetails->SetFixedRows(1);
    grdDetails->SetFixedCols(1);

    cmdFind->Click = [this] { cmdFind_Click(); };
    // Enter accepts the slip number as the find button does.
    txtChargeSlip->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) cmdFind_Click();
    };
}

void frmDoctorPF::cmdFind_Click()
{
    // With no slip number the result of the last search stays in the grid.
    if (txtChargeSlip->Text().isEmpty()) return;
    FlexGrid &grid = *grdDetails;
    grid.Clear();
    // One heading row and one blank row: this is what remains when the slip has no fees.
    grid.SetRows(2);
    Recordset rs = common::Open(cashier::sql::ProfessionalFeesOfSlip(txtChargeSlip->Text()));
    if (!rs.Eof()) grid.SetDataSource(rs);
    rs.Close();
    // By grid position, whatever field falls there; a grid of fewer columns
    // keeps what it has.
    const double widths[] = {1100, 2100, 1000, 1000, 700, 3500, 0, 0, 3000, 1500, 1200, 0};
    // Stops at the shorter of the two: a grid of 8 columns takes the first eight of the twelve
    // widths, the last two of them 0.
    for (int c = 0; c < static_cast<int>(std::size(widths)) && c < grid.Cols(); ++c)
        grid.SetColWidth(c, widths[c]);
}
