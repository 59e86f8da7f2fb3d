// A quantity the charge rows cannot hold, typed in the request windows on
// the demo department (admission 100025 in the in-patient window, visit
// 000025OPD in the out-patient one, billed visit 950001OPD in the late-charge
// window): exam XR003, 2,000,000,000,000 and Enter, then Save. The line's amount is past what
// money holds; the total shows the figure typed and the save refuses the
// quantity in words, as the previous release did, where the running total's
// conversion had raised "Run-time error '6' ... Overflow" at Enter and again
// at Save. Nothing is charged.
#include "receivables/frmreceivableentry.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

#include "common/request_grid.h"
#include "common/session.h"
#include "platform/vb/vb.h"

#include "receivables/recv_open.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using namespace requests;

namespace {

enum class Window { InPatient, OutPatient, Receivable };

std::string nameOf(Window w)
{
    switch (w) {
    case Window::InPatient:
        return "InPatient";
    case Window::OutPatient:
        return "OutPatient";
    default:
        return "Receivable";
    }
}

class QuantityPastRange : public RequestWindowSuite, public ::testing::WithParamInterface<Window> {
protected:
    static QString charged(const QString &stay)
    {
        // The department's requests of the stay and its out-patient charge
        // lines (a late charge writes no request).
        return common::Open(QStringLiteral(
                                "SELECT (SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = "
                                "'%1') + (SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE IDNum = '%1')")
                                .arg(stay))
            .Text(0);
    }
    // The window on its patient, as the program opens it; `user` works it.
    void open(const QString &stay, const Clerk &user)
    {
        if (GetParam() == Window::Receivable)
            recvtest::openBilled(dialogs, stay,
                                 [&](frmReceivableEntry &w) { user(w, common::ReceivableColumns()); });
        else
            openStay(GetParam() == Window::InPatient, stay, user);
    }
};

TEST_P(QuantityPastRange, IsRefusedInWordsAtSaveAndNothingIsCharged)
{
    const QString stay = GetParam() == Window::InPatient    ? QStringLiteral("100025")
                         : GetParam() == Window::OutPatient ? QStringLiteral("000025OPD")
                                                            : QStringLiteral("950001OPD");
    const QString exam =
        common::Open(QStringLiteral("SELECT Description FROM RADIOLOGY..tbBillExamListing WHERE "
                                    "RevenueID = 'XR' AND ItemID = 'XR003'"))
            .Text(0)
            .trimmed();
    const QString before = charged(stay);
    const QString refusal =
        QStringLiteral("The quantity for %1 must be a number from 0 to 32,767.").arg(exam);
    open(stay, [&](frmRequestWindow &w, const common::GridColumns &c) {
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR003");
        const double price = platform::vb::Val(w.grdTable->TextMatrix(1, c.price));
        ASSERT_GT(price, 0);
        typeCell(w, 1, c.quantity, "2000000000000");
        EXPECT_TRUE(dialogs.Messages().empty()) << dialogs.MessageTexts().join(" / ").toStdString();
        // The amount and the total read as the figures typed make them.
        EXPECT_EQ(w.grdTable->TextMatrix(1, c.amount), money(price * 2e12));
        EXPECT_EQ(w.txtTotal->Text(), money(price * 2e12));

        dialogs.Answer(refusal);
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.MessageTexts(), QStringList{refusal});
        EXPECT_TRUE(w.IsLoaded());
        dialogs.Answer("Data is not saved. Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(charged(stay), before);
}

INSTANTIATE_TEST_SUITE_P(Windows, QuantityPastRange,
                         ::testing::Values(Window::InPatient, Window::OutPatient, Window::Receivable),
                         [](const ::testing::TestParamInfo<Window> &info) { return nameOf(info.param); });

} // namespace
