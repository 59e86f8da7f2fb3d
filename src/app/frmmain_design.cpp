// The main window's controls: the top bar with the main commands and the
// notice buttons, the maintenance and request panels, the status bar, the
// timers and the menu bar. Everything here is the designer's part; the
// start-up changes captions and visibility afterwards.
#include "app/frmmain.h"

#include "platform/forms/errors.h"
#include "platform/forms/units.h"

#include <QApplication>

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace {

// Lays out the main window by giving its existing member controls a container, a position, a
// caption and a starting state. Design() is the entry point: it sizes the window, runs one builder
// per area, then has the commands wired. The builders work largely from small local tables that a
// loop turns into calls on the controls, with coordinates counted from the container's corner. The
// two large panels start hidden and wait for other code to show them. Form_Resize later applies
// the rules that depend on the window's size; several of its offsets repeat numbers used in the
// builders, so both places have to change together.
constexpr long kNoticeBack = 0xEEEEEE;
constexpr long kFace = 0x8000000F; // the desktop's button face
constexpr long kBand = 0x808080;
constexpr long kStatusBack = 0x404040;
constexpr long kStatusFore = 0x808080;

// A picture button: an icon of the desktop's style with its caption label
// under it, as the department's panels show their tools.
void pictureButton(platform::CommandButton *button, QStyle::StandardPixmap icon, platform::Label *caption,
                   const QString &text, double left, double top)
{
    // The button is 900 wide and the caption 1200, so the caption starts 150 further left to share
    // the button's centre, left + 450. Callers that need a larger caption move it again after this
    // call.
    button->Move(left, top, 900, 735);
    button->setIcon(QApplication::style()->standardIcon(icon));
    button->setIconSize(QSize(32, 32));
    caption->SetCaption(text);
    caption->SetAlignment(platform::vbCenter);
    caption->SetWordWrap(true);
    caption->SetFontSize(8);
    caption->Move(left - 150, top + 760, 1200, 420);
}

// The default size suits the grid of the other options; the other callers pass their own width and
// height. An ampersand in the caption marks the letter used with Alt, so "Re&quest" answers to
// Alt+Q.
void textButton(platform::CommandButton *button, const QString &caption, double left, double top,
                double width = 3300, double height = 420)
{
    button->SetCaption(caption);
    button->Move(left, top, width, height);
}

// The built-in background picture: the department's name on a quiet band.
QPixmap builtInPicture()
{
    // The drawing is in pixels, unlike the form's own measures. A QPixmap needs the application
    // object to exist already, so this cannot run during static initialisation.
    QPixmap picture(480, 200);
    picture.fill(QColor(0xF4, 0xF6, 0xF8));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x4A, 0x6F, 0x8F), 3));
    p.drawEllipse(QPoint(90, 100), 52, 52);
    p.drawEllipse(QPoint(90, 100), 28, 28);
    // The line is the outer circle's diameter: centre 90 less and plus radius 52 gives 38 and 142.
    // Moving or resizing the circle means recomputing both ends.
    p.drawLine(38, 100, 142, 100);
    QFont title = p.font();
    title.setPointSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x2C, 0x3E, 0x50));
    p.drawText(QRect(160, 55, 310, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Diagnostic Imaging"));
    // This copies the painter's current font, which is the bold title font by now, so size and
    // weight both have to be set back for the smaller line.
    QFont sub = p.font();
    sub.setPointSize(10);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(160, 100, 310, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Radiology department workstation"));
    return picture;
}

} // namespace

// Sets up the whole window in one pass. The builders come before wireCommands and
// designFeeCommands, so handlers are attached to controls that already have their place and
// starting state.
void frmMain::Design()
{
    SetCaption(QStringLiteral("Diagnostic Imaging"));
    // The whole screen, also where no window manager maximises it.
    Move(0, 0, std::max(15360.0, platform::ScreenWidth()), std::max(11520.0, platform::ScreenHeight()));
    SetWindowState(platform::vbMaximized);
    // With key preview the form gets key presses ahead of the control that has the focus, so keys
    // can be handled in one place for the window.
    SetKeyPreview(true);
    designTopBar();
    designMaintenance();
    designRequestPanel();
    designSurface();
    designTimers();
    designMenus();
    wireCommands();
    // Assigns the Click handlers of cmdSlip, DoctorPF, btnRequestEntry and mnuPFStat. It runs
    // after wireCommands, so a handler set there for one of these four would be replaced here.
    designFeeCommands();
    registerRightsTargets();
}

// Fills Frame1 with three grey background shapes: Shape6 behind the main commands, shpMid behind
// the notice buttons, and shapeRight behind log-off and exit.
void frmMain::designTopBar()
{
    Frame1->Move(0, 0, 15360, 1000);
    Frame1->SetBorderStyle(0);

    shpMid->SetContainer(Frame1);
    shpMid->Move(5580, 60, 7040, 880);
    shpMid->SetBackStyle(1);
    shpMid->SetShapeBackColor(0xF2F2F2);
    shpMid->SetBorderColor(0xC0C0C0);
    shpMid->SetShape(4);

    static const char *const mainCaptions[] = {"&Results", "Re&quest", "&Maintenance", "Reports"};
    for (int i = 0; i < 4; ++i) {
        cmdMain(i)->SetContainer(Frame1);
        // The step of 1360 leaves a gap of 60 between buttons 1300 wide. The fourth starts at 120
        // + 3 * 1360 = 4200 and ends at 5500, just inside Shape6, whose right edge is 5520.
        textButton(cmdMain(i), QString::fromLatin1(mainCaptions[i]), 120 + i * 1360, 120, 1300, 760);
        cmdMain(i)->SetFontBold(true);
        // Without tracking, Qt reports pointer movement over a button only while a mouse button is
        // held down.
        cmdMain(i)->setMouseTracking(true); // the panels follow the pointer
    }

    // The notice buttons, two rows beside the main commands.
    struct Notice {
        platform::CommandButton *button;
        const char *caption;
        int col, row;
    };
    // Column and row are grid positions, not measures. Column 3 starts at 5700 + 3 * 1740 = 10920
    // and ends at 12620, exactly the right edge of shpMid as designed, so a fifth column would
    // need a wider shape. In spite of its prefix, lblRequest is a command button.
    const Notice notices[] = {
        {btnRequestStat, "Request Status", 0, 0},
        {cmdPendingReq, "Pending Requests", 1, 0},
        {cmdScheduledRequests, "Scheduled Exams", 2, 0},
        {cmdPrepaid, "Prepaid Requests", 3, 0},
        {cmdAppoint, "Appoint- ments", 0, 1},
        {cmdPackage, "Package Charges", 1, 1},
        {lblRequest, "Print Requests", 2, 1},
    };
    for (const auto &n : notices) {
        n.button->SetContainer(Frame1);
        textButton(n.button, QString::fromLatin1(n.caption), 5700 + n.col * 1740, 120 + n.row * 390, 1700,
                   360);
        n.button->SetBackColor(kNoticeBack);
    }
    // btnRequestStat is left out of this list and so is the one notice button not hidden here. The
    // others keep their grid places while hidden, so showing one later does not shift its
    // neighbours.
    for (auto *hidden : {cmdPackage.get(), cmdScheduledRequests.get(), cmdAppoint.get(), lblRequest.get(),
                         cmdPendingReq.get(), cmdPrepaid.get()})
        hidden->SetVisible(false);

    shapeRight->SetContainer(Frame1);
    shapeRight->Move(12660, 60, 2500, 880);
    shapeRight->SetBackStyle(1);
    shapeRight->SetShapeBackColor(0xF2F2F2);
    shapeRight->SetBorderColor(0xC0C0C0);
    shapeRight->SetShape(4);

    Shape6->SetContainer(Frame1);
    Shape6->Move(60, 60, 5460, 880);
    Shape6->SetBackStyle(1);
    Shape6->SetShapeBackColor(0xF2F2F2);
    Shape6->SetBorderColor(0xC0C0C0);
    Shape6->SetShape(4);
    // The shapes share Frame1 with the buttons, so they are sent to the bottom of the stacking
    // order; otherwise a filled shape could cover the buttons it is meant to frame.
    Shape6->lower();
    shpMid->lower();
    shapeRight->lower();

    Line2->SetContainer(Frame1);
    Line2->SetPoints(12560, 120, 12560, 880);
    Line2->SetBorderColor(0xA0A0A0);

    cmdLogOff->SetContainer(Frame1);
    textButton(cmdLogOff, QStringLiteral("Log &Off (Alt+O)"), 12760, 120, 1500, 330);
    cmdLock->SetContainer(Frame1);
    textButton(cmdLock, QStringLiteral("Lock (Ctrl+L)"), 12760, 480, 1500, 330);
    // cmdLock and cmdExit have the same rectangle, which works as long as one of them is hidden.
    // Form_Resize gives both the same left edge, so the sharing survives a resize. Code that shows
    // cmdLock has to deal with cmdExit in the same step.
    cmdLock->SetVisible(false);
    cmdLock->SetEnabled(false);
    cmdExit->SetContainer(Frame1);
    textButton(cmdExit, QStringLiteral("E&xit(Alt+X)"), 12760, 480, 1500, 330);
}

// Lays out the maintenance panel as three groups: build file at the top left, transactions at the
// top right and other options across the bottom. The groups are placed relative to pctMaintenance,
// so moving or hiding that one panel takes them along.
void frmMain::designMaintenance()
{
    pctMaintenance->Move(120, 1100, 12420, 6900);
    pctMaintenance->SetBorderStyle(1);
    pctMaintenance->SetBackColor(kFace);
    pctMaintenance->SetVisible(false);

    // Build file.
    pctBuildFile->SetContainer(pctMaintenance);
    pctBuildFile->Move(60, 60, 6000, 3000);
    pctBuildFile->SetBorderStyle(1);
    // Header bands of the three groups.
    Shape2->SetContainer(pctBuildFile);
    Shape2->Move(0, 0, 6000, 420);
    Shape2->SetBorderColor(0xC0C0C0);
    Shape2->SetBackStyle(1);
    Shape2->SetShapeBackColor(0xE6E6E6);
    // The heading label lies on this band, so the band has to stay at the back of the group.
    Shape2->lower();
    lblBuildFile->SetContainer(pctBuildFile);
    lblBuildFile->SetCaption(QStringLiteral("Build File"));
    lblBuildFile->SetFontBold(true);
    lblBuildFile->Move(120, 60, 3000, 300);
    struct Tool {
        platform::CommandButton *button;
        QStyle::StandardPixmap icon;
        // An index into the Label1 control array, not a position in the table. Reordering rows is
        // harmless, but each index has to stay unique across both tool tables and differ from 4,
        // which is set separately below.
        int label;
        const char *caption;
    };
    const Tool build[] = {
        {btnExam, QStyle::SP_FileDialogDetailedView, 6, "Exams/Charges"},
        {btnInterpretation, QStyle::SP_FileDialogContentsView, 7, "Interpretation"},
        {btnDefault, QStyle::SP_DirHomeIcon, 9, "Doctor Tagging"},
        {btnFilms, QStyle::SP_DriveCDIcon, 8, "Films"},
        {cmdVerifyRights, QStyle::SP_DialogApplyButton, 12, "Verify Rights"},
    };
    for (size_t i = 0; i < std::size(build); ++i) {
        build[i].button->SetContainer(pctBuildFile);
        Label1(build[i].label)->SetContainer(pctBuildFile);
        pictureButton(build[i].button, build[i].icon, Label1(build[i].label),
                      QString::fromLatin1(build[i].caption), 320 + static_cast<double>(i) * 1150, 600);
        // Repeats the place pictureButton chose, since 170 is 320 - 150 and 1360 is 600 + 760, but
        // raises the height from 420 to 620 to give wrapped captions more room. It has to follow
        // pictureButton, which would otherwise set the smaller height again.
        Label1(build[i].label)->Move(170 + static_cast<double>(i) * 1150, 1360, 1200, 620);
    }
    btnExam->SetEnabled(false);

    // Transactions.
    Frame2->SetContainer(pctMaintenance);
    Frame2->SetCaption(QStringLiteral("Transactions"));
    Frame2->Move(6180, 60, 6180, 3000);
    const Tool transactions[] = {
        {btnCancellation, QStyle::SP_DialogCancelButton, 0, "Request Cancellation"},
        {btnAssessmentStatus, QStyle::SP_FileDialogInfoView, 3, "Assessment Status"},
        {btnDischargePatient, QStyle::SP_ArrowRight, 5, "Discharge Notice"},
        {btnRequestEntry, QStyle::SP_FileIcon, 11, "Manual Posting"},
        {btnWaste, QStyle::SP_TrashIcon, 2, "Film Inventory"},
        {btnAdjust, QStyle::SP_BrowserReload, 1, "Film Adjustment"},
    };
    for (size_t i = 0; i < std::size(transactions); ++i) {
        transactions[i].button->SetContainer(Frame2);
        Label1(transactions[i].label)->SetContainer(Frame2);
        const double left = 600 + static_cast<double>(i % 3) * 2000;
        // The division is done on whole numbers before the cast, so i = 5 gives row 1 and a top of
        // 360 + 1320 = 1680. Casting i first would give 1.67 rows and a slanting grid.
        const double top = 360 + static_cast<double>(i / 3) * 1320;
        pictureButton(transactions[i].button, transactions[i].icon, Label1(transactions[i].label),
                      QString::fromLatin1(transactions[i].caption), left, top);
        // Widens the caption from 1200 to 1800 for the longer texts. Starting 450 left of the
        // button keeps it centred at left + 450, and the column step of 2000 leaves 200 between
        // neighbouring captions.
        Label1(transactions[i].label)->Move(left - 450, top + 760, 1800, 420);
    }
    // Starts disabled. The handler that designFeeCommands gives it, which opens the back-log
    // window, can be reached by a click once other code enables the button.
    btnRequestEntry->SetEnabled(false);
    btnRequestStatus->SetContainer(Frame2);
    btnRequestStatus->Move(5200, 2500, 720, 300);
    btnRequestStatus->SetVisible(false);
    Label1(4)->SetContainer(Frame2);
    Label1(4)->SetCaption(QStringLiteral("Request Status"));
    Label1(4)->SetVisible(false);

    // Other options.
    pctOtherOptions->SetContainer(pctMaintenance);
    pctOtherOptions->Move(60, 3140, 12300, 3640);
    pctOtherOptions->SetBorderStyle(1);
    Shape4->SetContainer(pctOtherOptions);
    Shape4->Move(0, 0, 12300, 420);
    Shape4->SetBorderColor(0xC0C0C0);
    Shape4->SetBackStyle(1);
    Shape4->SetShapeBackColor(0xE6E6E6);
    Shape4->lower();
    lblOtherOptions->SetContainer(pctOtherOptions);
    lblOtherOptions->SetCaption(QStringLiteral("Other Options"));
    lblOtherOptions->SetFontBold(true);
    lblOtherOptions->Move(120, 60, 3000, 300);
    struct Option {
        platform::CommandButton *button;
        const char *caption;
    };
    const Option options[] = {
        {cmdDeleteResult, "Cancel Result"},
        {cmdUserlogs, "User Logs"},
        {cmdAppointment, "Scheduling"},
        {cmdReceivableEntry, "&Receivable Entry"},
        {cmdUserRights, "&User Access Rights"},
        {cmdCensus, "&Inpatient Census"},
        {cmdFileNumbers, "&File Numbers Inquiry"},
        {cmdLedger, "Patient's &Ledger"},
        {cmdSlip, "Slip &Verification"},
        {cmdDuplicate, "Charge Slip &Duplicate"},
        {cmdWalkInUpdate, "&Walk-in Master File"},
    };
    for (size_t i = 0; i < std::size(options); ++i) {
        options[i].button->SetContainer(pctOtherOptions);
        textButton(options[i].button, QString::fromLatin1(options[i].caption),
                   300 + static_cast<double>(i % 3) * 4000, 600 + static_cast<double>(i / 3) * 560, 3700);
    }
    // Hidden after the grid is laid out, so their places, the third column of the first two lines,
    // stay empty instead of being closed up.
    cmdAppointment->SetVisible(false);
    cmdCensus->SetVisible(false);
}

// Lays out the request panel at the same top left corner as the maintenance panel's designed
// place. Both start hidden, and showing the two together would make them overlap.
void frmMain::designRequestPanel()
{
    pctRequest->Move(120, 1100, 9420, 4800);
    pctRequest->SetBorderStyle(1);
    pctRequest->SetBackColor(kFace);
    pctRequest->SetVisible(false);

    // Three bands: ward supplies, patient charges, cash; the films group
    // below them lengthens the bands when the films panel is on.
    platform::Shape *bands[] = {Shape1, Shape5, Shape3};
    for (int i = 0; i < 3; ++i) {
        bands[i]->SetContainer(pctRequest);
        // Three bands 3040 wide at a step of 3100 end at 9300, inside the panel's 9420. The entry
        // buttons below use the same step, so the two have to be changed together.
        bands[i]->Move(60 + i * 3100, 60, 3040, 2925);
        bands[i]->SetBackStyle(1);
        bands[i]->SetShapeBackColor(0xF7F1EA);
        bands[i]->SetBorderColor(kBand);
        bands[i]->lower();
    }
    struct Entry {
        platform::CommandButton *button;
        const char *caption;
        int band, row;
    };
    // The keys named in these captions are plain text. The shortcuts themselves are set on the
    // matching entries in designMenus, so a changed key has to be changed in both places.
    const Entry entries[] = {
        {btnPHRequest, "&Pharmacy Request (F2)", 0, 0}, {btnCSRequest, "CSR Request (F3)", 0, 1},
        {btnInRequest, "IPD Request Entry(F4)", 1, 0},  {cmdCharge, "OUTPATIENT (ER,HMO)  (F5)", 1, 1},
        {btnAssessment, "CASH Px Trans (F6)", 2, 0},
    };
    for (const auto &e : entries) {
        e.button->SetContainer(pctRequest);
        // A button starts 140 inside its band, at 200 against 60, and with a width of 2760 leaves
        // 140 on the right as well. Row 1 ends at 300 + 1200 + 900 = 2400, above the films group
        // at 3120.
        textButton(e.button, QString::fromLatin1(e.caption), 200 + e.band * 3100, 300 + e.row * 1200, 2760,
                   900);
    }

    Shape7->SetContainer(pctRequest);
    Shape7->Move(60, 4680, 9300, 60);
    Shape7->SetBorderColor(kBand);
    Shape7->SetBackStyle(1);
    Shape7->SetShapeBackColor(kBand);

    // The films group stands in the first band, under its entries: laid
    // across the three bands it would run over their edges.
    Frame3->SetContainer(pctRequest);
    Frame3->SetCaption(QStringLiteral("Films"));
    Frame3->Move(200, 3120, 2760, 1380);
    btnBorrow->SetContainer(Frame3);
    textButton(btnBorrow, QStringLiteral("&Borrow/Return"), 120, 300, 2520, 450);
    btnBorrowedFilmsStatus->SetContainer(Frame3);
    textButton(btnBorrowedFilmsStatus, QStringLiteral("&Status"), 120, 820, 2520, 450);

    // The side panel nobody shows.
    Picture1->Move(11200, 1100, 3000, 3600);
    Picture1->SetBorderStyle(1);
    Picture1->SetVisible(false);
    const std::pair<platform::CommandButton *, const char *> side[] = {
        {Command1, "Admitted ER"},   {Command2, "Examination"},  {Command3, "Form Formats"},
        {Command4, "Result"},        {Command5, "ZORP Reports"}, {Command6, "Revenues"},
        {cmdSchedules, "Schedules"},
    };
    for (size_t i = 0; i < std::size(side); ++i) {
        side[i].first->SetContainer(Picture1);
        textButton(side[i].first, QString::fromLatin1(side[i].second), 120,
                   120 + static_cast<double>(i) * 480, 2700, 420);
    }
}

// Sets up what lies on the form outside the two panels: the background picture and photo, the
// holiday notice, two text lines and the status bar.
void frmMain::designSurface()
{
    Picture2->Move(5280, 4260, 7200, 3000);
    Picture2->SetBorderStyle(0);
    Picture2->SetPicture(builtInPicture());
    Picture2->SetVisible(false);
    // Takes the same rectangle as Picture2. Form_Resize centres the two by separate but equal
    // rules, so they stay on top of each other.
    imgPhoto->Move(5280, 4260, 7200, 3000);
    // Behind the panels that open over them.
    Picture2->lower();
    // Lowered after Picture2, so it ends up beneath it: when Picture2 is shown, it covers the
    // photo.
    imgPhoto->lower();

    lblHoliday->SetCaption(QStringLiteral("Holiday Mark-up Enabled"));
    lblHoliday->Move(120, 8400, 8000, 480);
    lblHoliday->SetFontSize(14);
    lblHoliday->SetFontBold(true);
    lblHoliday->SetForeColor(0x0000C0);
    lblHoliday->SetVisible(false);

    lblverse->Move(8400, 8400, 6800, 300);
    lblverse->SetAlignment(platform::vbRightJustify);
    lblSay->Move(8400, 8760, 6800, 300);
    lblSay->SetAlignment(platform::vbRightJustify);

    fraBottom->Move(0, 10260, 15360, 360);
    fraBottom->SetBorderStyle(0);
    fraBottom->SetBackColor(kStatusBack);
    struct Status {
        platform::Label *label;
        const char *caption;
        double left, width;
    };
    // The fields join without gaps: each left is the previous left plus width, and the last ends
    // at 10200 + 5160 = 15360, the bar's designed width. Form_Resize lets lblOthers take up the
    // difference when the window is wider or narrower.
    const Status status[] = {
        {lblCaption, "", 0, 1200}, {lblUser, " User : ", 1200, 3000}, {lblServer, "", 4200, 2400},
        {lblDate, "", 6600, 3600}, {lblOthers, "", 10200, 5160},
    };
    for (const auto &s : status) {
        s.label->SetContainer(fraBottom);
        s.label->SetCaption(QString::fromLatin1(s.caption));
        s.label->Move(s.left, 30, s.width, 300);
        s.label->SetBackStyle(1);
        s.label->SetBackColor(kStatusBack);
        s.label->SetForeColor(0xE0E0E0);
        // User or server names may contain an ampersand; with mnemonics on, it would be swallowed
        // and the next letter underlined.
        s.label->UseMnemonic = false;
    }
    // Has to come after the loop, which gives the labels the lighter text colour.
    lblCaption->SetForeColor(kStatusFore);
    lblCaption->SetAlignment(platform::vbCenter);
    lblCaption->SetToolTipText(QStringLiteral("Auto-Lock timer"));
}

// Intervals are in milliseconds, so the timers tick each second or each minute. Each one is
// disabled before it gets its interval, so none is running when wireTimers attaches the handlers.
void frmMain::designTimers()
{
    const std::pair<platform::Timer *, int> timers[] = {
        {tmrIdle, 1000},          {tmrTimer, 60000},       {tmrNotice, 60000},     {tmrAppointment, 60000},
        {tmrLight, 1000},         {tmrLightRequest, 1000}, {TimerLightAppt, 1000}, {tmrMerlin, 60000},
        {tmrHolidayNotice, 1000}, {tmrOPDComm, 60000},
    };
    for (const auto &[timer, interval] : timers) {
        timer->SetEnabled(false);
        timer->SetInterval(interval);
    }
    wireTimers();
}

// Builds the menu bar. Menus appear in the order of the AddMenu and Add calls, so moving a line or
// a list element moves the entry on screen.
void frmMain::designMenus()
{
    // Sets the caption, and a shortcut if one is given, then returns the same menu, so an entry
    // can be prepared and added in one expression. A caption of "-" stands for a separator line.
    auto item = [](platform::Menu *menu, const char *caption, const char *shortcut = nullptr) {
        menu->SetCaption(QString::fromLatin1(caption));
        if (shortcut) menu->SetShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        return menu;
    };

    AddMenu(item(mnuFileMaintanance, "&File"));
    for (auto *m :
         {item(mnuDefault, "Default Radiologist"), item(mnuPendingRequest, "Pending Request", "F7"),
          item(mnuRequestCancellation, "Request Cancellation", "F8"), item(mnuLock, "Lock Window", "Ctrl+L"),
          item(mnuRequestForm, "Request Form/Chargeslip Duplicate", "Ctrl+R"),
          item(mnuPatientLedger, "Patient Ledger"), item(mnuTat, "Build Radiology Turn Around Time"),
          item(mnuCancelResult, "Cancel Result"), item(mnuSetup, "Radiology Setup", "F12"),
          item(mnuChangeDefaultDept, "Change Default Department"), item(mnuUser, "User Settings"),
          item(mnuColorScheme, "Color Scheme"), item(mnuConsolidated, "Consolidated Patient Search"),
          item(mnuExit, "E&xit")})
        mnuFileMaintanance->Add(m);
    mnuPendingRequest->SetEnabled(false);
    mnuTat->SetVisible(false);
    mnuChangeDefaultDept->SetEnabled(false);
    mnuUser->SetVisible(false);
    mnuUser->SetEnabled(false);

    AddMenu(item(mnuInquiry, "Result Inquiry"));
    mnuInquiry->Add(item(mnuInquiryFree, "Free Typing Result "));
    mnuInquiry->Add(item(mnuInquiryFormatted, "Formatted Results"));
    mnuInquiryFree->SetEnabled(false);
    mnuInquiryFormatted->SetEnabled(false);
    // Hiding the top menu takes its two entries out of sight as well. They are also disabled one
    // by one, so showing the menu alone does not make them usable.
    mnuInquiry->SetVisible(false);

    AddMenu(item(mnuCharging, "&Request"));
    for (auto *m :
         {item(mnuAssessment, "Assessment Entry", "F6"), item(mnuOutPatient, "Out Patient Entry", "F5"),
          item(mnuInPatient, "In Patient Entry", "F4"), item(mnuPharmacyRequest, "Pharmacy Request", "F2"),
          item(mnuCSRRequest, "CSR Request", "F3"), item(mnuResultEntry, "Result Entry", "F11"),
          item(mnuSep01, "-"), item(mnuCreditMemo, "Credit Memo")})
        mnuCharging->Add(m);

    AddMenu(item(mnuOptions, "Options"));
    mnuOptions->Add(item(mnuOldReports, "Old Reports"));
    for (auto *m :
         {item(mnuReportAudit, "Audit Report"), item(mnuReportIncome, "Income Report"),
          item(mnuProfessional, "Professional Services Report"), item(mnuGrossIncome, "Gross Income Report"),
          item(mnuDailySummaryOPD, "Daily Summary of Charges (OPD)"), item(mnuSep03, "-"),
          item(mnuReportStat, "Statistical Summary"),
          item(mnuReportStatDoctor, "Statistical Summary by Referring Doctor"), item(mnuSep04, "-"),
          item(mnuDailyProfFees2, "Daily Summary of Professional Fees"),
          item(mnuDailyProfFees, "Professional Fees"), item(mnuUnPF, "Unsettled Professional Fees"),
          item(mnuReportDoctorContribution, "Doctor's Contribution Report"), item(mnuSep05, "-"),
          item(mnuDischargePF, "Patient Discharge List of Professional Fee Charges"),
          item(mnuDailyDischargeList, "Daily Discharge List"),
          item(mnuDischargeNotice, "List of Discharge Notices"), item(mnuSep06, "-"),
          item(mnuDiagnostic, "Diagnostic Log")})
        mnuOldReports->Add(m);
    mnuOptions->Add(item(mnuPFStat, "Professional Fee Status"));
    // Hides the old reports and the professional fee status along with the menu, since they hang
    // below it. Their own settings stay as they are, so showing mnuOptions brings them back.
    mnuOptions->SetVisible(false);

    AddMenu(item(cmdPF, "Professional Fee"));
    cmdPF->Add(item(DoctorPF, "Doctor PF"));
    cmdPF->Add(item(DoctorPFReport, "Doctor PF Report"));

    AddMenu(item(cmbTools, "Tools"));
    cmbTools->Add(item(cmbModifyRP, "Edit Reffering Physician"));
    cmbTools->Add(item(cmbCathAdd, "Add Consignment (CathLab)"));
    cmbTools->Add(item(inv, "Inventory"));
    // inv is an entry of the tools menu and a menu itself, so these two lines form a second level.
    inv->Add(item(cmdInventory, "Inventory Adjust Physical Count"));
    inv->Add(item(invConsign, "Inventory Add Consignment to Report"));

    AddMenu(item(cmbDp, "Doctor Title"));
}

// Shifts the panel right from its designed left of 120. With a width of 12420 it then ends at
// 14940, still inside the designed window width of 15360. Top, size and visibility are untouched.
void frmMain::PlaceMaintenancePanel()
{
    pctMaintenance->SetLeft(2520);
}

// Fits the bars, backgrounds and right-hand buttons to the current window size. Order matters in
// places: Frame1 gets its new width before the rules that read it, and cmdLogOff moves before
// Line2 is placed beside it.
void frmMain::Form_Resize()
{
    // Each rule stands alone: a minimised window makes some of them fail
    // and the others still apply.
    const double w = Width();
    const double h = Height();
    const auto attempt = platform::AttemptStep;
    // At the designed height this gives 11520 - 360 - 900 = 10260, the top set in designSurface.
    attempt([&] { fraBottom->SetTop(h - fraBottom->Height() - 900); });
    attempt([&] { fraBottom->SetWidth(w); });
    attempt([&] {
        // The last field gets what the other four leave: 15360 - 3000 - 1200 - 2400 - 3600 = 5160.
        // In a window narrower than those four together the result would be negative, hence the
        // floor at zero.
        lblOthers->SetWidth(std::max(0.0, w - lblUser->Width() - lblCaption->Width() - lblServer->Width() -
                                              lblDate->Width()));
    });
    attempt([&] { Frame1->SetWidth(w); });
    attempt([&] { shapeRight->SetLeft(Frame1->Width() - shapeRight->Width() - 200); });
    attempt([&] { shpMid->SetWidth(std::max(0.0, Frame1->Width() - shpMid->Left() - 500)); });
    attempt([&] { Picture2->SetTop(h / 2 - Picture2->Height() / 2); });
    attempt([&] { Picture2->SetLeft(w / 2 - Picture2->Width() / 2); });
    attempt([&] {
        // One left edge serves all three buttons, measured with cmdLock's width because they are
        // equally wide. At the designed width it is 15360 - 1500 - 1100 = 12760, as in
        // designTopBar.
        const double left = Frame1->Width() - cmdLock->Width() - 1100;
        cmdLogOff->SetLeft(left);
        cmdLock->SetLeft(left);
        cmdExit->SetLeft(left);
    });
    attempt([&] {
        Line2->SetPoints(cmdLogOff->Left() - 200, Line2->Y1(), cmdLogOff->Left() - 200, Line2->Y2());
    });
    attempt([&] { imgPhoto->SetLeft(w / 2 - imgPhoto->Width() / 2); });
    attempt([&] { imgPhoto->SetTop(h / 2 - imgPhoto->Height() / 2); });
}
