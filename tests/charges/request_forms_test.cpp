// The forms of a saved request, read back by its number: the charge slip,
// the request form (user in capitals out-patient), the push-contrast form,
// the site's cost-center slip; printed at once or shown as the section and
// the user's rights say; a missing file named.
#include "charges/request_forms.h"
#include "charges/save_command.h"
#include "charges/send_payment.h"

#include "app/hooks.h"
#include "common/state.h"
#include "platform/report/report.h"
#include "platform/services/services.h"

#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/saving_rows.h"

#include <QBuffer>
#include <QImage>
#include <QPrinter>
#include <QProcess>

using charges::CommandKind;
using charges::RequestSnapshot;
using common::Prog;

namespace {

// Runs the form-printing entry points against a seeded database and reads back the PDFs they
// produce. The constructor replaces the report printer with a factory that sends each job to a new
// PDF in a temporary folder and notes its path, so the size and order of that list tell how many
// forms were printed and which came first. Which forms appear, and whether they print or open a
// viewer, depends on the global Prog, so tests set its switches before calling. Expected message
// boxes and viewers are queued on the dialog double beforehand.
class RequestForms : public ProgramTest {
protected:
    RequestForms()
    {
        app::InstallProgramHooks(); // the report viewer window among them
        rows::addSavingDepartment(*db);
        rows::makeCurrent("XR");
        Prog.HospitalName = "Larkmoor Valley's Hospital";
        Prog.HospitalAddress = "1 Main Street";
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        // The name is taken before the path is added, so the first job is print1.pdf. Clearing the
        // list restarts the numbering, and a later case then writes over the earlier files: read a
        // PDF before the next case runs. A path is noted when a printer is asked for, not when
        // printing ends.
        platform::Report::SetPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
            printer->setOutputFileName(printed.last());
            return printer;
        });
    }
    charges::CommandOutcome saveAndPrint(const RequestSnapshot &r)
    {
        charges::SavePorts ports;
        return charges::RunSaveCommand(r, CommandKind::SaveAndPrint, ports);
    }
    // The pictures on a printed file, as pdfimages lists them (its two
    // heading lines left out).
    int images(const QString &pdf)
    {
        QProcess p;
        p.start("pdfimages", {"-list", pdf});
        p.waitForFinished(-1);
        // One picture gives three lines of output, hence 1. If the tool cannot run there is no
        // output and the result is -2, so even a test expecting 0 pictures fails instead of
        // passing by accident.
        return int(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size()) - 2;
    }
    QTemporaryDir out;
    QStringList printed;
};

TEST_F(RequestForms, SaveAndPrintPrintsTheChargeSlipAndRequestForm)
{
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    Prog.RightPrintRequestForm = true;
    RequestSnapshot r = rows::outPatientRequest();
    // The amount is the line's total and is not multiplied by the quantity of 2: with the first
    // line's 350.00 the slip must total 1,780.00.
    r.lines.push_back(rows::examLine(2, "XR", "XR004", "Lumbosacral Spine", "2", "1430.00"));

    const charges::CommandOutcome outcome = saveAndPrint(r);
    ASSERT_TRUE(outcome.saved);
    // For an out-patient the slip is printed first and the request form second; the indexes below
    // rely on that order.
    ASSERT_EQ(printed.size(), 2);
    const QString slip = reporttext::PdfText(printed[0]);
    for (const QString &shown :
         {QString("CHARGE SLIP"), QString("C100X"), QString("Reyes, Ana"), QString("Chest PA"),
          QString("Lumbosacral Spine"), QString("350.00"), QString("1,430.00"), QString("1,780.00"),
          QString("Larkmoor Valley's Hospital")})
        EXPECT_TRUE(slip.contains(shown)) << shown.toStdString() << " not in\n" << slip.toStdString();
    const QString form = reporttext::PdfText(printed[1]);
    EXPECT_TRUE(form.contains("RADIOLOGY REQUEST FORM")) << form.toStdString();
    EXPECT_TRUE(form.contains("Headache") || form.contains("Cough for a week"));
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'SAVE/PRINT OPD REQUEST%'"),
        "1");
}

