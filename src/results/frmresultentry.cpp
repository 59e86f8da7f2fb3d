// The result window's commands: draft (F5), draft and print (F6), verify
// (F3), verify and print (F4), direct print and verify (F2), the identity
// checks a verification asks for, and the reader pickers.
#include "results/frmresultentry.h"

#include "results/frmresulthistory.h"
#include "results/result_rules.h"
#include "results/result_services.h"
#include "results/statements.h"

#include "common/checks.h"
#include "common/doctors.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "common/statements.h"
#include "common/stockcard.h"
#include "lookups/clsradiologist.h"
#include "lookups/frmprevious.h"

using namespace platform;
using common::Prog;

namespace {

// Builds the patient part of the audit lines: hospital number 123 and admission 45 give
// "HOSPNUM:123 ;IDNUM:45".
QString hospAndAdmission(frmResultEntry &w)
{
    return QStringLiteral("HOSPNUM:") + w.txtHospNo->Text() + QStringLiteral(" ;IDNUM:") + w.txtAdmNo->Text();
}

} // namespace

// --- The common draft steps ------------------------------------------------------

bool frmResultEntry::draftedMeanwhile()
{
    // True tells the caller to stop. Only a window in status X, whose save would add a new result,
    // is tested: another workstation may have stored one since it was opened. Any other status
    // passes straight through.
    if (ResultStatus == QLatin1String("X") &&
        StoredProcs::IsResultVerifiedAny(txtTransNo->Text(), ReqRevenueID)) {
        if (MsgBox(QStringLiteral("Result has already been drafted.\n\nProceed on drafting?"),
                   vbYesNo | vbInformation | vbDefaultButton2 | vbSystemModal, common::ProgramTitle) != vbYes)
            return true;
        // Leaving X also changes later steps: textChanged now compares the text with the loaded
        // one, and cmdPrint_Click saves over the existing result instead of adding one.
        ResultStatus = QStringLiteral("Y");
        // The user chose to draft over the other text: the save asks no more.
        Recordset stored = common::Open(
            results::sql::InquiryInterpret(ReqGType, txtTransNo->Text().trimmed(), txtHospNo->Text()));
        if (!stored.Eof()) {
            LoadedResultDocument = stored.Text(QStringLiteral("Interpretation"));
            holdsStoredResult_ = true;
        }
    }
    return false;
}

// The date is demanded only where RisSetting20 is on; elsewhere an invalid date passes.
bool frmResultEntry::examDateGiven()
{
    if (Prog.RisSetting20 && !dtpExamDate->Value().toDateTime().isValid()) {
        MsgBox(QStringLiteral("Please Enter Exam Date."), vbInformation, common::ProgramTitle);
        return false;
    }
    return true;
}

// Emptying a visible name must also drop the value kept beside it, or the save could still carry a
// reader the user removed. A name of blanks counts as empty. Drafts pass true so that no verifier
// remains from an earlier attempt.
void frmResultEntry::clearEmptyReaders(bool clearVerifier)
{
    if (clearVerifier) ResultVerifierID.clear();
    if (txtRadiologist->Text().trimmed().isEmpty()) txtRadio->SetText(QString());
    if (txtRadTech->Text().trimmed().isEmpty()) txtRadTechID->SetText(QString());
}

// True means the save may go on. In status X there is no earlier text to compare with, so the test
// is skipped; in any other status an unaltered text is refused.
bool frmResultEntry::textChanged()
{
    if (ResultStatus != QLatin1String("X") &&
        results::SameResultText(txtInterpretation->Text(), LoadedResultRTF)) {
        MsgBox(QStringLiteral("The result hasn't been altered. Unable to continue saving the result."),
               vbInformation);
        return false;
    }
    return true;
}

// A text of nothing but blanks or line breaks counts as missing.
bool frmResultEntry::textGiven()
{
    if (txtInterpretation->Text().trimmed().isEmpty()) {
        MsgBox(
            QStringLiteral("No result has been inputed. Please input result and continue saving the result."),
            vbInformation);
        return false;
    }
    return true;
}

