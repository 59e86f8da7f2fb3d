// The worklist's controls as the designer placed them.
#include "worklist/frmstatuspatientlist.h"

#include "platform/forms/layout.h"

using namespace platform;

namespace {
// Builds the window in code: captions, containers, positions, starting values and what is visible
// at first. Design runs the four design methods in turn and then wireEvents. A control placed in a
// container has its position measured from that container, not from the form. Several loops pair
// arrays by index, so a box, its caption and its colour have to move together when an order
// changes. Some controls start hidden or disabled and wait for other code, as the request button
// waits for Timer1_Timer.
const char *const LabelCaptions[10] = {
    "&Patient Name:", "&Accession", "&Radiologist:", "Hosp&Num:",     "&Accession",
    "Resi&dent:",     "Exams:",     "Show by:",      "Modality Code", "&Co-Radiologist:"};
// Same order as the boxes and captions arrays in designFilters; entry i colours the swatch beside
// box i.
constexpr long SwatchColours[6] = {worklist::ColourPending,   worklist::ColourDraft,
                                   worklist::ColourVerified,  worklist::ColourReleased,
                                   worklist::ColourCancelled, worklist::ColourOngoingExam};
} // namespace

void frmStatusPatientList::Design()
{
    SetCaption(QStringLiteral("Patients Requests Monitoring "));
    // Lets the form see keys before the focused control does, so a form-wide key such as F5 works
    // while the cursor is in a text box.
    SetKeyPreview(true);
    Move(0, 0, 15360, 11000);
    designSearchFields();
    designFilters();
    designCommands();
    designSettingsPanel();
    // Comes last, so the starting values set above, such as chkAllExams at 1, are in place before
    // it runs.
    wireEvents();
}

void frmStatusPatientList::designSearchFields()
{
    // The index is the label's identity, not its place on the screen: label 9 stands in the second
    // row, while 7 and 8 are placed later by designFilters.
    for (int i = 0; i < 10; ++i)
        Label4(i)->SetCaption(QString::fromLatin1(LabelCaptions[i]));
    // Label 1 carries the same caption as label 4, which is the one placed beside txtAccession.
    // Label 1 is hidden and gets no position, but its index must stay taken or the captions after
    // it would shift.
    Label4(1)->SetVisible(false);
    Place({{Label4(0), nullptr, 120, 160, 1400, 255},
           {txtSearch, nullptr, 1550, 120, 3400, 315},
           {Label4(3), nullptr, 5100, 160, 1000, 255},
           {txtHospNum, nullptr, 6100, 120, 1500, 315},
           {Label4(4), nullptr, 7750, 160, 1000, 255},
           {txtAccession, nullptr, 8750, 120, 1500, 315},
           {Label4(2), nullptr, 120, 560, 1400, 255},
           {txtSearchRadID, nullptr, 1550, 520, 900, 315},
           {txtSearchRadiologistName, nullptr, 2480, 520, 2100, 315},
           {cmdSearchDoctor, nullptr, 4600, 520, 350, 315, "..."},
           {Label4(9), nullptr, 5100, 560, 1400, 255},
           {txtSearchRadID2, nullptr, 6500, 520, 900, 315},
           {txtSearchRadiologistName2, nullptr, 7430, 520, 2100, 315},
           {cmdSearchDoctor3, nullptr, 9550, 520, 350, 315, "..."},
           {Label4(5), nullptr, 120, 960, 1400, 255},
           {txtResidentID, nullptr, 1550, 920, 900, 315},
           {txtResident, nullptr, 2480, 920, 2100, 315},
           {cmdSearchDoctor2, nullptr, 4600, 920, 350, 315, "..."},
           {Label4(6), nullptr, 5100, 960, 1000, 255},
           {txtExams, nullptr, 6100, 920, 2600, 315},
           {chkExamCode, nullptr, 8750, 940, 1100, 255, "(byCode)"},
           {Label6, nullptr, 120, 1360, 1400, 255, "Report Body"},
           {txtReportBody, nullptr, 1550, 1320, 3400, 315}});
    // The three name boxes are locked and greyed because they only display a name; the ID boxes to
    // their left remain open for typing.
    txtSearchRadiologistName->SetLocked(true);
    txtSearchRadiologistName->SetBackColor(0xE0E0E0);
    txtSearchRadiologistName2->SetLocked(true);
    txtSearchRadiologistName2->SetBackColor(0xE0E0E0);
    txtResident->SetLocked(true);
    txtResident->SetBackColor(0xE0E0E0);
}

