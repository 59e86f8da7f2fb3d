// The request status board's layout: the search area across the top, the
// grid, the patient strip and the commands with the legend at the bottom,
// and the three panels that lie hidden over the grid until a row command
// opens one; the popup menu of the grid.
#include "worklist/frmrequeststatus.h"

#include "worklist/board_rules.h"

#include "platform/forms/layout.h"

using namespace platform;

// Builds the form from top to bottom and connects the handlers once the controls are laid out. The
// areas are stacked with a gap of 120: the search area ends at 2040, the grid runs from 2160 to
// 6720, the strip from 6840 to 8040, and the commands start at 8160. Changing one height means
// moving whatever lies below it. Form_Resize later recomputes most of these places from the
// frames' sizes.
void frmRequestStatus::Design()
{
    // caption numbers its labels from this counter. Starting again at 0 makes a repeated layout
    // use the same labels instead of adding new ones.
    captions_ = 0;
    SetCaption(QStringLiteral("Request Status"));
    // Centred on the screen, frame and all, when it opens; it shows whole on
    // a screen of 1,024 by 768.
    Move(0, 0, 15150, 10800);
    SetStartUpPosition(2);
    designSearchArea();
    grdRequest->Move(120, 2160, 14650, 4560);
    // One fixed row and one fixed column are the reason why requests start at grid row 1 and data
    // at column 1, as the Column values and the row checks expect.
    grdRequest->SetFixedRows(1);
    grdRequest->SetFixedCols(1);
    // Whole rows are selected because the commands act on a request, not on a cell.
    grdRequest->SetSelectionMode(flexSelectionByRow);
    grdRequest->SetAllowUserResizing(1);
    // A light selection the rows' status colours read on, each selected row
    // in its own.
    grdRequest->SetBackColorSel(0xFFE8D0);
    grdRequest->SetSelectionKeepsCellColors(true);
    grdRequest->SetToolTipText(QStringLiteral("Click Header to Sort |      Right Click to show the option"));
    designStrip();
    designBottom();
    designTimePanel();
    designNoResultPanel();
    designCaseNumberPanel();
    designMenu();
    wireEvents();
}

// The outer frame is the band across the window. The inner one holds the fields, and Form_Resize
// centres it while stretching only the band. Containers are set before the controls are moved, as
// positions count from the container's corner.
void frmRequestStatus::designSearchArea()
{
    fraBGSearchFields->Move(0, 0, 15150, 2040);
    fraBGSearchFields->SetBorderStyle(0);
    fraSearchFields->SetContainer(fraBGSearchFields);
    fraSearchFields->Move(240, 60, 14880, 1920);
    lblTitle->SetContainer(fraSearchFields);
    lblTitle->Move(120, 120, 4000, 375);
    lblTitle->SetCaption(QStringLiteral("Request Status"));
    lblTitle->SetFontBold(true);
    // The department buttons (the load fills them from index 1).
    for (int i = 0; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        option->SetContainer(fraSearchFields);
        // Buttons stand 1200 apart and are 1100 wide. The last, index 11, starts at 13320 and ends
        // at 14420, within the frame's 14880; a further one would run past its edge.
        option->Move(120 + i * 1200, 540, 1100, 315);
        option->SetVisible(false);
    }
    Frame2->SetContainer(fraSearchFields);
    Frame2->Move(120, 900, 14640, 960);
    // Each entry gives control, container, left, top, width, height and, where needed, a caption.
    // Shape6 reaches 20 beyond txtSearch on each side to form its border, so the two must be moved
    // together. Frame3 holds just the date range, which lets chkAllDates_Click disable it as a
    // whole. The day buttons are in Frame2 and are switched one by one.
    Place({{lblSearchPatient, Frame2, 120, 180, 1600, 255, "Search Patient"},
           {Shape6, Frame2, 100, 440, 3440, 355},
           {txtSearch, Frame2, 120, 460, 3400, 315},
           {Command1, Frame2, 3660, 420, 1200, 400, "Search"},
           {Frame3, Frame2, 5000, 100, 5400, 780},
           {lblDateRange, Frame3, 120, 330, 1100, 255, "Date Range"},
           {dtStartDate, Frame3, 1260, 300, 1800, 330},
           {lblTo, Frame3, 3160, 330, 300, 255, "to"},
           {DTEndDate, Frame3, 3480, 300, 1800, 330},
           {cmdYesterday, Frame2, 11880, 420, 1300, 400, "YESTERDAY"},
           {CmdToday, Frame2, 10560, 420, 1200, 400, "TODAY"},
           {chkAllDates, Frame2, 13320, 460, 1200, 315, "All Dates"}});
    Shape6->FillStyle = 0;
    Shape6->FillColor = 0xFFFFFF;
    Shape6->BorderStyle = 0;
    for (DatePicker *picker : {dtStartDate.get(), DTEndDate.get()}) {
        // Format 3 selects the custom format; without it the text set on the next line has no
        // effect.
        picker->SetFormat(3);
        picker->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    }
}

