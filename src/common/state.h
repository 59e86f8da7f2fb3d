#pragma once
// The program-wide state every window reads and the shared procedures write:
// the section list and current section, the current section's set-up
// switches, the institution record, numbered settings and client switches,
// the logged-in identity and current doctor, and a few hand-over values.
//
// One object, `common::Prog`, holds it all so that a test (or a new log-in)
// can start from a known state with `common::ResetProgramState()`. Its
// members carry the names the rest of the program knows them by:
//     if (common::Prog.SetupLoginID) ...
//     sql += platform::SqlLiteral(common::Prog.CurrentRevenueID);

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace common {

// The list holds at most 20 sections.
inline constexpr int MaxSections = 20;

// One section of the user's list: its row of the section master as the
// program keeps it, every value as text (Null as "").
struct Section {
    QString RevenueID;    // the section code
    QString Form;         // XRAY, CTSCAN, ULTRA, MRI, MAMMO, OBULTRA, NUCLEAR or another code
    QString Gtype;        // the section group
    QString Name;         // marked " - [Default Department]" for a user without sections
    QString RefNumSuffix; // the letter closing its charge-slip numbers
    QString RequestTable;
    QString ResultTable;
    QString HistoryTable;
};

struct SectionState {
    // The sections the logged-in user may work in, in the server's order.
    std::vector<Section> Sections;

    // The entry at `position` (from 1); an empty section past the end of the
    // list, so that a window walking its section buttons stops at the first
    // empty code.
    const Section &SectionAt(int position) const
    {
        static const Section none;
        return position >= 1 && position <= static_cast<int>(Sections.size()) ? Sections[position - 1] : none;
    }
    // The list by the names the section buttons read it by.
    const QString &SectionRevenueIDs(int position) const { return SectionAt(position).RevenueID; }
    const QString &SectionNames(int position) const { return SectionAt(position).Name; }

    // The current section: a copy of one entry (CurrentSectionID is its code
    // again). Windows may change single values (a site's own code, a fixed
    // title); only the log-in and a section switch copy a whole entry.
    QString CurrentRevenueID;
    QString CurrentGtype;
    QString CurrentSectionForm;
    QString CurrentSectionName;
    QString CurrentSectionID;
    QString CurrentRefNumSuffix;
    QString CurrentRequestTable;
    QString CurrentResultTable;
    QString CurrentHistoryTable;
    // The list position of the current section right after a switch.
    int CurrentSectionIndex = 0;
};

// The current section's set-up row (switches as Booleans).
struct SectionSetupState {
    bool SetupBonzi = false;
    bool SetupMerlin = false;
    bool SetupDictation = false;
    bool SetupResultUpdateOnlyByRadiologist = false;
    bool SetupVerifyByFingerPrint = false;
    bool SetupVerifyByPassword = false;
    bool SetupResultDLL = false;
    bool SetupResultFormatted = false;
    bool SetupImagingReason = false;
    bool SetupAddNurseRequests = false;
    bool SetupCompanyRates = false;
    bool SetupOPDRequestForm = false;
    bool SetupCashRequestForm = false;
    bool SetupUnifiedSections = false;
    bool SetupAdmRequestForm = false;
    bool SetupAutoPrintForms = false;
    bool SetupMultipleFormat = false;
    bool SetupSelectFormat = false;
    bool SetupFilm = false;
    bool SetupFilmStockCard = false;
    bool SetupMerovinIn = false;
    bool SetupMerovinOut = false;
    bool SetupMerovinCash = false;
    bool SetupERIn = false;
    bool SetupEROut = false;
    bool SetupERCash = false;
    bool SetupOutsideDoctors = false;
    bool SetupSupplyNoPrice = false;
    bool SetupColorScheme = false;
    bool SetupWalkIn = false;
    bool SetupClientForm = false;
    bool SetupLoginID = false;
    QString SetupHMOFileNum;
    QString SetupCashFileNum;
    QString SetupMerovinFileNum;
    int SetupResultEdit = 0;
    bool SetupBGImage = false;
    bool SetupItemPF = false;
    bool SetupItemReader = false;
    bool SetupReasonEdit = false;
    bool SetupEditResultSameUser = false;
    bool SetupDraftBySameUser = false;
    bool SetupCancelRequestBy = false;
    QString SetupCancelRequestByStatus;
    // The charge slip and the picked request numbers ("|"-joined) the
    // main window hands to the cancellation window, which clears them when it
    // unloads.
    QString CancelRefNum;
    QString CancelRequestNumbers;
    bool SetupEvaluCashBaseWalkIn = false;
    bool SetupEvaluCashBaseOPD = false;
    bool SetupEvaluCashBaseIPD = false;
    QString SetupPACSProvider;
    bool SetupAllowOPDRequest = false;
    bool SetupAllowPrepaidRequest = false;
    bool SetupPacs = false;
    QString SetupCompanyRateMode;
    QString SetupCompanyMarkUp;
    bool SetupAllowICURate = false;
    bool SetupAllowZeroOnHand = false;
    bool SetupAllowERRate = false;
    bool SetupSeparateRFCS = false;
    bool SetupSchedPerExam = false;

    // Copied by the request windows' own mark-up loaders.
    bool SetupExStat = false;
    bool SetupExPortable = false;
    bool SetupExBeyond = false;
    bool SetupExER = false;
    bool SetupExHoliday = false;

    // Section options, read at start-up only.
    bool SetupEnableRadioPF = false;
    bool SetupDischargeNotice = false;

    QString SetupMarkup;
    QString SetupCashBasis = QStringLiteral("2");
    bool SectionSetupReady = false;
};

struct InstitutionState {
    QString HospitalName;
    QString HospitalAddress;
    QString ClientCode;
    QString AllowWalkInEntry;
    bool PrintSlipCashOnRequest = false;
    QString RisIdleTimeLock = QStringLiteral("0");
    QString HospitalPDAF = QStringLiteral("False");
    QString HospitalTitle;

    // The numbered settings table as read, in SettingID order.
    std::vector<int> RisSettingIDs;
    QStringList RisSettingNames;
    QStringList RisSettingValues;

    bool RisSetting2 = false;
    bool RisSetting3 = false;
    bool RisSetting4 = false;
    bool RisSetting6 = false;
    bool RisSetting7 = false;
    bool RisSetting9 = false;
    bool RisSetting10 = false;
    bool RisSetting11 = false;
    bool RisSetting12 = false;
    bool RisSetting13 = false;
    bool RisSetting14 = false;
    QString RisSetting17;
    QString RisSetting18;
    bool RisSetting20 = false;
    bool RisSetting21 = false;
    bool RisSetting22 = false;
    bool RisSetting23 = false;
    bool RisSetting24 = false;
    bool RisSetting25 = false;
    bool RisSetting26 = false;
    bool RisSetting27 = false;
    bool RisSetting28 = false;
    bool RisSetting29 = false;
    bool RisSetting30 = false;
    bool RisSetting31 = false;
    bool RisSetting32 = false;
    bool RisSetting34 = false;
    bool RisSetting35 = false;
    bool RisSetting36 = false;
    bool RisSetting37 = false;
    int RisSetting38 = 0;
    bool RisSetting42 = false;
    bool RisSetting43 = false;
    bool RisSetting44 = false;
    bool RisSetting45 = false;
    bool RisSetting46 = false;
    bool RisSetting47 = false;
    bool RisSetting48 = false;
    QString RisSetting49;
    QString RisSetting50;
    QString RisSetting51;
    QString QueueNumberDefault;

    bool ClientSwitch1 = false;
    bool ClientSwitch2 = false;
    bool ClientSwitch3 = false;
    bool ClientSwitch4 = false;

    bool InventorySwitch89 = false;
};

struct IdentityState {
    QString CurrentEmployeeCode;
    QString LoginEmployeeCode;
    QString AuthorizedEmployeeCode;
    QString WindowsUserName;

    QString CurrentDoctorID;
    QString CurrentDoctorName;
    bool CurrentUserIsRadiologist = false;
    QString DefaultRadiologistCode;
    QString DefaultRadiologistName;
    // "D001 - Santos, Maria Lopez" after a log-in; without the middle name
    // after the default radiologist window saved a choice.
    QString DefaultRadiologistText;

    // Right flags other windows test when they open (see rights.h).
    bool RightRequestEntry = false;
    bool RightVerifyResult = false;
    bool RightPreviousFiles = false;
    bool RightPrintWorklist = false;
    bool RightPrintResult = false;
    bool RightEmailResult = false;
    bool RightPrintRequestForm = false;
    bool RightInventory = false;
    bool RightEditDictionary = false;
    QString UserRadioSectionID;
};

// What the log-in reads besides the identity: the workstation's access
// flags and the user's own options.
struct LoginState {
    bool StationResultEntry = false;
    bool StationCharging = false;
    bool StationPrevResults = false;
    bool AutoLoadPendingRequest = false;
    QString AutoClosePacs;
    bool SearchAllDate = false;
};

// Hand-over values shared between windows. (Statements are built by each
// subsystem's statements file, never in a shared buffer.)
struct SharedValues {
    int SortColumn = -1;
    int SortOrder = 1;

    QString ChargeSlipNumber;
    QString SlipNumXRay;
    QString SlipNumCTScan;
    QString SlipNumUltrasound;
    QString SlipNumMRI;
    QString SlipNumOBUltrasound;
    QString SlipNumMammo;
    QString SlipNumNuclear;

    QDateTime ServerDateTime;
    double ItemOnHand = 0;

    bool ReportLoading = false;
    bool ReportExportEnabled = false;
    QString CurrentReportCode;
    QString NurseCommRequestNum;
    QString PollingErrorText;
    // The department mode the result inquiry and e-mailed results name.
    QString CurrentModuleMode;
    // "1" while a ward request is being processed into charges.
    QString FromNurseRequest;

    // Request entry and pricing.
    // The admission of the in-patient request being entered.
    QString CurrentIdNum;
    // The department of the grid line whose code is being confirmed or saved.
    QString ItemRevenueID;
    // "1" when the exam just priced lets its quantity be changed, else "0".
    QString ExamOpenQuantity;
    // The department of the last ward or scheduled request brought into a
    // request window ("" until the first).
    QString PendingRequestRevenueID;
    // The name of the supply last looked up.
    QString SupplyDrugName;
    // Set by the main window's holiday check; cleared only by the user.
    bool HolidayMarkUpEnabled = false;
    // The out-patient discount display: nothing turns it on.
    bool OPDDiscountEnabled = false;
    // Whether foundation-sponsored patients are looked up at all: nothing in
    // the program turns it on (tests do).
    bool FoundationCheckEnabled = false;
};

struct ProgramState : SectionState,
                      SectionSetupState,
                      InstitutionState,
                      IdentityState,
                      LoginState,
                      SharedValues {};

inline ProgramState Prog;

// Back to the state of a program that has just started.
inline void ResetProgramState()
{
    Prog = ProgramState{};
}

} // namespace common
