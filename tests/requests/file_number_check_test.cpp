// The check of a typed file number runs when the clerk leaves the box, and
// only then: the exam grid's entry box moving from cell to cell never passes
// the focus through the box, so the lines typed ask the server nothing about
// the number, while a number of another patient's folder typed in the box
// is still caught on Tab, on a click away and on a click into the grid.
#include "common/session.h"
#include "common/state.h"
#include "masters/frmfilms.h"
#include "platform/forms/keys.h"
#include "platform/session/session.h"

#include "support/request_window_suite.h"
#include "support/statement_recorder.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

const QString Admission = QStringLiteral("100025");

class FileNumberCheck : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        const QString hospNum = scalar(
            QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1'").arg(Admission));
        ASSERT_FALSE(hospNum.isEmpty());
        // The patient's own folder, which the pick puts in the box, and
        // another patient's.
        common::Run(QStringLiteral("DELETE FROM RADIOLOGY..tbRadioFileNumbers WHERE FileNum IN ('RF9001', "
                                   "'RF9002')"));
        common::Run(
            QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF9001','%1','','',''").arg(hospNum));
        const QString other = scalar(
            QStringLiteral(
                "SELECT TOP 1 HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum <> '%1' ORDER BY HospNum")
                .arg(hospNum));
        common::Run(
            QStringLiteral("RADIOLOGY..spRadio_FileNumUpdate 'XR','RF9002','%1','','',''").arg(other));
        holder = scalar(QStringLiteral("SELECT LastName + ', ' + FirstName FROM PATIENT_DATA..tbMaster WHERE "
                                       "HospNum = '%1'")
                            .arg(other));
    }
    QString holder; // "Surname, First name" of RF9002's patient
    // The look-ups of a number's folder sent so far.
    static qsizetype checks(const StatementRecorder &sent)
    {
        return sent.containing(QStringLiteral("FROM RADIOLOGY..tbRadioFileNumbers f LEFT JOIN")).size();
    }
};

TEST_F(FileNumberCheck, ExamLinesTypedAskNothingOfTheNumber)
{
    // Every X-ray exam with a price for the patient's room (an outside
    // film's reading has none: it is refused), a line each.
    QStringList codes;
    for (platform::Recordset rs =
             common::Open(QStringLiteral("SELECT ItemID FROM "
                                         "RADIOLOGY..tbBillExamListing WHERE RevenueID = "
                                         "'XR' AND Rate%1 > 0 ORDER BY ItemID")
                              .arg(roomClassOf(Admission)));
         !rs.Eof(); rs.MoveNext())
        codes << rs.Text(0);
    ASSERT_EQ(codes.size(), 9);
    // The films window of each X-ray line, closed unchanged.
    dialogs.OnShow<frmFilms>([](frmFilms &films) { ui::Click(films.cmdClose.get()); });
    openAdmission(Admission, [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        ASSERT_EQ(w.txtFileNumber->Text(), QStringLiteral("RF9001"));
        requestingDoctor(w, QStringLiteral("D004"));
        StatementRecorder sent(platform::Db());
        for (int line = 1; line <= codes.size(); ++line) {
            typeExam(w, c, line, codes.at(line - 1));
            enterToNextLine(w, c);
        }
        EXPECT_EQ(w.grdTable->TextMatrix(9, c.code), codes.last());
        EXPECT_EQ(checks(sent), 0);
        dialogs.Answer(QStringLiteral("Data is not saved. Abandon current entry?"), platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Another patient's number typed, then the box left as a clerk leaves it:
// the number is checked once, the clerk asked, and No empties the box.
TEST_F(FileNumberCheck, LeavingTheBoxChecksTheNumberTyped)
{
    struct Leaving {
        const char *name;
        std::function<void(frmInPatient &)> leave;
    };
    const Leaving ways[] = {
        {"Tab", [](frmInPatient &w) { ui::PressQt(w.txtFileNumber, Qt::Key_Tab); }},
        {"a click on another box", [](frmInPatient &w) { ui::Click(w.txtReason); }},
        {"a click into the grid",
         [](frmInPatient &w) { ui::ClickCell(w.grdTable, 1, common::InPatientColumns().department); }},
    };
    for (const Leaving &way : ways) {
        SCOPED_TRACE(way.name);
        openAdmission(Admission, [&](frmInPatient &w) {
            requestingDoctor(w, QStringLiteral("D004"));
            ui::Focus(w.txtFileNumber);
            w.txtFileNumber->SetText(QString());
            ui::Type(w.txtFileNumber, QStringLiteral("RF9002"));
            StatementRecorder sent(platform::Db());
            dialogs.Answer(QStringLiteral("The File Num. RF9002 is assigned to ") + holder, platform::vbNo);
            way.leave(w);
            EXPECT_EQ(dialogs.Pending(), 0u);
            EXPECT_EQ(checks(sent), 1);
            EXPECT_EQ(w.txtFileNumber->Text(), QString());
            dialogs.Answer(QStringLiteral("Abandon current entry?"), platform::vbYes);
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

} // namespace
