// Charge slips of requests a clerk has just saved, printed again from the
// request status board, on the demo department with X-ray keeping reader's
// fees on a slip of their own: the slip of a Save&Print whose printer failed,
// and the "Reader's Fee" slip, which is the request's own or none, never the
// slip of the patient saved next.
#include "worklist/board_rules.h"
#include "worklist/frmrequeststatus.h"

#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "common/request_grid.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"
#include "platform/vb/vb.h"

#include "support/report_text.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

using common::Prog;

namespace {

class BoardSlips : public RequestWindowSuite {
protected:
    BoardSlips() : RequestWindowSuite(Clock::AsItIs) {}

    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        // The section keeps reader's fees apart.
        common::Run("UPDATE RADIOLOGY..tbRadioSetup SET SeparateRFCS = 1 WHERE Department = 'XR'");
        ModFunc::LoadUserSections(true);
        enterSection("XR");
        ASSERT_TRUE(Prog.SetupSeparateRFCS);
        platform::SaveSetting("KESTRARADIOLOGY", "REQUESTSTATUS", "SEARCHALL", "0");
    }

    // An out-patient's visit opened, the doctor, the reason and one exam
    // entered, then `finish` (the clerk's Save or Save&Print).
    void saveVisit(const QString &registration, const QString &item,
                   const std::function<void(frmOutPatient &, const common::GridColumns &)> &finish)
    {
        openVisit(registration, [&](frmOutPatient &w) {
            const common::GridColumns &c = common::OutPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "pain");
            typeExam(w, c, 1, item);
            ASSERT_FALSE(w.grdTable->TextMatrix(1, c.amount).isEmpty());
            finish(w, c);
        });
        EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    }
    static QString slipOf(const QString &registration, const QString &item)
    {
        return scalar(
            QStringLiteral("SELECT MAX(RefNum) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '%1' "
                           "AND ItemID = '%2'")
                .arg(registration, item));
    }
    static QString billLines(const QString &registration)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE IdNum = '%1'")
                          .arg(registration));
    }

    // The board on today, searched; the row of a request.
    frmRequestStatus &board()
    {
        auto &w = ui::Open<frmRequestStatus>();
        const QDateTime today = StoredProcs::GetServerDate();
        w.dtStartDate->SetValue(today.addDays(-1));
        w.DTEndDate->SetValue(today);
        w.txtSearch->SetText(QString());
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        return w;
    }
    static int rowOf(frmRequestStatus &w, const QString &registration, const QString &item)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, frmRequestStatus::colIdNum) == registration &&
                w.grdRequest->TextMatrix(r, frmRequestStatus::colItemCode) == item)
                return r;
        return 0;
    }
    // The popup's item on a row, as the clerk picks it: a right click on the
    // row, then the item.
    void pick(frmRequestStatus &w, int row, platform::Menu *item)
    {
        dialogs.OnPopup("mnuFile", [item](platform::Menu &) { ui::Click(item); });
        ui::ClickCell(w.grdRequest, row, 3, Qt::RightButton);
    }
};

// Save&Print with a printer out of order: saved once, the clerk told so,
// and the slip printed from the board without a second charge.
TEST_F(BoardSlips, ASlipThatFailedToPrintIsPrintedFromTheBoardWithoutChargingAgain)
{
    platform::Report::SetPrinterFactory([] { return std::unique_ptr<QPrinter>(); });
    saveVisit("000001OPD", "XR004", [&](frmOutPatient &w, const common::GridColumns &) {
        Prog.SetupAutoPrintForms = true;
        dialogs.Answer("could not be printed");
        ui::Click(w.cmdPrint);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString slip = slipOf("000001OPD", "XR004");
    ASSERT_FALSE(slip.isEmpty());
    const QString lines = billLines("000001OPD");

    auto &w = board();
    const int row = rowOf(w, "000001OPD", "XR004");
    ASSERT_GT(row, 0);
    ui::ClickCell(w.grdRequest, row, 3);
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    pick(w, row, w.mnuItemsChargeslipPrinting.get());
    EXPECT_EQ(shown.caption, "Exam Charge Slip");
    EXPECT_EQ(shown.parameters.value(0), slip);
    EXPECT_TRUE(shown.text.contains("XR004")) << shown.text.toStdString();
    EXPECT_EQ(billLines("000001OPD"), lines);
    EXPECT_EQ(dialogs.Pending(), 0u);
    w.Unload();
}

// Two out-patients saved one after the other, the first without a reader's
// fee, the second with one: each request keeps the number after its slip as
// its reader's-fee slip, and the board's "Reader's Fee" prints the second's
// reader's line and, for the first, says there is none.
TEST_F(BoardSlips, TheReadersFeeSlipIsTheRequestsOwnOrNone)
{
    saveVisit("000004OPD", "XR003",
              [](frmOutPatient &w, const common::GridColumns &) { ui::Click(w.cmdSave); });
    QString reader;
    saveVisit("000005OPD", "XR002", [&](frmOutPatient &w, const common::GridColumns &c) {
        typeCell(w, 1, c.reader, "D001");
        reader = w.grdTable->TextMatrix(1, c.readerName);
        ASSERT_FALSE(reader.isEmpty()) << "the reader was refused";
        typeCell(w, 1, c.readerFee, "350");
        ASSERT_EQ(platform::vb::Val(w.grdTable->TextMatrix(1, c.readerFee)), 350);
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString first = slipOf("000004OPD", "XR003");
    const QString second = slipOf("000005OPD", "XR002");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    const auto firstsReaderSlip = worklist::IncrementCodeNumber(first);
    const auto secondsReaderSlip = worklist::IncrementCodeNumber(second);
    ASSERT_TRUE(firstsReaderSlip && secondsReaderSlip);
    // The number after the first slip was kept for the first request.
    EXPECT_NE(second, *firstsReaderSlip);
    // The second request's reader's fee is on the number after its slip.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = '" +
                     *secondsReaderSlip + "' AND IdNum = '000005OPD' AND RevenueID = 'MD'"),
              "1");

    auto &w = board();
    const int firstRow = rowOf(w, "000004OPD", "XR003");
    const int secondRow = rowOf(w, "000005OPD", "XR002");
    ASSERT_GT(firstRow, 0);
    ASSERT_GT(secondRow, 0);

    ui::ClickCell(w.grdRequest, firstRow, 3);
    dialogs.Answer("There is no reader's fee slip for this request.");
    pick(w, firstRow, w.mnuRFChargeslipPrinting.get());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(dialogs.ShownModal().filter("frmReport").isEmpty());

    ui::ClickCell(w.grdRequest, secondRow, 3);
    reporttext::ShownReport shown;
    reporttext::ReadReports(dialogs, shown);
    pick(w, secondRow, w.mnuRFChargeslipPrinting.get());
    EXPECT_EQ(shown.caption, "Exam Charge Slip");
    EXPECT_EQ(shown.parameters.value(0), *secondsReaderSlip);
    EXPECT_TRUE(shown.text.contains("350.00")) << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains("XR002")) << shown.text.toStdString();
    EXPECT_EQ(dialogs.Pending(), 0u);
    w.Unload();
}

} // namespace
