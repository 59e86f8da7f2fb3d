// Save/Print of a late charge: the charge slip and request form of the
// saved slip read back from the printed PDF; the unified print once per
// section that kept a number, under the section the client's code names
// (or the listed section of that kind); a failed print leaves the request
// saved, says so, and clears the numbers; the cost-center slip, the site's
// forms and the slip check.
#include "receivables/receivable_printing.h"
#include "receivables/receivable_saving.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/report/report.h"
#include "platform/services/services.h"

#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/saving_rows.h"

#include "recv_save_fixture.h"

#include <QPrinter>

using charges::CommandKind;
using common::Prog;
using receivables::LateCharge;

namespace {

// Runs the save and the printing that follows it against a test database and reads the resulting
// forms back as text. The fixture prepares billed patients with X-ray current and points the
// report printer at numbered PDF files, while scripted dialog answers stand in for the clerk. Some
// tests go through the whole save-and-print command, others call the printing functions directly
// with a slip number. The set-up flags, the client code and the slip numbers live in the global
// Prog, so a test sets them before the call that reads them.
class RecvSavePrint : public ProgramTest {
protected:
    RecvSavePrint()
    {
        app::InstallProgramHooks();
        rows::addSavingDepartment(*db);
        // An UPDATE reaches only rows already there, so the department with its patients has to be
        // added first.
        recvrows::billPatients(*db);
        rows::makeCurrent("XR");
        Prog.HospitalName = "Larkmoor Valley's Hospital";
        Prog.HospitalAddress = "1 Main Street";
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        // The name is built from the list's length before the new path is appended: the first job
        // goes to print1.pdf, the second to print2.pdf, and the list keeps the jobs in printing
        // order. An empty list therefore means that no printer was asked for.
        platform::Report::SetPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
            printer->setOutputFileName(printed.last());
            return printer;
        });
    }
    receivables::ReceivableOutcome saveAndPrint(const LateCharge &r,
                                                const receivables::ReceivablePorts &ports = {})
    {
        // The answer has to be waiting before the command runs, because the message comes up
        // inside the call.
        dialogs.Answer("Requests have been saved.");
        return receivables::RunReceivableCommand(r, CommandKind::SaveAndPrint, ports);
    }
    // Deleted with the fixture, so a PDF can be read only while its test is running.
    QTemporaryDir out;
    QStringList printed;
};

TEST_F(RecvSavePrint, SaveAndPrintPrintsTheSlipAndRequestFormOfTheSavedCharge)
{
    // With automatic printing the forms go to the printer factory instead of a viewer, and the
    // second flag adds the request form to the charge slip, hence two files below.
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    LateCharge r = recvrows::outPatient();
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "2", "1300.00"));
    r.lines.push_back(recvrows::supplyLine(3));
    r.lines.push_back(rows::examLine(4, "MD", "D001", "Santos, Maria", "1", "500.00"));
    const auto outcome = saveAndPrint(r);
    ASSERT_TRUE(outcome.saved);
    EXPECT_TRUE(outcome.closeWindow);
    ASSERT_EQ(printed.size(), 2);
    const QString slip = reporttext::PdfText(printed[0]);
    // The total is the plain sum of the line amounts: 350 + 1,300 + 40 + 500 = 2,190. An amount
    // already covers its quantity, so the two spine exams and the two syringes are not multiplied
    // again.
    for (const char *shown :
         {"CHARGE SLIP", "C100X", "Reyes, Ana", "000001OPD", "Chest PA", "Lumbosacral Spine", "350.00",
          "1,300.00", "40.00", "500.00", "PROFESSIONAL FEE", "2,190.00", "Larkmoor Valley's Hospital"})
        EXPECT_TRUE(slip.contains(QLatin1String(shown))) << shown << "\n" << slip.toStdString();
    const QString form = reporttext::PdfText(printed[1]);
    for (const char *shown :
         {"RADIOLOGY REQUEST FORM", "C100X", "Reyes, Ana", "Chest PA", "Lumbosacral Spine"})
        EXPECT_TRUE(form.contains(QLatin1String(shown))) << shown << "\n" << form.toStdString();
    // Given five values, the form still names the patient's hospital number.
    EXPECT_TRUE(form.contains(QRegularExpression("Hosp\\. No\\.:\\s+H2"))) << form.toStdString();
    EXPECT_FALSE(form.contains("Syringe")) << "supplies are no exams to request";
    EXPECT_EQ(scalar("SELECT Activity FROM BUILD_FILE..tbUserLog WHERE Module = 'XRAY'"),
              "SAVE/PRINT OPD REQUEST; HOSPNUM:H2; IDNUM:000001OPD");
}

