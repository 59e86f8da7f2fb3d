#pragma once
// User rights and the administrator gate.
//
// Rights 1 to 51 (RightsVocabulary) switch on commands of several windows (the main window, the
// report browser, the spell-check dialog) and raise program-wide right flags
// (common::Prog.RightVerifyResult ...). The procedures here do not know the
// windows: they switch named targets ("frmMain.btnAssessment",
// "frmMain.cmdMain(1)", "frmReportBrowser.btnMenu1(4)") in a registry, and
// each window registers what it owns:
//
//   common::RegisterRightsTarget("frmMain.btnAssessment", common::RightsTargetOf(btnAssessment.get()));
//   common::RegisterRightsTarget("frmMain.mnuInPatient", common::RightsTargetOf(mnuInPatient.get()));
//
// The registry remembers what it was told for every name, registered or not,
// so a window that registers later (the report browser is created on first
// use) receives the state at once, and a window's controls can be read back
// with RightsControlState. A window that unloads unregisters its names
// (UnregisterRightsTargets("frmMain.")) and registers them again on its next
// load.

#include "common/state.h"
#include "platform/database/database.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace common {

struct RightsTarget {
    std::function<void(bool)> setEnabled;
    std::function<void(bool)> setVisible;
    std::function<void(const QString &)> setCaption;
    std::function<void(double)> setHeight; // in twips; empty for menu entries
};

// A target over a control or menu entry of the forms runtime: whichever of
// SetEnabled, SetVisible, SetCaption and SetHeight it has; gone controls are
// skipped.
template <class C> RightsTarget RightsTargetOf(C *control)
{
    QPointer<C> p(control);
    RightsTarget target;
    if constexpr (requires(C & c) { c.SetEnabled(true); })
        target.setEnabled = [p](bool on) {
            if (p) p->SetEnabled(on);
        };
    if constexpr (requires(C & c) { c.SetVisible(true); })
        target.setVisible = [p](bool on) {
            if (p) p->SetVisible(on);
        };
    if constexpr (requires(C & c) { c.SetCaption(QString()); })
        target.setCaption = [p](const QString &caption) {
            if (p) p->SetCaption(caption);
        };
    if constexpr (requires(C & c) { c.SetHeight(1.0); })
        target.setHeight = [p](double twips) {
            if (p) p->SetHeight(twips);
        };
    return target;
}

// Registers a target under a name and gives it the state recorded so far.
void RegisterRightsTarget(const QString &name, RightsTarget target);
// Removes every target whose name starts with `prefix` ("frmMain.").
void UnregisterRightsTargets(const QString &prefix);

// What the rights procedures last set on a name (unset: never touched).
struct RightsControlState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<QString> caption;
    std::optional<double> height;
};
RightsControlState RightsControl(const QString &name);
// Forgets recorded states and targets (tests, program start).
void ResetRightsRegistry();

// Switches a named control the way the rights procedures do, for the site
// adjustments of windows that may not exist yet (the report browser at
// start-up): the state is recorded and reaches the window when it registers.
void SetNamedControlEnabled(const QString &name, bool on);
void SetNamedControlVisible(const QString &name, bool on);
void SetNamedControlCaption(const QString &name, const QString &caption);
void SetNamedControlHeight(const QString &name, double twips);

// The workstation access a right needs besides itself.
enum class StationNeed { None, Charging, ResultEntry };

// What holding one numbered right switches on: the named commands it
// enables (with the workstation access it needs), a caption it gives one of
// them, and the program-wide flag it raises. Rights 43 (the manual posting
// button, by numbered setting 6) and 51 (the doctor title menu, at one site)
// show commands and are granted by ModFunc::GrantRight itself; 5 and 8 grant
// nothing.
struct RightGrant {
    int right = 0;
    StationNeed station = StationNeed::None;
    std::vector<QString> enables;
    QString captionOf, caption;
    bool IdentityState::*flag = nullptr;
};
// Rights 1 to 51, in order: the one vocabulary the rights editor saves, the
// reset switches off and the grant switches on.
const std::vector<RightGrant> &RightsVocabulary();

} // namespace common

namespace ModFunc {

// Switches off every rights-controlled command and clears the right flags.
void DisableRightsControls();
// Grants the rights of the logged-in employee (the session's employee code).
// Raises platform::DbError.
void ApplyUserRights();
// RadioSectionID of the employee's rights row; "" when there is none.
QString GetUserRightsSection(const QString &employeeCode);
// The rights the employee's saved rows grant, as stored (RightsID), read
// through the work table every workstation shares, keyed by employee: it
// is rebuilt and read in one transaction, so that a second log-in of the
// same employee never reads half of this one's rows. Run again when the
// server rolled it back; raises platform::DbError.
std::vector<QString> DumpedUserRights(const QString &employeeCode);
// True when the employee has a rights row that is not in force: it grants
// him nothing, and the log-in says so.
bool RightsSetAside(const QString &employeeCode);
// Grants one right (a helper of ApplyUserRights) by its text as stored (" 12 " grants 12, "012" nothing).
void GrantRight(const QString &rightText);

// True when the employee belongs to department "IMG" or "00".
bool IsImagingEmployee(const QString &employeeCode);
// The administrator gate: a second log-in through the administrator log-in
// component. True sets Prog.AuthorizedEmployeeCode; False has shown
// "Access denied!" titled "Unauthorized user".
bool AuthorizeAdministrator();

} // namespace ModFunc