// Makes the next label of the lblCaption array. The 29 captions are numbered in the order of the
// calls: 0 to 10 for the strip, 11 to 16 for the time panel, 17 to 22 for the panel without result
// and 23 to 28 for case numbers. Inserting one shifts the index of all that follow.
void frmRequestStatus::caption(QWidget *container, const char *text, double left, double top, double width)
{
    Label *label = lblCaption(captions_++);
    label->SetContainer(container);
    label->Move(left, top, width, 255);
    label->SetCaption(QString::fromLatin1(text));
    label->SetVisible(true);
}

// Lays the strip out from one table, so a field and its caption can't drift apart. Fields stand in
// two rows, at 240 and 720, and each caption starts 210 higher, at 30 and 510.
void frmRequestStatus::designStrip()
{
    frmICD->Move(120, 6840, 14860, 1200);
    struct Field {
        const char *caption;
        // The common base type lets the labels and the one text box, the birthdate, share the
        // table.
        ControlEvents *control;
        double left, top, width;
    };
    const Field fields[] = {
        {"Patient Name", lblPatientName, 120, 240, 4200},
        {"Admission # ", lblAdmNo, 4500, 240, 1600},
        {"Hospital # ", lblHospnum, 6300, 240, 1500},
        {"Room", lblRoom, 8000, 240, 1200},
        {"Birthdate", txtBdate, 9400, 240, 1400},
        {"Age", lblAge, 11000, 240, 700},
        {"Sex", lblGender, 11900, 240, 600},
        {"Procedure", lblProcedure, 120, 720, 4200},
        {"Request No. :", lblRequestNum, 4500, 720, 1600},
        {"CS:", lblRefnum, 6300, 720, 1500},
        {"Doctor", lblDoctor, 8000, 720, 4800},
    };
    for (const Field &f : fields) {
        caption(frmICD, f.caption, f.left, f.top - 210, f.width);
        Place({{f.control, frmICD, f.left, f.top, f.width, 285}});
    }
    // The birthdate is display only, like the labels around it, but a text box would accept typing
    // unless locked.
    txtBdate->SetLocked(true);
    for (Label *l :
         {lblPatientName.get(), lblAdmNo.get(), lblHospnum.get(), lblRoom.get(), lblAge.get(),
          lblGender.get(), lblProcedure.get(), lblRequestNum.get(), lblRefnum.get(), lblDoctor.get()})
        l->SetFontBold(true);
}

void frmRequestStatus::designBottom()
{
    fraBottom->Move(120, 8160, 14860, 1200);
    Place({{cmdEditWOResult, fraBottom, 120, 200, 3000, 435, "Edit Request W/O Result"},
           {CmdTime, fraBottom, 3240, 200, 3400, 435, "Edit Time of Procedure done"},
           {cmdPrint, fraBottom, 6760, 200, 1800, 435, "Print Request"},
           {cmdClose, fraBottom, 8680, 200, 1500, 435, "&Close"}});
    // Nothing is chosen before the first search.
    cmdEditWOResult->SetEnabled(false);
    // A click on a row enables these again according to its status, and a search without results
    // disables both.
    CmdTime->SetEnabled(false);
    cmdPrint->SetEnabled(false);
    // Counted by hand because the loop runs over the entries and the index is needed for the
    // control arrays and the positions.
    int i = 0;
    for (const worklist::LegendEntry &entry : worklist::BoardLegend) {
        Shape *shape = shpLegend(i);
        shape->SetContainer(fraBottom);
        // Entries stand 2600 apart: the second has its square at 2720 and its caption from 3020 to
        // 5020. Five fit in the frame's 14860; a sixth caption would end at 15420.
        shape->Move(120 + i * 2600, 780, 240, 240);
        shape->SetFillStyle(0);
        shape->SetFillColor(entry.color);
        shape->SetVisible(true);
        Label *caption = lblLegend(i);
        caption->SetContainer(fraBottom);
        caption->Move(420 + i * 2600, 780, 2000, 255);
        caption->SetCaption(QString::fromLatin1(entry.caption));
        caption->SetForeColor(entry.captionColor);
        caption->SetVisible(true);
        ++i;
    }
}

