// The user-log viewer's layout: the search over the list, the details of
// one log-in beside the commands, and the print panel over the list.
#include "setup/frmuserlogs.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"

using namespace platform;

// Each row passed to Place gives a control, its container (nullptr for the form itself), left,
// top, width, height and sometimes a caption. Positions inside a frame count from that frame, so
// moving fraSearch or fraDetails takes its children along.
void frmUserLogs::Design()
{
    FixedDialog(*this, QStringLiteral("User Logs Viewer"), 12600, 8400);
    Place({{fraSearch, nullptr, 120, 60, 12360, 1560},
           {lblSearch, fraSearch, 120, 300, 1200, 255, "USER I.D."},
           {txtSearch, fraSearch, 1380, 260, 3600, 315},
           {cmdSearch, fraSearch, 5100, 230, 1300, 375, "SEARCH"},
           {lblDateRange, fraSearch, 6600, 300, 1300, 255, "DATE RANGE"},
           {txtStartDate, fraSearch, 7920, 260, 1400, 315},
           {lblTo, fraSearch, 9400, 300, 400, 255, "to"},
           {txtEndDate, fraSearch, 9840, 260, 1400, 315},
           {optAllDept, fraSearch, 120, 1080, 1100, 315, "[ALL]"},
           {optCommu, fraSearch, 1320, 1080, 1800, 315, "Communication"},
           {gridLog, nullptr, 120, 1740, 12360, 3900},
           {fraDetails, nullptr, 120, 5700, 10320, 2580},
           {lblUserid, fraDetails, 120, 300, 1300, 255, "User ID"},
           {txtUserid, fraDetails, 1440, 260, 3000, 315},
           {lblName, fraDetails, 4560, 300, 1200, 255, "User Name"},
           {txtName, fraDetails, 5760, 260, 4440, 315},
           {lblLogin, fraDetails, 120, 700, 1300, 255, "Login Date"},
           {txtLogin, fraDetails, 1440, 660, 3000, 315},
           {lblLogout, fraDetails, 4560, 700, 1200, 255, "Logout Date"},
           {txtLogout, fraDetails, 5760, 660, 4440, 315},
           {lblActivities, fraDetails, 120, 1100, 1300, 255, "Activities"},
           {txtActivities, fraDetails, 1440, 1060, 8760, 1400}});
    // The command column fills the strip right of the details frame: that frame ends at 120 +
    // 10320 = 10440, and the buttons run from 10560 to 12480, the same right edge as the grid.
    cmdClear->Move(10560, 5760, 1920, 435);
    cmdClear->SetCaption(QStringLiteral("CLEAR"));
    cmdPrint->Move(10560, 6300, 1920, 435);
    cmdPrint->SetCaption(QStringLiteral("PRINT"));
    cmdClose->Move(10560, 6840, 1920, 435);
    cmdClose->SetCaption(QStringLiteral("CANCEL"));
    // Escape now acts as a click on this button.
    cmdClose->SetCancel(true);
    optCommu->SetToolTipText(QStringLiteral("User Logs From Communication Module"));
    // Searching starts out disabled, so another handler has to enable the button.
    cmdSearch->SetEnabled(false);

    // The sections' buttons, on the row with "[ALL]" and "Communication".
    optDepartment(0)->SetContainer(fraSearch);
    optDepartment(0)->SetVisible(false);
    // Ten slots of 900 with buttons 860 wide leave gaps of 40. The tenth starts at 3240 + 9 * 900
    // = 11340 and ends at 12200, still inside the frame's 12360, so an eleventh would not fit. All
    // start hidden.
    for (int i = 1; i <= 10; ++i) {
        OptionButton *option = optDepartment(i);
        option->SetContainer(fraSearch);
        option->Move(3240 + (i - 1) * 900, 1080, 860, 315);
        option->SetVisible(false);
    }
    // The mask admits digits only and supplies the slashes, but it does not check that the digits
    // form a real date.
    for (MaskedEdit *box : {txtStartDate.get(), txtEndDate.get()})
        box->SetMask(QStringLiteral("##/##/####"));
    // Locked boxes refuse typing while code can still fill them.
    for (TextBox *box :
         {txtUserid.get(), txtName.get(), txtLogin.get(), txtLogout.get(), txtActivities.get()})
        box->SetLocked(true);
    txtActivities->SetMultiLine(true);

    // Row 0 is the header and column 0 is fixed, so log entries start at row 1.
    gridLog->SetFixedRows(1);
    gridLog->SetFixedCols(1);
    gridLog->SetSelectionMode(flexSelectionByRow);
    gridLog->SetAllowUserResizing(1);

    // The print panel over the list, with its band.
    Place({{frPrint, nullptr, 3600, 2100, 5400, 2880, "PRINTING OPTIONS"},
           {Shape2, frPrint, 0, 240, 5400, 420},
           {lblPrintTitle, frPrint, 120, 300, 5160, 315, "Print the user logs"},
           {optSelect, frPrint, 360, 780, 4800, 315, "Print Selected User Log"},
           {optAll, frPrint, 360, 1140, 4800, 315, "Print All User's Logs"},
           {optUser, frPrint, 360, 1500, 4800, 315, "Print User's Logs w/ date"},
           {cmdPrint1, frPrint, 1560, 2160, 1600, 435, "PRINT"},
           {cmdCancel, frPrint, 3360, 2160, 1600, 435, "CANCEL"}});
    // The band spans 240 to 660 in the panel, behind the white title at 300 to 615 and above the
    // first option at 780.
    common::PaintBand(*Shape2, common::SchemeBandDefault);
    lblPrintTitle->SetForeColor(0xFFFFFF);
    lblPrintTitle->SetFontBold(true);
    optSelect->SetEnabled(false);
    optAll->SetToolTipText(QStringLiteral("From User's registration to modules"));
    frPrint->SetVisible(false);
    wireEvents();
}
