// The set-up window's layout: the modality strip, the section tabs and the
// local options beside them.
#include "setup/frmsetup.h"

#include "platform/forms/layout.h"
#include "platform/settings/settings.h"

#include <QApplication>
#include <QStyle>

using namespace platform;

namespace {
// Asks the application's current style for the picture, so the QApplication must exist before this
// runs. The 24 by 24 pixels equal 360 by 360 twips at 15 twips to the pixel, the size given below
// to Image1 and Image7.
QPixmap setupStandardIcon(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(24, 24);
}
} // namespace

// Builds the window from the outside in: the frames and tab controls on the form first, then the
// contents of their pages, then the handlers. Each half needs its tab control placed and split
// into pages before it can hang controls on them. wireDependencies comes last, when the controls
// it may tie together have their places and captions.
void frmSetup::Design()
{
    // The map holds plain pointers under control names, so it starts empty and no pointer from an
    // earlier layout is carried into this one.
    boxes_.clear();
    // The section's tabs on the left and the local options on the right
    // show whole, frame and all, on a screen of 1,024 by 768.
    FixedDialog(*this, QStringLiteral("Settings"), 15150, 9900);
    // A row gives the control, its container, left, top, width, height and, where it has one, a
    // caption; nullptr puts the control on the form itself. The left tabs end at 120 + 9000 = 9120
    // and the right ones start at 9240 and end at 15030, inside the dialog's 15150. Widening one
    // side means moving the other.
    Place({{Frame15, nullptr, 120, 60, 9000, 960, ""},
           {Label30, Frame15, 120, 180, 8700, 255,
            "           MODALITIES (select a modality to proceed on resettings)"},
           {SSTab1, nullptr, 120, 1140, 9000, 7500},
           {chkAddRevenue, nullptr, 120, 8820, 3700, 435, "Update Imaging Department  Settings"},
           {imgSave, nullptr, 3950, 8790, 480, 480},
           {lblAutoSave, nullptr, 4480, 8910, 1150, 255, "AUTOSAVE  "},
           {Command1, nullptr, 6200, 8820, 1300, 435, "SAVE"},
           {Command2, nullptr, 7700, 8820, 1300, 435, "CLOSE"},
           {SSTab2, nullptr, 9240, 60, 5790, 9200}});
    // The strip's buttons count from 1. Each takes a 720 step with a width of 700, so button 12
    // starts at 120 + 11 * 720 = 8040 and ends at 8740, still inside the 9000 wide frame.
    for (int i = 1; i <= 12; ++i) {
        optDepartment(i)->SetContainer(Frame15);
        optDepartment(i)->Move(120 + (i - 1) * 720, 540, 700, 315);
        // Only the first button shows at the start; the others keep their places and stay hidden
        // until they are made visible.
        optDepartment(i)->SetVisible(i == 1);
    }
    imgSave->SetPicture(setupStandardIcon(QStyle::SP_DialogSaveButton));
    imgSave->SetToolTipText(QStringLiteral("Save Settings"));
    designSectionTabs();
    designLocalOptions();

    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    Command1->Click = [this] { SaveSectionSetup(); };
    // The disk picture and the SAVE button share one routine, so a change to saving reaches both.
    imgSave->Click = [this] { SaveSectionSetup(); };
    // Closes directly, with no call to SaveSectionSetup on the way.
    Command2->Click = [this] { Unload(); };
    wireDependencies();
}

