// The cash assessment's film folder number is checked when the clerk leaves
// its box, never because the exam grid's entry box stepped from cell to
// cell: the lines typed ask the server nothing about the number.
#include "assess_entry_fixture.h"

#include "platform/session/session.h"

#include "support/statement_recorder.h"

namespace {

class AssessFileNumberCheck : public AssessEntryTest {};

const QString FileNumberLookUp = QStringLiteral("FROM RADIOLOGY..tbRadioFileNumbers f LEFT JOIN");

TEST_F(AssessFileNumberCheck, ExamLinesTypedAskNothingOfTheNumber)
{
    Prog.SetupFilm = false;
    const Patient p = outPatient();
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ASSERT_TRUE(w.fraExams->Enabled());
        ui::Focus(w.txtFileNumber);
        ui::Type(w.txtFileNumber, QStringLiteral("RF9003"));
        // The click into the grid leaves the box: its one check.
        StatementRecorder left(platform::Db());
        ui::ClickCell(w.grdTable, 1, cols().department);
        EXPECT_EQ(left.containing(FileNumberLookUp).size(), 1);
        StatementRecorder sent(platform::Db());
        int row = 1;
        for (const char *code : {"XR002", "XR003", "XR004"}) {
            typeExam(w, row, QString::fromLatin1(code));
            ASSERT_EQ(cell(w, row, cols().code), QLatin1String(code));
            // Enter through the rest of the line, to the next one's department.
            for (int step = 0; step < 40 && w.grdTable->Row() == row; ++step)
                ui::Press(w.txtEntry, platform::vbKeyReturn);
            ASSERT_EQ(w.grdTable->Row(), ++row);
        }
        EXPECT_EQ(sent.containing(FileNumberLookUp).size(), 0);
        leave(w);
    });
}

} // namespace