TEST_F(RequestForms, WhatEachWindowProducesBySectionAndRights)
{
    const RequestSnapshot in = rows::inPatientRequest(), outPatient = rows::outPatientRequest();
    // With auto print on, prints counts the PDFs; with it off, viewers lists the windows opened
    // instead. Section MD yields at most the slip, and an out-patient without the right also loses
    // the request form, leaving 1.
    struct Case {
        const char *name;
        const RequestSnapshot *request;
        bool autoPrint, right, opdForm, pushContrast;
        const char *section;
        int prints;
        QStringList viewers;
    } cases[] = {
        {"OPD, doctors' fees, auto print", &outPatient, true, true, true, false, "MD", 1, {}},
        {"OPD, doctors' fees, no auto print", &outPatient, false, true, true, false, "MD", 0, {}},
        {"OPD, viewers", &outPatient, false, true, true, false, "XR", 0, {"frmReport", "frmReport"}},
        {"OPD without the right", &outPatient, true, false, true, false, "XR", 1, {}},
        {"IPD without the right, push contrast", &in, true, false, false, true, "XR", 2, {}},
        {"IPD with the right, plain request", &in, true, true, false, false, "XR", 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        // The list of shown windows keeps growing through the test, so each case compares only
        // what was added after this point.
        const qsizetype shownBefore = dialogs.ShownModal().size();
        Prog.SetupAutoPrintForms = c.autoPrint;
        Prog.RightPrintRequestForm = c.right;
        Prog.SetupOPDRequestForm = c.opdForm;
        Prog.ClientSwitch1 = c.pushContrast;
        Prog.CurrentRevenueID = c.section;
        // One handler is queued per expected viewer; each hides the window at once so that the
        // modal call returns.
        for (int i = 0; i < c.viewers.size(); ++i)
            dialogs.OnShow("frmReport", [](platform::Form &f) { f.Hide(); });
        charges::PrintRequestForm(*c.request, "C100X");
        EXPECT_EQ(printed.size(), c.prints);
        EXPECT_EQ(dialogs.ShownModal().mid(shownBefore), c.viewers);
    }
    // A ward request prints its request form without the admission switch.
    printed.clear();
    // Auto print and section XR are still in force from the last row of the table; reordering the
    // rows could change this check. That row printed 1 form with the same right and switch, so the
    // second one here comes from the ward flag.
    RequestSnapshot ward = in;
    ward.nursingRequest = true;
    Prog.ClientSwitch1 = false;
    Prog.RightPrintRequestForm = true;
    charges::PrintRequestForm(ward, "C100X");
    EXPECT_EQ(printed.size(), 2);
}

TEST_F(RequestForms, AMissingFormIsNamedAndTheOthersStillPrint)
{
    // A program folder holding just the out-patient request form, so the charge slip's file is the
    // one not found. The fixture's constructor sets the usual folder again for the next test.
    QTemporaryDir program;
    QDir(program.path()).mkpath("Reports");
    QFile::copy(RAD_SOURCE_DIR "/runtime/Reports/RadioConsultationCharged.rpt",
                program.filePath("Reports/RadioConsultationCharged.rpt"));
    platform::SetProgramFolder(program.path());
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    Prog.RightPrintRequestForm = true;
    dialogs.Answer("ChargeSlip_NewFormat.rpt not exists. Please contact IT Department.");
    charges::PrintRequestForm(rows::outPatientRequest(), "C100X");
    // The one job is the request form: the missing slip was reported and did not stop it.
    EXPECT_EQ(printed.size(), 1);

    // The cost-center slip of the site that uses it.
    Prog.ClientCode = "GELDAN";
    // Neither of this site's two files is in the folder, so two messages are expected from the
    // single call below.
    dialogs.Answer("ChargeSlip.rpt not exists. Please contact IT Department.");
    dialogs.Answer("RadioConsultation_Version2.rpt not exists. Please contact IT Department.");
    charges::PrintSiteRequestForm(rows::outPatientRequest(), "C100X");
}

TEST_F(RequestForms, TheCostCenterSlipNamesTheNurseAndTheCompany)
{
    Prog.ClientCode = "GELDAN";
    exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, Status) VALUES "
         "('N01', 'Dela Cruz', 'Rosa', 'M', 'A')");
    RequestSnapshot r = rows::outPatientRequest();
    // A known nurse is returned as "Last, First Middle", an id without a row comes back unchanged,
    // and an empty id stays empty.
    struct Case {
        QString nurse, expected;
    } cases[] = {{"N01", "Dela Cruz, Rosa M"}, {"N99", "N99"}, {"", ""}};
    for (const Case &c : cases) {
        r.requestingNurse = c.nurse;
        dialogs.OnShow("frmReport", [](platform::Form &f) { f.Hide(); });
        EXPECT_EQ(charges::PrintCostCenterSlip(r, "C100X"), c.expected);
    }
}

