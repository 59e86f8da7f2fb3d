// The assessment window's Save, Save/Print and Request for Quotation: their
// checks, the administrator gate, the remarks; the charge slip, the cash
// request form and the quotation read back from the printed PDF; the
// quotation revoked once printed.
#include "assess_save_fixture.h"

#include "assessment/assess_commands.h"
#include "assessment/assess_printing.h"

#include "app/hooks.h"
#include "common/chargeslip.h"
#include "common/reports.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "platform/report/report.h"
#include "platform/services/services.h"

#include "support/report_text.h"
#include "support/statement_recorder.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

using assessment::AssessCommand;
using assessment::AssessmentEntry;
using assessment::PatientType;
using common::Prog;

namespace {

class AssessPrintTest : public AssessSaveTest {
protected:
    AssessPrintTest()
    {
        app::InstallProgramHooks(); // the report viewer window among them
        Prog.HospitalName = "Larkmoor Valley's Hospital";
        Prog.HospitalAddress = "1 Main Street";
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        platform::Report::SetPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
            printer->setOutputFileName(printed.last());
            return printer;
        });
    }
    assessment::AssessCommandOutcome run(const AssessmentEntry &f, AssessCommand command)
    {
        return assessment::RunAssessCommand(f, command);
    }
    QString remarks() { return rows::loginRemarks(*db, "E001"); }
    static void expectAll(const QString &text, const QStringList &words)
    {
        for (const QString &word : words)
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << " not in\n" << text.toStdString();
    }
    QTemporaryDir out;
    QStringList printed;
};

TEST_F(AssessPrintTest, SaveAndPrintPrintsTheChargeSlipAndTheCashRequestForm)
{
    Prog.SetupAutoPrintForms = true;
    Prog.SetupCashRequestForm = true;
    Prog.RightPrintRequestForm = true;
    const auto outcome = run(form(), AssessCommand::SaveAndPrint);

    ASSERT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_TRUE(outcome.clearSurname);
    EXPECT_EQ(outcome.number, "XR1520");
    ASSERT_EQ(printed.size(), 2);
    const QString slip = reporttext::PdfText(printed[0]);
    expectAll(slip, {"CHARGE SLIP", "XR1520", "Reyes, Ana Cruz", "000001OPD", "Chest PA", "Lumbosacral Spine",
                     "READER'S FEE: DR. Santos, Maria", "350.00", "1,300.00", "150.00", "1,800.00",
                     "Larkmoor Valley's Hospital", "Cruz, Jose", "Grace Lim"});
    const QString requestForm = reporttext::PdfText(printed[1]);
    expectAll(requestForm, {"RADIOLOGY REQUEST FORM", "XR1520", "Reyes, Ana Cruz", "Cough for a week",
                            "Smoker", "Chest PA", "Lumbosacral Spine", "Bring old", "Grace Lim"});
    // The form lists the exams to be done, not the readers' fees.
    EXPECT_FALSE(requestForm.contains("READER")) << requestForm.toStdString();
    EXPECT_EQ(remarks(), "Click Save and Print; ");
}

TEST_F(AssessPrintTest, WhatEachCommandPrintsBySectionAndRights)
{
    struct Case {
        const char *name;
        AssessCommand command;
        bool right, cashForm;
        int prints;
    } cases[] = {
        {"Save prints nothing", AssessCommand::Save, true, true, 0},
        {"Save/Print with the right and the form", AssessCommand::SaveAndPrint, true, true, 2},
        {"Save/Print without the right", AssessCommand::SaveAndPrint, false, true, 1},
        {"Save/Print without the form", AssessCommand::SaveAndPrint, true, false, 1},
        {"a quotation never has a request form", AssessCommand::RequestQuotation, true, true, 1},
    };
    Prog.SetupAutoPrintForms = true;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        Prog.RightPrintRequestForm = c.right;
        Prog.SetupCashRequestForm = c.cashForm;
        EXPECT_TRUE(run(form(), c.command).saved);
        EXPECT_EQ(printed.size(), c.prints);
    }
}