// Lays out the six pages of the section part. Positions are relative to the container:
// rbtnCashRate at 120, 300 in fraAssessRate, itself at 120, 1140, lands at 240, 1440 on the page.
// In the tables a frame's row stands before the rows of the controls inside it. Option buttons in
// one frame form one group, so moving a button to another frame changes which choices exclude each
// other.
void frmSetup::designSectionTabs()
{
    // The page count comes first, because the captions and the Page calls below use the indexes 0
    // to 5. Another tab needs this number, the caption list and the loop bound changed together.
    SSTab1->SetTabs(6);
    const char *const tabs[] = {"General", "Markups",       "Requests",
                                "Result",  "PACS Settings", "Reports Enablities"};
    for (int t = 0; t < 6; ++t)
        SSTab1->SetTabCaption(t, QString::fromLatin1(tabs[t]));
    // These pointers serve as containers in the tables below, so their order must follow the order
    // of the captions: index 1 is the page titled Markups, index 4 the one titled PACS Settings.
    QWidget *general = SSTab1->Page(0), *markups = SSTab1->Page(1), *requests = SSTab1->Page(2),
            *result = SSTab1->Page(3), *pacs = SSTab1->Page(4), *reports = SSTab1->Page(5);

    // The page has two columns, one from 120 to 4420 and one from 4540 to 8840. A doubled
    // ampersand in a caption shows as a single one; a lone ampersand would be taken as the mark of
    // a shortcut key.
    Place({{chkBGImage, general, 120, 120, 4300, 315, "Customize Main Window BG Image."},
           {chkLoginID, general, 120, 450, 4300, 315, "Login ID on Saving Item."},
           {chkColorScheme, general, 120, 780, 4300, 315, "Color Scheme"},
           {fraAssessRate, general, 120, 1140, 4300, 1800, "Assessment Rate"},
           {rbtnCashRate, fraAssessRate, 120, 300, 1950, 285, "Cash Rate(G)"},
           {rbtnOPDRate, fraAssessRate, 120, 630, 1950, 285, "OPD Rate (A)"},
           {rbtnSocRate, fraAssessRate, 120, 960, 1950, 285, "Socialized(BY Room)"},
           {fraCashBase, fraAssessRate, 2100, 240, 2080, 1440, "Evaluate by Patient Type"},
           {fraAgent, general, 120, 3000, 4300, 700, "Agent Settings"},
           {chkBonzi, fraAgent, 120, 300, 1250, 285, "Bonzi"},
           {chkMerlin, fraAgent, 1450, 300, 1250, 285, "Merlin"},
           {chkDictation, fraAgent, 2780, 300, 1400, 285, "Dictation"},
           {fraFileNo, general, 120, 3780, 4300, 2400, "File No. Setup"},
           {optPerSection, fraFileNo, 120, 300, 1950, 285, "Per Section"},
           {optAll, fraFileNo, 2150, 300, 1950, 285, "All Section"},
           {lblFileNo, fraFileNo, 120, 690, 1400, 255, "File No."},
           {txtFileNo, fraFileNo, 1600, 660, 1800, 315},
           {lblPrefix, fraFileNo, 120, 1050, 1400, 255, "Prefix"},
           {txtPrefix, fraFileNo, 1600, 1020, 1800, 315},
           {lblHMOFileNum, fraFileNo, 120, 1470, 900, 255, "HMO"},
           {txtHMOFileNum, fraFileNo, 1050, 1440, 800, 315},
           {lblCashFileNum, fraFileNo, 2150, 1470, 900, 255, "Cash"},
           {txtCashFileNum, fraFileNo, 3080, 1440, 800, 315},
           {lblMerovinFileNum, fraFileNo, 120, 1870, 900, 255, "Merovin"},
           {txtMerovinFileNum, fraFileNo, 1050, 1840, 800, 315},
           {fraCompany, general, 4540, 120, 4300, 2300, "Company Markup && Settings"},
           {rbtnCompanyEnabled, fraCompany, 120, 300, 1950, 285, "Enabled"},
           {rbtnCompanyDisabled, fraCompany, 120, 630, 1950, 285, "Disabled"},
           {rbtnRateH, fraCompany, 120, 960, 1950, 285, "Rate H"},
           {rbtnSocialized, fraCompany, 2150, 300, 1950, 285, "Socialized"},
           {optHmoRates, fraCompany, 2150, 630, 1950, 285, "HMORates"},
           {lblCompanyMarkup, fraCompany, 120, 1500, 1800, 255, "Company Mark-up"},
           {txtCompanyMarkup, fraCompany, 2000, 1470, 1500, 315},
           {chkUnifiedSection, general, 4540, 2520, 4300, 315, "Enable Unified Radiology Sections"},
           {chkByDepartment, general, 4540, 2880, 4300, 315, "By Modality Enabilities"},
           {fraByDepartment, general, 4540, 3240, 4300, 1950, ""}});
    // Captions and tips run in step with the indexes 0 to 2 of ChkCashBaseByPxType, so reordering
    // one list alone would put a tip on the wrong patient type.
    const char *const patientTypes[] = {"WALKIN", "OPD", "IPD"};
    const char *const patientTips[] = {"Evaluate RateA / RateG / byRoom on WALKIN?",
                                       "Evaluate RateA / RateG / byRoom on OPD ASSESSMENT?",
                                       "Evaluate RateA / RateG / byRoom on IPD ASSESSMENT?"};
    for (int i = 0; i < 3; ++i) {
        CheckBox *b = ChkCashBaseByPxType(i);
        b->SetContainer(fraCashBase);
        b->Move(120, 300 + i * 330, 1800, 285);
        b->SetCaption(QString::fromLatin1(patientTypes[i]));
        b->SetToolTipText(QString::fromLatin1(patientTips[i]));
    }
    // Eleven buttons fill rows of three, counted from 1. Button 5 gives 4 % 3 = 1 and 4 / 3 = 1,
    // so it sits at 1470, 660. Button 11 sits at 1470, 1500 and ends at 1815, within the frame's
    // 1950.
    for (int j = 1; j <= 11; ++j) {
        OptionButton *b = optByDepartment(j);
        b->SetContainer(fraByDepartment);
        b->Move(120 + ((j - 1) % 3) * 1350, 240 + ((j - 1) / 3) * 420, 1250, 315);
        // They start hidden and get no caption here, so whoever shows one must also give it its
        // text.
        b->SetVisible(false);
    }

    // Markups: six frames of a rate, an operator and (most) an exception.
    struct MarkUpFrame {
        Frame *frame;
        const char *caption;
        // The two boxes get the same place in each frame, the rate above the operator.
        TextBox *rate, *op;
        // Null where the frame has no exception box; the caption after it is then null as well.
        CheckBox *exception;
        const char *exceptionCaption;
        // Left, top and height vary by row of the table, while the width is a fixed 4300 in the
        // loop.
        double left, top, height;
    };
    // The position in this table is also the index of the frame's labels in lblRate and
    // lblOperator: fraStat has 0, fraLimit 3 and fraER 5. A row put in the middle would renumber
    // the labels after it. The tops step by 1830, which leaves 130 between frames 1700 high.
    const MarkUpFrame frames[] = {
        {fraStat, "STAT Mark-up", txtMarkupRate, txtStatOperator, chkExStat, "Exception from MU Limit", 120,
         120, 1700},
        {fraPortable, "Portable Mark-up", txtMrkupRate, txtOperator, chkExPortable, "Exception from MU Limit",
         4540, 120, 1700},
        {fraBeyond, "Beyond Regular Hours Mark-up", txtBRegHrsRate, txtBRegHrsOperator, chkExBeyond,
         "Exception from Mark-up Limit", 120, 1950, 1700},
        {fraLimit, "Mark-up Limit", txtMarkUpLimit, txtMarkUpLimitOperator, nullptr, nullptr, 4540, 1950,
         1700},
        {fraHoliday, "Holiday Mark-up", txtHoliday, txtHolidayOperator, chkExHoliday,
         "Exception from MU Limit", 120, 3780, 1700},
        {fraER, "ER Mark-up", txtERPatient, txtEROperator, chkExER, "Exception from MU Limit", 4540, 3780,
         1700},
    };
    int k = 0;
    for (const MarkUpFrame &f : frames) {
        f.frame->SetContainer(markups);
        f.frame->Move(f.left, f.top, 4300, f.height);
        f.frame->SetCaption(QString::fromLatin1(f.caption));
        // The rate box ends at 1200 + 900 = 2100, which leaves the right half of the frame free;
        // fraBeyond uses that room for its two time pickers.
        Place({{lblRate(k), f.frame, 120, 330, 1000, 255, "Rate"},
               {f.rate, f.frame, 1200, 300, 900, 315},
               {lblOperator(k), f.frame, 120, 730, 1000, 255, "Operator"},
               {f.op, f.frame, 1200, 700, 700, 315}});
        // The limit frame carries no exception box, so its null pointer must be skipped here.
        if (f.exception) Place({{f.exception, f.frame, 120, 1150, 4000, 315, f.exceptionCaption}});
        ++k;
    }
    // The pickers go into fraBeyond after the loop has placed that frame, level with its Rate and
    // Operator lines at 300 and 700. The note about zero rates sits at 5700, below the last
    // frames, which end at 3780 + 1700 = 5480.
    Place({{lblRegFrom, fraBeyond, 2250, 330, 450, 255, "From"},
           {dtRegFrom, fraBeyond, 2700, 300, 1450, 315},
           {lblRegTo, fraBeyond, 2250, 730, 450, 255, "To"},
           {dtRegTo, fraBeyond, 2700, 700, 1450, 315},
           {lblZeroRate, markups, 120, 5700, 8700, 255,
            "*Zero rate value on Markups signifies that mark-up is inactive/disabled."}});
    for (DatePicker *picker : {dtRegFrom.get(), dtRegTo.get()})
        picker->SetFormat(2);

    // Requests: two long switches across, the rest in two columns.
    Place({{fraRequests, requests, 120, 120, 8700, 4500, "Requests Options"},
           {chkAddNurseRequests, fraRequests, 120, 270, 8400, 315,
            "Allow additional requests to be inputed in the communication/pending requests."},
           {chkCancelRequestBy, fraRequests, 120, 600, 8400, 315,
            "Cancel Charged Request (by chargeslip / by item )"}});
    // The order here decides the place on the page: the first ten boxes fill the left column and
    // the next ten the right. The twenty entries use up both columns; one more would give n % 10 =
    // 0 again and land on top of chkSuppliesZero.
    const std::pair<CheckBox *, const char *> requestBoxes[] = {
        {chkReason, "Enforce Imaging Reason input."},
        {chkCompanyRates, "Allow company rates."},
        {chkOPDRequestForm, "Use OPD Request Form"},
        {chkCashRequestForm, "Allow Cash Patient Request Form printing."},
        {chkIPDRequestForm, "IPD Request Form Printing"},
        {chkAutoPrintForms, "Autoprinting of Slip and Request Form."},
        {chkFilm, "Films"},
        {chkFilmStockCard, "Films Stockcard"},
        {chkOutsideDoctors, "Enable Outside Doctors"},
        {chkSupplyNoPrice, "Exclude Supplies Price"},
        {chkSuppliesZero, "Zero-amount Supplies."},
        {chkAllowZeroOnHand, "Allow Zero On Hand"},
        {chkWalkIn, "Enable Walk-in Request Entry."},
        {chkClientForm, "Use Client Forms (Charge Slips)."},
        {chkItemPF, "Professional Fee per Item."},
        {chkItemReaderFee, "Reader Fee per Item."},
        {chkOPDRequesting, "Enable OPD Module Requesting"},
        {chkPrepaidRequests, "Enable Prepaid Requests"},
        {ChkSeparateCSforRF, "Separate CS for Reader Fee"},
        {ChkSchedPerExam, "Schedule per Exam"},
    };
    int n = 0;
    for (const auto &[b, caption] : requestBoxes) {
        b->SetContainer(fraRequests);
        // For chkClientForm n is 13, which gives the right column at 4440 and the top 960 + 3 *
        // 345 = 1995. The lowest boxes start at 4065 and end at 4380, inside the frame's 4500.
        b->Move(n < 10 ? 120 : 4440, 960 + (n % 10) * 345, 4200, 315);
        b->SetCaption(QString::fromLatin1(caption));
        ++n;
    }
    // Three frames of equal width stand side by side, 90 apart, under the options frame that ends
    // at 4620. Pending and Draft have a frame to themselves, so choosing one clears the other and
    // touches no other choice on the page.
    Place({{fraMerovin, requests, 120, 4750, 2840, 1400, "Merovin (Rate F)"},
           {chkMerovinIn, fraMerovin, 120, 270, 2600, 315, "Admitted Patients."},
           {chkMerovinOut, fraMerovin, 120, 600, 2600, 315, "Regular Patients."},
           {chkMerovinCash, fraMerovin, 120, 930, 2600, 315, "Assessment."},
           {fraERRate, requests, 3050, 4750, 2840, 1400, "ER (Rate B)"},
           {chkERIn, fraERRate, 120, 270, 2600, 315, "Admitted Patients."},
           {chkEROut, fraERRate, 120, 600, 2600, 315, "Regular Patients"},
           {chkERCash, fraERRate, 120, 930, 2600, 315, "Assessment."},
           {fraCancel, requests, 5980, 4750, 2840, 1400, "Allow Cancel"},
           {optCancelStatusPending, fraCancel, 120, 300, 2600, 285, "Pending"},
           {optCancelStatusDraft, fraCancel, 120, 630, 2600, 285, "Draft"}});
    fraCancel->SetToolTipText(QStringLiteral("allow cancellation of request by status"));

    Place({{fraResults, result, 120, 120, 8700, 5300, "Results Options"}});
    // Listed from top to bottom as they appear in the frame's single column.
    const std::pair<CheckBox *, const char *> resultBoxes[] = {
        {chkResultsUpdateByRad, "Results are only verifiied by Radiologist."},
        {chkThumbPrint, "Verify by thumb print"},
        {chkPassword, "Login Password."},
        {chkResultDLL, "Use Result Entry DLL."},
        {chkNarrative, "Narrative Result (use newer version.)"},
        {chkFormatted, "Results in Multiple Formats."},
        {chkSelectFormat, "Select Format on Result Entry."},
        {chkSignature, "Allow electronic signature."},
        {chkReasonEdit, "Enforce reason for editing of result"},
        {chkEditSameUser, "Edit && Verify Result by other Radiologist"},
        {chkDraftBySameUser, "Print draft result by same user"},
    };
    // The counter is reused from the Requests page, where it ended at 20; without the reset this
    // column would start far below its frame.
    n = 0;
    for (const auto &[b, caption] : resultBoxes) {
        b->SetContainer(fraResults);
        // The eleventh box has n = 10 and ends at 300 + 3600 + 315 = 4215, just above the edit
        // count at 4350. A twelfth would start at 4260 and run into that line.
        b->Move(120, 300 + n * 360, 8400, 315);
        b->SetCaption(QString::fromLatin1(caption));
        ++n;
    }
    // Kestra and Siemens sit on the page itself and not in a frame, so the page is what groups
    // them. Another option button placed straight on this page would join their choice.
    Place({{lblResultEdit, fraResults, 120, 4380, 2400, 255, "No. of Result Edits:"},
           {txtResultEdit, fraResults, 2600, 4350, 1000, 315},
           {chkEnablePACS, pacs, 120, 200, 3000, 315, "ENABLE"},
           {optKestra, pacs, 120, 600, 3000, 285, "Kestra"},
           {optSiemens, pacs, 120, 950, 3000, 285, "Siemens"},
           {chkAutoPacs, pacs, 120, 1400, 3000, 315, "Auto Show PACS"},
           {fraReportClass, reports, 120, 120, 8700, 5800, "Report Classification Code"},
           {grdReportClass, fraReportClass, 120, 300, 8400, 5300}});
}