void frmStatusPatientList::designFilters()
{
    // Three levels deep: the pickers and day buttons sit in fraDates, which sits in Frame5, while
    // chkAllDates sits directly in Frame5. Moving Frame5 carries them all along.
    Place({{Frame5, nullptr, 10400, 40, 2700, 1700},
           {fraDates, Frame5, 30, 180, 2640, 1150, "Select Date Range"},
           {Label9, fraDates, 60, 240, 2000, 255, "Exam Date Range:"},
           {dtSearchStartDate, fraDates, 60, 500, 1260, 315},
           {dtSearchEndDate, fraDates, 1350, 500, 1260, 315},
           {CmdToday, fraDates, 60, 830, 1260, 285, "&Today"},
           {cmdYesterday, fraDates, 1350, 830, 1260, 285, "&Yesterday"},
           {chkAllDates, Frame5, 120, 1380, 1500, 255, "All &Date"}});
    for (DatePicker *d : {dtSearchStartDate.get(), dtSearchEndDate.get()}) {
        d->SetFormat(3);
        // Month first with a four-digit year: the fifth of March shows as 03/05 and then the year.
        d->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    }
    chkAllDates->SetVisible(false);

    // Three columns wide enough for the longest legend, "Cancelled Request".
    Place({{Frame1, nullptr, 120, 1760, 6400, 1380, "Exam Status"},
           {fraExams, Frame1, 60, 200, 6280, 880},
           {chkAllExams, Frame1, 120, 1090, 2000, 255, "All &Exam Status"},
           {txtStatus, Frame1, 2300, 1060, 3500, 285}});
    CheckBox *boxes[6] = {optPending, optDrafts, optVerified, optReleased, optCancelled, optOngoingExam};
    const char *captions[6] = {"Pending Requests", "Draft Requests",    "Verified Results",
                               "Released",         "Cancelled Request", "Ongoing Exam"};
    // Fills two rows of three. For i = 4, Cancelled Request, i % 3 is 1 and i / 3 is 1, so left is
    // 2120 and top 480. Its box starts at 2340 and ends at 4160, just short of the third column at
    // 4180; that column ends at 6220, inside the 6280 width of fraExams.
    for (int i = 0; i < 6; ++i) {
        const double left = 60 + (i % 3) * 2060, top = 120 + (i / 3) * 360;
        lblSwatch(i)->SetContainer(fraExams);
        lblSwatch(i)->Move(left, top + 20, 200, 200);
        lblSwatch(i)->SetBackColor(SwatchColours[i]);
        boxes[i]->SetContainer(fraExams);
        boxes[i]->Move(left + 220, top, 1820, 255);
        boxes[i]->SetCaption(QString::fromLatin1(captions[i]));
    }
    txtStatus->SetText(QStringLiteral("Status"));
    txtStatus->SetLocked(true);
    // The window starts with all statuses chosen. While this box is ticked, mnuPrintGrid_Click
    // does not fall back to Pending.
    chkAllExams->SetValue(1);

    Place({{Label4(7), nullptr, 6650, 1860, 900, 255},
           {Frame4, nullptr, 7550, 1760, 2300, 900},
           {chkStatExams, Frame4, 100, 200, 2000, 255, "Stat/Special"},
           {chkRoutine, Frame4, 100, 520, 2000, 255, "Routine/Regular"}});

    Place({{picDept, nullptr, 0, 3180, 13000, 400}, {Label4(8), picDept, 120, 90, 1300, 255}});
    // These boxes count from 1, hence i - 1 in the position. Box 11 starts at 11450 and ends at
    // 12400, within the 13000 width of picDept; a twelfth would end at 13400 and be cut off.
    for (int i = 1; i <= 11; ++i) {
        chkRevenues(i)->SetContainer(picDept);
        chkRevenues(i)->Move(1450 + (i - 1) * 1000, 70, 950, 255);
        // All start hidden and without a caption, so a box needs both before it is of use to the
        // user.
        chkRevenues(i)->SetVisible(false);
    }
}

