/*
 * Turns a user's saved right numbers into enabled, visible and captioned controls and into flags
 * on the shared Prog state. Controls are addressed by name through a registry that remembers the
 * wanted state and passes it on to the real control when one is registered, so rights can be
 * applied before a window exists. A fixed table says what each number opens. Granting only adds,
 * so the controls must be disabled first when another user takes over, or the earlier user's
 * rights would remain.
 */
#include "common/rights.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/database/save_runs.h"

#include <map>

namespace common {

namespace {

// One named control: the state last asked for and, while its window is registered, the setters
// that carry it out. The state outlives the target.
struct Entry {
    RightsControlState state;
    std::optional<RightsTarget> target;
};

// Held inside a function so that it is built on first use, whichever source file asks first.
std::map<QString, Entry> &registry()
{
    static std::map<QString, Entry> entries;
    return entries;
}

// Passes on only what has been set: an empty state field leaves the control's own value, and a
// target may lack setters it has no use for.
void applyState(const RightsControlState &state, const RightsTarget &target)
{
    if (state.caption && target.setCaption) target.setCaption(*state.caption);
    if (state.visible && target.setVisible) target.setVisible(*state.visible);
    if (state.enabled && target.setEnabled) target.setEnabled(*state.enabled);
    if (state.height && target.setHeight) target.setHeight(*state.height);
}

// Records first, then forwards. The lookup creates the entry when the name is new, so a state set
// before the window registers is kept for it.
void setEnabled(const QString &name, bool on)
{
    Entry &e = registry()[name];
    e.state.enabled = on;
    if (e.target && e.target->setEnabled) e.target->setEnabled(on);
}

void setVisible(const QString &name, bool on)
{
    Entry &e = registry()[name];
    e.state.visible = on;
    if (e.target && e.target->setVisible) e.target->setVisible(on);
}

void setCaption(const QString &name, const QString &caption)
{
    Entry &e = registry()[name];
    e.state.caption = caption;
    if (e.target && e.target->setCaption) e.target->setCaption(caption);
}

// Builds the name of a control array member: cmdRadReport and 6 give "cmdRadReport(6)", the same
// form the table below writes out by hand.
QString item(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// Names are matched as exact text, so windows must register their controls with these prefixes,
// dot included.
const QString Main = QStringLiteral("frmMain.");
const QString Browser = QStringLiteral("frmReportBrowser.");
const QString Spell = QStringLiteral("frmSpellCheckWord.");

} // namespace

// Replaces an earlier target of that name and replays the remembered state at once, so a window
// opened after login shows the user's rights.
void RegisterRightsTarget(const QString &name, RightsTarget target)
{
    Entry &e = registry()[name];
    e.target = std::move(target);
    applyState(e.state, *e.target);
}

// Drops the setters but keeps the states, so a window that opens again gets them back. It has to
// run before the controls go away, since later changes would otherwise call setters of a destroyed
// window. End the prefix with the dot, or it also matches windows whose names merely begin alike.
void UnregisterRightsTargets(const QString &prefix)
{
    for (auto &[name, entry] : registry())
        if (name.startsWith(prefix)) entry.target.reset();
}

// Looks up without creating: an unknown name gives a state with nothing set and leaves the
// registry as it was.
RightsControlState RightsControl(const QString &name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? RightsControlState{} : it->second.state;
}

// Forgets targets as well as states, so windows still open have to register again before they
// follow any change.
void ResetRightsRegistry()
{
    registry().clear();
}

void SetNamedControlEnabled(const QString &name, bool on)
{
    setEnabled(name, on);
}
void SetNamedControlVisible(const QString &name, bool on)
{
    setVisible(name, on);
}
void SetNamedControlCaption(const QString &name, const QString &caption)
{
    setCaption(name, caption);
}

void SetNamedControlHeight(const QString &name, double twips)
{
    Entry &e = registry()[name];
    e.state.height = twips;
    if (e.target && e.target->setHeight) e.target->setHeight(twips);
}

// The table is read by position: GrantRight takes entry right - 1. Keep the rows in number order
// without gaps, and change the upper bound there when adding one. Rights with nothing to enable
// still need their row to hold the place.
const std::vector<RightGrant> &RightsVocabulary()
{
    auto main = [](std::initializer_list<const char *> names) {
        std::vector<QString> full;
        for (const char *n : names)
            full.push_back(Main + QLatin1String(n));
        return full;
    };
    auto browser = [](std::initializer_list<const char *> names) {
        std::vector<QString> full;
        for (const char *n : names)
            full.push_back(Browser + QLatin1String(n));
        return full;
    };
    // The flag is a pointer to a member of the identity state, so the table can name a field that
    // is only reached later through Prog.
    auto grant = [](int right, std::vector<QString> enables, bool IdentityState::*flag = nullptr) {
        RightGrant g;
        g.right = right;
        g.enables = std::move(enables);
        g.flag = flag;
        return g;
    };
    // Adds a condition on the workstation: GrantRight ignores the right altogether where the
    // station does not do that kind of work.
    auto station = [](RightGrant g, StationNeed need) {
        g.station = need;
        return g;
    };
    // For buttons whose text goes with the right: disabling blanks the caption and granting writes
    // it back.
    auto captioned = [](RightGrant g, const char *target, const char *caption) {
        g.captionOf = Main + QLatin1String(target);
        g.caption = QLatin1String(caption);
        return g;
    };
    // Rows may share a control. Rights 14 and 34 both open btnDefault, so either one is enough,
    // and since granting never disables, their order does not matter.
    static const std::vector<RightGrant> rights = {
        captioned(
            station(grant(1, main({"cmdMain(1)", "btnAssessment", "mnuAssessment"})), StationNeed::Charging),
            "cmdMain(1)", "Request"),
        station(grant(2, main({"cmdCharge", "mnuOutPatient"})), StationNeed::Charging),
        station(grant(3, main({"btnInRequest", "mnuInPatient"})), StationNeed::Charging),
        captioned(station(grant(4, main({"cmdMain(0)", "mnuResultEntry"})), StationNeed::ResultEntry),
                  "cmdMain(0)", "Results"),
        grant(5, {}),
        grant(6, {}, &IdentityState::RightVerifyResult),
        grant(7, main({"btnBorrow", "btnBorrowedFilmsStatus"})),
        grant(8, {}),
        grant(9, browser({"btnMenu1(1)", "mnuCen", "mnuCenSec", "mnuCensusDaily"})),
        grant(10,
              browser({"btnMenu1(0)", "btnMenu1(2)", "cmdRadReport(0)", "cmdRadReport(2)", "cmdRadReport(3)",
                       "cmdRadReport(4)", "cmdRadReport(5)", "cmdRadReport(7)", "cmdRadReport(11)"})),
        grant(11, main({"btnFilms"})),
        grant(12, main({"btnExam"})),
        grant(13, main({"btnInterpretation"})),
        grant(14, main({"btnDefault"})),
        grant(15, main({"btnCancellation", "mnuRequestCancellation"})),
        grant(16, main({"btnAdjust"})),
        grant(17, main({"btnWaste"})),
        grant(18, main({"cmdWalkInUpdate"})),
        grant(19, main({"cmdDuplicate", "mnuRequestForm"})),
        grant(20, main({"cmdSlip"})),
        grant(21, main({"cmdLedger", "mnuPatientLedger"})),
        grant(22, main({"cmdFileNumbers"})),
        grant(23, main({"cmdCensus"})),
        grant(24, main({"cmdUserlogs"})),
        grant(25, main({"cmdPendingReq", "mnuPendingRequest"})),
        grant(26, main({"btnPHRequest", "mnuPharmacyRequest"})),
        grant(27, main({"btnCSRequest", "mnuCSRRequest"})),
        station(grant(28, main({"cmdReceivableEntry"})), StationNeed::Charging),
        grant(29, main({"btnAssessmentStatus"})),
        grant(30, main({"btnRequestStatus", "btnRequestStat"})),
        grant(31, browser({"btnMenu1(3)"})),
        grant(32, main({"cmdAppointment"})),
        grant(33, main({"mnuTat"})),
        grant(34, main({"btnDefault"})),
        grant(35, main({"mnuCancelResult"})),
        grant(36, {}, &IdentityState::RightPreviousFiles),
        grant(37, main({"lblRequest"})),
        grant(38, {}, &IdentityState::RightPrintWorklist),
        grant(39, {}, &IdentityState::RightPrintResult),
        grant(40, main({"cmdPrepaid"}), &IdentityState::RightPrepaidRequests),
        grant(41, {}, &IdentityState::RightEmailResult),
        grant(42, main({"btnDischargePatient"})),
        grant(43, {}),
        grant(44, {}, &IdentityState::RightPrintRequestForm),
        grant(45, main({"DoctorPF", "cmdPF", "DoctorPFReport"})),
        grant(46, main({"inv", "cmdInventory"}), &IdentityState::RightInventory),
        grant(47, main({"cmbModifyRP"})),
        grant(48, main({"cmbCathAdd"})),
        grant(49, browser({"btnMenu1(4)"})),
        grant(50, {Spell + QStringLiteral("cmdAdd"), Spell + QStringLiteral("cmdOptions")},
              &IdentityState::RightEditDictionary),
        grant(51, {}),
    };
    return rights;
}

} // namespace common

namespace ModFunc {

using common::Prog;
using namespace common; // the registry's helpers above

// Takes back what the table can give, by walking the same rows that granting uses, so a new row is
// covered here without further work.
void DisableRightsControls()
{
    for (const RightGrant &grant : RightsVocabulary()) {
        if (!grant.captionOf.isEmpty()) setCaption(grant.captionOf, QString());
        for (const QString &name : grant.enables)
            setEnabled(name, false);
        // Applies the stored member pointer to Prog, clearing that one flag.
        if (grant.flag) Prog.*grant.flag = false;
    }
    // The manual posting button is the rights' only with setting 6 on.
    if (Prog.RisSetting6) setEnabled(Main + QStringLiteral("btnRequestEntry"), false);
    // Right 51 shows this control again, and only for one client code; the table has no entry for
    // it, so it is hidden by hand.
    setVisible(Main + QStringLiteral("cmbDp"), false);

    // Report commands no right grants: switched off for every user.
    for (int i : {6, 11}) {
        setCaption(Browser + item("cmdRadReport", i), QString());
        setEnabled(Browser + item("cmdRadReport", i), false);
        setVisible(Browser + item("cmdRadReport", i), false);
    }
    setEnabled(Browser + QStringLiteral("mnuTopDoctorsHMO"), false);

    // Belongs to no table row, so the loop above does not reach it; ApplyUserRights sets it again
    // for holders of right 1.
    Prog.RightRequestEntry = false;
}

// Applies one saved right. Text that is not a known number is passed over silently, so a stray row
// does not stop the others: " 7 " is trimmed and counts, "52" is ignored.
void GrantRight(const QString &rightText)
{
    const QString r = rightText.trimmed();
    if (r.isEmpty()) return;
    bool ok = false;
    const int right = r.toInt(&ok);
    // Exactly "1" to "51": "012" or "+5" is no right.
    if (!ok || right < 1 || right > 51 || QString::number(right) != r) return;

    const RightGrant &grant = RightsVocabulary()[right - 1];
    // Both station tests come before the first change, so a right refused here leaves no caption,
    // control or flag half set.
    if (grant.station == StationNeed::Charging && !Prog.StationCharging) return;
    if (grant.station == StationNeed::ResultEntry && !Prog.StationResultEntry) return;
    if (!grant.captionOf.isEmpty()) setCaption(grant.captionOf, grant.caption);
    for (const QString &name : grant.enables)
        setEnabled(name, true);
    if (grant.flag) Prog.*grant.flag = true;

    // Its table row is empty because the outcome depends on setting 6: the label and button are
    // shown when it is on and hidden when it is off.
    if (right == 43) {
        if (Prog.RisSetting6) setCaption(Main + item("Label1", 11), QStringLiteral("Manual Posting"));
        setVisible(Main + item("Label1", 11), Prog.RisSetting6);
        setVisible(Main + QStringLiteral("btnRequestEntry"), Prog.RisSetting6);
        setEnabled(Main + QStringLiteral("btnRequestEntry"), true);
    }
    if (right == 51 && Prog.ClientCode == QLatin1String("ZORP"))
        setVisible(Main + QStringLiteral("cmbDp"), true);
}

// No rights row gives an empty section, not an error.
QString GetUserRightsSection(const QString &employeeCode)
{
    platform::Recordset rs = Open(statements::UserRightsRow(employeeCode.trimmed()));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("RadioSectionID"));
}

bool RightsSetAside(const QString &employeeCode)
{
    return !Open(statements::RightsRowSetAside(employeeCode.trimmed())).Eof();
}

// Clears the user's dumped rows, copies the saved rights in and reads them back, all in one
// transaction, so the list returned comes from this copy alone.
std::vector<QString> DumpedUserRights(const QString &employeeCode)
{
    std::vector<QString> rights;
    platform::RunAgainWhenRolledBack([&] {
        // The whole block may run again after a rollback; without this, rights read in the first
        // attempt would stand in the list twice.
        rights.clear();
        platform::Transaction transaction(Db());
        Run(statements::ClearDumpedRights(employeeCode));
        Run(statements::DumpSavedRights(employeeCode));
        // Read as the transaction's last statement: a server across a
        // network takes the commit with it.
        platform::Recordset rs = transaction.CommitWith(statements::DumpedRights(employeeCode));
        for (; !rs.Eof(); rs.MoveNext())
            rights.push_back(rs.Text(QStringLiteral("RightsID")));
    });
    return rights;
}

// Expects the controls to have been disabled beforehand, as it only adds. All rights are read
// before the first is granted, so a database error leaves the controls untouched.
void ApplyUserRights()
{
    const QString e = UserEmployeeCode().trimmed();
    Prog.UserRadioSectionID = GetUserRightsSection(e);

    const std::vector<QString> rights = DumpedUserRights(e);
    for (const QString &r : rights)
        GrantRight(r);
    // Set from the saved right alone. GrantRight skips right 1 on a station without charging, but
    // this flag is still raised there.
    for (const QString &r : rights)
        if (r.trimmed() == QLatin1String("1")) Prog.RightRequestEntry = true;
}

bool IsImagingEmployee(const QString &employeeCode)
{
    platform::Recordset rs = Open(statements::ImagingEmployee(employeeCode));
    return !rs.Eof();
}

// Asks for an administrator's login and answers whether it was accepted. The login object is
// created once and kept in the shared program state for later calls.
bool AuthorizeAdministrator()
{
    auto &admin = components::Program.AdminLogin;
    if (!admin) admin = components::CreateObject<Belcor::clsMain>();
    // Department and title must be set before the window is shown; the employee code and the
    // verdict are read after it returns.
    admin->PasswordDeptCode = QStringLiteral("IMG");
    admin->Passwordtitle = QStringLiteral("Administrator Rights Only");
    admin->ShowMain();
    // Both must hold: the code belongs to an imaging employee and the login itself was valid.
    const bool ok = IsImagingEmployee(admin->employeecode()) && admin->Valid();
    if (ok) {
        // Written only on success, so after a refusal it still holds the code from an earlier
        // approval. Callers must go by the return value.
        Prog.AuthorizedEmployeeCode = admin->employeecode();
        return true;
    }
    platform::MsgBox(QStringLiteral("Access denied!"), platform::vbInformation,
                     QStringLiteral("Unauthorized user"));
    return false;
}

} // namespace ModFunc
