#include "common/rights.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "components/program.h"
#include "components/registry.h"

#include <map>

namespace common {

namespace {

struct Entry {
    RightsControlState state;
    std::optional<RightsTarget> target;
};

std::map<QString, Entry> &registry()
{
    static std::map<QString, Entry> entries;
    return entries;
}

void applyState(const RightsControlState &state, const RightsTarget &target)
{
    if (state.caption && target.setCaption) target.setCaption(*state.caption);
    if (state.visible && target.setVisible) target.setVisible(*state.visible);
    if (state.enabled && target.setEnabled) target.setEnabled(*state.enabled);
    if (state.height && target.setHeight) target.setHeight(*state.height);
}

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

QString item(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

const QString Main = QStringLiteral("frmMain.");
const QString Browser = QStringLiteral("frmReportBrowser.");
const QString Spell = QStringLiteral("frmSpellCheckWord.");

void enableMain(std::initializer_list<const char *> names)
{
    for (const char *n : names)
        setEnabled(Main + QLatin1String(n), true);
}

} // namespace

void RegisterRightsTarget(const QString &name, RightsTarget target)
{
    Entry &e = registry()[name];
    e.target = std::move(target);
    applyState(e.state, *e.target);
}

void UnregisterRightsTargets(const QString &prefix)
{
    for (auto &[name, entry] : registry())
        if (name.startsWith(prefix)) entry.target.reset();
}

RightsControlState RightsControl(const QString &name)
{
    const auto it = registry().find(name);
    return it == registry().end() ? RightsControlState{} : it->second.state;
}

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

} // namespace common

namespace ModFunc {

using common::Prog;
using namespace common; // the registry's helpers above

void DisableRightsControls()
{
    for (const char *n : {"btnAssessment",      "btnInRequest",
                          "btnBorrow",          "cmdCharge",
                          "btnFilms",           "btnExam",
                          "btnInterpretation",  "btnDefault",
                          "btnCancellation",    "btnAdjust",
                          "btnWaste",           "btnAssessmentStatus",
                          "btnRequestStatus",   "btnRequestStat",
                          "cmdPrepaid",         "cmdWalkInUpdate",
                          "cmdDuplicate",       "cmdSlip",
                          "cmdLedger",          "cmdFileNumbers",
                          "cmdCensus",          "cmdPendingReq",
                          "btnPHRequest",       "btnCSRequest",
                          "cmdReceivableEntry", "btnBorrowedFilmsStatus",
                          "cmdAppointment",     "cmdUserlogs",
                          "lblRequest",         "btnDischargePatient"})
        setEnabled(Main + QLatin1String(n), false);
    for (int i : {0, 1}) {
        setCaption(Main + item("cmdMain", i), QString());
        setEnabled(Main + item("cmdMain", i), false);
    }
    if (Prog.RisSetting6) setEnabled(Main + QStringLiteral("btnRequestEntry"), false);

    for (const char *n :
         {"mnuPendingRequest", "mnuTat", "mnuCancelResult", "mnuAssessment", "mnuOutPatient", "mnuInPatient",
          "mnuPharmacyRequest", "mnuCSRRequest", "mnuResultEntry", "mnuRequestCancellation", "mnuRequestForm",
          "mnuPatientLedger", "DoctorPF", "cmdPF", "inv", "cmdInventory", "cmbModifyRP", "cmbCathAdd",
          // Granted by rights 45 and 9 but once never reset, so the next
          // user of the workstation kept them without the right.
          "DoctorPFReport"})
        setEnabled(Main + QLatin1String(n), false);
    setVisible(Main + QStringLiteral("cmbDp"), false);

    for (int i = 0; i <= 4; ++i)
        setEnabled(Browser + item("btnMenu1", i), false);
    for (int i : {0, 2, 3, 4, 5, 7, 11})
        setEnabled(Browser + item("cmdRadReport", i), false);
    for (int i : {6, 11}) {
        setCaption(Browser + item("cmdRadReport", i), QString());
        setEnabled(Browser + item("cmdRadReport", i), false);
        setVisible(Browser + item("cmdRadReport", i), false);
    }
    for (const char *n : {"mnuCen", "mnuCenSec", "mnuTopDoctorsHMO", "mnuCensusDaily"})
        setEnabled(Browser + QLatin1String(n), false);

    setEnabled(Spell + QStringLiteral("cmdAdd"), false);
    setEnabled(Spell + QStringLiteral("cmdOptions"), false);

    Prog.RightRequestEntry = false;
    Prog.RightVerifyResult = false;
    Prog.RightPreviousFiles = false;
    Prog.RightPrintWorklist = false;
    Prog.RightPrintResult = false;
    Prog.RightEmailResult = false;
    Prog.RightPrintRequestForm = false;
    Prog.RightInventory = false;
    Prog.RightEditDictionary = false;
}

void GrantRight(const QString &rightText)
{
    const QString r = rightText.trimmed();
    if (r.isEmpty()) return;
    bool ok = false;
    const int right = r.toInt(&ok);
    // Exactly "1" to "51": "012" or "+5" is no right.
    if (!ok || right < 1 || right > 51 || QString::number(right) != r) return;

    switch (right) {
    case 1:
        if (Prog.StationCharging) {
            setCaption(Main + item("cmdMain", 1), QStringLiteral("Request"));
            enableMain({"cmdMain(1)", "btnAssessment", "mnuAssessment"});
        }
        break;
    case 2:
        if (Prog.StationCharging) enableMain({"cmdCharge", "mnuOutPatient"});
        break;
    case 3:
        if (Prog.StationCharging) enableMain({"btnInRequest", "mnuInPatient"});
        break;
    case 4:
        if (Prog.StationResultEntry) {
            setCaption(Main + item("cmdMain", 0), QStringLiteral("Results"));
            enableMain({"cmdMain(0)", "mnuResultEntry"});
        }
        break;
    case 6:
        Prog.RightVerifyResult = true;
        break;
    case 7:
        enableMain({"btnBorrow", "btnBorrowedFilmsStatus"});
        break;
    case 9:
        setEnabled(Browser + item("btnMenu1", 1), true);
        for (const char *n : {"mnuCen", "mnuCenSec", "mnuCensusDaily"})
            setEnabled(Browser + QLatin1String(n), true);
        break;
    case 10:
        for (int i : {0, 2})
            setEnabled(Browser + item("btnMenu1", i), true);
        for (int i : {0, 2, 3, 4, 5, 7, 11})
            setEnabled(Browser + item("cmdRadReport", i), true);
        break;
    case 11:
        enableMain({"btnFilms"});
        break;
    case 12:
        enableMain({"btnExam"});
        break;
    case 13:
        enableMain({"btnInterpretation"});
        break;
    case 14:
        enableMain({"btnDefault"});
        break;
    case 15:
        enableMain({"btnCancellation", "mnuRequestCancellation"});
        break;
    case 16:
        enableMain({"btnAdjust"});
        break;
    case 17:
        enableMain({"btnWaste"});
        break;
    case 18:
        enableMain({"cmdWalkInUpdate"});
        break;
    case 19:
        enableMain({"cmdDuplicate", "mnuRequestForm"});
        break;
    case 20:
        enableMain({"cmdSlip"});
        break;
    case 21:
        enableMain({"cmdLedger", "mnuPatientLedger"});
        break;
    case 22:
        enableMain({"cmdFileNumbers"});
        break;
    case 23:
        enableMain({"cmdCensus"});
        break;
    case 24:
        enableMain({"cmdUserlogs"});
        break;
    case 25:
        enableMain({"cmdPendingReq", "mnuPendingRequest"});
        break;
    case 26:
        enableMain({"btnPHRequest", "mnuPharmacyRequest"});
        break;
    case 27:
        enableMain({"btnCSRequest", "mnuCSRRequest"});
        break;
    case 28:
        if (Prog.StationCharging) enableMain({"cmdReceivableEntry"});
        break;
    case 29:
        enableMain({"btnAssessmentStatus"});
        break;
    case 30:
        enableMain({"btnRequestStatus", "btnRequestStat"});
        break;
    case 31:
        setEnabled(Browser + item("btnMenu1", 3), true);
        break;
    case 32:
        enableMain({"cmdAppointment"});
        break;
    case 33:
        enableMain({"mnuTat"});
        break;
    case 34:
        enableMain({"btnDefault"});
        break;
    case 35:
        enableMain({"mnuCancelResult"});
        break;
    case 36:
        Prog.RightPreviousFiles = true;
        break;
    case 37:
        enableMain({"lblRequest"});
        break;
    case 38:
        Prog.RightPrintWorklist = true;
        break;
    case 39:
        Prog.RightPrintResult = true;
        break;
    case 40:
        enableMain({"cmdPrepaid"});
        break;
    case 41:
        Prog.RightEmailResult = true;
        break;
    case 42:
        enableMain({"btnDischargePatient"});
        break;
    case 43:
        if (Prog.RisSetting6) setCaption(Main + item("Label1", 11), QStringLiteral("Manual Posting"));
        setVisible(Main + item("Label1", 11), Prog.RisSetting6);
        setVisible(Main + QStringLiteral("btnRequestEntry"), Prog.RisSetting6);
        setEnabled(Main + QStringLiteral("btnRequestEntry"), true);
        break;
    case 44:
        Prog.RightPrintRequestForm = true;
        break;
    case 45:
        enableMain({"DoctorPF", "cmdPF", "DoctorPFReport"});
        break;
    case 46:
        Prog.RightInventory = true;
        enableMain({"inv", "cmdInventory"});
        break;
    case 47:
        enableMain({"cmbModifyRP"});
        break;
    case 48:
        enableMain({"cmbCathAdd"});
        break;
    case 49:
        setEnabled(Browser + item("btnMenu1", 4), true);
        break;
    case 50:
        setEnabled(Spell + QStringLiteral("cmdAdd"), true);
        setEnabled(Spell + QStringLiteral("cmdOptions"), true);
        Prog.RightEditDictionary = true;
        break;
    case 51:
        if (Prog.ClientCode == QLatin1String("ZORP")) setVisible(Main + QStringLiteral("cmbDp"), true);
        break;
    default:
        break; // 5 and 8 grant nothing
    }
}

QString GetUserRightsSection(const QString &employeeCode)
{
    platform::Recordset rs = Open(statements::UserRightsRow(employeeCode.trimmed()));
    return rs.Eof() ? QString() : rs.Text(QStringLiteral("RadioSectionID"));
}

void ApplyUserRights()
{
    const QString e = UserEmployeeCode().trimmed();
    Prog.UserRadioSectionID = GetUserRightsSection(e);

    // The work table is shared by every workstation and keyed by employee:
    // rebuilding and reading it in one transaction keeps a second log-in of
    // the same employee from reading half of this one's rows.
    std::vector<QString> rights;
    {
        platform::Transaction transaction(Db());
        Run(statements::ClearDumpedRights(e));
        Run(statements::DumpSavedRights(e));
        platform::Recordset rs = Open(statements::DumpedRights(e));
        for (; !rs.Eof(); rs.MoveNext())
            rights.push_back(rs.Text(QStringLiteral("RightsID")));
        transaction.Commit();
    }
    for (const QString &r : rights)
        GrantRight(r);
    for (const QString &r : rights)
        if (r.trimmed() == QLatin1String("1")) Prog.RightRequestEntry = true;
}

bool IsImagingEmployee(const QString &employeeCode)
{
    platform::Recordset rs = Open(statements::ImagingEmployee(employeeCode));
    return !rs.Eof();
}

bool AuthorizeAdministrator()
{
    auto &admin = components::Program.AdminLogin;
    if (!admin) admin = components::CreateObject<Belcor::clsMain>();
    admin->PasswordDeptCode = QStringLiteral("IMG");
    admin->Passwordtitle = QStringLiteral("Administrator Rights Only");
    admin->ShowMain();
    const bool ok = IsImagingEmployee(admin->employeecode()) && admin->Valid();
    if (ok) {
        Prog.AuthorizedEmployeeCode = admin->employeecode();
        return true;
    }
    platform::MsgBox(QStringLiteral("Access denied!"), platform::vbInformation,
                     QStringLiteral("Unauthorized user"));
    return false;
}

} // namespace ModFunc
