// A result's exam date is the result's own once it is stored: 8200001 (Chest
// PA, requested on 12/12/2026 08:10) drafted with the exam done on 12/13
// opens again on 12/13, prints that day as the date of the procedure and
// keeps it through the next draft.
#include "result_entry_fixture.h"

#include "platform/printer/printer.h"
#include "resultprint/frmpreview.h"
#include "support/ui.h"

#include <QPointer>

using common::Prog;

namespace {

class ReopenedExamDate : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), paper());
        platform::SelectPrinter(QStringLiteral("Ward Laser"));
        Prog.RisSetting38 = 3; // the composed pages, previewed
    }
    void TearDown() override
    {
        ResultEntryTest::TearDown();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    }
    QString paper() { return out.filePath(QStringLiteral("paper.pdf")); }
    QString storedExamDate()
    {
        return scalar("SELECT CONVERT(varchar(10), ExamDate, 101) FROM RADIOLOGY..tbXRResult WHERE "
                      "RequestNum = '8200001'");
    }
};

TEST_F(ReopenedExamDate, AReopenedDraftKeepsTheExamDateItWasSavedWith)
{
    QPointer<frmResultEntry> w = open("8200001");
    ASSERT_NE(w, nullptr);
    w->dtpExamDate->SetValue(QDateTime(QDate(2026, 12, 13), QTime(15, 40)));
    w->txtInterpretation->SetText("CHEST PA\nThe lungs are clear.");
    ui::Press(w->txtInterpretation, vbKeyF5); // Save as Draft
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    ASSERT_EQ(storedExamDate(), "12/13/2026");

    QPointer<frmResultEntry> again = open("8200001", "Y");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->dtpExamDate->Value().toDateTime().toString("MM/dd/yyyy"), "12/13/2026");
    EXPECT_EQ(again->txtAdmDate->Text().left(10), "12/12/2026"); // the request's own day

    // The reprint of the draft dates the procedure by the result.
    ui::Click(again->cmdPrint1);
    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    ui::Click(preview.btnPreview(0));
    const QString page = pdfText(paper()).simplified();
    EXPECT_TRUE(page.contains("DATE REQUESTED : 12/12/2026 DATE OF PROCEDURE : 12/13/2026"))
        << page.toStdString();
    if (preview.IsLoaded()) preview.Unload();

    // The next draft, the exam date untouched, stores the same day again.
    if (!again.isNull() && again->IsLoaded()) again->Unload();
    QPointer<frmResultEntry> third = open("8200001", "Y");
    ASSERT_NE(third, nullptr);
    third->txtInterpretation->SetText("CHEST PA\nThe lungs are clear. The heart is normal.");
    ui::Press(third->txtInterpretation, vbKeyF5);
    ASSERT_TRUE(third.isNull() || !third->IsLoaded());
    EXPECT_EQ(storedExamDate(), "12/13/2026");
}

} // namespace