TEST_F(AssessPrintTest, WithoutAutomaticPrintingEachPaperOpensInItsOwnWindow)
{
    Prog.SetupCashRequestForm = true;
    Prog.RightPrintRequestForm = true;
    QList<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown << r; });
    ASSERT_TRUE(run(form(), AssessCommand::SaveAndPrint).saved);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, "Radiology Request Form");
    EXPECT_EQ(shown[0].parameters, QStringList({"XR1520", "000001OPD", "XR", "1 Main Street",
                                                "Larkmoor Valley's Hospital", "Grace Lim", "0"}));
    EXPECT_TRUE(shown[0].text.contains("CHARGE SLIP"));
    EXPECT_EQ(shown[1].caption, "Radiology Request Form");
    EXPECT_EQ(shown[1].parameters,
              QStringList({"XR1520", "XR", "Larkmoor Valley's Hospital", "1 Main Street", ""}));
    EXPECT_TRUE(shown[1].text.contains("RADIOLOGY REQUEST FORM"));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(AssessPrintTest, AQuotationIsPrintedThenRevoked)
{
    Prog.ClientCode = "ZORP";
    Prog.SetupAutoPrintForms = true;
    EXPECT_TRUE(assessment::OffersQuotation());
    AssessmentEntry f = form();
    f.header.doctorId = "";
    f.header.doctorName = "";
    const auto outcome = run(f, AssessCommand::RequestQuotation);

    ASSERT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_TRUE(outcome.clearSurname);
    // The empty doctor became "0" and a blank, in the window too.
    EXPECT_EQ(outcome.doctorId.value_or("?"), "0");
    EXPECT_EQ(outcome.doctor.value_or("?"), " ");
    ASSERT_EQ(printed.size(), 1);
    expectAll(reporttext::PdfText(printed[0]),
              {"REQUEST FOR QUOTATION", "XR1520", "Reyes, Ana Cruz", "Chest PA", "Lumbosacral Spine",
               "READER'S FEE: DR. Santos, Maria", "1,800.00", "ESTIMATED TOTAL", "This is a quotation only"});
    // Printed, the quotation is no assessment to be paid.
    EXPECT_EQ(
        rowsOf("SELECT DISTINCT RecordStatus, DoctorID FROM BILLING..tbCashAssessment WHERE isDoctorFee = "
               "'0'"),
        "R|0");
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RecordStatus <> 'R'"), "0");
    EXPECT_EQ(remarks(), "Click Save and Print; Request Quote; ");
    EXPECT_FALSE((Prog.ClientCode = "BEX", assessment::OffersQuotation()));
}

TEST_F(AssessPrintTest, AQuotationRefusedForItsAddressStillRevokesAndSaysSo)
{
    Prog.RisSetting2 = true;
    exec("UPDATE RADIOLOGY..tbBillExamListing SET isEmailCharge = '1' WHERE ItemID = 'XR001'");
    StatementRecorder sent(*db);
    dialogs.Answer("Atleast 1 email address is required.");
    const auto outcome = run(form(), AssessCommand::RequestQuotation);
    EXPECT_FALSE(outcome.saved);
    EXPECT_FALSE(outcome.closeWindow);
    ASSERT_TRUE(outcome.refusal.has_value());
    EXPECT_TRUE(outcome.refusal->showEmailPanel);
    EXPECT_TRUE(printed.isEmpty());
    // The number drawn is spent with the refused save, and the revoke names
    // it as returned (no line carries it).
    EXPECT_EQ(sent.containing("spAssess_Revoke"),
              QStringList({"RADIOLOGY..spAssess_Revoke 'NULL','XR1520','XR'"}));
    EXPECT_EQ(remarks(), "Request Quote; ");
    EXPECT_EQ(counter(), "1521");
}

TEST_F(AssessPrintTest, TheCommandsOwnChecks)
{
    Prog.SetupImagingReason = true;
    const QString noReason = "No chief complaint or purpose of request is indicated.";
    struct Case {
        const char *name;
        AssessCommand command;
        std::function<void(AssessmentEntry &)> change;
        const char *message; // "" when it saves
        const char *title;
        const char *focus;
    } cases[] = {
        {"a walk-in's Save asks no reason", AssessCommand::Save,
         [](AssessmentEntry &f) {
             f.header.patientType = PatientType::WalkIn;
             f.header.reason = " ";
         },
         "", "", ""},
        {"an out-patient's Save asks it", AssessCommand::Save,
         [](AssessmentEntry &f) { f.header.reason = ""; }, "No chief complaint", "MESSAGE", "txtReason"},
        {"a walk-in's Save/Print asks it", AssessCommand::SaveAndPrint,
         [](AssessmentEntry &f) {
             f.header.patientType = PatientType::WalkIn;
             f.header.reason = "";
         },
         "No chief complaint", "MESSAGE", "txtReason"},
        {"a walk-in's quotation asks it", AssessCommand::RequestQuotation,
         [](AssessmentEntry &f) {
             f.header.patientType = PatientType::WalkIn;
             f.header.reason = "";
         },
         "No chief complaint", "MESSAGE", "txtReason"},
        {"a doctor not on file", AssessCommand::SaveAndPrint,
         [](AssessmentEntry &f) { f.header.doctorId = "D999"; }, "Please enter patient's requesting doctor",
         "Ruzivodaru Rozadev Azariz", ""},
        {"an empty doctor code", AssessCommand::Save, [](AssessmentEntry &f) { f.header.doctorId = ""; },
         "Please enter patient's requesting doctor", "Ruzivodaru Rozadev Azariz", ""},
        {"a doctor typed by name, no name", AssessCommand::Save,
         [](AssessmentEntry &f) {
             f.header.doctorId = "0";
             f.header.doctorName = " ";
         },
         "Pls verify the doctor name.", "Message", "txtDoctor"},
        {"a doctor typed by name", AssessCommand::SaveAndPrint,
         [](AssessmentEntry &f) {
             f.header.doctorId = "0";
             f.header.doctorName = "Dr. Outside";
         },
         "", "", ""},
        {"a quotation checks no doctor", AssessCommand::RequestQuotation,
         [](AssessmentEntry &f) { f.header.doctorId = "D999"; }, "Please enter patient's requesting doctor",
         "Ruzivodaru Rozadev Azariz", "txtDoctorID"},
    };
    QTemporaryDir noReports;
    platform::SetProgramFolder(noReports.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM BILLING..tbCashAssessment");
        AssessmentEntry f = form();
        c.change(f);
        const bool saves = QString(c.message).isEmpty();
        if (!saves) dialogs.Answer(c.message);
        if (saves && c.command == AssessCommand::SaveAndPrint)
            dialogs.Answer("ChargeSlip_NewFormat.rpt not exists.");
        const auto outcome = run(f, c.command);
        EXPECT_EQ(outcome.saved, saves);
        EXPECT_EQ(outcome.closeWindow, saves);
        if (!saves) {
            ASSERT_TRUE(outcome.refusal.has_value());
            EXPECT_EQ(outcome.refusal->focus, c.focus);
            EXPECT_EQ(dialogs.Messages().back().title, c.title);
            // A quotation's save refused by its own doctor check is still
            // revoked, with no number.
            EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM BILLING..tbCashAssessment"), "0");
        }
    }
}

