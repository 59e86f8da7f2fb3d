// The report browser's layout (twips): the group column, the panels and the
// commands in them. A panel shows only the commands that lie within its
// height, so the heights the window and the site adjustments set decide
// which commands a site can reach.
#include "reports/frmreportbrowser.h"

#include <QApplication>
#include <QStyle>

using namespace platform;

namespace {

// Both colours have three equal bytes, so they read the same in red-green-blue and blue-green-red
// order.
constexpr long browserGrey = 0x404040;
constexpr long browserWhite = 0xFFFFFF;

// One row of the panel table in designPanels. Positions are in twips from the corner of Picture1,
// not of the window.
struct PanelPlace {
    // Each panel has a heading label of its own, so no index may appear twice in the table.
    int heading; // lblHeading index
    const char *title;
    int left, top, width, height;
};

// One row of the command table in designCommands, tied to its controls by name at run time. A
// misspelt name is therefore not caught when the program is built.
struct CommandPlace {
    // Compared with the panels' object names; left and top count from that panel's corner.
    const char *panel;
    const char *name; // "cmdRadReport(0)" for the array
    const char *caption;
    int left, top, width, height;
    // Only the starting state. The load, the activation, the section rules and the rights change
    // it later.
    bool shown;
};

} // namespace

// Finds a button from the name used in the tables and the section rules. Array elements are
// reached through their index, other buttons by object name, and an unknown name gives nullptr.
CommandButton *frmReportBrowser::commandNamed(const QString &name)
{
    // The prefix is 13 characters long and the closing bracket is one more: "cmdRadReport(12)" has
    // 16, so two are taken from position 13, giving 12. Text that is no number would give index 0.
    if (name.startsWith(QLatin1String("cmdRadReport(")))
        return cmdRadReport(name.mid(13, name.size() - 14).toInt());
    // Walks the window's controls; the cast passes over those that are not command buttons, so a
    // panel or label of the same name is not returned.
    for (ControlEvents *c : Controls())
        if (auto *button = dynamic_cast<CommandButton *>(c); button && button->objectName() == name)
            return button;
    return nullptr;
}

