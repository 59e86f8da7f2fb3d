/*
 * Shows who handed over a request's films, when and to whom, and records the hand-over. Form_Load
 * first resets the controls, then reads the request named by RequestNum and fills them from what
 * it finds. Save gathers the controls into one FilmRelease and passes it to RecordFilmRelease.
 * requestFound_, set while loading, decides whether Save may write at all, so RequestNum has to be
 * set before the window is shown. Opening, saving and leaving are each noted in the log file.
 */
#include "masters/frmfilmsreleased.h"

#include "masters/release_rules.h"
#include "platform/vb/wall_clock.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/frmsearchradtech.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

// The remark is logged under the current employee's code; it is read as Latin-1, so remarks have
// to stay within that character set.
void releaseAudit(const char *remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, QString::fromLatin1(remark));
}

// Without a current user object the code comes from the session instead, while userName has no
// such second source and gives an empty text.
QString userCode()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeecode() : common::UserEmployeeCode();
}

QString userName()
{
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

} // namespace

void frmFilmsReleased::Design()
{
    FixedDialog(*this, QStringLiteral("Film Inventory "), 8400, 6600);
    common::DesignTitleBand(*this, *Shape2, *lblTitle, QStringLiteral("Films Released"), 600);
    Place({{Label1, nullptr, 240, 780, 1300, 255, "Hospital #"},
           {lblHospital, nullptr, 1600, 780, 1600, 255},
           {Label2, nullptr, 3400, 780, 1200, 255, "Request #"},
           {lblRequest, nullptr, 4650, 780, 1600, 255},
           {Label3, nullptr, 240, 1120, 1300, 255, "Admission #"},
           {lblAdmission, nullptr, 1600, 1120, 1600, 255},
           {Label8, nullptr, 3400, 1120, 1200, 255, "Charge Slip #"},
           {lblChargeSlip, nullptr, 4650, 1120, 1600, 255},
           {Label4, nullptr, 240, 1520, 2500, 255, "Last Name"},
           {lblLastName, nullptr, 240, 1780, 2500, 255},
           {Label5, nullptr, 2900, 1520, 2500, 255, "First Name"},
           {lblFirstName, nullptr, 2900, 1780, 2500, 255},
           {Label7, nullptr, 5560, 1520, 2500, 255, "Middle Name"},
           {lblMiddleName, nullptr, 5560, 1780, 2500, 255},
           {fraReleased, nullptr, 240, 2200, 3800, 800, "Films Released"},
           {dtFilmsDate, fraReleased, 120, 300, 1700, 330},
           {dtFilmsTime, fraReleased, 1900, 300, 1700, 330},
           {fraReleasedBy, nullptr, 4200, 2200, 3960, 800, "Released by"},
           {txtRadCode, fraReleasedBy, 120, 300, 1000, 315},
           {lblRadTech, fraReleasedBy, 1200, 330, 2700, 255},
           {fraReceivedBy, nullptr, 240, 3100, 7920, 800, "Received by"},
           {txtReceivedBy, fraReceivedBy, 120, 300, 7680, 315},
           {fraProcedure, nullptr, 240, 4000, 7920, 800, "Procedure Type"},
           {chkFilmOnly, fraProcedure, 240, 330, 1800, 315, "Film Only"},
           {chkResultOnly, fraProcedure, 2600, 330, 1800, 315, "Result Only"},
           {chkFilmResult, fraProcedure, 4960, 330, 2200, 315, "Film and Result"}});
    ButtonRow(8160, 5300, {{cmdSave.get(), "&Save"}, {cmdClose.get(), "&Close"}});
    lblLastName->SetFontBold(true);
    lblFirstName->SetFontBold(true);
    lblMiddleName->SetFontBold(true);
    // The two pickers show the two halves of one moment. Form_Load gives both the same value, and
    // Save takes the date from the first and the time from the second.
    dtFilmsDate->SetFormat(3);
    dtFilmsDate->SetCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtFilmsTime->SetFormat(3);
    dtFilmsTime->SetCustomFormat(QStringLiteral("hh:mm:ss tt"));
    // With key preview the form sees a key before the focused control does, so Form_KeyDown gets
    // Esc wherever the cursor is.
    SetKeyPreview(true);

    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] {
        releaseAudit("Exit Film Released Form; ");
        Unload();
    };
    txtRadCode->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        // Clearing the key keeps the text box from handling Enter as well.
        KeyAscii = 0;
        // The receiver is registered before the list opens, because the modal Show holds this
        // handler until the list closes. A pick comes back through showReleaser, which sets code
        // and name together.
        frmSearchRadTech::SetReceiver(
            QStringLiteral("frmFilmsReleased"),
            [this](const QString &code, const QString &name) { showReleaser(code, name); });
        auto &list = frmSearchRadTech::Default();
        list.SetSearchText(txtRadCode->Text().trimmed());
        list.lblIndicator->SetCaption(QStringLiteral("frmFilmsReleased"));
        list.Show(vbModal);
    };
}

// Keeps the code and the name beside it in step; both the search list and Form_Load go through
// here. Save sends only the code.
void frmFilmsReleased::showReleaser(const QString &code, const QString &name)
{
    txtRadCode->SetText(code);
    lblRadTech->SetCaption(name);
}