TEST_F(RequestForms, TheRequestFormCarriesThePatientsPhotoWhereTheDepartmentPrintsPhotos)
{
    // The inner block closes the buffer before the bytes are turned into hex for the insert. Only
    // H2, the out-patient, gets a photo row.
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage photo(60, 80, QImage::Format_RGB32);
        photo.fill(QColor(200, 215, 235));
        ASSERT_TRUE(photo.save(&buffer, "PNG"));
    }
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientPhoto (HospNum, Photo) VALUES ('H2', 0x%1)")
             .arg(QString::fromLatin1(png.toHex())));
    Prog.SetupAutoPrintForms = true;
    Prog.SetupOPDRequestForm = true;
    Prog.RightPrintRequestForm = true;
    RequestSnapshot in = rows::inPatientRequest();
    // The ward flag makes the in-patient's request form print alongside the slip, as each case
    // below needs two PDFs.
    in.nursingRequest = true;
    const RequestSnapshot outPatient = rows::outPatientRequest();
    struct Case {
        const char *name;
        const RequestSnapshot *request;
        bool photosOn;
        // The form's place differs: second, index 1, for the out-patient, but first, index 0, for
        // the ward request. The check for the form's title guards against reading the wrong PDF.
        int formIndex, images;
        // The line follows the photo setting and not the photo itself: the in-patient has no
        // picture, yet the record line is still printed.
        const char *recordLine; // nullptr: no record line either
    } cases[] = {
        {"out-patient with a photo", &outPatient, true, 1, 1, "Patient record: H2 Reyes, Ana"},
        {"in-patient without one", &in, true, 0, 0, "Patient record: H1 O'Neil, Sean"},
        {"photos off", &outPatient, false, 1, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        Prog.RisSetting23 = c.photosOn;
        charges::PrintRequestForm(*c.request, "C100X");
        ASSERT_EQ(printed.size(), 2);
        const QString form = printed[c.formIndex];
        const QString shown = reporttext::PdfText(form);
        ASSERT_TRUE(shown.contains("RADIOLOGY REQUEST FORM")) << shown.toStdString();
        EXPECT_EQ(images(form), c.images);
        if (c.recordLine)
            EXPECT_TRUE(shown.contains(c.recordLine)) << shown.toStdString();
        else
            EXPECT_FALSE(shown.contains("Patient record:")) << shown.toStdString();
    }
}

TEST_F(RequestForms, ARequestSentForPaymentPrintsUnderItsAssessmentNumber)
{
    Prog.SetupAutoPrintForms = true;
    RequestSnapshot r = rows::inPatientRequest();
    r.nursingRequest = true;
    r.lines[0].reader = "D001";
    // Added to the exam's 385.00 this gives the 535.00 looked for on the slip.
    r.lines[0].readerFee = "150.00";
    // Sending for payment asks first; Yes lets it go on to save and print.
    dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
    charges::SavePorts ports;
    ASSERT_TRUE(charges::SendForPayment(r, ports).saved);
    ASSERT_EQ(printed.size(), 1);
    const QString slip = reporttext::PdfText(printed[0]);
    // The name the assessment keeps with the window's backtick prints with
    // its apostrophe.
    EXPECT_FALSE(slip.contains('`')) << slip.toStdString();
    // The slip is found under XR1520, the assessment's number, in place of a charge slip number
    // such as C100X.
    for (const QString &shown : {QString("XR1520"), QString("O'Neil, Sean"), QString("Chest PA"),
                                 QString("D001"), QString("535.00")})
        EXPECT_TRUE(slip.contains(shown)) << shown.toStdString() << " not in\n" << slip.toStdString();
}

} // namespace
