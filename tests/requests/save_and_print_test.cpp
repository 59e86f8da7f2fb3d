// Save&Print and Send for Payment on the demo department: the forms the
// clerk sees (their viewers' captions, the slip's day and requesting doctor)
// and, when the printer fails after the request is committed, a window that
// closes all the same, a clerk told the number the request went under and
// that its forms did not print, and a request charged (or sent) once, never
// again by a second click.
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/report/report.h"
#include "platform/vb/vb.h"

#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QPrinter>
#include <gtest/gtest.h>

using common::Prog;
using namespace requests;

namespace {

class SaveAndPrint : public RequestWindowSuite {
protected:
    // The workstation's printer is out of order: every direct print fails.
    static void printerOutOfOrder()
    {
        platform::Report::SetPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    }

    // The section prints its forms at once, and the clerk may print the
    // request form.
    static void printsAtOnce()
    {
        Prog.SetupAutoPrintForms = true;
        Prog.RightPrintRequestForm = true;
    }
    // The last message that the forms failed: it names the number.
    static QString failedPrintOf(const ScriptedDialogs &dialogs)
    {
        QString last;
        for (const QString &text : dialogs.MessageTexts())
            if (text.contains("could not be printed")) last = text;
        return last;
    }
};

// The section shows its forms in viewers: the out-patient's charge slip
// under "CHARGESLIP", its request form under "REQUESTFORM"; the in-patient
// window shows both under "Radiology Request Form"; where reader's fees go
// on a slip of their own, that slip follows under "CHARGESLIP". The slip
// carries the day it was charged and the requesting doctor; no message
// follows a save.
TEST_F(SaveAndPrint, TheFormsShownAfterASaveAndWhatTheSlipSays)
{
    const QString doctor =
        scalar("SELECT Lastname + ', ' + Firstname FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = "
               "'D004'");
    ASSERT_FALSE(doctor.isEmpty());
    struct Case {
        const char *name;
        bool inPatient;
        QString stay, item;
        QStringList captions;         // the viewers, in order
        int slipAt;                   // which of them is the charge slip
        bool readerFeesApart = false; // then the last viewer is the reader's-fee slip
    };
    for (const Case &k : {Case{"out-patient", false, "000002OPD", "XR002", {"CHARGESLIP", "REQUESTFORM"}, 0},
                          Case{"out-patient, reader's fees apart",
                               false,
                               "000008OPD",
                               "XR003",
                               {"CHARGESLIP", "REQUESTFORM", "CHARGESLIP"},
                               0,
                               true},
                          Case{"in-patient",
                               true,
                               "100018",
                               "XR003",
                               {"Radiology Request Form", "Radiology Request Form"},
                               1}}) {
        SCOPED_TRACE(k.name);
        QStringList captions, texts, numbers;
        reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &viewer) {
            captions << viewer.caption;
            if (!viewer.parameters.isEmpty()) numbers << viewer.parameters.first();
            texts << viewer.text;
        });
        const auto clerk = [&](frmRequestWindow &w, const common::GridColumns &c) {
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "cough");
            typeExam(w, c, 1, k.item);
            Prog.SetupAutoPrintForms = false;
            Prog.SetupSeparateRFCS = k.readerFeesApart;
            Prog.RightPrintRequestForm = true;
            Prog.SetupOPDRequestForm = true;
            Prog.SetupAdmRequestForm = true;
            Prog.ClientSwitch1 = false;
            ui::Click(w.cmdPrint);
        };
        openStay(k.inPatient, k.stay, clerk);
        EXPECT_FALSE(k.inPatient ? frmInPatient::Default().IsLoaded() : frmOutPatient::Default().IsLoaded());
        EXPECT_TRUE(dialogs.MessageTexts().isEmpty()) << dialogs.MessageTexts().join("\n").toStdString();
        EXPECT_EQ(captions, k.captions);
        ASSERT_GT(texts.size(), k.slipAt);
        const QString slip = texts.at(k.slipAt);
        const QString day = scalar(
            QStringLiteral("SELECT MAX(TransDate) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1' AND "
                           "ItemID = '%2'")
                .arg(k.stay, k.item));
        ASSERT_FALSE(day.isEmpty());
        const QString shownDay = platform::vb::CDate(day).date().toString("MM/dd/yyyy");
        EXPECT_TRUE(slip.contains("CHARGE SLIP")) << slip.toStdString();
        EXPECT_TRUE(slip.contains(shownDay)) << shownDay.toStdString() << " not in\n" << slip.toStdString();
        EXPECT_TRUE(slip.contains(doctor, Qt::CaseInsensitive)) << doctor.toStdString() << " not in\n"
                                                                << slip.toStdString();
        const QString number = scalar(
            QStringLiteral("SELECT MAX(RefNum) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1' AND "
                           "ItemID = '%2'")
                .arg(k.stay, k.item));
        EXPECT_EQ(numbers.value(k.slipAt), number);
        // The reader's-fee slip was drawn with the request's slip, though no
        // reader's fee went on it.
        if (k.readerFeesApart) {
            ASSERT_EQ(numbers.size(), 3);
            EXPECT_NE(numbers.last(), number);
            EXPECT_FALSE(numbers.last().isEmpty());
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = '" +
                             numbers.last() + "'"),
                      "0");
        }
    }
}