// The controls get neutral values before the read, so nothing of a request shown earlier remains
// when the read fails or finds nothing.
void frmFilmsReleased::Form_Load()
{
    common::ApplyColorScheme({this, Shape2.get(), lblTitle.get()});
    releaseAudit("Open Film Released Form; ");
    lblLastName->SetCaption(QStringLiteral("LAST NAME"));
    lblFirstName->SetCaption(QStringLiteral("FIRST NAME"));
    lblMiddleName->SetCaption(QStringLiteral("MIDDLE NAME"));
    for (Label *l : {lblHospital.get(), lblRequest.get(), lblAdmission.get(), lblChargeSlip.get()})
        l->SetCaption(QStringLiteral("99999"));
    txtRadCode->SetText(QString());
    lblRadTech->SetCaption(QString());
    txtReceivedBy->SetText(QString());
    for (CheckBox *box : {chkFilmOnly.get(), chkResultOnly.get(), chkFilmResult.get()})
        box->SetValue(0);
    // An earlier request with a release on record may have left the pickers disabled.
    dtFilmsDate->SetEnabled(true);
    dtFilmsTime->SetEnabled(true);

    std::optional<masters::ReleaseRecord> found;
    try {
        found = masters::ReadFilmRelease(Prog.CurrentGtype, RequestNum);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The request's films could not be read: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // Without a successful read it is not known whether the request exists or already has a
        // release, so Save is shut off and the reset values stay.
        cmdSave->SetEnabled(false);
        return;
    }
    // Undoes the disabling by an earlier failed read or by a commit whose outcome was not known.
    cmdSave->SetEnabled(true);
    requestFound_ = found.has_value();
    // requestFound_ depends on the record alone; filling the controls also needs the section form
    // to be XRAY or CTSCAN.
    const bool shown = found && (Prog.CurrentSectionForm == QLatin1String("XRAY") ||
                                 Prog.CurrentSectionForm == QLatin1String("CTSCAN"));
    // Nothing recorded yet (or nothing this section shows): now, by the
    // user logged in.
    QDateTime moment = StoredProcs::GetServerDate();
    if (!found) showReleaser(userCode(), userName());
    if (shown) {
        const masters::ReleaseRecord &r = *found;
        lblHospital->SetCaption(r.hospNum);
        lblRequest->SetCaption(r.requestNum);
        lblAdmission->SetCaption(r.idNum);
        lblLastName->SetCaption(r.lastName);
        lblFirstName->SetCaption(r.firstName);
        lblMiddleName->SetCaption(r.middleName);
        lblChargeSlip->SetCaption(r.refNum);
        // A record without a release moment keeps the server's time as the proposed one.
        if (r.released.isValid()) moment = r.released;
        showReleaser(r.releaserCode.isEmpty() ? userCode() : r.releaserCode,
                     r.releaserName.isEmpty() ? userName() : r.releaserName);
        txtReceivedBy->SetText(r.receivedBy);
        chkFilmOnly->SetValue(r.filmOnly ? 1 : 0);
        chkResultOnly->SetValue(r.resultOnly ? 1 : 0);
        chkFilmResult->SetValue(r.filmResult ? 1 : 0);
    }
    dtFilmsDate->SetValue(moment);
    dtFilmsTime->SetValue(moment);
    // A release on record keeps its moment.
    if (!txtReceivedBy->Text().isEmpty()) {
        // The receiver's name is what counts as a release here: a record with a moment but no
        // receiver leaves both pickers open to change.
        dtFilmsDate->SetEnabled(false);
        dtFilmsTime->SetEnabled(false);
    }
}

// Esc and Save also leave through Unload, so their exit is logged here, for Save after its own
// remark.
void frmFilmsReleased::Form_Unload(int &)
{
    releaseAudit("Exit Film Released Form; ");
}

void frmFilmsReleased::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

// Each check returns before anything is written, and the window closes only after
// RecordFilmRelease has come back without an error.
void frmFilmsReleased::cmdSave_Click()
{
    // A release is recorded against a request of this section's group only.
    if (!requestFound_) {
        MsgBox(QStringLiteral("Request %1 was not found; nothing was recorded.").arg(RequestNum.trimmed()),
               vbExclamation, common::ProgramTitle);
        return;
    }
    // Where a setup login is in force, an administrator has to authorize the save; a refusal
    // leaves the window open with its entries.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    masters::FilmRelease release;
    release.requestNum = RequestNum;
    release.moment = platform::WallClock(dtFilmsDate->DateTime().date(), dtFilmsTime->DateTime().time());
    release.releaserCode = txtRadCode->Text();
    release.receivedBy = txtReceivedBy->Text();
    // The three boxes are read independently of each other, so more than one can be recorded as
    // set.
    release.filmOnly = chkFilmOnly->Value() == 1;
    release.resultOnly = chkResultOnly->Value() == 1;
    release.filmResult = chkFilmResult->Value() == 1;
    try {
        masters::RecordFilmRelease(Prog.CurrentGtype, release);
    } catch (const DbError &e) {
        // The release may be on record: it is not said to be missing, and
        // Save stays disabled until it is looked up.
        if (e.Number() == ErrCommitEndNotKnown) {
            cmdSave->SetEnabled(false);
            MsgBox(DbErrorText(e), vbExclamation, common::ProgramTitle);
            return;
        }
        // After any other database error the entries and the Save button stay as they are, so the
        // user can try again.
        MsgBox(QStringLiteral("The release was not recorded: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    // Logged only once the release is recorded, so a failed save leaves no such remark.
    releaseAudit("Click Save and Exit Film Released Form; ");
    Unload();
}
