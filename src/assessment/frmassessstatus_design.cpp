// The assessment status window's layout: the title band, the section
// options and the search over the list, the commands under it.
#include "assessment/frmassessstatus.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"

using namespace platform;

// Lays out the window in one pass: band, controls, buttons, grid settings, menu, then events. A
// control placed in Frame1 or Frame2 has its position counted from that frame, not from the form.
void frmAssessStatus::Design()
{
    FixedDialog(*this, QStringLiteral("Assessment Status"), 13200, 8760);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral(" Patient`s Assessment Status "), 700);
    Label6->Move(840, 160, 9000, 375);
    Place({{imgImage1, nullptr, 120, 60, 600, 600},
           {Frame1, nullptr, 120, 780, 12960, 1500},
           {Label1, Frame1, 120, 780, 1400, 255, "Patient Name"},
           {txtLastname, Frame1, 1560, 750, 5400, 315},
           {Label2, Frame1, 1560, 1100, 5400, 255, "(Lastname, FirstName, MiddleName)"},
           {chkShowPrevious, Frame1, 7200, 750, 3000, 315, "&Show Previous Assessments"},
           {Frame2, nullptr, 120, 2340, 12960, 5280},
           {grdTable, Frame2, 120, 240, 12720, 4680},
           {lblLabel, Frame2, 120, 4960, 6000, 255, "Double-click on the grid you want to be reprint"}});
    // The user's sections (the load fills them from 1).
    for (int i = 1; i <= 11; ++i) {
        // Each option starts 1100 after the one before: option 1 at 120, option 11 at 11120,
        // ending at 12120 and so still inside Frame1's width of 12960.
        OptionButton *option = optDepartment(i);
        option->SetContainer(Frame1);
        option->Move(120 + (i - 1) * 1100, 270, 1000, 315);
        option->SetVisible(false);
    }
    // 13080 is the frames' right edge (120 + 12960); 7800 clears the foot of Frame2 at 7620.
    ButtonRow(13080, 7800, {{cmdReprint, "&Print Charge Slip"}, {cmdRevoke, "&Revoke"}, {cmdClose, "&Close"}},
              1800);
    grdTable->SetFixedRows(1);
    grdTable->SetFixedCols(1);
    grdTable->SetSelectionMode(flexSelectionByRow);
    grdTable->SetAllowUserResizing(1);
    chkShowPrevious->SetValue(0);

    mnuReport->SetCaption(QStringLiteral("Report"));
    MnuPrintList->SetCaption(QStringLiteral("Print List"));
    mnuReport->Add(MnuPrintList);
    AddMenu(mnuReport);
    // Runs last, after the tick box has been given its starting value.
    wireEvents();
}