TEST_F(RecvSavePrint, WithoutAutomaticPrintingTheFormsOpenInViewersInTurn)
{
    Prog.SetupAutoPrintForms = false;
    Prog.SetupOPDRequestForm = true;
    QStringList captions;
    QStringList texts;
    // The reader is registered before the save because the viewers open while the command is still
    // running; it is called once for each report shown.
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &shown) {
        captions << shown.caption;
        texts << shown.text;
    });
    ASSERT_TRUE(saveAndPrint(recvrows::outPatient()).saved);
    EXPECT_EQ(captions, QStringList({"CHARGESLIP", "REQUESTFORM"}));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains("C100X"));
    EXPECT_TRUE(texts[1].contains("Chest PA"));
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(RecvSavePrint, TheUnifiedPrintTakesTheListedSectionOfTheSlipsKind)
{
    // MR and MS share both kind and form, so for MRI only the client code can decide between them.
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Form, RefNumSuffix, Active, DeptNum) "
         "VALUES ('MR', 4, 'MRI', 'N', '1', 'RAD'), ('OB', 6, 'OBULTRA', 'W', '1', 'RAD'), "
         "('MS', 4, 'MRI', 'N', '1', 'RAD')");
    // A client code matters only where it names a section of the form's kind: GELDAN turns MRI
    // into MS but leaves OBULTRA at OB, and VAD leaves MRI at MR. A form with no section to match
    // gives an empty string, not some other section.
    struct Case {
        const char *form, *client, *section;
    } cases[] = {
        {"XRAY", "", "XR"},          {"ULTRA", "VAD", "US"}, {"MRI", "GELDAN", "MS"},
        {"MRI", "", "MR"},           {"MRI", "VAD", "MR"},   {"OBULTRA", "", "OB"},
        {"OBULTRA", "GELDAN", "OB"}, {"NUCLEAR", "", ""},    {"CTSCAN", "VAD", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " at " + c.client);
        EXPECT_EQ(receivables::UnifiedPrintSection(c.form, c.client), c.section);
    }
}

TEST_F(RecvSavePrint, TheUnifiedPrintPrintsEverySectionThatKeptANumberAndClearsThemAll)
{
    // Each section's set-up, loaded before its print, prints at once.
    exec("UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = '1', OPDRequestForm = '0', UnifiedSections = "
         "'1'");
    // The flags are set both in the table and in Prog: the table serves the sections whose set-up
    // is loaded during the print, Prog serves what the command reads before that.
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = false;
    Prog.SetupUnifiedSections = true;
    // The ultrasound's number of this request, kept from its first section.
    Prog.SlipNumUltrasound = "C500U";
    // This command saves only the X-ray exam, so the ultrasound slip needs a request row of its
    // own under C500U to have anything to show.
    exec("INSERT INTO RADIOLOGY..tbULRequest (RequestNum, RefNum, RevenueID, HospNum, IdNum, Code, "
         "Description, "
         "LastName, FirstName, Quantity, Amount, TransDate) VALUES ('R1', 'C500U', 'US', 'H2', '000001OPD', "
         "'US001', 'Whole Abdomen Ultrasound', 'Reyes', 'Ana', 1, 1980, '2026-12-10')");
    ASSERT_TRUE(saveAndPrint(recvrows::outPatient()).saved);
    // Two sections kept a number and the request form is switched off, which makes one sheet for
    // each section.
    ASSERT_EQ(printed.size(), 2);
    const QString xray = reporttext::PdfText(printed[0]);
    EXPECT_TRUE(xray.contains("C100X") && xray.contains("Chest PA")) << xray.toStdString();
    const QString ultrasound = reporttext::PdfText(printed[1]);
    EXPECT_TRUE(ultrasound.contains("C500U") && ultrasound.contains("Whole Abdomen"))
        << ultrasound.toStdString();
    // The program is left in the section printed last, and every number is
    // cleared.
    EXPECT_EQ(Prog.CurrentRevenueID, "US");
    // A number left behind would make the next request's unified print bring out this patient's
    // slip again, so all seven are checked, including those that were empty from the start.
    for (const QString *number :
         {&Prog.SlipNumXRay, &Prog.SlipNumCTScan, &Prog.SlipNumUltrasound, &Prog.SlipNumMRI,
          &Prog.SlipNumMammo, &Prog.SlipNumOBUltrasound, &Prog.SlipNumNuclear})
        EXPECT_TRUE(number->isEmpty()) << number->toStdString();
}

