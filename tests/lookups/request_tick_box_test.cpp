// The cancellation's request list (F8): a click on a row's tick box ticks
// that row, whichever row the list highlights.
#include "fixture.h"

#include "lookups/clsrequestsearch.h"
#include "lookups/frmsearchrequest.h"

namespace {

class RequestTickBox : public LookupsTest {
protected:
    RequestTickBox()
    {
        // One slip of two requests: the list shows the newest first.
        addRequest("R1", "C901X", "H1", "SANTOS", "XR001", "Chest PA", "2026-12-10 14:05:00");
        addRequest("R2", "C901X", "H1", "SANTOS", "XR002", "Chest PA and Lateral", "2026-12-10 09:30:00");
    }
    static int rowOf(frmSearchRequest &w, const char *request)
    {
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == QLatin1String(request)) return r;
        return -1;
    }
    static QStringList ticked(frmSearchRequest &w)
    {
        QStringList out;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            if (w.grdTable->TextMatrix(r, frmSearchRequest::ColFlag) == QLatin1String("1"))
                out << w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest);
        return out;
    }
};

TEST_F(RequestTickBox, TicksTheRowClickedNotTheOneHighlighted)
{
    dialogs.OnShow<frmSearchRequest>([](frmSearchRequest &w) {
        ui::Choose(w.cmbSearch, "ChargeSlip #");
        ui::Type(w.txtSearch, "C901X");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_EQ(w.grdTable->Rows(), 3);
        // The search leaves the last row, R2, highlighted.
        ASSERT_EQ(w.grdTable->TextMatrix(w.grdTable->Row(), frmSearchRequest::ColRequest), "R2");
        const int r1 = rowOf(w, "R1");
        ui::ClickCell(w.grdTable, r1, 0); // R1's tick box
        EXPECT_EQ(ticked(w), QStringList{"R1"});
        EXPECT_EQ(w.txtAccession->Text(), "R1");
        // A second click on it unticks it again.
        ui::ClickCell(w.grdTable, r1, 0);
        EXPECT_EQ(ticked(w), QStringList{});
        ui::ClickCell(w.grdTable, r1, 0);
        ui::Click(w.cmdSelect);
    });
    lookups::clsRequestSearch search;
    search.RevenueID = "XR";
    search.CancelMode = true;
    ASSERT_TRUE(search.Validate(""));
    EXPECT_EQ(frmSearchRequest::Default().RequestNumbers, "R1");
    EXPECT_EQ(search.RequestNum(), "R1");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