// Prepares the panel for the mode in which Start and End mark the times. Form_Load changes it over
// when Prog.RisSetting46 is off, so the states set here are only the starting point.
void frmRequestStatus::designTimePanel()
{
    frmDatetime->Move(3000, 2400, 7200, 3600);
    frmDatetime->SetCaption(QStringLiteral(" Time of Procedure Done"));
    frmDatetime->SetVisible(false);
    caption(frmDatetime, "Patient Name", 120, 360, 1500);
    caption(frmDatetime, "ID Num", 120, 720, 1500);
    caption(frmDatetime, "Refnum", 3700, 720, 1500);
    caption(frmDatetime, "Procedure", 120, 1080, 1500);
    caption(frmDatetime, "Start Time", 120, 1800, 1500);
    caption(frmDatetime, "End Time", 120, 2220, 1500);
    // Start and end each have two pickers, one for the date and one for the time, with the
    // matching button on the same line.
    Place({{txtPname, frmDatetime, 1500, 330, 5500, 315},
           {txtIdNum, frmDatetime, 1500, 690, 2000, 315},
           {txtRef, frmDatetime, 5000, 690, 2000, 315},
           {txtProc, frmDatetime, 1500, 1050, 5500, 315},
           {lblStatus, frmDatetime, 120, 1440, 1300, 255, "Status"},
           {txtStatus, frmDatetime, 1500, 1410, 2000, 315},
           {dtBeginDate, frmDatetime, 1500, 1770, 1800, 330},
           {dtBeginTime, frmDatetime, 3400, 1770, 1500, 330},
           {dtReportDate, frmDatetime, 1500, 2190, 1800, 330},
           {dtReportTime, frmDatetime, 3400, 2190, 1500, 330},
           {cmdStart, frmDatetime, 5100, 1740, 1300, 400, "Start"},
           {cmdEnd, frmDatetime, 5100, 2160, 1300, 400, "End"},
           {cmdOk, frmDatetime, 3800, 2940, 1500, 435, "Save"},
           {cmdCancel, frmDatetime, 5460, 2940, 1500, 435, "Close"}});
    // These boxes tell which exam is being timed and are filled by code, not by the user.
    for (TextBox *box : {txtPname.get(), txtIdNum.get(), txtRef.get(), txtProc.get(), txtStatus.get()})
        box->SetLocked(true);
    for (DatePicker *date : {dtBeginDate.get(), dtReportDate.get()}) {
        date->SetFormat(3);
        date->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    }
    for (DatePicker *time : {dtBeginTime.get(), dtReportTime.get()}) {
        time->SetFormat(3);
        // A 12-hour clock with two digits, so five past two in the afternoon reads 02:05 PM.
        time->SetCustomFormat(QStringLiteral("hh:mm AP"));
    }
    // With the "Ongoing Exam" option the buttons mark the moments; the
    // pickers only show them.
    for (DatePicker *picker : {dtBeginDate.get(), dtBeginTime.get(), dtReportDate.get(), dtReportTime.get()})
        picker->SetEnabled(false);
    // Save belongs to entry by hand. Form_Load shows it in the same step that hides Start and End.
    cmdOk->SetVisible(false);
}

// Six locked boxes identify the request, which leaves the two reasons as the only text to type.
// The position given here is provisional, since placeOverGrid centres the panel each time it opens
// through cmdEditWOResult_Click.
void frmRequestStatus::designNoResultPanel()
{
    fraNoResult->Move(3000, 2400, 7800, 3800);
    fraNoResult->SetCaption(QStringLiteral("Examinations Without Result"));
    fraNoResult->SetVisible(false);
    caption(fraNoResult, "Patient Name", 120, 360, 1500);
    caption(fraNoResult, "Admission #", 120, 720, 1500);
    caption(fraNoResult, "Hospital #", 3900, 720, 1500);
    caption(fraNoResult, "Procedure", 120, 1080, 1500);
    caption(fraNoResult, "Room", 3900, 1440, 1500);
    caption(fraNoResult, "Imaging Reason : ", 120, 1800, 1500);
    // lblcancelreason is a control of its own and not made by caption, because
    // cmdEditWOResult_Click has to hide it by name.
    Place({{txtPatientName, fraNoResult, 1700, 330, 5900, 315},
           {txtAdmNum, fraNoResult, 1700, 690, 2000, 315},
           {txtHospNum, fraNoResult, 5100, 690, 2500, 315},
           {txtProcedure, fraNoResult, 1700, 1050, 5900, 315},
           {txtRefNum, fraNoResult, 1700, 1410, 2000, 315},
           {txtRoom, fraNoResult, 5100, 1410, 2500, 315},
           {txtImaginReason, fraNoResult, 1700, 1770, 5900, 315},
           {lblcancelreason, fraNoResult, 120, 2160, 1500, 255, "Cancel Reason : "},
           {txtCancelReason, fraNoResult, 1700, 2130, 5900, 315},
           {lblUpdateWoResult, fraNoResult, 4800, 3000, 1200, 375, "Update"},
           {lblCancelNoResult, fraNoResult, 6200, 3000, 1200, 375, "Close"}});
    for (TextBox *box : {txtPatientName.get(), txtAdmNum.get(), txtHospNum.get(), txtProcedure.get(),
                         txtRefNum.get(), txtRoom.get()})
        box->SetLocked(true);
    // Labels that serve as buttons: centred text and a single border give them the look, and
    // wireEvents gives them their Click. Being labels, they can't be reached with the Tab key.
    for (Label *button : {lblUpdateWoResult.get(), lblCancelNoResult.get()}) {
        button->SetFontBold(true);
        button->SetAlignment(2);
        button->SetBorderStyle(1);
    }
}