TEST_F(RecvSavePrint, AFailedPrintLeavesTheChargeSavedSaysSoAndClearsTheNumbers)
{
    Prog.SetupUnifiedSections = true;
    // A number of a section this request never touches shows that the clearing after a failure
    // covers more than the current section.
    Prog.SlipNumNuclear = "C9K";
    receivables::ReceivablePorts ports;
    // This port takes the place of the real printing. Its exception must not escape the command:
    // the text comes back in printError and in the second message, while the charge stays saved.
    ports.print = [](const LateCharge &, const QString &) {
        throw platform::DbError(50000, QStringLiteral("The printer is out of paper."));
    };
    dialogs.Answer("Requests have been saved.");
    dialogs.Answer("The request was saved under charge slip C100X, but its forms could not be printed");
    const auto outcome =
        receivables::RunReceivableCommand(recvrows::outPatient(), CommandKind::SaveAndPrint, ports);
    EXPECT_TRUE(outcome.saved);
    // The window closes even though printing failed; left open, it would invite the clerk to save
    // the same charge a second time.
    EXPECT_TRUE(outcome.closeWindow);
    EXPECT_TRUE(outcome.printError.contains("out of paper"));
    EXPECT_TRUE(dialogs.MessageTexts().join("|").contains("out of paper"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE RefNum = 'C100X'"), "1");
    EXPECT_TRUE(Prog.SlipNumXRay.isEmpty());
    EXPECT_TRUE(Prog.SlipNumNuclear.isEmpty());
}

TEST_F(RecvSavePrint, TheSlipCheckListsEnteredNumbers)
{
    exec("INSERT INTO RADIOLOGY..tbRadioChargeSlipEntry (RefNum, RevenueID, EmployeeID) VALUES ('C900X', "
         "'XR', "
         "'E001')");
    // False means the number has already been entered, true that it has not. The blanks around the
    // number are ignored, so the padded text still finds C900X.
    EXPECT_FALSE(receivables::CheckChargeSlip("  C900X "));
    EXPECT_TRUE(receivables::CheckChargeSlip("C901X"));
    exec("DELETE FROM RADIOLOGY..tbRadioChargeSlipEntry");
    // The same number passes once its row is gone, so the answer comes from the table at each call
    // and is not remembered.
    EXPECT_TRUE(receivables::CheckChargeSlip("C900X"));
}

TEST_F(RecvSavePrint, TheSitesFormsAreTheCostCenterSlipAndTheSiteRequestForm)
{
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    dialogs.Answer("Requests have been saved.");
    // A plain save puts the request under C100X for the direct print calls below. It prints
    // nothing itself, which the empty list after the VAD call also confirms.
    ASSERT_TRUE(receivables::RunReceivableCommand(recvrows::outPatient(), CommandKind::Save, {}).saved);

    LateCharge r = recvrows::outPatient();
    Prog.ClientCode = "VAD";
    receivables::PrintSiteRequestForm(r, "C100X");
    EXPECT_TRUE(printed.isEmpty());

    Prog.ClientCode = "GELDAN";
    reporttext::ShownReport shown;
    // The cost-center slip opens in a viewer even with automatic printing on, while the request
    // form goes to the printer. That is why one report is shown and one file printed.
    reporttext::ReadReports(dialogs, shown);
    receivables::PrintSiteRequestForm(r, "C100X");
    EXPECT_EQ(shown.caption, "Charge Slip C100X");
    EXPECT_TRUE(shown.text.contains("XRAY COST CENTER SLIP")) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("Reyes, Ana Cruz")) << shown.text.toStdString();
    // The request started without an account; printing the slip looked it up and wrote it into the
    // caller's request.
    EXPECT_FALSE(r.account.isEmpty());
    EXPECT_TRUE(shown.text.contains(r.account)) << r.account.toStdString();
    ASSERT_EQ(printed.size(), 1);
    const QString form = reporttext::PdfText(printed[0]);
    EXPECT_TRUE(form.contains("C100X") && form.contains("Chest PA")) << form.toStdString();

    // A patient without an account: the slip names the hospital number.
    exec("UPDATE PATIENT_DATA..tbOutPatient SET AccountNum = NULL");
    // The request still holds the account found by the earlier call, so getting H2 shows that the
    // field is filled anew for each slip.
    receivables::PrintCostCenterSlip(r, "C100X");
    EXPECT_EQ(r.account, "H2");
}

// The site's request form printed at once on the workstation's printer, a
// queue of a real print service (a CUPS scheduler of the test's own) that
// refuses jobs: the refusal reaches the caller in words naming the printer,
// and nothing is queued.
TEST_F(RecvSavePrint, TheSitesFormOnAQueueThatRefusesRaisesTheRefusalNamingThePrinter)
{
    PrintService cups;
    ASSERT_TRUE(cups.Running());
    cups.AddPrinter("Billing-Laser", /*makeDefault=*/true);
    cups.RefuseJobs("Billing-Laser", "out of paper");
    // Removing the fixture's factory sends the report to the default print queue. With the PDF
    // factory still in place the refusal could never arise.
    platform::Report::SetPrinterFactory({});
    Prog.ClientCode = "GELDAN";
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    LateCharge r = recvrows::outPatient();
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown); // the cost-center slip's viewer
    try {
        receivables::PrintSiteRequestForm(r, "C100X");
        ADD_FAILURE() << "printed";
    } catch (const platform::ReportPrintRefused &e) {
        EXPECT_EQ(e.message(),
                  "The printer Billing-Laser does not accept print jobs now (out of paper): nothing "
                  "was printed. Print on another printer, or have this one put back in service and "
                  "print again.");
    }
    EXPECT_EQ(cups.Jobs("Billing-Laser"), QStringList());

    // Taken once the queue is back, every word where the printer prints.
    cups.AcceptJobs("Billing-Laser");
    // One job only: the request form is queued, the cost-center slip is again read from its
    // viewer.
    receivables::PrintSiteRequestForm(r, "C100X");
    EXPECT_EQ(cups.Jobs("Billing-Laser").size(), 1);
    EXPECT_EQ(printedsheet::Outside(cups, "Billing-Laser"), QStringList());
}

} // namespace