// Lays the window out at its design size. The load then maximizes it, and Form_Resize stretches
// the title band, the group column, the panel area and the description to fit.
void frmReportBrowser::Design()
{
    SetCaption(QStringLiteral(" "));
    SetBackColor(browserGrey);
    Move(0, 0, 15360, 11520);

    Shape6->Move(0, 0, 15360, 600);
    // Back style 1 is opaque; a transparent shape would not show the colour set next.
    Shape6->SetBackStyle(1);
    Shape6->SetBackColor(0x808080);
    // The title ends where the section name begins, so neither is drawn
    // over the other.
    lblLabel(10)->Move(240, 90, 3180, 495);
    lblLabel(10)->SetCaption(QStringLiteral("Report Browser"));
    lblLabel(10)->SetFontSize(20);
    // Starts 60 twips past the end of the title, which is 240 + 3180 = 3420.
    lblLabel(11)->Move(3480, 180, 10635, 315);
    // Stands here until optDepartment_Click writes the chosen section's name in its place.
    lblLabel(11)->SetCaption(QStringLiteral("(Section Name)"));
    for (int i : {10, 11}) {
        lblLabel(i)->SetFontName(QStringLiteral("Arial"));
        lblLabel(i)->SetFontBold(true);
        lblLabel(i)->SetForeColor(browserWhite);
    }

    for (int i = 0; i <= 11; ++i) {
        OptionButton *option = optDepartment(i);
        // Buttons 1 to 11 form a row with a step of 780: 1 is at 270, 2 at 1050 and 11 at 8070,
        // ending at 8850. Button 0 is set after them at 8880.
        option->Move(i == 0 ? 8880 : 270 + (i - 1) * 780, 660, 780, 405);
        option->SetBackColor(0x808080);
        option->SetForeColor(0xE0E0E0);
        option->SetFontName(QStringLiteral("Tahoma"));
        option->SetFontBold(true);
        option->SetFontSize(12);
        // The row starts hidden; Form_Resize passes buttons 1 to 11 on to be shown only where
        // unified sections are set up.
        option->SetVisible(false);
    }
    // One handler serves the whole row; the index leads to the button's Tag, which names the
    // section to select.
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };

    // The group column.
    pctReports->Move(30, 1260, 2175, 8200);
    pctReports->SetBackColor(browserGrey);
    // These arrays run in step with the btnMenu1 index. Group 1, for example, has its button from
    // 1290 to 2025 and its label from 2040 to 2400, and the next button starts at 2430.
    const int groupTops[] = {120, 1290, 2430, 3540, 4650, 6060};
    // Each label ends 30 twips above the next button: 1260 against 1290 for the first, 7440
    // against the 7470 of Close for the last. Moving a button means changing the label bottom
    // above it too.
    const int labelTops[] = {840, 2040, 3150, 4260, 5430, 6780};
    // Each caption has the room down to the next button (Close under the
    // last); the column's whole width takes "Radiology Reports" on one line.
    const int labelBottoms[] = {1260, 2400, 3510, 4620, 6030, 7440};
    // Taken from the running Qt style, so the window needs no picture files, and the look follows
    // the style.
    const QStyle::StandardPixmap groupIcons[] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogListView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_DialogSaveButton,       QStyle::SP_DriveHDIcon,        QStyle::SP_ComputerIcon};
    // The captions are spread over two label arrays, so a row says which array as well as which
    // index.
    struct GroupLabel {
        bool label1; // Label1, else lblLabel
        int index;
        const char *caption;
    };
    // Row order is the group number that btnMenu1_Click switches on. The labels of rows 4 and 5,
    // lblLabel(13) and lblLabel(14), are also switched by those numbers elsewhere, so they cannot
    // be renumbered here alone.
    const GroupLabel groupLabels[] = {
        {true, 10, "Radiology Reports"},     {true, 14, "Census  Reports"},
        {false, 15, "Statistical Reports"},  {false, 0, "Financial Reports"},
        {false, 13, "Inventory And Supply"}, {false, 14, "   Pet CT and   Rad Onco"}};
    for (int i = 0; i < 6; ++i) {
        CommandButton *group = btnMenu1(i);
        // The container comes before the move, so that the position counts from the column's
        // corner.
        group->SetContainer(pctReports);
        group->Move(120, groupTops[i], 1875, 735);
        group->setIcon(QApplication::style()->standardIcon(groupIcons[i]));
        group->setIconSize(QSize(32, 32));
        // The captions carry extra spaces to steer the line break; simplified() reduces them, so "
        // Pet CT and   Rad Onco" becomes "Pet CT and Rad Onco" in the tip.
        group->SetToolTipText(QString::fromLatin1(groupLabels[i].caption).simplified());
        Label *label = groupLabels[i].label1 ? Label1(groupLabels[i].index) : lblLabel(groupLabels[i].index);
        label->SetContainer(pctReports);
        // Two lines where the caption needs them.
        label->Move(60, labelTops[i], 2055, labelBottoms[i] - labelTops[i]);
        // Without wrapping, a caption wider than the 2055 twips of the label would be cut off
        // instead of using the second line.
        label->SetWordWrap(true);
        label->SetAlignment(vbCenter);
        label->SetCaption(QString::fromLatin1(groupLabels[i].caption));
        label->SetFontName(QStringLiteral("Arial"));
        label->SetFontSize(12);
        label->SetForeColor(browserWhite);
    }
    // The last two groups start hidden, along with their labels below. Group 5 appears for the
    // sections that have reports of their own; group 4 is among the rights targets.
    for (int i : {4, 5})
        btnMenu1(i)->SetVisible(false);
    lblLabel(13)->SetVisible(false);
    lblLabel(14)->SetVisible(false);
    btnMenu1.Click = [this](int Index) { btnMenu1_Click(Index); };

    cmdClose->SetContainer(pctReports);
    cmdClose->Move(120, 7470, 1875, 735);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    // Makes Esc press this button, which hides the window and keeps its state.
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { Hide(); };

    // Holds the panels, so their positions move with it. Form_Resize replaces this size but not
    // the corner.
    Picture1->Move(2250, 1260, 12700, 7700);
    Picture1->SetBackColor(browserGrey);
    txtDescription->SetMultiLine(true);
    txtDescription->Move(2250, 9090, 6735, 1455);
    txtDescription->SetBackColor(browserGrey);
    txtDescription->SetForeColor(browserWhite);
    txtDescription->SetFontName(QStringLiteral("Arial"));
    // The user cannot type here, while the program still writes the description of the command
    // under the pointer.
    txtDescription->SetLocked(true);

    designPanels();
    designCommands();
}

