/*
 * Fills a supply pick list from the inventory master and keeps the item code the user chooses. The
 * caller hands over title, search text and location through Prepare before showing the form;
 * loading then copies the text into the search box and runs the first query. Later edits of the
 * box run the query again. Button and grid events end in picked_, which stays empty unless a valid
 * row was chosen.
 */
#include "components/druglist_window.h"

#include "platform/grid/flexgrid.h"
#include "platform/session/session.h"

using namespace platform;

namespace Jurrow {

void frmListDrugs::Prepare(const QString &title, const QString &criteria, const QString &location)
{
    title_ = title;
    criteria_ = criteria;
    location_ = location;
    picked_.clear();
}

void frmListDrugs::Design()
{
    SetCaption(QStringLiteral("Supplies"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 7800, 6000);

    lblSearch->Move(200, 260, 900, 255);
    lblSearch->SetCaption(QStringLiteral("Search :"));
    txtSearch->Move(1100, 200, 6300, 315);

    grdItems->Move(200, 700, 7200, 4300);
    grdItems->SetFixedRows(1);
    grdItems->SetFixedCols(0);
    grdItems->SetSelectionMode(flexSelectionByRow);
    grdItems->SetCols(3);
    grdItems->SetRows(1);
    grdItems->SetFormatString(QStringLiteral("<Item Code |<Description |>On Hand"));
    grdItems->SetColWidth(ColItem, 1400);
    grdItems->SetColWidth(ColName, 4400);
    grdItems->SetColWidth(ColOnHand, 1200);

    cmdSelect->Move(4200, 5150, 1500, 400);
    cmdSelect->SetCaption(QStringLiteral("&Select"));
    cmdSelect->SetDefault(true);
    cmdCancel->Move(5900, 5150, 1500, 400);
    cmdCancel->SetCaption(QStringLiteral("&Cancel"));
    cmdCancel->SetCancel(true);

    txtSearch->Change = [this] { fill(); };
    grdItems->DblClick = [this] { pick(); };
    cmdSelect->Click = [this] { pick(); };
    // Cancelling empties picked_ first, so the caller reads "" as no choice.
    cmdCancel->Click = [this] {
        picked_.clear();
        Unload();
    };
}

void frmListDrugs::Form_Load()
{
    if (!title_.isEmpty()) SetCaption(title_);
    picked_.clear();
    txtSearch->SetText(criteria_.trimmed());
    fill();
}

void frmListDrugs::fill()
{
    // Keeps only the heading row, so rows of the previous search don't pile up.
    grdItems->SetRows(1);
    // Matches anywhere in the code or name: "asp" becomes "%asp%", and an empty box becomes "%%",
    // which lists the whole master.
    const QString text = QLatin1Char('%') + txtSearch->Text().trimmed() + QLatin1Char('%');
    // Stock is a subquery, so a supply without an inventory row at this location is still listed,
    // with 0 on hand.
    Recordset rs = platform::Open(
        QStringLiteral("SELECT m.ItemID, ISNULL(m.ItemName, '') AS ItemName, "
                       "ISNULL((SELECT i.OnHand FROM INVENTORY..tbinvent i WHERE i.ItemID = m.ItemID AND "
                       "i.LocationID = ") +
        SqlLiteral(location_.trimmed()) +
        QStringLiteral("), 0) AS OnHand FROM INVENTORY..tbinvmaster m WHERE m.ItemID LIKE ") +
        SqlLiteral(text) + QStringLiteral(" OR m.ItemName LIKE ") + SqlLiteral(text) +
        QStringLiteral(" ORDER BY m.ItemName"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const int row = grdItems->Rows();
        grdItems->SetRows(row + 1);
        grdItems->SetTextMatrix(row, ColItem, rs.Text(QStringLiteral("ItemID")));
        grdItems->SetTextMatrix(row, ColName, rs.Text(QStringLiteral("ItemName")));
        grdItems->SetTextMatrix(row, ColOnHand, rs.Text(QStringLiteral("OnHand")));
    }
    // Selects the first match, so Select works without a click in the grid.
    if (grdItems->Rows() > 1) grdItems->SetRow(1);
}

void frmListDrugs::pick()
{
    const int row = grdItems->Row();
    // Row 0 is the heading; with no matches Rows() is 1, so no row passes and the form stays open.
    if (row < 1 || row >= grdItems->Rows()) return;
    picked_ = grdItems->TextMatrix(row, ColItem);
    Hide();
}

} // namespace Jurrow
