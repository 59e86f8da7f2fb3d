// The coded-interpretation list: searching, the preview of the row moved
// to, and Select appending the chosen template to result entry through the
// link the program installs, or refusing a code that names no template.
#include "format_fixture.h"

#include "templates/clsinterpretation.h"
#include "templates/frmsearchinterpret.h"
#include "templates/result_entry_link.h"

#include "platform/forms/keys.h"

namespace {

// Opens the list window for each test and collects what Select appends, so that no result entry
// window is needed.
class InterpretSearchTest : public FormatTest {
protected:
    InterpretSearchTest()
    {
        // Takes the place of the program's own link: each append is kept as "code=text" and
        // answered with true. It captures this test object, so every test installs its own.
        templates::AppendToResultEntry() = [this](const QString &text, const QString &code) {
            appended << code + QLatin1Char('=') + text;
            return true;
        };
    }
    // With the default indicator Select appends the template; a test passes another one to see
    // Select do no more than close the window.
    frmSearchInterpret &open(const QString &indicator = QStringLiteral("frmRetrieve"))
    {
        frmSearchInterpret &w = frmSearchInterpret::Default();
        w.SearchCaption = QStringLiteral("Templates of the section");
        w.lblIndicator->SetCaption(indicator);
        w.Show();
        ui::Activate(w);
        return w;
    }
    // Finds a template by the code in column 2, passing over the heading in row 0. The answer is
    // -1 when the code is not listed, so a result above 0 means a real row.
    int rowOf(frmSearchInterpret &w, const QString &code)
    {
        for (int r = 1; r < w.grdDispWindow->Rows(); ++r)
            if (w.grdDispWindow->TextMatrix(r, 2) == code) return r;
        return -1;
    }
    QStringList appended;
};

TEST_F(InterpretSearchTest, SelectAppendsTheTemplateAsPlainText)
{
    frmSearchInterpret &w = open();
    EXPECT_EQ(w.lblTitle->Caption(), "Templates of the section");
    const int row = rowOf(w, "2651");
    ASSERT_GT(row, 0);
    ui::ClickCell(w.grdDispWindow, row, 1);
    // Moving to a row shows its description and its text.
    EXPECT_EQ(w.txtSearchStr->Text(), "Chest, normal study");
    EXPECT_TRUE(w.lblPrevInter->Caption().startsWith("The lungs are clear."));
    ui::Click(w.cmdSelect);
    EXPECT_EQ(appended,
              QStringList{"2651=The lungs are clear. The heart is not enlarged. The costophrenic angles "
                          "are sharp."});
    EXPECT_FALSE(w.IsLoaded());
    // Valid and ResultCode stay unset after a successful pick, so the append link is what tells of
    // the choice.
    EXPECT_FALSE(w.Valid());
    EXPECT_EQ(w.ResultCode(), "");
}

TEST_F(InterpretSearchTest, ACodeThatIsNoNumberOrNamesNoTemplateChangesNothing)
{
    // "007" is read as the number 7: the template of code 7 is the one added.
    exec("INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, Interpretation) VALUES "
         "('007', 'XR', 'Zz padded code', 'Padded.'), ('7', 'XR', 'Zz plain code', 'Plain O`Neil text.'), "
         "('0099', 'XR', 'Zz no such number', 'Never.')");
    frmSearchInterpret &w = open();
    struct Case {
        const char *code, *message;
    };
    // XI01 fails as a number. 0099 does convert, to 99, but no template has the code 99: the
    // look-up goes by the number and not by the text in the row, which is why a listed row can
    // still be refused.
    for (const Case &c : {Case{"XI01", "is not a whole number"}, Case{"0099", "There is no template 99"}}) {
        SCOPED_TRACE(c.code);
        ui::ClickCell(w.grdDispWindow, rowOf(w, c.code), 1);
        dialogs.Answer(c.message);
        ui::Click(w.cmdSelect);
        EXPECT_TRUE(w.IsLoaded()); // open for another pick
    }
    // Checked before the good pick, so that the single entry expected at the end can only come
    // from that pick.
    EXPECT_TRUE(appended.isEmpty());
    ui::ClickCell(w.grdDispWindow, rowOf(w, "007"), 1);
    ui::Click(w.cmdSelect);
    // The code handed on is the number 7 and not the "007" that was clicked, and the backtick
    // stored in O`Neil comes out as an apostrophe.
    EXPECT_EQ(appended, QStringList{"7=Plain O'Neil text."});
}

// The clicks are those of a normal pick; only the indicator differs, so it alone accounts for
// nothing being appended.
TEST_F(InterpretSearchTest, WithTheDesignIndicatorSelectOnlyCloses)
{
    frmSearchInterpret &w = open(QStringLiteral("form indicator"));
    ui::ClickCell(w.grdDispWindow, rowOf(w, "2652"), 1);
    ui::Click(w.cmdSelect);
    EXPECT_TRUE(appended.isEmpty());
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(InterpretSearchTest, TypingSearchesOnEnterOrAsTypedWithAutoSearch)
{
    frmSearchInterpret &w = open();
    const int all = w.grdDispWindow->Rows();
    ui::Type(w.txtSearchStr, "lumbo");
    // Only the last five letters are compared, so text that already stood in the box does not
    // matter.
    EXPECT_EQ(w.txtSearchStr->Text().right(5), "LUMBO");
    EXPECT_EQ(w.grdDispWindow->Rows(), all); // no search yet
    // Emptied first, so that the search is for LUMBO alone.
    w.txtSearchStr->SetText(QString());
    ui::Type(w.txtSearchStr, "LUMBO");
    ui::Press(w.txtSearchStr, platform::vbKeyReturn);
    // Without this check the loop below would pass on an empty list, having compared nothing.
    ASSERT_GT(rowOf(w, "2652"), 0);
    for (int r = 1; r < w.grdDispWindow->Rows(); ++r)
        EXPECT_TRUE(w.grdDispWindow->TextMatrix(r, 1).contains("lumbo", Qt::CaseInsensitive));

    ui::Click(w.chkAutoSearch);
    w.txtSearchStr->SetText(QString());
    ui::Type(w.txtSearchStr, "CHEST");
    // The heading counts as a row, so more than 2 means at least two templates were found.
    EXPECT_GT(w.grdDispWindow->Rows(), 2);
    EXPECT_GT(rowOf(w, "2651"), 0);
    EXPECT_EQ(rowOf(w, "2652"), -1);
    // "View All" ticked and cleared lists the same.
    const int chest = w.grdDispWindow->Rows();
    ui::Click(w.chkViewAll);
    EXPECT_EQ(w.grdDispWindow->Rows(), chest);
    // Ticked, it names the procedure as the server declares it.
    EXPECT_EQ(sent.filter("ViewInterpretationByRadio 'XR', 'CHEST'", Qt::CaseSensitive).size(), 1);
    // The two procedure names differ only in the case of one letter, so the filter must be
    // case-sensitive to tell them apart. The other spelling is expected exactly once, while this
    // one may be sent more often.
    EXPECT_GE(sent.filter("ViewInterpretationByRAdio 'XR', 'CHEST'", Qt::CaseSensitive).size(), 1);
}

TEST_F(InterpretSearchTest, ARadiologistWhoIsNobodyIsSaidSo)
{
    templates::clsInterpretation record;
    // A value set beforehand shows that a failed look-up leaves the field alone; starting from an
    // empty one, untouched and cleared would look the same.
    record.DoctorID = QStringLiteral("kept");
    dialogs.Answer("Item does not exists.");
    EXPECT_FALSE(record.Validate(QStringLiteral("NOBODY AT ALL")));
    EXPECT_EQ(record.DoctorID, "kept");
    EXPECT_EQ(record.Code(), "");
    EXPECT_TRUE(record.Validate(QStringLiteral("D001")));
    EXPECT_EQ(record.DoctorID, "D001");
}

} // namespace