// With SetupLoginID off everyone passes. With it on, the authorisation service decides, and a
// service that was never installed refuses. The exception applies only when the caller asks for
// it, the client is BEX and the employee code has exactly six characters.
bool frmResultEntry::administratorGate(bool bexException)
{
    if (!Prog.SetupLoginID) return true;
    if (bexException && Prog.ClientCode == QLatin1String("BEX") && common::UserEmployeeCode().size() == 6)
        return true;
    return results::Services().authorizeAdministrator && results::Services().authorizeAdministrator();
}

// Commands set closeRequested_ instead of unloading at once, because the steps after a save still
// read this window's boxes. The flag is cleared before Unload so that one request closes the
// window once.
void frmResultEntry::closeAtCommandEnd()
{
    if (!closeRequested_) return;
    closeRequested_ = false;
    Unload();
}

// --- Draft, F5 -----------------------------------------------------------------------

void frmResultEntry::cmdSave_Click()
{
    if (!Loaded) return;
    try {
        // This comes first because it may turn status X into Y, and the checks and the choice of
        // save below depend on the status.
        if (draftedMeanwhile()) return;
        // Asked of the server at each save, since the result may have been verified elsewhere
        // while this window was open.
        if (StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID)) {
            MsgBox(QStringLiteral("Request has already been verified. Please refresh list."), vbCritical);
            return;
        }
        if (!examDateGiven()) return;
        clearEmptyReaders(true);
        // Nuclear medicine sections need their physician before a draft is stored, except at
        // GELDAN. The picker opens at once, but the command ends here: the user has to save again
        // after picking.
        if (Prog.ClientCode != QLatin1String("GELDAN") &&
            (ReqRevenueID == QLatin1String("P4") || ReqRevenueID == QLatin1String("NU")) &&
            txtRadioID->Text().isEmpty()) {
            MsgBox(QStringLiteral("Please fill up the entry for the NucMed Physician."), vbInformation);
            cmdRadiologist_Click();
            return;
        }
        if (!textGiven() || !textChanged()) return;
        if (!administratorGate(true)) return;
        if (Prog.ClientCode == QLatin1String("BEX")) Prog.AuthorizedEmployeeCode = common::UserEmployeeCode();
        // Set before either save, because an earlier verification attempt in this window may have
        // left it true.
        SaveAsVerification = false;
        const QStringList audit = {QStringLiteral("Click Save as Draft for patient") + txtHospNo->Text() +
                                   QStringLiteral(" ;IDNUM:") + txtAdmNo->Text()};
        // Y and X both go through SaveNewResult here, so saving a draft again adds to the drafts;
        // other statuses, such as V, update the existing result. cmdPrint_Click divides them
        // differently: there only X is new.
        const bool saved = (ResultStatus == QLatin1String("Y") || ResultStatus == QLatin1String("X"))
                               ? SaveNewResult(audit)
                               : SaveExistingResult(audit);
        // A refused save leaves the window open with its text and status untouched, so the user
        // can try again.
        if (!saved) return;
        writeRemark(QStringLiteral("Click Save as Draft for patient ") + txtHospNo->Text().trimmed() +
                    QStringLiteral(" and Trans#: ") + txtTransNo->Text() + QStringLiteral("; "));
        ResultStatus = QStringLiteral("Y");
        // The request to close is made before the refresh but carried out after it, so the
        // worklist is updated while the window still exists.
        closeRequested_ = true;
        RefreshWorklist();
        closeAtCommandEnd();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

// --- Draft and print, F6 ---------------------------------------------------------------

void frmResultEntry::cmdPrint_Click()
{
    if (!Loaded) return;
    try {
        if (draftedMeanwhile()) return;
        // A result verified at another workstation is not drafted over.
        if (StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID)) {
            MsgBox(QStringLiteral("Request has already been verified. Please refresh list."), vbCritical);
            return;
        }
        if (!examDateGiven()) return;
        clearEmptyReaders(true);
        // GELDAN needs both the radiologist and the technologist before a draft is printed. Each
        // missing entry opens its own picker and ends the command, so with both missing the user
        // meets them one at a time.
        if (Prog.ClientCode == QLatin1String("GELDAN")) {
            if (txtRadioID->Text().isEmpty()) {
                MsgBox(QStringLiteral("Please fill up the entry for the RADIOLOGIST. "), vbQuestion);
                cmdRadiologist_Click();
                return;
            }
            if (txtRadTechID->Text().isEmpty()) {
                MsgBox(QStringLiteral("Please fill up the entry for the Radiologic Technologist."),
                       vbInformation);
                cmdRadCode_Click();
                txtRadTech->SetFocus();
                return;
            }
        }
        if (!textChanged() || !textGiven()) return;
        if (!administratorGate(true)) return;
        SaveAsVerification = false;
        // A copy is passed on, so that whatever the call does to its argument stays local.
        QString self = common::UserEmployeeCode();
        StoredProcs::LoadCurrentDoctor(self);
        const QStringList audit = {QStringLiteral("SAVE EDITED RESULT; ") + hospAndAdmission(*this)};
        // Only status X adds a result; a draft in status Y is updated in place.
        const bool saved =
            ResultStatus == QLatin1String("X") ? SaveNewResult(audit) : SaveExistingResult(audit);
        if (!saved) return;
        writeRemark(QStringLiteral("Click Print and Verify Exam Result of ") + txtHospNo->Text().trimmed() +
                    QStringLiteral(" and Trans#: ") + txtTransNo->Text() + QStringLiteral("; "));
        ResultStatus = QStringLiteral("Y");
        // Printing follows a successful save, so paper never shows a draft that was not stored.
        results::CurrentResultPrinter().PrintDraft(*this);
        closeRequested_ = true;
        RefreshWorklist();
        closeAtCommandEnd();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

// --- Verify, F3 and F4 ---------------------------------------------------------------------

void frmResultEntry::cmdSaveVerify_Click()
{
    if (!Loaded) return;
    // JURO asks for a file number for these two sections only.
    const bool ctOrXr = ReqRevenueID == QLatin1String("CT") || ReqRevenueID == QLatin1String("XR");
    if (Prog.ClientCode == QLatin1String("JURO") && txtFileNo->Text().isEmpty() && ctOrXr) {
        MsgBox(QStringLiteral("Please fill-up the the file number."), vbOKOnly);
        return;
    }
    if (Prog.ClientCode == QLatin1String("TALVUR") && txtRadio3->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please fill-in the entry for the ENCODER."), vbInformation);
        cmdRadio3_Click();
        return;
    }
    // The two flags carry the choice of command through ValidateResult to ContinueVerifyPrint,
    // which clears them after success. F3 has to reset the print flag itself, because an
    // unfinished F4 may have left it set.
    VerifyRequested = true;
    PrintRequested = false;
    ValidateResult();
    // Called whatever the outcome: it does nothing unless the verification succeeded and asked for
    // the window to close.
    closeAtCommandEnd();
}

// Differs from F3 in setting PrintRequested, which makes ContinueVerifyPrint print after the save.
void frmResultEntry::cmdPrintVerify_Click()
{
    if (!Loaded) return;
    VerifyRequested = true;
    PrintRequested = true;
    const bool ctOrXr = ReqRevenueID == QLatin1String("CT") || ReqRevenueID == QLatin1String("XR");
    if (Prog.ClientCode == QLatin1String("JURO") && txtFileNo->Text().isEmpty() && ctOrXr) {
        MsgBox(QStringLiteral("Please fill-up the the file number."), vbOKOnly);
        return;
    }
    ValidateResult();
    closeAtCommandEnd();
}

// Runs the checks that need no identity first, then takes exactly one identity route: fingerprint,
// else password, else the rights log-in, which also posts supplies. Each route ends in
// ContinueVerifyPrint. A failed check returns with nothing saved, and closing is left to the
// calling command.
void frmResultEntry::ValidateResult()
{
    try {
        const QString official = txtRadiologist->Text().trimmed();
        // The placeholder is recognised in these two spellings only, after trimming.
        if (official == QLatin1String("For Official") || official == QLatin1String("FOR OFFICIAL")) {
            MsgBox(QStringLiteral("Please change the 'For Official' to RADIOLOGIST."), vbCritical);
            return;
        }
        if (ResultStatus == QLatin1String("X") &&
            StoredProcs::IsResultVerifiedAny(txtTransNum->Text(), ReqRevenueID))
            ResultStatus = StoredProcs::IsResultVerified(txtTransNo->Text(), ReqRevenueID)
                               ? QStringLiteral("V")
                               : QStringLiteral("Y");
        // The verifier need not be cleared here, since it is set a few lines below.
        clearEmptyReaders(false);
        if (!textGiven()) return;
        if (!examDateGiven()) return;
        // The logged-in user is the starting value. The password route demands this very code,
        // while the fingerprint and rights routes replace it with the one they establish.
        ResultVerifierID = common::UserEmployeeCode();
        // A draft, status Y, may be verified exactly as it stands. A result already verified,
        // status V, must have a changed text, or verifying it again would store the same words
        // twice.
        if (ResultStatus != QLatin1String("Y") &&
            results::SameResultText(txtInterpretation->Text(), LoadedResultRTF)) {
            MsgBox(QStringLiteral("The result hasn't been altered. Unable to continue saving the result."),
                   vbInformation);
            return;
        }
        if (Prog.SetupResultUpdateOnlyByRadiologist) {
            QString verifier = ResultVerifierID;
            StoredProcs::LoadCurrentDoctor(verifier);
            // LoadCurrentDoctor leaves its answer in Prog, so this test has to follow it directly.
            // An empty ID means the user is not known as a doctor.
            if (Prog.CurrentDoctorID.isEmpty()) {
                MsgBox(QStringLiteral(
                           "The user who's trying to verify the result is not distinguised as a doctor by "
                           "the system.\n\n"),
                       vbInformation, common::ProgramTitle);
                return;
            }
            // Another radiologist may not verify the reader's findings.
            if (!Prog.SetupEditResultSameUser && !txtRadioID->Text().trimmed().isEmpty() &&
                Prog.CurrentDoctorID.trimmed() != txtRadioID->Text().trimmed()) {
                MsgBox(QStringLiteral("You are about to verify ") + txtRadiologist->Text() +
                           QStringLiteral("'s findings. Unable to continue.\n\n"),
                       vbInformation, common::ProgramTitle);
                return;
            }
        }
        bool saved = false;
        // The fingerprint takes precedence when both settings are on. If it is not accepted, saved
        // stays false and nothing below happens.
        if (Prog.SetupVerifyByFingerPrint) {
            if (VerifyThumbPrint()) saved = ContinueVerifyPrint(VerifyRequested, PrintRequested);
        } else if (Prog.SetupVerifyByPassword) {
            const bool skip =
                Prog.ClientCode == QLatin1String("BEX") && common::UserEmployeeCode().size() == 6;
            if (!skip) {
                // Repeats until the code entered, trimmed, equals the verifier: for verifier 1234,
                // " 1234 " passes and 1235 asks again as a mismatch. No code at all, also the case
                // when the service is not installed, is reported as denied access. Answering No
                // abandons the verification.
                for (;;) {
                    const std::optional<QString> code = results::Services().checkPassword
                                                            ? results::Services().checkPassword()
                                                            : std::nullopt;
                    if (code && code->trimmed() == ResultVerifierID) break;
                    const QString ask = code ? QStringLiteral("ID Mismatched. Try Again?")
                                             : QStringLiteral("Access Denied! Try Again?");
                    if (MsgBox(ask, vbYesNo | vbExclamation, common::ProgramTitle) != vbYes) return;
                }
            }
            saved = ContinueVerifyPrint(VerifyRequested, PrintRequested);
        } else {
            // This path posts the supplies: lines that could not be posted
            // are mended before anything is verified.
            if (!SuppliesReadyToPost()) return;
            // The same test as administratorGate(false): the BEX exception does not apply on this
            // route.
            if (Prog.SetupLoginID &&
                !(results::Services().authorizeAdministrator && results::Services().authorizeAdministrator()))
                return;
            // Read after the authorisation, so that it replaces the code set at the start of the
            // checks.
            ResultVerifierID = ActingEmployeeCode();
            saved = ContinueVerifyPrint(VerifyRequested, PrintRequested);
            // Supplies are posted only once the result is stored, so a failed save uses up no
            // stock. Clearing closeRequested_ here overrides the request ContinueVerifyPrint has
            // just made.
            if (saved) {
                // Supplies that could not be posted stay in the open window.
                if (!PostExamSupplies(ReqRefNum, ReqExamCode)) closeRequested_ = false;
                writeRemark(QStringLiteral("Click Print and Verify Exam Result of ") +
                            txtHospNo->Text().trimmed() + QStringLiteral(" and Trans#: ") +
                            txtTransNo->Text() + QStringLiteral("; "));
            }
        }
        // The window is still open at this point; the command that called this closes it
        // afterwards.
        if (saved) RefreshWorklist();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

// Both parameters are references, and the callers pass the members VerifyRequested and
// PrintRequested. They are cleared only on success: when a reason is still wanted or the save
// fails, they keep the user's choice. True means the whole sequence has been carried out.
bool frmResultEntry::ContinueVerifyPrint(bool &blnVerify, bool &blnPrint)
{
    // Changing an already verified result needs a reason where SetupReasonEdit is on. The first
    // pass shows the panel and returns false; the save goes ahead only on a later call that finds
    // the reason filled in.
    const bool reverifying = ResultStatus == QLatin1String("V") || ResultStatus == QLatin1String("Re");
    if (blnVerify && Prog.SetupReasonEdit && reverifying && txtReasonEdit->Text().trimmed().isEmpty()) {
        // Centres the panel: in a window 10000 wide, a panel of 4000 starts at 5000 - 2000 = 3000.
        pctReasonEdit->Move(Width() / 2 - pctReasonEdit->Width() / 2,
                            Height() / 2 - pctReasonEdit->Height() / 2);
        pctReasonEdit->SetEnabled(true);
        pctReasonEdit->SetVisible(true);
        pctReasonEdit->ZOrder(0);
        // Entry and buttons are shut off so that the text cannot change, nor another command
        // start, while the reason is being asked for.
        pctEntry->SetEnabled(false);
        pctButtons->SetEnabled(false);
        return false;
    }
    if (blnVerify) {
        // Must be set before the save, as a draft command may have left it false.
        SaveAsVerification = true;
        const QStringList audit = {QStringLiteral("SAVE EDITED RESULT; ") + hospAndAdmission(*this),
                                   QStringLiteral("SAVE/PRINT EDITED RESULT; ") + hospAndAdmission(*this)};
        const bool saved =
            ResultStatus == QLatin1String("X") ? SaveNewResult(audit) : SaveExistingResult(audit);
        if (!saved) return false;
        writeRemark(QStringLiteral("Click Save and Verify Retrieve and Inquiry Result: ") +
                    txtHospNo->Text().trimmed() + QStringLiteral(" and Trans#: ") + txtTransNo->Text() +
                    QStringLiteral("; "));
        // The window can stay open when supplies could not be posted; a verified result must not
        // then be saved as a draft from here.
        cmdSave->SetEnabled(false);
        cmdPrint->SetEnabled(false);
    }
    // From now on another verification in this window counts as a change to a verified result,
    // with the reason that may require.
    ResultStatus = QStringLiteral("V");
    // Has to come before blnPrint is cleared below, and after the save, so that only a stored text
    // is printed as verified.
    if (blnPrint) results::CurrentResultPrinter().PrintVerified(*this);
    pctFingerPrint->SetVisible(false);
    txtUserid->SetText(QString());
    blnPrint = false;
    blnVerify = false;
    // The versions and the log-in row's remarks the remark below extends:
    // one round trip.
    platform::ReadAhead({results::sql::ResultVersions(HistoryTable(), ReqRequestNum),
                         common::statements::OpenLoginRemarks(Prog.CurrentEmployeeCode)});
    LoadResultVersions();
    // The verified text becomes the new basis for comparison, so repeating the command in a window
    // left open is refused until something is altered.
    LoadedResultRTF = txtInterpretation->Text();
    writeRemark(QStringLiteral("Click Print and Verify Exam Result of ") + txtHospNo->Text().trimmed() +
                QStringLiteral(" and Trans#: ") + txtTransNo->Text() + QStringLiteral("; "));
    // Closed once the command that called this has finished its own steps.
    closeRequested_ = true;
    return true;
}

// Needs a verifier code to start from and fails without one. The code the check returns replaces
// it whether or not the finger was accepted, so callers must go by the return value, not by
// ResultVerifierID.
bool frmResultEntry::VerifyThumbPrint()
{
    if (ResultVerifierID.isEmpty()) return false;
    if (!results::Services().verifyFingerprint) {
        MsgBox(QStringLiteral("The fingerprint check is not available on this workstation."), vbExclamation);
        return false;
    }
    const results::FingerprintAnswer answer = results::Services().verifyFingerprint();
    ResultVerifierID = answer.verifier;
    return answer.accepted;
}

// Unlike the password loop in ValidateResult, this does not compare codes: the one returned by the
// check becomes the verifier. On every false return ResultVerifierID keeps its old value.
bool frmResultEntry::ValidateUser()
{
    if (ResultVerifierID.isEmpty()) return false;
    if (!results::Services().checkPassword) return false;
    const std::optional<QString> code = results::Services().checkPassword();
    if (!code) return false;
    ResultVerifierID = *code;
    return true;
}

// --- Direct print and verify, F2 -------------------------------------------------------------

void frmResultEntry::cmdDirectPrintVerify_Click()
{
    if (!Loaded) return;
    try {
        // The reader must be picked beforehand; this command only reports a missing one and opens
        // no picker.
        if (txtRadioID->Text().isEmpty()) {
            MsgBox(ReqRevenueID == QLatin1String("P4") || ReqRevenueID == QLatin1String("NU")
                       ? QStringLiteral("Please fill up the entry for the NucMed Physician.")
                       : QStringLiteral("Please fill up the entry for the RADIOLOGIST."),
                   vbInformation);
            return;
        }
        if (!VerifyThumbPrint()) {
            MsgBox(QStringLiteral("Fingerprint is not accepted. Unable to continue verifying the result."),
                   vbExclamation);
            return;
        }
        // An accepted fingerprint can still come back without a code; the acting employee then
        // stands as verifier.
        if (ResultVerifierID.isEmpty()) ResultVerifierID = ActingEmployeeCode();
        SaveAsVerification = true;
        // This route updates the existing result whatever the status, and prints only if that
        // succeeded. It never asks to close, so the window stays open afterwards.
        if (!SaveExistingResult({QStringLiteral("SAVE/PRINT EDITED RESULT; ") + hospAndAdmission(*this)}))
            return;
        ResultStatus = QStringLiteral("V");
        writeRemark(QStringLiteral("Click Print and Verify Exam Result of ") + txtHospNo->Text().trimmed() +
                    QStringLiteral(" and Request: ") + txtTransNo->Text() + QStringLiteral("; "));
        results::CurrentResultPrinter().PrintDirect(*this);
        RefreshWorklist();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly, common::ProgramTitle);
    }
}

// Prints without saving anything, so it first makes sure the result has not been withdrawn in the
// meantime.
void frmResultEntry::cmdPrint1_Click()
{
    if (!Loaded) return;
    if (refuseWithdrawnResult(QStringLiteral("Nothing was printed."))) return;
    results::CurrentResultPrinter().PrintDraft(*this);
}

void frmResultEntry::cmdClose_Click()
{
    Unload();
}

// --- Reader pickers ---------------------------------------------------------------------------------

namespace {

// A hidden date box is passed over, as it could not take the focus.
void focusResultDate(frmResultEntry &w)
{
    if (w.dtpResultDate->isVisible()) w.dtpResultDate->SetFocus();
}

QString pickedName(const clsRadiologist &d)
{
    return d.FirstName + QLatin1Char(' ') + d.LastName;
}

// A person's boxes emptied, then filled with the doctor the look-up finds:
// the section C1 looks in its own list (`c1List`), every other in the
// radiologists'. The focus goes on to the result date.
void pickDoctor(frmResultEntry &w, TextBox &code, TextBox &name,
                bool (clsRadiologist::*c1List)(const QString &))
{
    // Emptied before the look-up reads the code box, so the search starts without a criterion. If
    // the user picks nobody, both boxes stay empty: opening the picker is also the way to remove a
    // person.
    name.SetText(QString());
    code.SetText(QString());
    clsRadiologist doctor;
    const bool ok =
        w.ReqRevenueID == QLatin1String("C1") ? (doctor.*c1List)(code.Text()) : doctor.Validate(code.Text());
    if (!ok) return;
    code.SetText(doctor.DoctorID);
    name.SetText(pickedName(doctor));
    focusResultDate(w);
}

} // namespace

// Clears the reader first, so the look-up gets an empty criterion and leaving it without a choice
// removes the reader. NU and P4 use the nuclear medicine list, C1 the cardiology one, and all
// others the radiologists.
void frmResultEntry::cmdRadiologist_Click()
{
    txtRadiologist->SetText(QString());
    txtRadioID->SetText(QString());
    const QString criteria = txtRadioID->Text();
    if (ReqRevenueID == QLatin1String("NU") || ReqRevenueID == QLatin1String("P4")) {
        clsNucmed nuc;
        if (!nuc.Validate(criteria)) return;
        txtRadioID->SetText(nuc.DoctorID);
        txtRadiologist->SetText(nuc.FirstName + QLatin1Char(' ') + nuc.LastName);
    } else {
        clsRadiologist doctor;
        const bool cardio = ReqRevenueID == QLatin1String("C1");
        if (!(cardio ? doctor.ValidateCardio(criteria) : doctor.Validate(criteria))) return;
        txtRadioID->SetText(doctor.DoctorID);
        txtRadiologist->SetText(pickedName(doctor));
        // Only the general radiologist list fills txtRadio as well; after a cardiology or nuclear
        // medicine pick it keeps its earlier content.
        if (!cardio) txtRadio->SetText(pickedName(doctor));
    }
    focusResultDate(*this);
}

// Searches with the ID already in the box and clears nothing beforehand, so leaving without a
// choice keeps the present reader. A pick fills both name boxes, which keeps them in step with the
// ID.
void frmResultEntry::cmdRadio_Click()
{
    try {
        clsRadiologist doctor;
        if (!doctor.Validate(txtRadioID->Text())) return;
        txtRadioID->SetText(doctor.DoctorID);
        txtRadio->SetText(pickedName(doctor));
        txtRadiologist->SetText(pickedName(doctor));
        focusResultDate(*this);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

void frmResultEntry::cmdRadio2_Click()
{
    try {
        // PENKO's second reader is quality control, picked from the doctors
        // panel; the slot keeps its reader until a row is picked.
        if (Prog.ClientCode == QLatin1String("PENKO")) {
            lblDoctors->SetCaption(QStringLiteral("Quality Control"));
            grdDoctors->SetDataSource(common::Open(QStringLiteral("Radiology..spRadio_SelectQA ") +
                                                   platform::SqlLiteral(txtRadio2->Text())));
            Init_DoctorsGrid();
            // Lines up the panel's right edge with the button's: a button at 5000 and 300 wide
            // with a panel of 4000 puts the panel at 1300, and both end at 5300.
            pctDoctors->Move(cmdRadCode->Left() - pctDoctors->Width() + cmdRadCode->Width(),
                             txtRadio2->Top() + txtRadio2->Height() + 10);
            pctDoctors->SetVisible(true);
            pctDoctors->ZOrder(0);
            return;
        }
        // For other clients the slot is emptied first and stays empty if nobody is picked. NU then
        // picks from the nuclear technologists, P4 from the radiologists and every other section
        // from the residents.
        txtRadioID2->SetText(QString());
        txtRadio2->SetText(QString());
        if (ReqRevenueID == QLatin1String("NU")) {
            clsNucmed nuc;
            if (!nuc.ValidateNucTech(txtRadioID2->Text())) return;
            txtRadioID2->SetText(nuc.DoctorID);
            txtRadio2->SetText(nuc.FirstName + QLatin1Char(' ') + nuc.LastName);
            return;
        }
        clsRadiologist doctor;
        const bool ok = ReqRevenueID == QLatin1String("P4") ? doctor.Validate(txtRadioID2->Text())
                                                            : doctor.ValidateResident(txtRadioID2->Text());
        if (!ok) return;
        txtRadioID2->SetText(doctor.DoctorID);
        txtRadio2->SetText(pickedName(doctor));
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

void frmResultEntry::cmdRadio3_Click()
{
    try {
        pickDoctor(*this, *txtRadioID3, *txtRadio3, &clsRadiologist::ValidateCardio);
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

// Section C1 picks from the vascular list here, where cmdRadio3_Click and cmdPhysician_Click use
// the cardiology one.
void frmResultEntry::cmdRadio4_Click()
{
    pickDoctor(*this, *txtRadioID4, *txtRadio4, &clsRadiologist::ValidateVascular);
}

void frmResultEntry::cmdPhysician_Click()
{
    pickDoctor(*this, *txtPhysicianID, *txtRefPhysician, &clsRadiologist::ValidateCardio);
}

// The widths depend on the panel's caption, so it must be set before this call. "Doctors" gives
// 200, 3000 and 1000; any other caption gives 200, 1000 and 3000. Rewording that one caption would
// swap the wide column. A grid with fewer than three columns is handled by the loop's second
// limit.
void frmResultEntry::Init_DoctorsGrid()
{
    const bool doctors = lblDoctors->Caption() == QLatin1String("Doctors");
    const double widths[] = {200, doctors ? 3000.0 : 1000.0, doctors ? 1000.0 : 3000.0};
    for (int c = 0; c < 3 && c < grdDoctors->Cols(); ++c)
        grdDoctors->SetColWidth(c, widths[c]);
}

// The section decides both the list and its caption: technologists by default, nuclear medicine
// physicians for NU and P4, anesthesiologists for C1. The command only fills and shows the panel;
// the technologist boxes are not changed here.
void frmResultEntry::cmdRadCode_Click()
{
    QString caption = QStringLiteral("Technologists");
    QString proc = QStringLiteral("Radiology..spRadio_SelectRadTech ");
    if (ReqRevenueID == QLatin1String("NU") || ReqRevenueID == QLatin1String("P4")) {
        caption = QStringLiteral("Nuclear Medicine Physician");
        proc = QStringLiteral("Radiology..spRadio_SelectNucMed ");
    } else if (ReqRevenueID == QLatin1String("C1")) {
        caption = QStringLiteral("Anesthesia");
        proc = QStringLiteral("Radiology..spRadio_SelectAnesthesiologist ");
    }
    lblDoctors->SetCaption(caption);
    // SqlLiteral turns the typed name into a quoted literal, so an apostrophe in it does not end
    // the string early.
    grdDoctors->SetDataSource(common::Open(proc + platform::SqlLiteral(txtRadTech->Text())));
    Init_DoctorsGrid();
    pctDoctors->Move(cmdRadCode->Left() - pctDoctors->Width() + cmdRadCode->Width(),
                     txtRadTech->Top() + txtRadTech->Height() + 10);
    pctDoctors->SetVisible(true);
    pctDoctors->ZOrder(0);
}

void frmResultEntry::cmdEncoder_Click()
{
    lblDoctors->SetCaption(QStringLiteral("Technologists"));
    grdDoctors->SetDataSource(common::Open(QStringLiteral("Radiology..spRadio_SelectRadTech ") +
                                           platform::SqlLiteral(txtRadio3->Text())));
    Init_DoctorsGrid();
    pctDoctors->SetVisible(true);
}

// The look-up starts without a criterion, but unlike pickDoctor the boxes are written only after a
// pick, so leaving it keeps the present doctor.
void frmResultEntry::cmdDoctor_Click()
{
    clsRadiologist doctor;
    if (!doctor.Validate(QString())) return;
    txtDoctorID->SetText(doctor.DoctorID);
    txtDoctor->SetText(pickedName(doctor));
    txtRadio->SetFocus();
}

// --- Side commands -----------------------------------------------------------------------------------

void frmResultEntry::cmdOptions_Click()
{
    const bool show = !pctOptions->Visible();
    pctOptions->SetVisible(show);
    // The caption names what the next click will do, not the present state.
    cmdOptions->SetCaption(show ? QStringLiteral("Hide Options") : QStringLiteral("Show Options"));
}

void frmResultEntry::cmdPreviousresult_Click()
{
    // The shared default window is reused, so patient number and name are set anew before each
    // showing.
    frmPrevious &previous = frmPrevious::Default();
    previous.SetHospNum(txtHospNo->Text());
    previous.SetPatientName(txtPatientName->Text());
    previous.Show();
}

void frmResultEntry::cmdDraftHistory_Click()
{
    frmResultHistory &history = frmResultHistory::Default();
    // Filled in before Show, because the modal call returns only once the history window is
    // closed.
    history.HospNum = txtHospNo->Text();
    history.PatientName = txtPatientName->Text();
    history.DraftVerified = QStringLiteral("Draft ");
    history.RequestNum = txtTransNo->Text();
    history.Show(vbModal);
}

void frmResultEntry::cmdSupplies_Click()
{
    picSupplies->SetVisible(!picSupplies->Visible());
}
