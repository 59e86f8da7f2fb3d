// What printing reads of the result window, and the versions panel's
// "Print Result". The printing itself is result printing's (resultprint).
#include "results/frmresultentry.h"

#include "common/state.h"

using common::Prog;

// Gathers the window's fields and box texts into a value of its own. What is typed afterwards does
// not reach it, and a change printing makes to it does not reach the window unless the caller
// copies it back, as cmdPrintVersion_Click does.
resultprint::ResultPrintState frmResultEntry::PrintState()
{
    resultprint::ResultPrintState s;
    s.ReqRevenueID = ReqRevenueID;
    s.ReqGType = ReqGType;
    s.ReqRequestNum = ReqRequestNum;
    s.ResultStatus = ResultStatus;
    s.ResultEquipment = ResultEquipment;
    s.PatientCivilStatus = PatientCivilStatus;
    s.PatientBirthDate = PatientBirthDate;
    s.ResultTranscribedByID = ResultTranscribedByID;
    s.ResultVerifierID = ResultVerifierID;
    s.SelectedVersion = SelectedVersion;
    s.txtSname = txtSname->Text();
    s.txtFname = txtFname->Text();
    s.txtMname = txtMname->Text();
    s.txtHospNo = txtHospNo->Text();
    s.txtAdmNo = txtAdmNo->Text();
    s.txtTransNo = txtTransNo->Text();
    s.txtTransNum = txtTransNum->Text();
    s.txtTransDate = txtTransDate->Text();
    s.RequestDate = RequestDate;
    s.txtRoomNo = txtRoomNo->Text();
    s.txtTest = txtTest->Text();
    s.txtAge = txtAge->Text();
    s.txtAddress = txtAddress->Text();
    s.txtTelNum = txtTelNum->Text();
    s.txtFileNo = txtFileNo->Text();
    s.txtControlNum = txtControlNum->Text();
    s.txtNumcase = txtNumcase->Text();
    s.txtDoctor = txtDoctor->Text();
    s.Male = optSex(0)->Value();
    const QDateTime exam = dtpExamDate->Value().toDateTime();
    // An exam date that does not convert to a valid time is left out, and ExamDate stays as the
    // new state had it.
    if (exam.isValid()) s.ExamDate = exam;
    s.txtRadio = txtRadio->Text();
    s.txtRadioID = txtRadioID->Text();
    s.txtRadio2 = txtRadio2->Text();
    s.txtRadioID2 = txtRadioID2->Text();
    s.txtRadio3 = txtRadio3->Text();
    s.txtRadioID3 = txtRadioID3->Text();
    s.txtRadio4 = txtRadio4->Text();
    s.txtRadioID4 = txtRadioID4->Text();
    s.txtRadTechID = txtRadTechID->Text();
    s.ResultRTF = txtInterpretation->TextRTF();
    return s;
}

// The composer is made on the first call and kept in composer_, so later calls get the same one.
// The reference is good only as long as composer_ holds that object.
resultprint::ResultComposer &frmResultEntry::Composer()
{
    if (!composer_) composer_ = std::make_unique<resultprint::ResultComposer>();
    return *composer_;
}

void frmResultEntry::cmdPrintVersion_Click()
{
    // Tested first because the withdrawal check after it can read the database and show a message.
    if (!Loaded || SelectedVersion.isEmpty()) return;
    if (refuseWithdrawnResult(QStringLiteral("Nothing was printed."))) return;
    resultprint::ResultPrintState state = PrintState();
    resultprint::PrintStoredVersion(state);
    // The state is a copy, so the verifier it holds after printing is taken back by hand; a later
    // save writes this field with the result.
    ResultVerifierID = state.ResultVerifierID;
}
