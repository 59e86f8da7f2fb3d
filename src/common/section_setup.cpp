/*
 * Turns a section's set-up row into the typed Setup… values in Prog. One table pairs each column
 * name with a pointer to the member that receives it; copyRow walks the table, converts by the
 * member's type into a copy, and puts that copy in place of the live values at the end. The shared
 * load and the start-up load both go through copyRow, but the start-up load skips some columns and
 * also reads the section options. The mark-up basis is read on its own, without the table.
 */
#include "common/section_setup.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/textconv.h"

#include <variant>

using common::Prog;
using common::SectionSetupState;
namespace sql = common::statements;

namespace {

using Target =
    std::variant<bool SectionSetupState::*, QString SectionSetupState::*, int SectionSetupState::*>;

// One column and where its text goes. The member type held in target picks the conversion, so a
// new switch needs only a member and a table line. Columns marked sharedOnly are skipped by the
// start-up load, and their members then keep the values they had.
struct Column {
    const char *name;
    Target target;
    bool sharedOnly = false;
    // Blank or all-space text counts as false instead of going through TextToBool; looked at for
    // bool members only.
    bool emptyIsOff = false;
};

using S = SectionSetupState;

// The row's columns in the order the loaders read them. ZeroSupply follows
// SupplyNoPrice into the same value, so ZeroSupply decides.
const Column columns[] = {
    {"Bonzi", &S::SetupBonzi},
    {"Merlin", &S::SetupMerlin},
    {"Dictation", &S::SetupDictation},
    {"ResultUpdateOnlyByRadiologist", &S::SetupResultUpdateOnlyByRadiologist},
    {"VerifyByFingerPrint", &S::SetupVerifyByFingerPrint},
    {"VerifyByPassword", &S::SetupVerifyByPassword},
    {"ResultDLL", &S::SetupResultDLL},
    {"ResultFormatted", &S::SetupResultFormatted},
    {"ImagingReason", &S::SetupImagingReason},
    {"AddNurseRequests", &S::SetupAddNurseRequests},
    {"CompanyRates", &S::SetupCompanyRates},
    {"OPDRequestForm", &S::SetupOPDRequestForm},
    {"CashRequestForm", &S::SetupCashRequestForm},
    {"UnifiedSections", &S::SetupUnifiedSections},
    {"AdmRequestForm", &S::SetupAdmRequestForm},
    {"AutoPrintForms", &S::SetupAutoPrintForms},
    {"MultipleFormat", &S::SetupMultipleFormat},
    {"SelectFormat", &S::SetupSelectFormat},
    {"Film", &S::SetupFilm},
    {"FilmStockCard", &S::SetupFilmStockCard},
    {"MerovinIn", &S::SetupMerovinIn},
    {"MerovinOut", &S::SetupMerovinOut},
    {"MerovinCash", &S::SetupMerovinCash},
    {"ERIn", &S::SetupERIn},
    {"EROut", &S::SetupEROut},
    {"ERCash", &S::SetupERCash},
    {"OutsideDoctors", &S::SetupOutsideDoctors},
    {"SupplyNoPrice", &S::SetupSupplyNoPrice},
    {"ColorScheme", &S::SetupColorScheme},
    {"WalkIn", &S::SetupWalkIn},
    {"ClientForm", &S::SetupClientForm},
    {"LoginID", &S::SetupLoginID},
    {"HMOFileNum", &S::SetupHMOFileNum},
    {"CashFileNum", &S::SetupCashFileNum},
    {"MerovinFileNum", &S::SetupMerovinFileNum},
    {"ResultEdit", &S::SetupResultEdit},
    {"BGImage", &S::SetupBGImage},
    {"ItemPF", &S::SetupItemPF},
    {"ItemReader", &S::SetupItemReader},
    {"ZeroSupply", &S::SetupSupplyNoPrice},
    {"ReasonEdit", &S::SetupReasonEdit},
    {"EditResultSameUser", &S::SetupEditResultSameUser},
    {"DraftBySameUser", &S::SetupDraftBySameUser},
    {"cancelRequestby", &S::SetupCancelRequestBy},
    {"CancelRequestByStatus", &S::SetupCancelRequestByStatus},
    {"EvaluCashBaseWalkIn", &S::SetupEvaluCashBaseWalkIn},
    {"EvaluCashBaseOPD", &S::SetupEvaluCashBaseOPD},
    {"EvaluCashBaseIPD", &S::SetupEvaluCashBaseIPD},
    {"PACSProvider", &S::SetupPACSProvider},
    {"Pacs", &S::SetupPacs, false, true},
    {"AllowOPDRequest", &S::SetupAllowOPDRequest},
    {"AllowPrepaidRequest", &S::SetupAllowPrepaidRequest},
    {"company", &S::SetupCompanyRateMode, true},
    {"CompanyMarkUp", &S::SetupCompanyMarkUp, true},
    {"AllowICURate", &S::SetupAllowICURate, true},
    {"AllowZeroOnHand", &S::SetupAllowZeroOnHand, true},
    {"AllowERRate", &S::SetupAllowERRate, true},
    {"SeparateRFCS", &S::SetupSeparateRFCS},
    {"SchedPerExam", &S::SetupSchedPerExam, true},
};

// Never returns, so copyRow may dereference the converted value right after its check. The message
// names the column because the statement alone would not tell which one failed.
[[noreturn]] void typeMismatch(const char *column, const QString &statement)
{
    throw platform::DbError(13, QStringLiteral("Type mismatch (set-up column %1)").arg(QLatin1String(column)),
                            statement);
}

// Reads every column into a copy; the program's values change only when the
// whole row converted.
void copyRow(const platform::Recordset &rs, bool withSharedOnly, const QString &statement)
{
    // Starts from the live values, so that skipped columns and members without a column in the
    // table, such as SetupMarkup or CancelRefNum, survive the assignment at the end.
    SectionSetupState next = Prog;
    for (const Column &c : columns) {
        if (c.sharedOnly && !withSharedOnly) continue;
        const QString text = rs.Text(QLatin1String(c.name));
        if (auto member = std::get_if<bool S::*>(&c.target)) {
            if (c.emptyIsOff && text.trimmed().isEmpty()) {
                next.*(*member) = false;
                continue;
            }
            auto value = common::TextToBool(text);
            if (!value) typeMismatch(c.name, statement);
            next.*(*member) = *value;
        } else if (auto member = std::get_if<QString S::*>(&c.target)) {
            // Stored as read, without trimming or checking, so a text column never ends in a type
            // mismatch.
            next.*(*member) = text;
        } else if (auto member = std::get_if<int S::*>(&c.target)) {
            auto value = common::TextToInt(text);
            if (!value) typeMismatch(c.name, statement);
            next.*(*member) = *value;
        }
    }
    // The cast limits the assignment to the set-up part of Prog; the section list, identity and
    // other parts are left alone.
    static_cast<SectionSetupState &>(Prog) = next;
}

// The static is built on first use, so a hook can be stored however early the caller runs. It is
// returned by reference because SetSectionSetupLoadedHook assigns through it.
std::function<void()> &loadedHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

namespace StoredProcs {

// A conversion error leaves by exception before the hook and the ready flag; a missing row or
// several rows still reach both.
void LoadSectionSetup(const QString &revenueId)
{
    const QString statement = sql::SectionSetupRow(revenueId);
    platform::Recordset rs = common::Open(statement);
    if (rs.RecordCount() == 1) {
        copyRow(rs, true, statement);
    } else {
        Prog.SetupCompanyRateMode = QStringLiteral("3");
        Prog.SetupCompanyMarkUp = QStringLiteral("0");
    }
    // Runs before SectionSetupReady is set, so during the first load the hook still sees it false.
    if (loadedHook()) loadedHook()();
    Prog.SectionSetupReady = true;
}

QString LoadSectionMarkupBasis(const QString &revenueId)
{
    // Set before the read, so it also holds when the read raises. SetupMarkup gets no such default
    // and keeps its earlier value when there is no row.
    Prog.SetupCashBasis = QStringLiteral("2");
    platform::Recordset rs = common::Open(sql::SectionSetupRow(revenueId));
    // Takes the first row even if there are several, unlike the loads that want exactly one.
    if (!rs.Eof()) {
        Prog.SetupMarkup = rs.Text(QStringLiteral("Markup"));
        Prog.SetupCashBasis = rs.Text(QStringLiteral("CashBasis"));
    }
    return {};
}

} // namespace StoredProcs

namespace common {

SetupRowOutcome LoadStartupSectionSetup()
{
    const QString statement = sql::SectionSetupRow(Prog.CurrentRevenueID);
    // The set-up row and the section's options: one round trip.
    platform::ReadAhead({statement, sql::SectionOptions(Prog.CurrentRevenueID)});
    platform::Recordset rs = Open(statement);
    // Stands when the count is neither 1 nor 0.
    SetupRowOutcome outcome = SetupRowOutcome::SeveralRows;
    if (rs.RecordCount() == 1) {
        copyRow(rs, false, statement);
        outcome = SetupRowOutcome::Loaded;
    } else if (rs.RecordCount() == 0) {
        outcome = SetupRowOutcome::NoRow;
    }
    // Read whatever the outcome above, though not after a conversion error, which has already left
    // the function.
    platform::Recordset options = Open(sql::SectionOptions(Prog.CurrentRevenueID));
    if (!options.Eof()) {
        // Option text that does not convert counts as off, where a set-up column would raise.
        Prog.SetupDischargeNotice =
            TextToBool(options.Text(QStringLiteral("DischargeNotice"))).value_or(false);
        Prog.SetupEnableRadioPF = TextToBool(options.Text(QStringLiteral("EnableRadioPF"))).value_or(false);
    }
    return outcome;
}

bool LoadSectionSetupAtStartup(const std::function<void()> &showSetupWindow)
{
    // Several rows do not stop the start; only NoRow goes on to the messages.
    if (LoadStartupSectionSetup() != SetupRowOutcome::NoRow) return true;
    platform::MsgBox(
        QStringLiteral("Please contact IT department.\nSettings for Revenue Code {%1} has not yet been set.")
            .arg(Prog.CurrentRevenueID),
        platform::vbInformation);
    const auto session = CurrentSession();
    // No session counts as no right to change settings. Once past this check the answer is true,
    // whether or not the window saved anything.
    if (session && session->CheckUserSettings()) {
        if (showSetupWindow) showSetupWindow();
        return true;
    }
    platform::MsgBox(QStringLiteral("System Settings Access Denied."), platform::vbCritical, ProgramTitle);
    return false;
}

// There is room for one hook: a new one replaces the last, and an empty one switches the call off.
void SetSectionSetupLoadedHook(std::function<void()> hook)
{
    loadedHook() = std::move(hook);
}

} // namespace common
