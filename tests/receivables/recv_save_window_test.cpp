// The late-charge window's Save and Save/Print on the demo department, as
// the clerk works them: Marco ILUSTRE's visit 950001OPD picked in the
// billed-patient search, the doctor and an exam typed (each test its own
// exam, the department being shared by the tests), Save clicked, the
// charge read back from the server; a line of a section no longer current
// refused by name with nothing kept; Save/Print's forms read from the
// viewers.
#include "masters/frmfilms.h"
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablesearch.h"

#include "common/messages.h"
#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/vb/vb.h"

#include "recv_open.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QScopeGuard>

using common::Prog;

namespace {

class RecvSaveWindow : public RequestWindowSuite {
protected:
    // Marco's visit picked from the "ILUSTRE" list; `user` works the
    // window. A window the clerk has not closed is left with Yes.
    void openMarco(const std::function<void(frmReceivableEntry &)> &user)
    {
        recvtest::openBilled(dialogs, "950001OPD", user);
    }
    QString charged(const QString &what)
    {
        return scalar("SELECT " + what + " FROM BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD'");
    }
};

TEST_F(RecvSaveWindow, SaveChargesTheTypedExamUnderANewSlipAndCloses)
{
    const common::GridColumns &c = common::ReceivableColumns();
    const QString before = charged("COUNT(*)");
    const auto lateCharges = [] {
        return scalar("SELECT LateCharges FROM PATIENT_DATA..tbReceivableOtherInfo WHERE IDNum = '950001OPD'")
            .toInt();
    };
    const int told = lateCharges();
    QString amount;
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR001");
        typeCell(w, 1, c.quantity, "2");
        amount = w.grdTable->TextMatrix(1, c.amount);
        ASSERT_GT(platform::vb::Val(amount), 0);
        dialogs.Answer("Requests have been saved.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(charged("COUNT(*)").toInt(), before.toInt() + 1);
    const QString slip = charged("MAX(RefNum)");
    EXPECT_EQ(scalar("SELECT ItemID + ' ' + CAST(Quantity AS VARCHAR) + ' ' + CAST(Amount AS VARCHAR) FROM "
                     "BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD' AND RefNum = '" +
                     slip + "'"),
              "XR001 2.00 " + amount);
    EXPECT_EQ(lateCharges(), told + 1);
}

TEST_F(RecvSaveWindow, AnExamOfASectionNoLongerCurrentIsRefusedByNameAndNothingIsKept)
{
    const common::GridColumns &c = common::ReceivableColumns();
    const QString before = charged("COUNT(*)");
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR002");
        // Past the X-ray line's film cell a new line starts; an ultrasound
        // exam on it makes ultrasound current: the X-ray line would go
        // uncharged.
        dialogs.OnShow<frmFilms>(
            [](frmFilms &films) { ui::Click(films.cmdClose.get()); }); // the films window, closed unchanged
        ui::Click(w.cmdFilm);
        const int row = 2;
        typeCell(w, row, c.department, "US");
        typeCell(w, row, c.code, "US001");
        ASSERT_EQ(Prog.CurrentRevenueID, "US");
        dialogs.Answer("(XR XR002) on line 1 cannot be charged");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.grdTable->Row(), 1);
        EXPECT_EQ(w.grdTable->Col(), c.department);
    });
    EXPECT_EQ(charged("COUNT(*)"), before);
    EXPECT_FALSE(dialogs.MessageTexts().join("|").contains("Requests have been saved."));
}