TEST_F(SaveAndPrint, SaveAndPrintClosesTheWindowAndChargesOnceInBothWindows)
{
    struct Case {
        const char *name;
        bool inPatient;
        QString stay, item, billTable;
    };
    for (const Case &k : {Case{"out-patient", false, "000001OPD", "XR004", "BILLING..tbBillOPDailyOut"},
                          Case{"in-patient", true, "100025", "XR003", "BILLING..tbBillDailyBill"}}) {
        SCOPED_TRACE(k.name);
        printerOutOfOrder();
        const QString where = QStringLiteral(" WHERE IdNum = '%1' AND ItemID = '%2'").arg(k.stay, k.item);
        const int before = scalar("SELECT COUNT(*) FROM " + k.billTable + where).toInt();
        bool stillOpen = false;
        const auto clerk = [&](frmRequestWindow &w, const common::GridColumns &c) {
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall");
            typeExam(w, c, 1, k.item);
            ASSERT_FALSE(w.grdTable->TextMatrix(1, c.amount).isEmpty());
            printsAtOnce();
            dialogs.Answer("could not be printed");
            ui::Click(w.cmdPrint);
            // Were the window left open, a second click would charge again.
            stillOpen = w.IsLoaded();
            if (stillOpen) {
                dialogs.Answer("");
                ui::Click(w.cmdPrint);
                w.Unload();
            }
        };
        openStay(k.inPatient, k.stay, clerk);
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(dialogs.Pending(), 0u);

        // One request row, one bill line, under the slip the message named.
        const QString slip = scalar("SELECT MAX(RefNum) FROM RADIOLOGY..tbRadiologyRequests" + where);
        ASSERT_FALSE(slip.isEmpty());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + k.billTable + where).toInt(), before + 1);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests" + where + " AND RefNum = '" +
                         slip + "'"),
                  "1");
        const QString told = failedPrintOf(dialogs);
        EXPECT_TRUE(told.contains(slip)) << told.toStdString();
        EXPECT_TRUE(told.contains("Request Status")) << told.toStdString();
    }
}