void frmStatusPatientList::designCommands()
{
    Place({{Frame2, nullptr, 13200, 0, 2000, 9000, "COMMANDS"},
           {cmdSearchPatients, Frame2, 100, 300, 1800, 500, "Search (F5)"},
           {cmdSelectPatient, Frame2, 100, 880, 1800, 500, "S&elect"},
           {cmdPrintGrid, Frame2, 100, 1460, 1800, 500, "Print List"},
           {cmdESend, Frame2, 100, 2040, 1800, 500, "Email"},
           {cmdSettings, Frame2, 100, 2620, 1800, 500, "Settings"},
           {chkMyPatient, Frame2, 120, 3250, 1700, 255, "MyPatients"},
           {chkForEmail, Frame2, 120, 3580, 1700, 255, "For Email"},
           {chkPEME, Frame2, 120, 3910, 1700, 255, "PEME Px"},
           {cmdCancel, Frame2, 100, 4400, 1800, 500, "&Close [esc]"}});
    // Enter presses the default button and Esc the cancel button, which is why the Close caption
    // names the key.
    cmdSearchPatients->SetDefault(true);
    cmdCancel->SetCancel(true);
    cmdESend->SetEnabled(false);
    chkMyPatient->SetVisible(false);
    chkForEmail->SetVisible(false);
    mnuFile->SetCaption(QStringLiteral("File"));
    mnuPrintGrid->SetCaption(QStringLiteral("Print Grid"));
    // The item is hung under File first, then File is added to the form's menu.
    mnuFile->Add(mnuPrintGrid);
    AddMenu(mnuFile);

    // The shape is slightly larger than the grid and shows around it as a border: 60 on the left,
    // 50 above and below, 40 on the right. Resize or move the two together.
    shapeBackground->Move(0, 3600, 13100, 6400);
    grdRequest->Move(60, 3650, 13000, 6300);
    // One heading row is fixed, so requests begin at row 1; cmdESend_Click relies on this when it
    // rejects rows below 1.
    grdRequest->SetFixedRows(1);
    grdRequest->SetFixedCols(0);
    grdRequest->SetSelectionMode(flexSelectionByRow);
    // The column count comes from worklist_query.h along with the Col constants used to read
    // cells, so a new column belongs there and not here.
    grdRequest->SetCols(worklist::ColumnCount);
    // Heading only: the list is empty until a search fills it.
    grdRequest->SetRows(1);
    grdRequest->SetToolTipText(QStringLiteral(
        "Click Header to Sort |             Double Click to Select |              F5 Key to Refresh List"));
    cmdResultEntryPR->Move(10400, 2780, 2700, 380);
    cmdResultEntryPR->SetCaption(QStringLiteral("New Request(s) Found"));
    cmdResultEntryPR->SetToolTipText(QStringLiteral("View Pending Request"));
    // Repeats the value of ButtonColour, which is private to frmstatuspatientlist_actions.cpp.
    // Change both, or the button will take on another colour once it has blinked.
    cmdResultEntryPR->SetBackColor(0xFF8080);
    cmdResultEntryPR->SetVisible(false);
    cmdStop->Move(5000, 6000, 2500, 500);
    cmdStop->SetCaption(QStringLiteral("Loading... "));
    cmdStop->SetVisible(false);
    Timer1->SetInterval(1000);
    Timer2->SetInterval(1000);
    // Blinking is off until Timer1_Timer finds pending requests and turns it on.
    Timer2->SetEnabled(false);
    // Never typed into on screen: mnuPrintGrid_Click stores the title from its input box here and
    // passes it to the report.
    txtReportTitle->SetVisible(false);
}

