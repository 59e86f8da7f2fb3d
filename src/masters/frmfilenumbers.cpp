/*
 * Shows the last film folder number of the current section and a list of issued numbers. The
 * chosen display type decides whether the list is read at once or waits for search text and Enter.
 * Both ways end in the same query, which gets the display type as a number together with the
 * search text. Database errors are shown in a message and leave the window open.
 */
#include "masters/frmfilenumbers.h"

#include "masters/statements.h"

#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

} // namespace

void frmFileNumbers::Design()
{
    FixedDialog(*this, QStringLiteral("File Numbers Used"), 9200, 7400);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("File Numbers Used"), 560);
    Place({{Label1, nullptr, 240, 720, 1800, 285, "Last Number Used:"},
           {lblLastNumber, nullptr, 2100, 720, 2400, 285},
           {Label2, nullptr, 240, 1140, 1800, 285, "Display Type:"},
           {cmbDisplay, nullptr, 2100, 1100, 2800, 315},
           {Label3, nullptr, 5100, 1140, 900, 285, "Search:"},
           {txtSearch, nullptr, 6000, 1100, 3000, 315},
           {grdTable, nullptr, 120, 1560, 8950, 5000}});
    ButtonRow(9070, 6750, {{cmdClose, "&Close"}});
    cmbDisplay->SetStyle(2);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetRows(1);
    grdTable->SetCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);

    cmbDisplay->Click = [this] { cmbDisplay_Click(); };
    txtSearch->KeyPress = [this](int &KeyAscii) {
        // The key is put in upper case first, so searches are made in capitals; Enter then starts
        // the listing.
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
        if (KeyAscii == vbKeyReturn) ListFileNumbers();
    };
    cmdClose->SetCancel(true); // Esc closes the window
    cmdClose->Click = [this] { Unload(); };
}

void frmFileNumbers::Form_Load()
{
    common::ApplyColorScheme({nullptr, Shape2, Label6});
    try {
        lblLastNumber->SetCaption(
            common::FirstText(masters::sql::LastFileNum(Prog.CurrentRevenueID), QStringLiteral("FileNum")));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("The last file number could not be read: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
    }
    cmbDisplay->Clear();
    // The order matters: the position is sent to the query as the display type, and
    // cmbDisplay_Click takes the first two as needing no search text.
    for (const char *item :
         {"Recent Issuance", "Sorted by File Number", "Search by File Number", "Search by Patient"})
        cmbDisplay->AddItem(QString::fromLatin1(item));
    cmbDisplay->SetListIndex(0);
}

void frmFileNumbers::cmbDisplay_Click()
{
    const int index = cmbDisplay->ListIndex();
    if (index < 2) {
        txtSearch->SetEnabled(false);
        ListFileNumbers();
        return;
    }
    txtSearch->SetEnabled(true);
    // A control that is not visible cannot take the focus, as is the case while the form is still
    // loading.
    if (txtSearch->Visible()) txtSearch->SetFocus();
}

void frmFileNumbers::ListFileNumbers()
{
    SetMousePointer(vbHourglass);
    try {
        // With nothing selected ListIndex is -1, which is sent as 0, the recent issuance list.
        Recordset rs = common::Open(masters::sql::ListFileNum(
            Prog.CurrentGtype, QString::number(std::max(0, cmbDisplay->ListIndex())), txtSearch->Text()));
        grdTable->SetDataSource(rs);
    } catch (const std::exception &e) {
        // The pointer is restored before the message, so the user does not answer it under an
        // hourglass.
        SetMousePointer(vbDefault);
        MsgBox(QStringLiteral("The file numbers could not be listed: ") + ErrorText(e), vbCritical,
               common::ProgramTitle);
        return;
    }
    SetMousePointer(vbDefault);
    SetGridColumns(*grdTable, {{nullptr, 200}, {nullptr, 1500}, {nullptr, 1500}, {nullptr, 5500}});
}