TEST_F(RecvSaveWindow, SaveAndPrintShowsTheSlipOfTheSavedCharge)
{
    const common::GridColumns &c = common::ReceivableColumns();
    // X-ray shows its forms in the viewer, the request form with the slip
    // (the window reads the section's set-up again as it comes back from
    // each viewer); the demo's set-up is given back afterwards.
    const QString setup = "SELECT AutoPrintForms + '|' + OPDRequestForm FROM RADIOLOGY..tbRadioSetup WHERE "
                          "Department = 'XR'";
    const QStringList kept = scalar(setup).split('|');
    common::Run("UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = '0', OPDRequestForm = '1' WHERE "
                "Department = 'XR'");
    QStringList captions, texts;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &shown) {
        captions << shown.caption;
        texts << shown.text;
    });
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR003");
        dialogs.Answer("Requests have been saved.");
        ui::Click(w.cmdPrint);
        EXPECT_FALSE(w.IsLoaded());
    });
    common::Run(
        QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = %1, OPDRequestForm = %2 WHERE "
                       "Department = 'XR'")
            .arg(platform::SqlLiteral(kept.value(0)), platform::SqlLiteral(kept.value(1))));
    const QString slip = charged("MAX(RefNum)");
    ASSERT_EQ(captions, QStringList({"CHARGESLIP", "REQUESTFORM"}))
        << dialogs.MessageTexts().join("|").toStdString();
    EXPECT_TRUE(texts[0].contains(slip)) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("ILUSTRE")) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(slip)) << texts[1].toStdString();
}

// Save/Print with the forms printed at once on the workstation's printer, a
// queue of a real print service (a CUPS scheduler of the test's own) that
// refuses jobs: the late charge is saved once and the window closes; the
// clerk is told the slip it went under and, naming the printer, that
// nothing was printed; nothing is queued.
TEST_F(RecvSaveWindow, SaveAndPrintOnAQueueThatRefusesKeepsTheChargeAndTellsNothingWasPrinted)
{
    const common::GridColumns &c = common::ReceivableColumns();
    PrintService cups;
    ASSERT_TRUE(cups.Running());
    cups.AddPrinter("Billing-Laser", /*makeDefault=*/true);
    cups.RefuseJobs("Billing-Laser", "out of paper");
    const QString setup = "SELECT AutoPrintForms FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'";
    const QString kept = scalar(setup);
    const auto putBack = qScopeGuard([&] {
        common::Run(
            QStringLiteral("UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = %1 WHERE Department = 'XR'")
                .arg(platform::SqlLiteral(kept)));
    });
    common::Run("UPDATE RADIOLOGY..tbRadioSetup SET AutoPrintForms = '1' WHERE Department = 'XR'");
    const QString before = charged("COUNT(*)");
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR006");
        dialogs.Answer("Requests have been saved.");
        dialogs.Answer("but its forms could not be printed");
        ui::Click(w.cmdPrint);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(charged("COUNT(*)").toInt(), before.toInt() + 1);
    const QString slip = scalar("SELECT RefNum FROM BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD' AND "
                                "ItemID = 'XR006'");
    EXPECT_EQ(
        dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1),
        "The request was saved under charge slip " + slip +
            ", but its forms could not be printed: The printer Billing-Laser does not accept print jobs "
            "now (out of paper): nothing was printed. Print on another printer, or have this one put "
            "back in service and print again.\nDo not save it again: print its charge slip from the "
            "Request Status board.");
    EXPECT_EQ(cups.Jobs("Billing-Laser"), QStringList());
    EXPECT_FALSE(QFile::exists(cups.PrintedFile("Billing-Laser")));

    // The queue back in service: the next late charge's forms are printed,
    // every word where the laser prints.
    cups.AcceptJobs("Billing-Laser");
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR002");
        dialogs.Answer("Requests have been saved.");
        ui::Click(w.cmdPrint);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(cups.Jobs("Billing-Laser").isEmpty());
    EXPECT_EQ(printedsheet::Outside(cups, "Billing-Laser"), QStringList());
}

// The section's slip counter at numbers whose slips other patients'
// requests carry (the demo's C3101X and C3102X): the late charge goes under
// the next free slip rather than being refused, and so does every one after.
TEST_F(RecvSaveWindow, ALateChargeStepsOverTheSlipsOtherRequestsCarry)
{
    const common::GridColumns &c = common::ReceivableColumns();
    common::Run("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3101");
    openMarco([&](frmReceivableEntry &w) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR004");
        dialogs.Answer("Requests have been saved.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
    });
    EXPECT_EQ(scalar("SELECT ItemID + ' ' + RefNum FROM BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD' "
                     "AND ItemID = 'XR004'"),
              "XR004 C3103X");
    EXPECT_EQ(scalar("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "3104");
}

} // namespace