void frmStatusPatientList::designSettingsPanel()
{
    fraMonitoringSettings->Move(2000, 1500, 9600, 6200);
    fraMonitoringSettings->SetCaption(QStringLiteral("         Monitoring List Settings and Preferences"));
    // The panel covers part of the filters and the list, so it stays hidden until the settings are
    // asked for.
    fraMonitoringSettings->SetVisible(false);
    Frame *panel = fraMonitoringSettings;
    // Read the captions of the result limits, not their names: mnuTop100 is offered as Top 50 and
    // mnuTop200 as Top 100.
    Place({{chkPatientListAutoSearch, panel, 200, 300, 4200, 255, "Enable auto search and refresh"},
           {chkEmail, panel, 200, 650, 2600, 255, "Enable Email Color Coding"},
           {lblEmailColor, panel, 2900, 650, 500, 255},
           {chkImageAvail, panel, 4600, 650, 2000, 255, "With Image Color"},
           {lblImageAvailColor, panel, 6700, 650, 500, 255},
           {fraColumns, panel, 200, 1050, 4500, 4300, "Show columns - LIST"},
           {fraNumberOfResult, panel, 4900, 1050, 4500, 650, "Number of Result"},
           {mnuSelectAll, fraNumberOfResult, 150, 280, 1000, 255, "ALL"},
           {mnuTop100, fraNumberOfResult, 1300, 280, 1200, 255, "Top 50"},
           {mnuTop200, fraNumberOfResult, 2600, 280, 1200, 255, "Top 100"},
           {fraOrderBy, panel, 4900, 1800, 4500, 1500, "Order By - LIST"},
           {fraOrderField, fraOrderBy, 100, 220, 2800, 1150},
           {fraOrderDirection, fraOrderBy, 3000, 220, 1400, 1150},
           {fraSearchFields, panel, 4900, 3400, 4500, 1950, "Show Search Fields"},
           {checkBoxPendingReq, fraSearchFields, 150, 300, 2000, 255, "Pending Req"},
           {CheckByInterpretation, fraSearchFields, 150, 620, 2000, 255, "Interpretation"},
           {CheckByExam, fraSearchFields, 150, 940, 2000, 255, "by Exam"},
           {mnuGrouping, fraSearchFields, 150, 1260, 2000, 255, "Exam Grouping by"},
           {mnuHospNum, fraSearchFields, 2300, 300, 2000, 255, "Hosp Num"},
           {mnuResidentDoctor, fraSearchFields, 2300, 620, 2000, 255, "Resident"},
           {mnuAccession, fraSearchFields, 2300, 940, 2000, 255, "Accession"},
           {cmdOKSettings, panel, 9100, 150, 350, 315, "x"}});
    chkPatientListAutoSearch->SetToolTipText(QStringLiteral(
        "This Enables the patientlist form to AUTOSEARCH, when loading form and typing of keywords, and "
        "AUTOREFRESH,when after drafting or verfying result. (UNCHECK IF NETWORK CONNECTION PROBLEM)"));
    chkImageAvail->SetToolTipText(QStringLiteral("Images at PACS are available"));
    lblImageAvailColor->SetToolTipText(QStringLiteral("Images at PACS are available"));
    mnuGrouping->SetToolTipText(QStringLiteral("Search by stat/special OR routine/regular"));
    mnuResidentDoctor->SetToolTipText(QStringLiteral("Resident / Draft"));
    // Option buttons exclude each other within one container. Field and direction therefore have a
    // frame each inside fraOrderBy; in a shared frame, choosing Descending would clear the chosen
    // field.
    optOrderByFieldName(0)->SetContainer(fraOrderField);
    optOrderByFieldName(0)->Move(100, 150, 2600, 255);
    optOrderByFieldName(0)->SetCaption(QStringLiteral(" Transdate "));
    optOrderByFieldName(1)->SetContainer(fraOrderField);
    optOrderByFieldName(1)->Move(100, 550, 2600, 255);
    optOrderByFieldName(1)->SetCaption(QStringLiteral(" Lastname, FirstName, Middlename "));
    for (int i = 0; i < 2; ++i)
        optOrderByFieldName(i)->SetToolTipText(QStringLiteral("Edit caption Proper field name"));
    optOrderBy(0)->SetContainer(fraOrderDirection);
    optOrderBy(0)->Move(100, 150, 1200, 255);
    optOrderBy(0)->SetCaption(QStringLiteral("Ascending"));
    optOrderBy(1)->SetContainer(fraOrderDirection);
    optOrderBy(1)->Move(100, 550, 1200, 255);
    optOrderBy(1)->SetCaption(QStringLiteral("Descending"));

    // Must follow the order of worklist::ColumnSwitchAt, which supplies the captions by the same
    // index. Raising ColumnSwitchCount without adding a box here would leave a null pointer for
    // the loop below to use.
    CheckBox *boxes[worklist::ColumnSwitchCount] = {
        chkTransDate, chkRegNum,  chkHospNum,    chkPatient,        chkProcedure,
        chkRoomID,    chkAge,     chkSex,        chkRefNum,         chkRequest,
        chkSection,   chkRadtech, chkVerifiedBy, chkClassification, chkTimeVerfied};
    for (int i = 0; i < worklist::ColumnSwitchCount; ++i) {
        boxes[i]->SetContainer(fraColumns);
        // Eight boxes to a column. Box 7 is the last on the left, at top 3520; box 8 opens the
        // second column at left 2300, top 300; box 14 ends the list at top 3060.
        boxes[i]->Move(150 + (i / 8) * 2150, 300 + (i % 8) * 460, 1500, 255);
        boxes[i]->SetCaption(QString::fromLatin1(worklist::ColumnSwitchAt(i).caption));
    }
}
