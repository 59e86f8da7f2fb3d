// The assessment window's Save, Save/Print and Request for Quotation as the
// clerk clicks them on the demo department: the entry checked, saved under
// a new number, the papers shown, the window closed without a question.
#include "assess_entry_fixture.h"

#include "common/rights.h"
#include "common/state.h"

#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"

#include <QScopeGuard>

using common::Prog;

namespace {

class AssessSaveWindow : public AssessEntryTest {
protected:
    // Every assessment line of the patient: item, quantity, amount, status.
    static QString linesOf(const QString &hosp)
    {
        QStringList lines;
        for (platform::Recordset rs = common::Db().Execute(
                 QStringLiteral("SELECT ItemID, Quantity, Amount, RecordStatus, RefNum FROM "
                                "BILLING..tbCashAssessment WHERE HospNum = '%1' ORDER BY "
                                "AssessID")
                     .arg(hosp));
             !rs.Eof(); rs.MoveNext())
            lines << QStringList({rs.Text(0), rs.Text(1), platform::vb::Format(rs.Text(2).toDouble(), "0.00"),
                                  rs.Text(3)})
                         .join('|');
        return lines.join(';');
    }
    // The patient's Chest PA and Lateral for chest pain, Save/Print clicked;
    // the window closed, the number the assessment went under.
    QString saveAndPrintChestPain(const Patient &p)
    {
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            ui::Type(w.txtReason, "Chest pain");
            typeExam(w, 1, "XR002");
            ui::Click(w.cmdPrint);
        });
        EXPECT_FALSE(frmAssess::Default().IsLoaded());
        return numberOf(p.hosp);
    }
    static QString numberOf(const QString &hosp)
    {
        return scalar(
            QStringLiteral("SELECT DISTINCT RefNum FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                .arg(hosp));
    }
};

TEST_F(AssessSaveWindow, SaveAsksTheReasonThenSavesAndCloses)
{
    const Patient p = outPatient("YSMAEL");
    const double price = rate("XR", "XR002", "A");
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn); // the requesting doctor's name
        typeExam(w, 1, "XR002");
        typeCell(w, 1, cols().quantity, "2");

        // The department asks a reason of an out-patient.
        dialogs.Answer("No chief complaint or purpose of request is indicated.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(linesOf(p.hosp), "");

        ui::Type(w.txtReason, "Fall at home");
        ui::Click(w.cmdSave); // no "Abandon current entry?": it was saved
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "XR002|2|" + money(price * 2) + "|");
    EXPECT_TRUE(numberOf(p.hosp).startsWith("XR"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT DISTINCT Reason FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                   .arg(p.hosp)),
        "Fall at home");
}

TEST_F(AssessSaveWindow, SaveAndPrintShowsTheChargeSlipThenTheCashRequestForm)
{
    const Patient p = outPatient("ZIALCITA");
    ModFunc::ApplyUserRights(); // as the clerk's log-in does: he may print request forms
    QList<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown << r; });
    const QString number = saveAndPrintChestPain(p);
    ASSERT_TRUE(number.startsWith("XR")) << number.toStdString();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].caption, "Radiology Request Form");
    EXPECT_TRUE(shown[0].text.contains("CHARGE SLIP"));
    EXPECT_TRUE(shown[0].text.contains(number));
    EXPECT_TRUE(shown[0].text.contains(p.last + ", " + p.first)) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[1].text.contains("RADIOLOGY REQUEST FORM"));
    EXPECT_TRUE(shown[1].text.contains("Chest pain"));
}