// Lays out the right-hand part, gives its boxes their starting texts and wires its own buttons, so
// Design adds no handlers for these. The first page holds the options of the forms, the second the
// workstation, the numbered settings and the picture preview.
void frmSetup::designLocalOptions()
{
    SSTab2->SetTabs(2);
    SSTab2->SetTabCaption(0, QStringLiteral("Local Options"));
    SSTab2->SetTabCaption(1, QStringLiteral("Workstation && Features"));
    QWidget *local = SSTab2->Page(0), *station = SSTab2->Page(1);
    // The preview's rows come last. Running from 1470 to 5470 on the station page, it lies across
    // fraMainForm, fraStation and fraFeatures, so it can share the page with them only while it is
    // hidden. Its two small pictures are placed inside it and so come and go with it.
    Place({{fraEmail, local, 120, 120, 5500, 2500, "[Emailing Server Settings]"},
           {lblSender, fraEmail, 120, 330, 1600, 255, "Sender"},
           {txtSender, fraEmail, 1750, 300, 3600, 315},
           {lblSubject, fraEmail, 120, 730, 1600, 255, "Default Subject"},
           {txtDefaultSubject, fraEmail, 1750, 700, 3600, 315},
           {lblMessage, fraEmail, 120, 1130, 1600, 255, "Default Message"},
           {txtDefaultMessage, fraEmail, 1750, 1100, 3600, 800},
           {cmdSMSEmailUpdate, fraEmail, 2850, 1980, 2500, 400, "Update Email Settings"},
           {chkRequestStatus, local, 120, 2700, 5500, 315, "Enable All-Date searching at Request Status"},
           {chkEditProcPrice, local, 120, 3030, 5500, 315, "Enable Update Procedure/Exam Price Command"},
           {fraForResult, local, 120, 3400, 5500, 1000, "For-Result Monitoring Form"},
           {chkAllDateSearchRequest, fraForResult, 120, 270, 5200, 315, "Enable -ALL DATE- Search"},
           {chkExcludeTaggedSupply, fraForResult, 120, 600, 5200, 315,
            "Exclude tagged isSupply(from build_file)"},
           {fraPending, local, 120, 4450, 5500, 700, "Pending Requests Form Settings"},
           {chkPendingRequest, fraPending, 120, 300, 5200, 315, "Auto Load PENDING REQUESTS"},
           {fraResultForm, local, 120, 5200, 5500, 2600, "Result/Reporting Form Settings"},
           {cmdDeleteResult, fraResultForm, 120, 270, 3800, 400, "[Administrator] - Cancel Result"},
           {chkLineBreak, fraResultForm, 120, 730, 5200, 315, "Show line break indicator at result entry"},
           {chkResultDirectPrint, fraResultForm, 120, 1060, 5200, 315, "Result Direct Printing"},
           {lblPrintCopies, fraResultForm, 120, 1440, 3900, 255, "*Result Print Copies"},
           {txtPrintCopies, fraResultForm, 4100, 1410, 1000, 315},
           {lblTotalLineBreaks, fraResultForm, 120, 1800, 3900, 255,
            "*Total Line Breaks per Page (Result Entry)"},
           {txtTotalLineBreaks, fraResultForm, 4100, 1770, 1000, 315},
           {chkAutoClose, fraResultForm, 120, 2150, 5200, 315, "Enable auto close PACS image viewer"},

           {fraMainForm, station, 120, 120, 5500, 2300, "Main Form Settings"},
           {chkPatientList, fraMainForm, 120, 270, 5200, 315, "Enable Radiologist Patient List exporting"},
           {chkServer, fraMainForm, 120, 600, 5200, 315, "Show Server Name"},
           {chkDisAbleNotice, fraMainForm, 120, 930, 5200, 315, "Enable notice/(BONZI && MERLIN)"},
           {cmdAddPicture, fraMainForm, 120, 1300, 2600, 400, "Upload Main B.G."},
           {lblIdleTime, fraMainForm, 120, 1850, 3900, 255, "*Auto Lock Time (0 - Disable)"},
           {txtIdleTime, fraMainForm, 4100, 1820, 800, 315},
           {fraStation, station, 120, 2500, 5500, 1750, ""},
           {chkResultEntry, fraStation, 120, 200, 5200, 315, "Register Unit for RESULT ENTRY"},
           {chkCharging, fraStation, 120, 530, 5200, 315, "Register unit for EXAM CHARGING"},
           {chkPrevResults, fraStation, 120, 860, 5200, 315, "Register unit to ACCESS PREVIOUS RESULTS"},
           {cmdRegister, fraStation, 3100, 1230, 2250, 400, "Save to database"},
           {fraFeatures, station, 120, 4350, 5500, 4300, "Other Features Available"},
           {grdFeatures, fraFeatures, 120, 300, 5250, 3000},
           {lblCaption, fraFeatures, 120, 3400, 5250, 255, ""},
           {lblSetValue, fraFeatures, 120, 3780, 700, 255, "Value :"},
           {txtSet, fraFeatures, 850, 3750, 2800, 315},
           {cmdSaveFeature, fraFeatures, 3800, 3720, 1550, 400, "Save"},

           {pctPreview, station, 60, 1470, 5000, 4000},
           {lblPreview, pctPreview, 0, 0, 5000, 300, "Preview"},
           {imgPhoto, pctPreview, 60, 360, 4860, 3200},
           {Image1, pctPreview, 4080, 3620, 360, 360},
           {Image7, pctPreview, 4560, 3620, 360, 360}});
    txtDefaultMessage->SetMultiLine(true);
    // These are starting texts only. The update button stores whatever the boxes hold at the
    // moment of the click.
    txtSender->SetText(QStringLiteral("radiology@quillmeremedical.example"));
    txtDefaultMessage->SetText(QStringLiteral(
        "Attached is your result as a PDF file. To open it you need a PDF reader, which can be "
        "downloaded free of charge."));
    txtPrintCopies->SetText(QStringLiteral("1"));
    txtIdleTime->SetText(QStringLiteral("0"));
    // All three colour parts are equal, so this is a grey whichever way the bytes are ordered.
    lblPreview->SetBackColor(0xC0C0C0);
    // Scales the chosen picture to the 4860 by 3200 box, so a large photo is seen whole but may
    // look out of proportion.
    imgPhoto->SetStretch(true);
    // Image1 and Image7 are plain pictures acting as buttons; the icons are all that tells the
    // user which one stores and which one closes.
    Image1->SetPicture(setupStandardIcon(QStyle::SP_DialogSaveButton));
    Image7->SetPicture(setupStandardIcon(QStyle::SP_DialogCloseButton));
    pctPreview->SetBorderStyle(1);
    pctPreview->SetVisible(false);
    // With no fixed column, the first column is ordinary data that can be selected and scrolled
    // like the rest.
    grdFeatures->SetFixedCols(0);
    // The button starts disabled although its click is wired below, so enabling it is all that is
    // needed to put it to use.
    cmdAddPicture->SetEnabled(false);

    // The write is passed as a function so that keptLocally can run it and tell the user if it
    // fails. Its answer is dropped because nothing follows that depends on it. Sender, subject and
    // message go in one call under the same section.
    cmdSMSEmailUpdate->Click = [this] {
        keptLocally([this] {
            SaveSettings(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("SMSEMAIL"),
                         {{QStringLiteral("EMAILSENDER"), txtSender->Text()},
                          {QStringLiteral("DEFAULTSUBJECT"), txtDefaultSubject->Text()},
                          {QStringLiteral("DEFAULTBODY"), txtDefaultMessage->Text()}});
        });
    };
    cmdRegister->Click = [this] { cmdRegister_Click(); };
    cmdSaveFeature->Click = [this] { cmdSaveFeature_Click(); };
    grdFeatures->Click = [this] { grdFeatures_Click(); };
    cmdAddPicture->Click = [this] { cmdAddPicture_Click(); };
    Image1->Click = [this] { SavePhoto(); };
    // Only hides the panel: the picture in it and the remembered path are left as they were, and
    // nothing is stored.
    Image7->Click = [this] { pctPreview->SetVisible(false); };
    cmdDeleteResult->Click = [this] { cmdDeleteResult_Click(); };
    // The idle-lock minutes are the institution's; the box takes keys and
    // keeps them to itself.
    txtIdleTime->KeyPress = [](int &) {};
}