TEST_F(AssessPrintTest, TheAdministratorGate)
{
    Prog.SetupLoginID = true;
    Prog.SetupUnifiedSections = true;
    Prog.SlipNumXRay = "C7X";
    using KESTRA_User::frmUserLogin;

    // Refused: nothing saved, no remark, the slip numbers kept for printing
    // not cleared.
    dialogs.OnShow<frmUserLogin>([](frmUserLogin &w) { ui::Click(w.cmdCancel); });
    dialogs.Answer("Access denied!");
    EXPECT_FALSE(run(form(), AssessCommand::Save).saved);
    EXPECT_EQ(assessmentLines(), "");
    EXPECT_EQ(remarks(), "");
    EXPECT_EQ(Prog.SlipNumXRay, "C7X");

    // Past the gate, a save refused by its own checks still clears them.
    Prog.SetupLoginID = false;
    AssessmentEntry empty = form();
    for (auto &l : empty.lines)
        l.particular.clear();
    dialogs.Answer("There are no entries to be saved.");
    EXPECT_FALSE(run(empty, AssessCommand::SaveAndPrint).saved);
    EXPECT_EQ(Prog.SlipNumXRay, "");
}

TEST_F(AssessPrintTest, AMissingFileIsNamedAndTheAssessmentStaysSaved)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath("Reports");
    QFile::copy(RAD_SOURCE_DIR "/runtime/Reports/RadioConsultationChargedCash.rpt",
                program.filePath("Reports/RadioConsultationChargedCash.rpt"));
    platform::SetProgramFolder(program.path());
    Prog.SetupAutoPrintForms = true;
    Prog.SetupCashRequestForm = true;
    Prog.RightPrintRequestForm = true;
    dialogs.Answer("ChargeSlip_NewFormat.rpt not exists. Please contact IT Department.");
    const auto outcome = run(form(), AssessCommand::SaveAndPrint);
    EXPECT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    // The request form still prints.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(reporttext::PdfText(printed[0]).contains("RADIOLOGY REQUEST FORM"));
}

TEST_F(AssessPrintTest, TheStatusWindowsReprintByPositionOnTheCostCenterSlip)
{
    AssessmentEntry f = form();
    f.lines.push_back(line(3, "MD", "D004", "PROF. FEE: DR. Cruz, Jose", "1", "500.00"));
    ASSERT_TRUE(assessment::SaveCashAssessment(f).saved);
    ModFunc::LoadReport(platform::ProgramFolder() + "\\Reports\\ChargeSlip.rpt", "RADIOLOGY",
                        {"XR1520", "CASH", "XR"});
    ModFunc::ShowReport(false, "CHARGESLIP", true, 1, "", "", "", "", "");
    ASSERT_EQ(printed.size(), 1);
    const QString slip = reporttext::PdfText(printed[0]);
    expectAll(slip, {"CASH ASSESSMENT SLIP", "XR1520", "Reyes, Ana Cruz", "Chest PA", "Lumbosacral Spine",
                     "PROF. FEE: DR. Santos, Maria", "PROF. FEE: DR. Cruz, Jose", "2,300.00"});
}

} // namespace