// Save&Print in both windows, and Send for Payment, with the forms printed
// at once on the workstation's printer: a queue of a real print service (a
// CUPS scheduler of the test's own) that refuses jobs. The clerk is told the
// number the request went under and, naming the printer, that nothing was
// printed; the request is charged once and nothing is queued.
TEST_F(SaveAndPrint, FormsTheQueueRefusesAreToldNamingThePrinterAndTheRequestIsChargedOnce)
{
    PrintService cups;
    ASSERT_TRUE(cups.Running());
    cups.AddPrinter("Ward-Laser", /*makeDefault=*/true);
    cups.RefuseJobs("Ward-Laser", "out of paper");
    const QString refused =
        "The printer Ward-Laser does not accept print jobs now (out of paper): nothing was "
        "printed. Print on another printer, or have this one put back in service and print "
        "again.";
    struct Case {
        const char *name;
        bool inPatient;
        QString stay, item;
    };
    for (const Case &k :
         {Case{"out-patient", false, "000004OPD", "XR002"}, Case{"in-patient", true, "100025", "XR002"}}) {
        SCOPED_TRACE(k.name);
        const QString where = QStringLiteral(" WHERE IdNum = '%1' AND ItemID = '%2'").arg(k.stay, k.item);
        const auto slips = [&] {
            QStringList all;
            for (platform::Recordset rs =
                     common::Db().Execute("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests" + where);
                 !rs.Eof(); rs.MoveNext())
                all << rs.Text(0);
            return all;
        };
        const QStringList before = slips();
        openStay(k.inPatient, k.stay, [&](frmRequestWindow &w, const common::GridColumns &c) {
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall");
            typeExam(w, c, 1, k.item);
            printsAtOnce();
            dialogs.Answer("could not be printed");
            ui::Click(w.cmdPrint);
            EXPECT_FALSE(w.IsLoaded());
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        // One request row more: the slip the clerk is told.
        QStringList added = slips();
        for (const QString &old : before)
            added.removeOne(old);
        ASSERT_EQ(added.size(), 1);
        const QString slip = added.first();
        EXPECT_EQ(failedPrintOf(dialogs),
                  "The request was saved under charge slip " + slip +
                      ", but its forms could not be printed: " + refused +
                      "\nDo not save it again: print its charge slip from the Request Status board.");
    }

    const QString item = wardItem("NR8102");
    ASSERT_FALSE(item.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        printsAtOnce();
        dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
        dialogs.Answer("could not be printed");
        ui::Click(w.cmdSendPayment);
        EXPECT_FALSE(w.IsLoaded());
    });
    WardRow row{"000012OPD", item, "Nurse", ""};
    row.showSendPayment = true;
    OpenOutPatientForWardRequest(row);
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString number =
        scalar("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = '000012OPD'");
    ASSERT_TRUE(number.startsWith("XR")) << number.toStdString();
    EXPECT_EQ(failedPrintOf(dialogs), "The request was sent for payment under assessment number " + number +
                                          ", but its forms could not be printed: " + refused +
                                          "\nDo not send it again: the cashier has it under that number.");

    EXPECT_EQ(cups.Jobs("Ward-Laser"), QStringList());
    EXPECT_FALSE(QFile::exists(cups.PrintedFile("Ward-Laser")));
}

// The section prints its forms at once on the workstation's printer, a
// laser that feeds A4 or Letter, has no A5 and cannot print half an inch at
// the top and the bottom of a sheet. The A5 charge slip goes out on the
// printer's own paper, at once and with no question, whole inside what the
// printer prints: the hospital's name, 8 mm from the slip's top, is on the
// paper. The request form, laid out on A4, goes out on A4 from either.
TEST_F(SaveAndPrint, TheFormsPrintAtOnceOnTheirPaperOrWholeOnThePrintersOwn)
{
    const struct {
        const char *queue;
        PrinterFile file;
        QSizeF slipPaper;
        QString stay, item;
        bool chargedToday; // the demo's patient had the exam today already
    } printers[] = {
        {"Ward-Laser-A4", PrinterFile::LaserA4, printedsheet::A4Portrait, "000001OPD", "XR002", true},
        {"Ward-Laser-Letter", PrinterFile::LaserLetter, printedsheet::LetterPortrait, "000004OPD", "XR004",
         false}};
    for (const auto &p : printers) {
        SCOPED_TRACE(p.queue);
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        cups.AddPrinter(p.queue, /*makeDefault=*/true, p.file);
        openStay(false, p.stay, [&](frmRequestWindow &w, const common::GridColumns &c) {
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall");
            // The clerk is warned of an exam charged today, and goes on.
            if (p.chargedToday) dialogs.Answer("Patient was already charged with (" + p.item + ")");
            typeExam(w, c, 1, p.item);
            printsAtOnce();
            Prog.SetupOPDRequestForm = true;
            Prog.SetupSeparateRFCS = false;
            ui::Click(w.cmdPrint);
            EXPECT_FALSE(w.IsLoaded());
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(failedPrintOf(dialogs), "");
        EXPECT_EQ(dialogs.PrintProposals(), QStringList()) << "no print dialog";
        const QStringList jobs = cups.JobDocuments(p.queue);
        ASSERT_EQ(jobs.size(), 2) << "the charge slip and the request form";
        const QSizeF papers[] = {p.slipPaper, printedsheet::A4Portrait};
        for (int i = 0; i < 2; ++i) {
            const QList<QSizeF> pages = PrintService::PagesOf(jobs[i]);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(printedsheet::SamePaper(pages[0], papers[i]))
                << jobs[i].toStdString() << ": " << pages[0].width() << " x " << pages[0].height() << " pt";
            EXPECT_EQ(printedsheet::Outside(reporttext::PdfWords(jobs[i]), pages, p.file), QStringList());
            const QString text = reporttext::PdfText(jobs[i]);
            EXPECT_TRUE(text.contains(Prog.HospitalName)) << Prog.HospitalName.toStdString() << " not in\n"
                                                          << text.toStdString();
            EXPECT_TRUE(text.contains(i == 0 ? "CHARGE SLIP" : "RADIOLOGY REQUEST FORM"))
                << text.toStdString();
            EXPECT_TRUE(text.contains(p.item)) << text.toStdString();
        }
    }
}

TEST_F(SaveAndPrint, SendForPaymentClosesTheWindowUnderOneAssessmentNumber)
{
    const QString item = wardItem("NR8101");
    ASSERT_FALSE(item.isEmpty());
    printerOutOfOrder();
    const QString before = scalar("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbCashAssessment");
    bool stillOpen = false;
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        ASSERT_TRUE(w.cmdSendPayment->isVisibleTo(&w));
        printsAtOnce();
        dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
        dialogs.Answer("could not be printed");
        ui::Click(w.cmdSendPayment);
        stillOpen = w.IsLoaded();
        if (stillOpen) {
            dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
            dialogs.Answer("");
            ui::Click(w.cmdSendPayment);
            w.Unload();
        }
    });
    WardRow row{"000011OPD", item, "Nurse", ""};
    row.showSendPayment = true;
    OpenOutPatientForWardRequest(row);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(dialogs.Pending(), 0u);

    const QString number =
        scalar("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = '000011OPD'");
    ASSERT_TRUE(number.startsWith("XR")) << number.toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbCashAssessment").toInt(),
              before.toInt() + 1);
    EXPECT_EQ(
        scalar("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE IDNum = '000011OPD' AND ItemID = '" +
               item + "'"),
        "1");
    const QString told = failedPrintOf(dialogs);
    EXPECT_TRUE(told.contains(number)) << told.toStdString();
}

} // namespace
