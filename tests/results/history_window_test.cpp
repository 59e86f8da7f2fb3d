// The draft history of a result: the request's kept drafts listed, the one
// double-clicked shown in full with its apostrophes back, Esc closes.
#include "periphery_fixture.h"

#include "results/frmresulthistory.h"

#include "platform/forms/keys.h"
#include "platform/richtext/richtextbox.h"

namespace {

class HistoryWindow : public PeripheryTest {
protected:
    // Runs one visit to the history window. The steps are registered before the window is shown,
    // because a modal Show returns only after the window has closed; for the same reason the steps
    // may refer to the caller's variables.
    void open(const QString &request, const std::function<void(frmResultHistory &)> &steps,
              const QString &kind = "Draft ")
    {
        dialogs.OnShow<frmResultHistory>([&](frmResultHistory &w) {
            steps(w);
            // Esc is sent unless the steps have already closed the window. Without it the modal
            // Show would not return.
            if (w.IsLoaded()) ui::Press(w.grdList, platform::vbKeyEscape);
            EXPECT_FALSE(w.IsLoaded()); // Esc closes
        });
        auto &w = frmResultHistory::Default();
        // The request, patient and kind are set before Show, so that they are in place when the
        // window fills its list and captions.
        w.HospNum = "H1";
        w.PatientName = "SANTOS, Ana";
        w.DraftVerified = kind;
        w.RequestNum = request;
        w.Show(platform::vbModal);
    }
};

} // namespace

TEST_F(HistoryWindow, ListsTheKeptTextsAndShowsTheOneDoubleClicked)
{
    // The third text has the same request number but belongs to another section's table, so it
    // must stay out of the list. Heading plus two texts gives the 3 rows expected below.
    exec("INSERT INTO RADIOLOGY..tbRadioDraftHistory (ResultTable, RequestNum, RevenueID, HospNum, "
         "Interpretation, SaveDate) VALUES ('tbXRResult', 'R1', 'XR', 'H1', '{\\rtf1 The patient`s heart is "
         "normal.\\par}', '2026-12-08 09:40'), ('tbXRResult', 'R1', 'XR', 'H1', 'Clear.', '2026-12-08 "
         "10:00'), ('tbCTResult', 'R1', 'CT', 'H1', 'Another section.', '2026-12-08 10:00')");
    open("R1", [](frmResultHistory &w) {
        // The kind ends in a space and the caption adds its own, hence two spaces after "Draft".
        EXPECT_EQ(w.Caption(), "Draft  Result History ( SANTOS, Ana )");
        EXPECT_EQ(w.lblViewResult->Caption(), "Draft  Result History ");
        ASSERT_EQ(w.grdList->Rows(), 3);
        EXPECT_EQ(w.grdList->ColWidth(12), 0);
        EXPECT_GT(w.grdList->ColWidth(2), 0);
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "");
        w.grdList->SetRow(2); // the older text, listed last
        ui::DoubleClick(w.grdList);
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "The patient's heart is normal.");
    });
    // Any other kind lists the verified versions and withdrawn texts.
    open(
        "R1",
        [](frmResultHistory &w) {
            ASSERT_EQ(w.grdList->Rows(), 3);
            w.grdList->SetRow(1);
            ui::DoubleClick(w.grdList);
            // This text is not among those inserted above, which shows that the list is read from
            // another table than the drafts.
            EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "Second text.");
        },
        "Verified ");
}

TEST_F(HistoryWindow, AResultWithoutKeptTextsListsNothing)
{
    open("R2", [](frmResultHistory &w) {
        // The heading row alone, so the double-click below finds no text to load.
        EXPECT_EQ(w.grdList->Rows(), 1);
        ui::DoubleClick(w.grdList); // nothing to show, nothing said
        EXPECT_EQ(w.txtInterpretation->Text().trimmed(), "");
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}