// Four locked boxes identify the patient and the exam; only txtCaseNum and txtPeriod take input.
// Control names and captions differ here: txtRefNumB stands beside "Refnum" and txtRefNumberB
// beside "Procedure".
void frmRequestStatus::designCaseNumberPanel()
{
    frmPInfo->Move(3000, 2400, 7200, 3200);
    frmPInfo->SetCaption(QStringLiteral("Patient Information"));
    frmPInfo->SetVisible(false);
    caption(frmPInfo, "Patient Name", 120, 360, 1500);
    caption(frmPInfo, "ID Num", 120, 720, 1500);
    caption(frmPInfo, "Refnum", 3700, 720, 1500);
    caption(frmPInfo, "Procedure", 120, 1080, 1500);
    caption(frmPInfo, "Add CaseNum", 120, 1440, 1500);
    caption(frmPInfo, "Menstration", 120, 1800, 1500);
    Place({{txtPatName, frmPInfo, 1600, 330, 5400, 315},
           {txtIdNumB, frmPInfo, 1600, 690, 2000, 315},
           {txtRefNumB, frmPInfo, 5000, 690, 2000, 315},
           {txtRefNumberB, frmPInfo, 1600, 1050, 5400, 315},
           {txtCaseNum, frmPInfo, 1600, 1410, 2500, 315},
           {txtPeriod, frmPInfo, 1600, 1770, 2500, 315},
           {cmdSave, frmPInfo, 3800, 2500, 1500, 435, "&Save"},
           {cmdExit, frmPInfo, 5460, 2500, 1500, 435, "&Exit"}});
    for (TextBox *box : {txtPatName.get(), txtIdNumB.get(), txtRefNumB.get(), txtRefNumberB.get()})
        box->SetLocked(true);
}

// Builds one popup with a submenu for the separate charge slips. The order of the Add calls is the
// order on the screen.
void frmRequestStatus::designMenu()
{
    mnuFile->SetCaption(QStringLiteral("Pop up Menu"));
    mnuSplitChargeslipPrinting->SetCaption(QStringLiteral("Chargeslips"));
    mnuItemsChargeslipPrinting->SetCaption(QStringLiteral("Exams/Items"));
    mnuRFChargeslipPrinting->SetCaption(QStringLiteral("Reader's Fee"));
    mnuRequestFormPrinting->SetCaption(QStringLiteral("Request Form Printing"));
    mnuChargeslipPrinting->SetCaption(QStringLiteral("Chargeslip Printing"));
    // Starts hidden because it depends on the row. grdRequest_MouseDown hides it on each press and
    // then shows it or the "Chargeslips" submenu as PopupFor decides.
    mnuChargeslipPrinting->SetVisible(false);
    mnuDateandTime->SetCaption(QStringLiteral("Entry of Date and time performed the procedure"));
    MnuEditWOResult->SetCaption(QStringLiteral("Edit Request Details"));
    mnuSplitChargeslipPrinting->Add(mnuItemsChargeslipPrinting);
    mnuSplitChargeslipPrinting->Add(mnuRFChargeslipPrinting);
    for (Menu *item : {mnuSplitChargeslipPrinting.get(), mnuRequestFormPrinting.get(),
                       mnuChargeslipPrinting.get(), mnuDateandTime.get(), MnuEditWOResult.get()})
        mnuFile->Add(item);
    // A popup of the grid, never in a menu bar.
    AddMenu(mnuFile);
    // Hidden once it is added to the form, so it takes no place in a menu bar; PopupMenu opens it
    // at a right press.
    mnuFile->SetVisible(false);
}