// Places the panels in columns: the first ends at 120 + 3495 = 3615 and the second starts at 3720,
// then 7215 and 7320 for the third. Panels within a column overlap, which is why the handlers hide
// the others before showing one.
void frmReportBrowser::designPanels()
{
    const PanelPlace places[] = {
        {0, "Radiology Reports", 90, 120, 3495, 3780},
        {1, "Census Reports", 120, 120, 3495, 4095},
        {2, "Statistical Reports", 120, 120, 3495, 6255},
        {3, "Financial Reports", 120, 1500, 3495, 5355},
        {4, "Inventory Report", 120, 4650, 3495, 2040},
        {5, "CARDIO", 120, 4650, 6855, 2640},
        {6, "Reports", 120, 5060, 3555, 2610},
        {7, "Assessment Reports", 3720, 1600, 3495, 2040},
        {8, "Statistical Reports", 3720, 3000, 6225, 3060},
        {9, "Turn Around Time", 3720, 2910, 3495, 2040},
        {10, "Doctors Commission", 3720, 2910, 3495, 2040},
        {11, "Doctors Contribution", 3720, 2370, 3495, 2040},
        {12, "Ultrasound Reports", 7320, 3870, 3495, 2040},
    };
    // Entry i belongs to row i of the table above. A new panel needs an entry at the same position
    // in both, or the panels after it take each other's place and heading.
    PictureBox *panels[] = {mnuOtherReports,       pctDailyCensus, pctRadiologyReport, pctFinancialReport,
                            pctInventory,          pctCardio,      pctRadAndPet,       pctAssessmentReport,
                            pctStatisticalReports, pctTAT,         pctDoctorsComm,     pctDoctorsContri,
                            pctUltrasound};
    for (size_t i = 0; i < std::size(places); ++i) {
        const PanelPlace &p = places[i];
        PictureBox *panel = panels[i];
        panel->SetContainer(Picture1);
        panel->Move(p.left, p.top, p.width, p.height);
        panel->SetBackColor(browserGrey);
        // Commands go out of view with their panel, so one call per panel is enough to clear a
        // group.
        panel->SetVisible(false);
        Label *heading = lblHeading(p.heading);
        heading->SetContainer(panel);
        // Leaves 120 twips on either side, so a panel 3495 wide has a heading of 3255. It ends at
        // 60 + 315 = 375, above the highest command at 420.
        heading->Move(120, 60, p.width - 240, 315);
        heading->SetCaption(QString::fromLatin1(p.title));
        heading->SetFontBold(true);
        heading->SetForeColor(browserWhite);
    }
    // A frame and not a picture box, so it cannot be in the array above. It has the place of
    // pctDoctorsContri, and HideSubPanels closes both.
    frmRadiologistsRep->SetContainer(Picture1);
    frmRadiologistsRep->Move(3720, 2370, 3495, 2040);
    frmRadiologistsRep->SetVisible(false);
}