// Save/Print with the papers printed at once, on the workstation's printer:
// a queue of a real print service (a CUPS scheduler of the test's own). A
// queue that refuses jobs, or a print service that is not running, leaves
// the assessment saved and the window closed, and the clerk is told that
// nothing was printed, naming the printer; a queue that takes the job
// prints the charge slip.
TEST_F(AssessSaveWindow, SaveAndPrintOnAQueueThatTakesNoJobKeepsTheSaveAndTellsNothingWasPrinted)
{
    const QString refused =
        "The printer Cashier-Laser does not accept print jobs now (out of toner): nothing "
        "was printed. Print on another printer, or have this one put back in service and "
        "print again.";
    const QString noService = "The print service of this workstation does not answer (it is not running, or "
                              "cannot be reached), so no printer can be found: nothing was printed. Have the "
                              "print service started, then print again.";
    const struct {
        const char *what, *surname;
        QString told; // after "but printing its charge slip failed: "
        bool stopService;
    } cases[] = {
        {"the queue takes the job", "YBANEZ", "", false},
        {"the queue refuses jobs", "YLAGAN", refused, false},
        {"the print service is not running", "YNIGUEZ", noService, true},
    };
    // The section prints its papers at once (its set-up, read as the
    // window opens); the suite's department gets its own back.
    const QString setUp = "UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = '%1' WHERE Department = 'XR'";
    const QString was = scalar("SELECT AutoPrintForms FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
    const auto putBack = qScopeGuard([&] { exec(setUp.arg(was)); });
    exec(setUp.arg("1"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        cups.AddPrinter("Cashier-Laser", /*makeDefault=*/true);
        if (!c.told.isEmpty() && !c.stopService) cups.RefuseJobs("Cashier-Laser", "out of toner");
        if (c.stopService) cups.Stop();
        const Patient p = outPatient(c.surname);
        if (!c.told.isEmpty()) dialogs.Answer("but printing its charge slip failed: " + c.told);
        // Saved and closed, whatever became of the print.
        const QString number = saveAndPrintChestPain(p);
        ASSERT_TRUE(number.startsWith("XR")) << number.toStdString();
        EXPECT_EQ(linesOf(p.hosp), "XR002|1|" + money(rate("XR", "XR002", "A")) + "|");
        if (c.told.isEmpty()) {
            EXPECT_TRUE(cups.PrintedText("Cashier-Laser").contains(number));
            EXPECT_EQ(printedsheet::Outside(cups, "Cashier-Laser"), QStringList());
            continue;
        }
        EXPECT_EQ(dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1),
                  "The assessment was saved under number " + number +
                      ", but printing its charge slip failed: " + c.told);
        if (cups.Running()) {
            EXPECT_EQ(cups.Jobs("Cashier-Laser"), QStringList());
        }
        EXPECT_FALSE(QFile::exists(cups.PrintedFile("Cashier-Laser")));
    }
}

TEST_F(AssessSaveWindow, AQuotationAtTheSiteThatQuotesIsShownAndRevoked)
{
    Prog.ClientCode = "ZORP";
    const Patient p = outPatient("WENCESLAO");
    QList<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown << r; });
    open([&](frmAssess &w) {
        EXPECT_TRUE(w.cmdRequestQuotation->isVisibleTo(&w));
        findPatient(w, p.last);
        ui::Type(w.txtReason, "Pre-employment");
        typeExam(w, 1, "XR002");
        w.txtDoctorID->SetText(QString());
        ui::Click(w.cmdRequestQuotation);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].text.contains("REQUEST FOR QUOTATION"));
    EXPECT_EQ(linesOf(p.hosp), "XR002|1|" + money(rate("XR", "XR002", "A")) + "|R");
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT DISTINCT DoctorID FROM BILLING..tbCashAssessment WHERE HospNum = '%1'")
                   .arg(p.hosp)),
        "0");
}

TEST_F(AssessSaveWindow, AnEmailedResultWithoutAnAddressOpensTheAddressesAndSavesNothing)
{
    // Chest PA carries the e-mail fee, and the department e-mails results.
    ASSERT_EQ(scalar("SELECT isEmailCharge FROM RADIOLOGY..tbBillExamListing WHERE ItemID = 'XR001'"), "1");
    const Patient p = outPatient("XIMENEZ");
    const QString counter = scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum");
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Follow-up");
        typeExam(w, 1, "XR001");
        EXPECT_FALSE(w.fraEmail->Visible());

        dialogs.Answer("Atleast 1 email address is required.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(w.fraEmail->Visible());
        EXPECT_EQ(linesOf(p.hosp), "");
        // The number drawn is spent with the refused save.
        EXPECT_EQ(scalar("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"),
                  QString::number(counter.toLongLong() + 1));

        ui::Type(w.txtEmailAdd(0), "elpidio@example.org");
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    // Saved under the number after the spent one.
    EXPECT_EQ(numberOf(p.hosp), "XR" + QString::number(counter.toLongLong() + 1));
    EXPECT_EQ(scalar(QStringLiteral("SELECT EmailAddress FROM RADIOLOGY..tbRISPatientEmailAddresses WHERE "
                                    "HospNum = '%1'")
                         .arg(p.hosp)),
              "elpidio@example.org");
}

// At the site that numbers its assessments from the slip counters, a
// number an assessment of another patient already carries is passed over:
// the out-patient counter at 1505, with the demo's XR1505 and XR1506 taken,
// gives XR1507 and holds 1508.
TEST_F(AssessSaveWindow, APenkoNumberInUseIsPassedOver)
{
    Prog.ClientCode = "PENKO";
    exec("UPDATE DUROVIDL_AREA..tbchargeslipsetup SET OPDSlip = 1505 WHERE Revenueid = 'XR'");
    const Patient p = outPatient("PENAFLOR");
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Fall at home");
        typeExam(w, 1, "XR002");
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(numberOf(p.hosp), "XR1507");
    EXPECT_EQ(scalar("SELECT OPDSlip FROM DUROVIDL_AREA..tbchargeslipsetup WHERE Revenueid = 'XR'"), "1508");
}

} // namespace
