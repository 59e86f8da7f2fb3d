// The scheduling window's layout and its handlers.
#include "worklist/frmscheduling.h"

#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/keyfilters.h"
#include "platform/forms/layout.h"

using namespace platform;

// Builds the scheduling window and connects it to its commands. The window is laid out as two tab
// pages: page 1 takes a patient and the exams to book, page 0 lists bookings and offers commands
// on them. The handlers come last, once the controls have their places and first states. They are
// thin lambdas that pass on to the cmd, grd and opt methods, so typing Return in a box and
// clicking its button run the same code.
void frmScheduling::Design()
{
    FixedDialog(*this, QStringLiteral("Patient Scheduling"), 12000, 8400);
    common::DesignTitleBand(*this, *Shape9, *Label6, QStringLiteral("Patient Scheduling"), 600);

    // Department choice, shown only where the sections are unified.
    for (int i = 0; i < 12; ++i) {
        // The twelve buttons stand 960 apart and are 900 wide, which leaves a gap of 60. The last
        // one, i = 11, starts at 10800 and ends at 11700, still inside the window's 12000. A
        // longer row needs a smaller step.
        optDepartment(i)->Move(240 + i * 960, 660, 900, 300);
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };

    SSTab1->Move(120, 1020, 11760, 6900);
    // The number of tabs is set before the pages are fetched, because Page(0) and Page(1) serve as
    // parents for the controls placed below.
    SSTab1->SetTabs(2);
    SSTab1->SetTabCaption(0, QStringLiteral("&Scheduled List"));
    SSTab1->SetTabCaption(1, QStringLiteral("Add New"));
    // Positions in the tables below count from the parent named in each entry, so moving a frame
    // moves what it holds. A frame is listed ahead of its own controls.
    QWidget *listTab = SSTab1->Page(0);
    QWidget *addTab = SSTab1->Page(1);

    // --- "Add New" -----------------------------------------------------------------------
    Place({{Frame1, addTab, 120, 120, 11400, 1900, "Patient Info."},
           {lblCaption(0), Frame1, 120, 300, 1300, 285, " Adm/Hosp No"},
           {txtIDNum, Frame1, 1450, 270, 1500, 315},
           {cmdFind, Frame1, 3000, 270, 900, 315, "&Find"},
           {lblCaption(1), Frame1, 4100, 300, 1100, 285, " Hosp. No."},
           {txtHospNum, Frame1, 5250, 270, 1500, 315},
           {lblCaption(2), Frame1, 6950, 300, 1100, 285, " Age/Gender"},
           {txtAge, Frame1, 8100, 270, 1200, 315},
           {lblCaption(3), Frame1, 120, 700, 1300, 285, " Lastname "},
           {txtLastname, Frame1, 1450, 670, 2400, 315},
           {lblCaption(4), Frame1, 4100, 700, 1100, 285, " Firstname"},
           {txtFirstName, Frame1, 5250, 670, 2400, 315},
           {lblCaption(5), Frame1, 7800, 700, 1200, 285, " Middlename "},
           {txtMiddleName, Frame1, 9050, 670, 2200, 315},
           {lblCaption(6), Frame1, 120, 1100, 1300, 285, " Address"},
           {txtAddress, Frame1, 1450, 1070, 9800, 315},
           {lblCaption(7), Frame1, 120, 1500, 1300, 285, " Req. Doctor"},
           {txtDoctorID, Frame1, 1450, 1470, 1200, 315},
           {txtDoctor, Frame1, 2700, 1470, 5000, 315},
           {cmdDoctor, Frame1, 7750, 1470, 450, 315, "..."},
           {Frame2, addTab, 120, 2100, 11400, 3750, "Exams"},
           {lblCaption(8), Frame2, 120, 300, 1300, 285, " Exam "},
           {txtExamID, Frame2, 1450, 270, 1200, 315},
           {txtExam, Frame2, 2700, 270, 4000, 315},
           {cmdExam, Frame2, 6750, 270, 450, 315, "..."},
           {dtSchedDate, Frame2, 7350, 270, 1500, 315},
           {dtSchedTime, Frame2, 8900, 270, 1400, 315},
           {cmdAddGrid, Frame2, 10350, 270, 950, 315, "Add to Grid "},
           {grdExams, Frame2, 120, 700, 11160, 2900},
           // The command rows end inside the tab pages, above their lower edge.
           {cmdClose, addTab, 6300, 5960, 1600, 435, "&Reset"},
           {cmdSave, addTab, 8100, 5960, 1600, 435, "&Save"},
           {cmdExit, addTab, 9900, 5960, 1600, 435, "exit"}});
    dtSchedDate->SetFormat(1);
    dtSchedTime->SetFormat(2);
    grdExams->SetFixedRows(1);
    grdExams->SetFixedCols(0);
    grdExams->SetSelectionMode(flexSelectionByRow);
    // Runs after the fixed row and column counts are set, so the exam grid gets its columns with
    // the header row already fixed.
    InitExamGrid();

    // --- "&Scheduled List" ---------------------------------------------------------------
    Place({{lblSchedDate, listTab, 120, 180, 1400, 285, "Schedule Date"},
           {dtStart, listTab, 1550, 150, 1500, 315},
           {dtEnd, listTab, 3150, 150, 1500, 315},
           {cmdGo, listTab, 4750, 130, 1200, 360, "Search"},
           {lblDate, listTab, 8400, 180, 700, 285, " Date "},
           {dtDate, listTab, 9150, 150, 1500, 315},
           {Frame3, listTab, 120, 600, 11400, 5250, "Schedules"},
           {grdSchedule, Frame3, 120, 270, 11160, 4850},
           {cmdProcess, listTab, 2700, 5960, 1600, 435, "&Process"},
           {cmdRevoke, listTab, 4500, 5960, 1600, 435, "&Cancel Exam"},
           {cmdViewReport, listTab, 6300, 5960, 1600, 435, "Print Grid"},
           {cmdEdit, listTab, 8100, 5960, 1600, 435, "&Edit Item"},
           {cmdVerify, listTab, 9900, 5960, 1600, 435, "&Verify Patient"}});
    dtStart->SetFormat(1);
    dtEnd->SetFormat(1);
    dtDate->SetFormat(1);
    grdSchedule->SetFixedRows(1);
    // The first column stays fixed beside the scrolling ones here, while the exam grid above has
    // no fixed column.
    grdSchedule->SetFixedCols(1);
    grdSchedule->SetSelectionMode(flexSelectionByRow);
    // Nothing is listed yet when the window is built, so the commands that act on a listed booking
    // start disabled.
    cmdProcess->SetEnabled(false);
    cmdRevoke->SetEnabled(false);
    cmdEdit->SetEnabled(false);
    cmdVerify->SetEnabled(false);
    cmdVerify->SetVisible(false);
    // The window starts on "Add New". The tab is chosen before the Click handler below is
    // assigned, so SSTab1_Click cannot run from this line.
    SSTab1->SetTab(1);

    // --- Handlers -----------------------------------------------------------------------------
    SSTab1->Click = [this] { SSTab1_Click(); };
    // Return starts the patient search and is set to 0 so that the box does not also receive it.
    // Other keys go through UpperCaseKey, so the number is typed in capitals.
    txtIDNum->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdFind_Click();
            return;
        }
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
    };
    // Return in the exam ID box does the same as the "..." button beside it; other keys pass
    // unchanged.
    txtExamID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        SearchScheduledExam();
    };
    txtDoctorID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        KeyAscii = 0;
        cmdDoctor_Click();
    };
    cmdFind->Click = [this] { cmdFind_Click(); };
    cmdDoctor->Click = [this] { cmdDoctor_Click(); };
    cmdExam->Click = [this] { SearchScheduledExam(); };
    cmdAddGrid->Click = [this] { cmdAddGrid_Click(); };
    grdExams->DblClick = [this] { grdExams_DblClick(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    cmdExit->Click = [] {}; // the window closes by its close box
    cmdGo->Click = [this] { cmdGo_Click(); };
    grdSchedule->Click = [this] { grdSchedule_Click(); };
    grdSchedule->DblClick = [this] { grdSchedule_DblClick(); };
    // A click on the header row, row 0, sorts by the column under the mouse. It hangs on MouseUp
    // because Click already belongs to grdSchedule_Click, which handles the booking rows.
    grdSchedule->MouseUp = [this](int, int, double, double) {
        if (grdSchedule->MouseRow() == 0) ModFunc::SortGridColumn(grdSchedule->MouseCol(), *grdSchedule);
    };
    cmdProcess->Click = [this] { cmdProcess_Click(); };
    cmdRevoke->Click = [this] { cmdRevoke_Click(); };
    cmdViewReport->Click = [this] { cmdViewReport_Click(); };
}
