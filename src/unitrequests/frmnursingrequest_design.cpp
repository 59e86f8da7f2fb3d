// The ward-request list's layout: the title band with the section options,
// the search panel and legend, the list, the detail panel, the commands and
// the no-reason message.
#include "unitrequests/frmnursingrequest.h"

#include "common/color_scheme.h"
#include "platform/forms/layout.h"

using namespace platform;
using namespace unitrequests;

// Builds the pending-request window before any data is loaded: it places the controls, sets their
// starting state and connects their events to the handlers. Design does the title band, search
// box, legend and list itself, then calls designPanel for the patient details and designCommands
// for the buttons and the no-reason message. Several parts start hidden and are shown later, such
// as the section options by Form_Load and the loading button by LoadPendingRequests. The positions
// of the panel and commands are only a start, since Form_Resize works them out again from the
// list's height.
void frmNursingRequest::Design()
{
    SetCaption(QStringLiteral("Pending Requests"));
    Move(0, 0, 15200, 10400);
    SetStartUpPosition(2);
    // Lets the window see keys before the focused control does, so Escape reaches Form_KeyDown and
    // closes it from anywhere.
    SetKeyPreview(true);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Pending Requests"), 1300, {14});
    Label6->Move(240, 120, 5000, 400);

    fraOptions->Move(960, 520, 13280, 680);
    fraOptions->SetBorderStyle(0);
    for (int i = 0; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        option->SetContainer(fraOptions);
        // Options 0 and 1 share the first slot; Form_Load hands only 1 to 11 to
        // ShowSectionButtons. Option 11 starts at 120 + 10 * 1180 = 11920 and ends at 13020,
        // inside the frame's 13280.
        option->Move(120 + (i > 0 ? i - 1 : 0) * 1180, 200, 1100, 315);
        option->SetVisible(false);
    }
    fraOptions->SetVisible(false);

    // The list starts high enough that the commands the resize puts under
    // it (its height plus the band and 650) clear its lower edge.
    Place({{Frame2, nullptr, 240, 1330, 7600, 520},
           {Label13, Frame2, 120, 150, 1300, 255, "Search Patient"},
           {Shape1, Frame2, 1440, 80, 4240, 375},
           {txtName, Frame2, 1460, 110, 4200, 315},
           {cmdFind, Frame2, 5900, 70, 1200, 400, "Find"},
           {lblStat, nullptr, 8200, 1480, 300, 240},
           {Label8, nullptr, 8560, 1480, 900, 255, "STAT"},
           {lblPrinted, nullptr, 9500, 1480, 300, 240},
           {Label10, nullptr, 9860, 1480, 1100, 255, "PRINTED"},
           {lblConfined, nullptr, 11000, 1480, 300, 240},
           {Label5, nullptr, 11360, 1480, 2200, 255, "CONFINED PATIENTS"},
           {grdRequest, nullptr, 240, 1890, 14700, 4200},
           {cmdStop, nullptr, 5600, 3800, 4000, 600, "Loading Requests... "},
           {Label3, nullptr, 240, 6460, 4600, 255, "Double-click on the patient you want to process."}});
    txtName->SetToolTipText(QStringLiteral("LASTNAME, FIRSTNAME, MIDDLENAME"));
    Shape1->SetBackStyle(1);
    Shape1->SetShapeBackColor(0xFFFFFF);
    for (auto [square, color] :
         {std::pair{lblStat.get(), StatColor}, std::pair{lblPrinted.get(), PrintedColor},
          std::pair{lblConfined.get(), ConfinedColor}}) {
        // An opaque back style is needed for the colour to show; a transparent label ignores it.
        square->SetBackStyle(1);
        square->SetBorderStyle(1);
        square->SetBackColor(color);
    }
    grdRequest->SetFixedRows(1);
    grdRequest->SetFixedCols(1);
    grdRequest->SetSelectionMode(flexSelectionByRow);
    grdRequest->SetToolTipText(QStringLiteral("Click Header to Sort"));
    grdRequest->SetCols(9);
    // One heading row and one empty row: a FlexGrid needs at least one row that is not fixed.
    // LoadPendingRequests keeps the same minimum when nothing is found.
    grdRequest->SetRows(2);
    const char *const headers[] = {"",           "Hospnum", "IDNum",    "LastName",        "Firstname",
                                   "Middlename", "ItemID",  "ItemDesc", "Requesting Nurse"};
    // The limit must match both the column count and the number of headings. Column 0 is the fixed
    // one and has no heading.
    for (int c = 0; c < 9; ++c)
        grdRequest->SetTextMatrix(0, c, QLatin1String(headers[c]));
    cmdStop->SetVisible(false);
    cmdStop->SetFontBold(true);

    designPanel();
    designCommands();

    cmdFind->Click = [this] { cmdFind_Click(); };
    txtName->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            // Clearing the key keeps the text box from handling Return itself, which in VB sounds
            // a beep.
            KeyAscii = 0;
            cmdFind_Click();
        }
    };
    // Shape1 surrounds the borderless-looking box by 20 at the sides and 30 above and below, so
    // both change colour together to look like one field.
    txtName->GotFocus = [this] {
        txtName->SetBackColor(0xC0FFFF);
        Shape1->SetShapeBackColor(0xC0FFFF);
    };
    txtName->LostFocus = [this] {
        txtName->SetBackColor(0xFFFFFF);
        Shape1->SetShapeBackColor(0xFFFFFF);
    };
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    grdRequest->Click = [this] { grdRequest_Click(); };
    grdRequest->DblClick = [this] { grdRequest_DblClick(); };
    grdRequest->MouseUp = [this](int, int, double, double) {
        // Row 0 is the heading, so only a mouse release there sorts, by the column under the
        // pointer.
        if (grdRequest->MouseRow() == 0) SortRequestList(grdRequest->MouseCol());
    };
    grdRequest->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) grdRequest_DblClick();
    };
    // Key up is used because the grid has moved its selection by then, and the panel is filled
    // from the selected row.
    grdRequest->KeyUp = [this](int &KeyCode, int) { grdRequest_KeyUp(KeyCode); };
    cmdProcess->Click = [this] { cmdProcess_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdPrintPending->Click = [this] { cmdPrintPending_Click(); };
    cmdCancelRequest->Click = [this] { cmdCancelRequest_Click(); };
    cmdAccept->Click = [this] { cmdAccept_Click(); };
    cmdOK->Click = [this] { cmdOK_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmNursingRequest::designPanel()
{
    frmICD->Move(240, 7120, 14700, 2700);
    frmICD->SetCaption(QStringLiteral("PATIENT INFORMATION"));
    struct Field {
        ControlEvents *value;
        const char *caption;
        double left, top, width;
    };
    // The order of this table gives each caption its index, from 0 for the patient name to 17 for
    // the brief history. A field inserted in the middle renumbers the captions after it.
    const Field fields[] = {
        {lblPatientName, "Patient Name", 120, 300, 4600},
        {lblAdmNo, "Adm. No.", 120, 660, 2000},
        {lblERNum, "ER No.", 120, 1020, 2000},
        {lblHospnum, "Hosp. No.", 120, 1380, 2000},
        {lblRoom, "Room/Station", 120, 1740, 3000},
        {lblProcedure, "Procedure", 4900, 300, 4000},
        {lblRemarks, "Request Rem.", 4900, 660, 4000},
        {txtRequestDate, "Date Requested", 4900, 1020, 1600},
        {txtBdate, "Birthdate", 4900, 1380, 1600},
        {lblAge, "Age", 4900, 1740, 800},
        {lblGender, "Gender", 4900, 2100, 800},
        {lblFileNum, "File No.", 9700, 300, 1500},
        {lblRequestNum, "Reference #", 9700, 660, 1500},
        {lblItemID, "Item", 9700, 1020, 1500},
        {txtPxClassification, "Classification", 9700, 1380, 1500},
        {lblReasonRequest, "Reason", 9700, 1740, 3400},
        {lblChiefComplaint, "Chief Complaint", 120, 2100, 3400},
        {lblBriefHistory, "Brief History", 9700, 2100, 3400},
    };
    int i = 0;
    for (const Field &f : fields) {
        Label *caption = lblCaption(i++);
        caption->SetContainer(frmICD);
        caption->Move(f.left, f.top, 1500, 255);
        caption->SetCaption(QLatin1String(f.caption));
        // The value starts 50 after its 1500-wide caption and 30 higher, to centre the taller box
        // on it. "File No." at 9700, 300 has its value at 11250, 270.
        Place({{f.value, frmICD, f.left + 1550, f.top - 30, f.width, 285}});
    }
    lblRemarks->SetToolTipText(QStringLiteral("Requesting Remarks"));
    // These are text boxes used for display: locked, they can be selected from but not typed in.
    for (TextBox *box : {txtRequestDate.get(), txtBdate.get(), txtPxClassification.get()})
        box->SetLocked(true);
}

void frmNursingRequest::designCommands()
{
    fraCommands->Move(4940, 6520, 10000, 600);
    fraCommands->SetBorderStyle(0);
    double left = 100;
    // Buttons stand from left to right in table order, each ButtonWidth + 50 after the one before.
    // All six must fit the frame's width of 10000. An ampersand marks the Alt key letter, such as
    // N in "Ca&ncel".
    for (auto [button, caption] :
         {std::pair{cmdCancelRequest.get(), "Ca&ncel Request"},
          std::pair{cmdPrintPending.get(), "Print &List"},
          std::pair{cmdAccept.get(), "Recognize Credit Memo"}, std::pair{cmdProcess.get(), "&Process"},
          std::pair{cmdPrint.get(), "&Print Requestform"}, std::pair{cmdClose.get(), "&Close"}}) {
        button->SetContainer(fraCommands);
        button->Move(left, 80, ButtonWidth, ButtonHeight);
        button->SetCaption(QLatin1String(caption));
        left += ButtonWidth + 50;
    }
    // While hidden, the button keeps its place in the row, so the others do not shift when it
    // appears.
    cmdAccept->SetVisible(false);

    fraMsg->Move(3600, 3000, 8000, 2000);
    fraMsg->SetCaption(QStringLiteral("Patients Diagnosis and Chief Complaints"));
    lblMsg->SetContainer(fraMsg);
    lblMsg->Move(240, 360, 7500, 900);
    lblMsg->SetWordWrap(true);
    lblMsg->SetCaption(
        QStringLiteral("No chief complaint or purpose of request is indicated.  Interpretations "
                       "can be entered only after this information is provided in the request."));
    cmdOK->SetContainer(fraMsg);
    cmdOK->Move(3300, 1400, 1400, 435);
    cmdOK->SetCaption(QStringLiteral("OK"));
    // Stays hidden until a request without a reason calls for it; cmdOK_Click hides it again and
    // enables the list, Process and Cancel.
    fraMsg->SetVisible(false);
}
