// The windows' Save: the checks with their messages, the save with its audit
// row in the same transaction, the window closed only after a save that
// kept everything, and a failure told as one.
#include "charges/save_command.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "platform/services/services.h"

#include "support/program_fixture.h"
#include "support/saving_rows.h"
#include "support/statement_recorder.h"
#include "support/ui.h"

using charges::CommandKind;
using charges::RequestSnapshot;
using common::Prog;

namespace {

class SaveCommand : public ProgramTest {
protected:
    SaveCommand()
    {
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
    }
    charges::CommandOutcome run(const RequestSnapshot &r, CommandKind command = CommandKind::Save)
    {
        charges::SavePorts ports;
        return charges::RunSaveCommand(r, command, ports);
    }
    QString auditRows()
    {
        return scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE%'");
    }
};

TEST_F(SaveCommand, ASavedRequestIsAuditedAndClosesTheWindow)
{
    Prog.SetupUnifiedSections = true;
    const charges::CommandOutcome outcome = run(rows::inPatientRequest());
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_EQ(outcome.number, "C100X");
    EXPECT_EQ(scalar("SELECT Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE%'"),
              "SAVE IN-PATIENT REQUEST; HOSPNUM:H1; IDNUM:100001");
    // The slip numbers kept per section are cleared for the next request.
    EXPECT_TRUE(Prog.SlipNumXRay.isEmpty());
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(SaveCommand, RefusalsAreShownAndKeepTheWindowOpen)
{
    Prog.SetupUnifiedSections = true;
    Prog.SlipNumXRay = "C7X";
    // The command's own check: nothing else changes.
    RequestSnapshot r = rows::outPatientRequest();
    r.doctor.clear();
    dialogs.Answer("Pls verify the doctor name.");
    charges::CommandOutcome outcome = run(r);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.closeWindow);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(outcome.refusal->focus, "txtDoctor");
    EXPECT_EQ(Prog.SlipNumXRay, "C7X");

    // The saving's check: the slip numbers of unified sections are cleared.
    r = rows::outPatientRequest();
    r.lines[0].amount = "0.00";
    dialogs.Answer("Please indicate the quantity for the exam 'Chest PA'.");
    outcome = run(r);
    EXPECT_FALSE(outcome.closeWindow);
    EXPECT_EQ(outcome.refusal->row, 1);
    EXPECT_TRUE(Prog.SlipNumXRay.isEmpty());
    EXPECT_EQ(auditRows(), "0");
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
}

TEST_F(SaveCommand, AFailedSaveIsToldAndNothingIsKept)
{
    // A check's read, the charge, the audit row itself.
    for (const char *statement :
         {"Build_File..tbCoDoctor", "spRadio_SaveOutCharge", "spBuild_LogUserUpdate"}) {
        SCOPED_TRACE(statement);
        rows::FailAtStatement failing(*db, statement);
        dialogs.Answer("There was a problem saving the request");
        const charges::CommandOutcome outcome = run(rows::outPatientRequest());
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(outcome.closeWindow);
        EXPECT_TRUE(dialogs.Messages().back().text.contains("Nothing was saved"));
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
    }
    EXPECT_EQ(auditRows(), "0");
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "100");
}

TEST_F(SaveCommand, LinesLeftOutForCashBasisAreNamedBeforeSaving)
{
    Prog.RisSetting49 = "1";
    exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyXRay) VALUES ('100001', 0)");
    RequestSnapshot r = rows::inPatientRequest();
    r.lines.push_back(rows::examLine(2, "MD", "D001", "Santos, Maria", "1", "500.00"));
    dialogs.Answer("These items cannot be charged for CASH-BASIS patient(s) and are left out: Chest PA.");
    const charges::CommandOutcome outcome = run(r);
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(auditRows(), "1");
}

TEST_F(SaveCommand, TheAdministratorGate)
{
    Prog.SetupLoginID = true;
    Prog.SetupUnifiedSections = true;
    Prog.SlipNumXRay = "C7X";
    Prog.AuthorizedEmployeeCode = "9001"; // whoever passed the gate last
    using KESTRA_User::frmUserLogin;

    // Refused: nothing saved, no audit row, the slip numbers kept.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { ui::Click(w.cmdCancel); });
    dialogs.Answer("Access denied!");
    EXPECT_FALSE(run(rows::inPatientRequest()).saved);
    EXPECT_EQ(auditRows(), "0");
    EXPECT_EQ(rows::savedCounts(*db), "0|0|0|0|0|0");
    EXPECT_EQ(Prog.SlipNumXRay, "C7X");

    // The in-patient Save&Print at BEX spares a six-character code, and the
    // charges are recorded under that user, not the stale one.
    Prog.ClientCode = "BEX";
    logIn("200001");
    QTemporaryDir noForms;
    platform::SetProgramFolder(noForms.path());
    dialogs.Answer("ChargeSlip_NewFormat.rpt not exists.");
    StatementRecorder sent(*db);
    const charges::CommandOutcome outcome = run(rows::inPatientRequest(), CommandKind::SaveAndPrint);
    EXPECT_TRUE(outcome.closeWindow);
    ASSERT_EQ(sent.containing("spRadio_SaveInCharge").size(), 1);
    EXPECT_EQ(outcome.number, "C100X");
    EXPECT_TRUE(sent.stamped("spRadio_SaveInCharge", {outcome.number})[0].contains("'201','200001','C100X'"));
    EXPECT_EQ(scalar("SELECT Activity FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE%'"),
              "SAVE/PRINT IPD REQUEST; HOSPNUM:H1; IDNUM:100001");
}

} // namespace
