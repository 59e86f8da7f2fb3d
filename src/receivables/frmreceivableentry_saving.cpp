// The late-charge window's Save and Save/Print: the window's copy of
// itself to the saving rules, and what a refusal asks of its controls.
#include "receivables/frmreceivableentry.h"

#include "requests/entry_engine.h"

void frmReceivableEntry::SaveLateCharge(charges::CommandKind command)
{
    // What the clerk typed and left counts, and every line is saved at its
    // price times its quantity with the mark-ups ticked.
    GridEvent(&requests::EntryEngine::ConfirmOnLeave);
    GridEvent(&requests::EntryEngine::RecomputeLines);
    receivables::ReceivablePorts ports;
    ports.getDiagnosis = [this](receivables::LateCharge &copy) {
        GetDiagnosis();
        copy.reason = txtReason->Text();
    };
    // No second click while the save runs, nor after it when the server
    // could not say whether it kept it: a second save would charge twice.
    const std::pair<platform::CommandButton *, bool> commands[] = {{cmdSave.get(), cmdSave->Enabled()},
                                                                   {cmdPrint.get(), cmdPrint->Enabled()}};
    for (const auto &[button, enabled] : commands)
        button->SetEnabled(false);
    const receivables::ReceivableOutcome outcome =
        receivables::RunReceivableCommand(LateChargeOfWindow(), command, ports);
    if (!outcome.endUnknown && !outcome.closeWindow)
        for (const auto &[button, enabled] : commands)
            button->SetEnabled(enabled);
    if (outcome.refusal) {
        charges::Refusal refusal = *outcome.refusal;
        // A cell on no row of its own is on the row the clerk is on.
        if (refusal.row < 0 && refusal.col >= 0) refusal.row = grdTable->Row();
        ApplyRefusal(refusal);
    }
    if (outcome.closeWindow) Unload();
}

receivables::LateCharge frmReceivableEntry::LateChargeOfWindow()
{
    receivables::LateCharge r;
    r.idNum = txtOPDNo->Text();
    r.hospNum = txtHospNo->Text();
    r.admNo = txtAdmNo->Text();
    r.roomNo = txtRoomNo->Text();
    r.sname = txtSname->Text();
    r.fname = txtFname->Text();
    r.mname = txtMname->Text();
    r.age = txtAge->Text();
    r.doctorId = txtDoctorID->Text();
    r.doctor = txtDoctor->Text();
    r.reason = txtReason->Text();
    r.surgical = txtSurgical->Text();
    r.account = Opening.Account;
    r.companyClassId = Opening.CompanyClassID;
    r.roomClassId = Opening.RoomClassID;
    r.portable = chkPortable->Value() == 1 ? 1 : 0;
    r.media = txtMedia->Text();
    r.creatinine = txtCreatinine->Text();
    r.ekg = txtEKG->Text();
    r.oximeter = txtOximeter->Text();
    r.particular = txtParticular->Text();
    r.relevant = txtRelevant->Text();
    r.precaution = txtPrecaution->Text();
    if (Session()) r.lines = receivables::ReceivableLines(Session()->Grid());
    return r;
}
