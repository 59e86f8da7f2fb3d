#pragma once
// The main window: the whole start-up runs in its load (log-in, institution
// record, numbered settings, components, section set-up, caption, holiday,
// timers), it keeps the command panels, menus and timers of the department,
// and its unload ends the program.
//
// The code is split by concern: frmmain_design.cpp (controls and layout),
// frmmain_startup.cpp (load, components, unload, exit), frmmain_login.cpp
// (log-in, user set-up, log-off, re-identification, timers switch),
// frmmain_section.cpp (section display, title, holiday), frmmain_keys.cpp
// (keys), frmmain_commands.cpp (the command buttons and menu entries),
// frmmain_timers.cpp (timers and polls) and frmmain_notices.cpp (the
// assistant characters' notices).

#include "common/state.h"
#include "components/agent.h"
#include "platform/forms/forms.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class frmMain : public platform::Form {
    RAD_FORM(frmMain)
public:
    // --- Top bar ------------------------------------------------------------
    RAD_CONTROL(PictureBox, Frame1);
    RAD_CONTROL_ARRAY(CommandButton, cmdMain); // 0 Results, 1 Request, 2 Maintenance, 3 Reports
    RAD_CONTROL(CommandButton, cmdPackage);
    RAD_CONTROL(CommandButton, cmdScheduledRequests);
    RAD_CONTROL(CommandButton, cmdAppoint);
    RAD_CONTROL(CommandButton, lblRequest);
    RAD_CONTROL(CommandButton, cmdPendingReq);
    RAD_CONTROL(CommandButton, btnRequestStat);
    RAD_CONTROL(CommandButton, cmdPrepaid);
    RAD_CONTROL(CommandButton, cmdLogOff);
    RAD_CONTROL(CommandButton, cmdLock);
    RAD_CONTROL(CommandButton, cmdExit);
    RAD_CONTROL(Shape, shpMid);
    RAD_CONTROL(Shape, shapeRight);
    RAD_CONTROL(Line, Line2);

    // --- Maintenance panel ----------------------------------------------------
    RAD_CONTROL(PictureBox, pctMaintenance);
    RAD_CONTROL(PictureBox, pctBuildFile);
    RAD_CONTROL(Label, lblBuildFile);
    RAD_CONTROL(CommandButton, btnExam);
    RAD_CONTROL(CommandButton, btnInterpretation);
    RAD_CONTROL(CommandButton, btnDefault);
    RAD_CONTROL(CommandButton, btnFilms);
    RAD_CONTROL(CommandButton, cmdVerifyRights);
    RAD_CONTROL(PictureBox, pctOtherOptions);
    RAD_CONTROL(Label, lblOtherOptions);
    RAD_CONTROL(CommandButton, cmdDeleteResult);
    RAD_CONTROL(CommandButton, cmdUserlogs);
    RAD_CONTROL(CommandButton, cmdAppointment);
    RAD_CONTROL(CommandButton, cmdReceivableEntry);
    RAD_CONTROL(CommandButton, cmdUserRights);
    RAD_CONTROL(CommandButton, cmdCensus);
    RAD_CONTROL(CommandButton, cmdFileNumbers);
    RAD_CONTROL(CommandButton, cmdLedger);
    RAD_CONTROL(CommandButton, cmdSlip);
    RAD_CONTROL(CommandButton, cmdDuplicate);
    RAD_CONTROL(CommandButton, cmdWalkInUpdate);
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(CommandButton, btnCancellation);
    RAD_CONTROL(CommandButton, btnAssessmentStatus);
    RAD_CONTROL(CommandButton, btnDischargePatient);
    RAD_CONTROL(CommandButton, btnRequestEntry);
    RAD_CONTROL(CommandButton, btnWaste);
    RAD_CONTROL(CommandButton, btnAdjust);
    RAD_CONTROL(CommandButton, btnRequestStatus);
    // Captions under the picture buttons: 0 Request Cancellation, 1 Film
    // Adjustment, 2 Film Inventory, 3 Assessment Status, 4 Request Status,
    // 5 Discharge Notice, 6 Exams/Charges, 7 Interpretation, 8 Films,
    // 9 Doctor Tagging, 11 Manual Posting, 12 Verify Rights.
    RAD_CONTROL_ARRAY(Label, Label1);
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Shape, Shape4);
    RAD_CONTROL(Shape, Shape6);
    RAD_CONTROL(Shape, Shape7);

    // --- Request panel --------------------------------------------------------
    RAD_CONTROL(PictureBox, pctRequest);
    RAD_CONTROL(CommandButton, btnPHRequest);
    RAD_CONTROL(CommandButton, btnCSRequest);
    RAD_CONTROL(CommandButton, btnInRequest);
    RAD_CONTROL(CommandButton, cmdCharge);
    RAD_CONTROL(CommandButton, btnAssessment);
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(CommandButton, btnBorrow);
    RAD_CONTROL(CommandButton, btnBorrowedFilmsStatus);
    // Background bands of the request panel's groups.
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Shape, Shape5);
    RAD_CONTROL(Shape, Shape3);

    // --- Side panel (never shown) ---------------------------------------------
    RAD_CONTROL(PictureBox, Picture1);
    RAD_CONTROL(CommandButton, Command1);
    RAD_CONTROL(CommandButton, Command2);
    RAD_CONTROL(CommandButton, Command3);
    RAD_CONTROL(CommandButton, Command4);
    RAD_CONTROL(CommandButton, Command5);
    RAD_CONTROL(CommandButton, Command6);
    RAD_CONTROL(CommandButton, cmdSchedules);

    // --- Window surface ---------------------------------------------------------
    RAD_CONTROL(PictureBox, Picture2); // the built-in background picture
    RAD_CONTROL(Image, imgPhoto);      // the site's background picture
    RAD_CONTROL(Label, lblHoliday);
    RAD_CONTROL(Label, lblverse);
    RAD_CONTROL(Label, lblSay);
    RAD_CONTROL(PictureBox, fraBottom);
    RAD_CONTROL(Label, lblUser);
    RAD_CONTROL(Label, lblCaption);
    RAD_CONTROL(Label, lblDate);
    RAD_CONTROL(Label, lblServer);
    RAD_CONTROL(Label, lblOthers);

    // --- Timers (all disabled in the design) -----------------------------------
    RAD_CONTROL(Timer, tmrIdle);
    RAD_CONTROL(Timer, tmrTimer);
    RAD_CONTROL(Timer, tmrNotice);
    RAD_CONTROL(Timer, tmrAppointment);
    RAD_CONTROL(Timer, tmrLight);
    RAD_CONTROL(Timer, tmrLightRequest);
    RAD_CONTROL(Timer, TimerLightAppt);
    RAD_CONTROL(Timer, tmrMerlin);
    RAD_CONTROL(Timer, tmrHolidayNotice);
    RAD_CONTROL(Timer, tmrOPDComm);

    // --- Menus -------------------------------------------------------------------
    RAD_CONTROL(Menu, mnuFileMaintanance);
    RAD_CONTROL(Menu, mnuDefault);
    RAD_CONTROL(Menu, mnuPendingRequest);
    RAD_CONTROL(Menu, mnuRequestCancellation);
    RAD_CONTROL(Menu, mnuLock);
    RAD_CONTROL(Menu, mnuRequestForm);
    RAD_CONTROL(Menu, mnuPatientLedger);
    RAD_CONTROL(Menu, mnuTat);
    RAD_CONTROL(Menu, mnuCancelResult);
    RAD_CONTROL(Menu, mnuSetup);
    RAD_CONTROL(Menu, mnuChangeDefaultDept);
    RAD_CONTROL(Menu, mnuUser);
    RAD_CONTROL(Menu, mnuColorScheme);
    RAD_CONTROL(Menu, mnuConsolidated);
    RAD_CONTROL(Menu, mnuExit);
    RAD_CONTROL(Menu, mnuInquiry);
    RAD_CONTROL(Menu, mnuInquiryFree);
    RAD_CONTROL(Menu, mnuInquiryFormatted);
    RAD_CONTROL(Menu, mnuCharging);
    RAD_CONTROL(Menu, mnuAssessment);
    RAD_CONTROL(Menu, mnuOutPatient);
    RAD_CONTROL(Menu, mnuInPatient);
    RAD_CONTROL(Menu, mnuPharmacyRequest);
    RAD_CONTROL(Menu, mnuCSRRequest);
    RAD_CONTROL(Menu, mnuResultEntry);
    RAD_CONTROL(Menu, mnuSep01);
    RAD_CONTROL(Menu, mnuCreditMemo);
    // The old reports, under a menu nothing shows.
    RAD_CONTROL(Menu, mnuOptions);
    RAD_CONTROL(Menu, mnuOldReports);
    RAD_CONTROL(Menu, mnuReportAudit);
    RAD_CONTROL(Menu, mnuReportIncome);
    RAD_CONTROL(Menu, mnuProfessional);
    RAD_CONTROL(Menu, mnuGrossIncome);
    RAD_CONTROL(Menu, mnuDailySummaryOPD);
    RAD_CONTROL(Menu, mnuSep03);
    RAD_CONTROL(Menu, mnuReportStat);
    RAD_CONTROL(Menu, mnuReportStatDoctor);
    RAD_CONTROL(Menu, mnuSep04);
    RAD_CONTROL(Menu, mnuDailyProfFees2);
    RAD_CONTROL(Menu, mnuDailyProfFees);
    RAD_CONTROL(Menu, mnuUnPF);
    RAD_CONTROL(Menu, mnuReportDoctorContribution);
    RAD_CONTROL(Menu, mnuSep05);
    RAD_CONTROL(Menu, mnuDischargePF);
    RAD_CONTROL(Menu, mnuDailyDischargeList);
    RAD_CONTROL(Menu, mnuDischargeNotice);
    RAD_CONTROL(Menu, mnuSep06);
    RAD_CONTROL(Menu, mnuDiagnostic);
    RAD_CONTROL(Menu, mnuPFStat);
    RAD_CONTROL(Menu, cmdPF);
    RAD_CONTROL(Menu, DoctorPF);
    RAD_CONTROL(Menu, DoctorPFReport);
    RAD_CONTROL(Menu, cmbTools);
    RAD_CONTROL(Menu, cmbModifyRP);
    RAD_CONTROL(Menu, cmbCathAdd);
    RAD_CONTROL(Menu, inv);
    RAD_CONTROL(Menu, cmdInventory);
    RAD_CONTROL(Menu, invConsign);
    RAD_CONTROL(Menu, cmbDp);

    // --- Start-up, log-in and section display (public procedures) -------------
    void Login();
    void UserSetup();
    QString Get_Sequence();
    void Logout(bool &ExitModule);
    void PLogin(const QString &unused = {});
    void GetPRights(QString &Employeeid, bool &Result);
    void CheckTimers();
    void SetTimers(bool &State);
    void Ormikswitches();
    void CheckHoliday();
    // The holiday check of `serverDay`, read from the server's clock before
    // it: the day the flag now stands for.
    void CheckHoliday(const QDate &serverDay);
    // The holiday mark-up off: the flag, its label and the label's blink.
    void EndHolidayMarkUp();
    void GetPhoto();
    void PlaceMaintenancePanel();
    void SetMainCaption();

    // Timer work of the main window (frmmain_timers.cpp). The two polls are
    // replaceable so a test of the start-up can make them fail.
    std::function<void()> tmrTimer_Timer = [this] { pollRequests(); };
    std::function<void()> tmrNotice_Timer = [this] { pollDischargeNotices(); };
    void tmrIdle_Timer();
    void tmrAppointment_Timer();
    void tmrLight_Timer();
    void tmrLightRequest_Timer();
    void TimerLightAppt_Timer();
    void tmrHolidayNotice_Timer();
    int LightRequestStep = 0;
    int HolidayNoticeStep = 0;
    // Whether the flag on is the holiday check's, which the check of a day
    // without a holiday takes back, or was turned on otherwise, which stays.
    bool holidayFromCheck_ = false;
    // The server's day the holiday check last ran on: the poll checks again
    // on the first tick of another day, so that a holiday's mark-up ends
    // with its day.
    QDate holidayCheckedOn_;

    // The notices of the assistant characters
    // (frmmain_notices.cpp).
    void AnnouncePendingRequests();
    void AnnounceDischargeNotice();
    void OpenDischargeClearance();
    void Agent1_DblClick(const QString &CharacterID);
    // The discharge-notice list (true and the admission number when a
    // patient was picked) and the clearance window: the cashier's windows,
    // installed with the commands; a test may put its own in their place.
    std::function<bool(QString &IdNum)> ShowDischargeNoticeList;
    std::function<void(const QString &IdNum)> ShowClearPatient;
    // What the discharge windows ask of the main window while they are
    // open: the wizard hidden and the notice poll off, then on again.
    static void quietDischargeNotices(bool stopWizard);
    static void resumeDischargeNotices(bool wizardTimer);

    // The assistant characters, and the one that announces pending requests.
    components::Agent Agent1;
    components::AgentCharacter *Bonzi = nullptr;

    // Entries that pick a request before handing it to the window that works
    // on it, and the out-patient charge command.
    void OpenRequestCancellation();
    void AdjustFilmsUsed();
    void OpenBorrowedFilms();
    // The borrowed and returned films report options (no command shows them).
    void ShowBorrowReport();
    void ShowReturnReport();
    void OpenFormattedResultInquiry();
    // The cash list of the current section's group, modal; no command opens
    // it.
    void OpenCashList();
    void ReadInquiredResult(const QString &RequestNum);
    void cmdCharge_Click();
    // The ward requests, also opened by a double-click on the character that
    // announces them.
    void cmdPendingReq_Click();
    // "Inventory Adjust Physical Count": the inventory component's stock
    // adjustment window.
    static void AdjustInventory();

    // Set by the film adjustment and waste buttons.
    int FilmAdjustOrWaste = 0;
    // Set by the holiday check on a holiday; cleared by the user, and by the
    // check of a day without one. The request windows read it from the
    // program state.
    bool &HolidayMarkUpEnabled = common::Prog.HolidayMarkUpEnabled;

    // How the program ends: the default quits the application's event loop;
    // tests record it instead.
    static void SetProgramEnd(std::function<void()> end);
    static void EndProgram();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    // Design, split by region.
    void designTopBar();
    void designMaintenance();
    void designRequestPanel();
    void designSurface();
    void designTimers();
    void designMenus();
    void wireCommands();
    // The slip look-up, the professional fees and the back-log entry
    // (frmmain_fees.cpp), after wireCommands.
    void designFeeCommands();
    void mnuPFStat_Click();
    void wireReportLaunchers();
    void mnuDailyProfFees_Click();
    void registerRightsTargets();

    // Timers and notices.
    void wireTimers();
    void pollRequests();
    void pollDischargeNotices();
    std::uint32_t idleLastMs_ = 0;
    bool idleLocked_ = false;

    // Start-up steps that belong to the window.
    void CreateComponents();
    bool LoadSectionSetup();
    void ApplyCurrentSection();
    void ApplyColorScheme();
    void ApplyClientCaptions();
    void ApplyFilmsPanel();
    // The report browser's site adjustments (it takes them when it loads).
    void AdjustReportBrowser();
    void applySettingsMenus();
    void LoadWorkstationAccess();
    void startupFailed(const QString &description);

    // Commands.
    void cmdExit_Click();
    void cmdLogOff_Click();
    void cmdMain_Click(int Index);
    void cmdMain_MouseMove(int Index);
    void lblHoliday_DblClick();
    void mnuTat_Click();
    void mnuCancelResult_Click();
    void mnuSetup_Click();
    void showPendingRequests();
    void Picture2_DblClick();

    // The windows a log-in period left open and whose period it was: the
    // next log-in closes them when someone else logs in.
    void closeWindowsLeftOpen();
    std::vector<QPointer<platform::Form>> leftOpen_;
    QString leftOpenBy_;

    bool currentUserMarker_ = false;
    bool settingsStageMarker_ = false;
    int clientSwitchClicks_ = 0;
    int hoverIndex_ = 0;
};