void frmReportBrowser::designCommands()
{
    // Reach depends on the panel's height as well as on the shown flag: in mnuOtherReports, 3780
    // high, command 3 ends at 3585 and can be used, while command 9 at 4320 lies below the edge.
    // Commands 5 and 7 share the top 2490, and only 7 starts shown.
    const CommandPlace places[] = {
        // Radiology Reports
        {"mnuOtherReports", "cmdRadReport(0)", "List of Exams", 120, 720, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(1)", "Film Transactions", 120, 1320, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(2)", "Logbook", 120, 1890, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(3)", "Adjustment/Cancellation Report", 120, 3090, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(4)", "Requests w/o Results", 120, 7260, 3255, 495, false},
        {"mnuOtherReports", "cmdRadReport(5)", "Turn Around Time...", 120, 2490, 3255, 495, false},
        {"mnuOtherReports", "cmdRadReport(6)", "Patients's SOA", 120, 7110, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(7)", "Radiologist Patient List", 120, 2490, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(8)", "Radiology D.I.P.S Report", 120, 6630, 3255, 495, false},
        {"mnuOtherReports", "cmdRadReport(9)", "Xray Film 24 Hours Report", 120, 4320, 3255, 495, true},
        {"mnuOtherReports", "cmdRadReport(10)", "Reports From Old Module", 120, 5520, 3255, 495, false},
        {"mnuOtherReports", "cmdRadReport(11)", "Weekly Radiologists Reports...", 120, 4920, 3255, 495, true},
        // Financial Reports
        {"pctFinancialReport", "cmdRadReport(12)", "&Assessment Reports...", 120, 750, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(13)", "&Audit Report", 120, 1290, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(14)", "&Income Report", 120, 1830, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(15)", "", 120, 5760, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(16)", "Doctors Commision Reports...", 120, 6360, 2655, 495,
         true},
        {"pctFinancialReport", "cmdRadReport(17)", "Efficiency Report", 120, 3000, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(18)", "Commission Report", 120, 2400, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(19)", "Portable Exams", 120, 4200, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(20)", "Referral Summary", 120, 4800, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(21)", "Refferal Fee Report", 120, 3600, 2655, 495, true},
        {"pctFinancialReport", "cmdRadReport(22)", "Rebate Report", 120, 3600, 2655, 495, false},
        // Census Reports: at 2535 only the first three lie within the panel.
        {"pctDailyCensus", "cmdInDaily", "In-Patient Daily Census", 120, 600, 3225, 495, true},
        {"pctDailyCensus", "cmdOutDaily", "Out-Patient Daily Census", 120, 1200, 3225, 495, true},
        {"pctDailyCensus", "mnuCen", "Census Report", 120, 1800, 3225, 495, true},
        {"pctDailyCensus", "cmdOutpatientCensus", "Inpatient && OutPatient Census Report", 120, 2640, 3225,
         495, true},
        {"pctDailyCensus", "mnuCenSec", "Census Report with Demographics", 120, 3120, 3225, 495, true},
        {"pctDailyCensus", "mnuCensusDaily", "Census Detailed", 120, 3600, 3225, 495, true},
        {"pctDoctorsContri", "mnuTopDoctorsHMO", "Top Doctors by Section", 120, 600, 2655, 495, true},
        // Statistical Reports
        {"pctRadiologyReport", "cmdProcedureReport", "&Procedure Summary Report", 120, 600, 2655, 495, true},
        {"pctRadiologyReport", "cmdMosProcReport", "Revenues Summary Report", 120, 1200, 2655, 495, true},
        {"pctRadiologyReport", "cmdStatiscalReports", "Modality( Admission Type )", 120, 1800, 2655, 495,
         true},
        {"pctRadiologyReport", "Command1", "Modality( Classification )", 120, 2400, 2655, 495, true},
        {"pctRadiologyReport", "Command2", "Modality( Account Type )", 120, 3000, 2655, 495, true},
        {"pctRadiologyReport", "cmdStatisticalbyDoc", "By Referring Doctor", 120, 3600, 2655, 495, true},
        {"pctRadiologyReport", "cmdStatistical", "Medicine and Supplies Report", 120, 4200, 2655, 585, true},
        {"pctRadiologyReport", "cmdTopTen", "Top 10 &Doctors", 120, 4890, 2655, 495, true},
        {"pctRadiologyReport", "cmdToptenDoc", "&Top 10 Doctors by Specialty", 120, 5490, 2655, 495, true},
        {"pctRadiologyReport", "cmdStatisticalReports", "Other Statistical Reports >", 120, 6330, 2655, 495,
         true},
        {"pctStatisticalReports", "cmdReceptionist", "Receptionist", 120, 480, 2655, 495, true},
        {"pctStatisticalReports", "cmdTechnologist", "Technologist", 120, 1080, 2655, 495, true},
        {"pctStatisticalReports", "cmdResident", "Resident/Draft", 120, 1680, 2655, 495, true},
        {"pctStatisticalReports", "cmdConsultant", "Consultant/Radiologist", 120, 2280, 2655, 495, true},
        {"pctStatisticalReports", "cmdReleased", "Result Releasing Staff", 3240, 480, 2655, 495, true},
        {"pctStatisticalReports", "Command3", "All Procedure Report", 3240, 1080, 2655, 495, true},
        {"pctStatisticalReports", "cmpPerCons", "Statistics Per Consultant", 3240, 1680, 2655, 495, true},
        {"pctStatisticalReports", "cmdProcReportDetailed", "Procedure Report", 3240, 2280, 2655, 495, true},
        // Assessments, inventory, cardiology
        {"pctAssessmentReport", "cmdPaid", "&Paid Assessment Report", 120, 600, 2655, 495, true},
        {"pctAssessmentReport", "cmdUnpaid", "&Unpaid Assessment Report", 120, 1200, 2655, 495, true},
        {"pctInventory", "cmdInvDet", "&Consignment", 120, 600, 2655, 495, true},
        {"pctInventory", "cmdNonConsign", "&Non Consignment", 120, 1200, 2655, 495, true},
        {"pctCardio", "cmdCardioLogBook", "&Logbook Report", 120, 480, 2655, 495, true},
        {"pctCardio", "cmbCardioIncomeReport", "&Income Report", 120, 1080, 2655, 495, true},
        {"pctCardio", "Command4", "&Accounts Recivable Report", 120, 1680, 2655, 495, true},
        {"pctCardio", "Command5", "Monthly Referral Fee", 3480, 480, 2655, 495, true},
        {"pctCardio", "Command6", "Referral Fee Report", 3480, 1080, 2655, 495, true},
        // The current section's reports (Rad Onco's at design)
        {"pctRadAndPet", "cmdRadOnco", "&Rad Onco Report   (InPatient)", 120, 420, 3255, 495, true},
        {"pctRadAndPet", "RadOncoReportOut", "&Rad Onco Report (OutPatient)", 120, 1020, 3255, 495, true},
        {"pctRadAndPet", "cmdRadOncoStat", "&Rad Onco Statistical", 120, 1620, 3255, 495, true},
        {"pctRadAndPet", "cmdPetCT", "&Pet CT Report", 120, 420, 3255, 495, false},
        {"pctRadAndPet", "cmbCathCon", "&Consignment", 120, 420, 3255, 495, false},
        {"pctRadAndPet", "cmbCathNonCon", "&Non Consignment", 120, 1020, 3255, 495, false},
    };
    for (const CommandPlace &p : places) {
        const QString name = QString::fromLatin1(p.name);
        CommandButton *button = commandNamed(name);
        // Looks the panel up by object name among the picture boxes; if none matches, the button
        // stays in the container it had.
        for (ControlEvents *c : Controls())
            if (auto *panel = dynamic_cast<PictureBox *>(c);
                panel && panel->objectName() == QLatin1String(p.panel))
                button->SetContainer(panel);
        button->Move(p.left, p.top, p.width, p.height);
        // A single & marks the access key and a double one is drawn as one &, as in "Inpatient &&
        // OutPatient".
        button->SetCaption(QString::fromUtf8(p.caption));
        button->SetVisible(p.shown);
        // Buttons outside the array launch under their own name, which is captured by value
        // because the loop variable is gone by the time of the click. Array commands are left out:
        // their shared handler gives 0 and 12 a treatment of their own.
        if (!name.startsWith(QLatin1String("cmdRadReport("))) button->Click = [this, name] { launch(name); };
    }
    // Disabled as well as placed, so that making them visible is not enough to let them be
    // pressed.
    cmdRadReport(4)->SetEnabled(false);
    cmdRadReport(15)->SetEnabled(false);
    cmdRadReport.Click = [this](int Index) { cmdRadReport_Click(Index); };
    // Only the index is used; the buttons, keys and position of the pointer are dropped.
    cmdRadReport.MouseMove = [this](int Index, int, int, double, double) { cmdRadReport_MouseMove(Index); };
    // Has to follow the loop, which gave this button the general launch handler; this one replaces
    // it, since the button opens and closes a panel.
    cmdStatisticalReports->Click = [this] { cmdStatisticalReports_Click(); };
}
