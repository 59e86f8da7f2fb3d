// Templates in the result editor: normal and coded templates found for the
// request, previewed, and applied by double-click or Enter.

#include "fixture.h"

namespace {

// Puts templates into the server's table, presses the editor's Normal or Coded button and checks
// which ones are offered and what applying one does. A single normal template that fits is loaded
// at once and several open the list, while the coded button opens the panel even with nothing to
// show. In the list a click previews, a double-click or Enter applies, and Escape closes. Row 0 of
// the grid is its heading, column 1 holds the description and column 2 the code. Templates must be
// inserted before the press that searches for them.
class TemplatePanelTest : public EditorTest {
protected:
    void addTemplate(const QString &code, const QString &section, const QString &description,
                     const QString &normal, const QString &gender = QString(),
                     const QString &reader = QString(), const QString &exam = QString())
    {
        // A null QString, the default of the last three parameters, goes in as NULL, so a template
        // without a sex, reader or exam has no value there. Other text goes through SqlLiteral,
        // which the apostrophe in "O'Neil" relies on.
        auto lit = [](const QString &v) {
            return v.isNull() ? QStringLiteral("NULL") : platform::SqlLiteral(v);
        };
        // %2 is used twice, so RevenueID and SectionID get the same section. The values follow the
        // order of the place markers, not that of the parameters: exam is %6, gender %7 and reader
        // %8.
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, SectionID, "
                 "Interpretation, Normal, ExamCode, Gender, RadCode) VALUES (%1, %2, %3, %2, %4, %5, %6, "
                 "%7, %8)")
                 .arg(lit(code), lit(section), lit(description),
                      lit(QStringLiteral("{\\rtf1\\ansi {\\b ") + description +
                          QStringLiteral("} text.\\par}")),
                      lit(normal), lit(exam), lit(gender), lit(reader)));
    }
    platform::FlexGrid &grid() { return *host().grdInterpretations; }
};

TEST_F(TemplatePanelTest, NormalTemplatesByHowManyFit)
{
    // Text already in the box makes it visible if a press with no match were to load or clear
    // something.
    text().SetText(QStringLiteral("typed before"));
    ui::Click(host().cmdNormalTemp); // none: nothing happens
    EXPECT_FALSE(host().pctInterpretations->Visible());
    EXPECT_EQ(text().Text(), QStringLiteral("typed before"));

    addTemplate(QStringLiteral("N1"), QStringLiteral("XR"), QStringLiteral("Chest normal"),
                QStringLiteral("1"));
    // N9 belongs to another section and C1 is not marked normal, so N1 alone fits.
    addTemplate(QStringLiteral("N9"), QStringLiteral("CT"), QStringLiteral("Brain normal"),
                QStringLiteral("1"));
    addTemplate(QStringLiteral("C1"), QStringLiteral("XR"), QStringLiteral("Chest pneumonia"),
                QStringLiteral("0"));
    ui::Click(host().cmdNormalTemp); // one: loaded at once
    EXPECT_FALSE(host().pctInterpretations->Visible());
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Chest normal text.")));
    // The loaded RTF is remembered as it stands in the box. The code box stays empty, unlike after
    // a coded template is applied.
    EXPECT_EQ(host().LoadedResultRTF, text().TextRTF());
    EXPECT_TRUE(host().txtInterpretationCode->Text().isEmpty());

    addTemplate(QStringLiteral("N2"), QStringLiteral("XR"), QStringLiteral("Ribs normal"),
                QStringLiteral("1"));
    ui::Click(host().cmdNormalTemp); // two: the list
    EXPECT_TRUE(host().pctInterpretations->Visible());
    EXPECT_EQ(host().Label33->Caption(), QStringLiteral("Coded Interpretations/Templates - NORMAL"));
    // The heading and the two templates N1 and N2.
    EXPECT_EQ(grid().Rows(), 3);
}

TEST_F(TemplatePanelTest, SexAndReaderNarrowTheNormalTemplates)
{
    addTemplate(QStringLiteral("N1"), QStringLiteral("XR"), QStringLiteral("Pelvis female"),
                QStringLiteral("1"), QStringLiteral("F"));
    addTemplate(QStringLiteral("N2"), QStringLiteral("XR"), QStringLiteral("Pelvis male"),
                QStringLiteral("1"), QStringLiteral("M"));
    addTemplate(QStringLiteral("N3"), QStringLiteral("XR"), QStringLiteral("Pelvis Dr Reyes"),
                QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("D002"));
    // Button 0 is male and button 1 female. With reader D001, N3 drops out because it belongs to
    // D002, and N1 because it is for "F", which leaves N2 to be loaded at once.
    host().optSex(0)->SetValue(true);
    host().txtRadioID->SetText(QStringLiteral("D001"));
    ui::Click(host().cmdNormalTemp);
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Pelvis male"))); // the one that fits
    host().optSex(1)->SetValue(true);
    ui::Click(host().cmdNormalTemp);
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Pelvis female")));
    // Neither sex chosen reads as "F"; Dr Reyes also gets his own.
    host().optSex(1)->SetValue(false);
    host().txtRadioID->SetText(QStringLiteral("D002"));
    ui::Click(host().cmdNormalTemp);
    EXPECT_EQ(grid().Rows(), 3);
    // The codes are joined into one string, which checks the order of the two rows as well.
    EXPECT_EQ(grid().TextMatrix(1, 2) + grid().TextMatrix(2, 2), QStringLiteral("N1N3"));
}

TEST_F(TemplatePanelTest, CodedTemplatesListPreviewAndApply)
{
    ui::Click(host().cmdCodedTemp); // none: the empty panel
    EXPECT_TRUE(host().pctInterpretations->Visible());
    EXPECT_EQ(grid().Rows(), 1);
    // The double-click lands on the heading row, which holds no template, so the message answers
    // it.
    dialogs.Answer(QStringLiteral("No selected data"));
    ui::DoubleClickCell(&grid(), 0, 1);

    addTemplate(QStringLiteral("C1"), QStringLiteral("XR"), QStringLiteral("Chest pneumonia"),
                QStringLiteral("0"));
    addTemplate(QStringLiteral("C2"), QStringLiteral("XR"), QStringLiteral("Chest effusion"),
                QStringLiteral("0"));
    addTemplate(QStringLiteral("C3"), QStringLiteral("XR"), QStringLiteral("Chest O'Neil sign"),
                QStringLiteral("0"));
    host().txtInterpretSearch->SetText(QStringLiteral("O'Neil")); // an apostrophe is searched for
    ui::Click(host().cmdCodedTemp);
    ASSERT_EQ(grid().Rows(), 2);
    EXPECT_EQ(grid().TextMatrix(1, 2), QStringLiteral("C3"));
    EXPECT_EQ(host().Label33->Caption(), QStringLiteral("Coded Interpretations/Templates"));
    host().txtInterpretSearch->SetText(QStringLiteral("Chest")); // typing searches again
    // An assertion, because row 2 is read next. Four rows are the heading and C1 to C3.
    ASSERT_EQ(grid().Rows(), 4);
    ui::ClickCell(&grid(), 2, 1);
    // The preview opens with the description, since addTemplate puts it in front of " text.";
    // hence a comparison of the beginning.
    EXPECT_TRUE(host().txtInterpretPreview->Text().startsWith(grid().TextMatrix(2, 1)));

    text().SetText(QStringLiteral("typed before"));
    // Read from the grid before the double-click hides the panel. Asking the grid also spares the
    // test from assuming which template is in row 2.
    const QString chosen = grid().TextMatrix(2, 2);
    ui::DoubleClickCell(&grid(), 2, 1);
    EXPECT_FALSE(host().pctInterpretations->Visible());
    EXPECT_EQ(host().txtInterpretationCode->Text(), chosen);
    EXPECT_FALSE(text().Text().contains(QStringLiteral("typed before")));
    // Position 1 is inside the description, which addTemplate makes bold.
    text().SetSelStart(1);
    EXPECT_EQ(text().SelBold(), std::optional<bool>(true)); // rich text, not its source
}

TEST_F(TemplatePanelTest, EnterDoesWhatADoubleClickDoes)
{
    // Both templates have the code 12. Fetching the text by code alone could bring the CT one, so
    // the section has to count when applying as well as when listing.
    addTemplate(QStringLiteral("12"), QStringLiteral("XR"), QStringLiteral("Skull normal"),
                QStringLiteral("0"));
    addTemplate(QStringLiteral("12"), QStringLiteral("CT"), QStringLiteral("Other section"),
                QStringLiteral("0"));
    ui::Click(host().cmdCodedTemp);
    ASSERT_EQ(grid().Rows(), 2);
    ui::ClickCell(&grid(), 1, 1);
    // The click before has made row 1 current, and Enter applies the current row.
    ui::Press(&grid(), platform::vbKeyReturn);
    EXPECT_FALSE(host().pctInterpretations->Visible());
    EXPECT_EQ(host().txtInterpretationCode->Text(), QStringLiteral("12"));
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Skull normal text."))); // this section's
    text().SetSelStart(1);
    EXPECT_EQ(text().SelBold(), std::optional<bool>(true));
}

TEST_F(TemplatePanelTest, TheServerOffersTheRequestsExamAndReader)
{
    addTemplate(QStringLiteral("A1"), QStringLiteral("XR"), QStringLiteral("Any exam"), QStringLiteral("0"));
    // A2 names the exam requested below and A3 another one.
    addTemplate(QStringLiteral("A2"), QStringLiteral("XR"), QStringLiteral("Chest PA only"),
                QStringLiteral("0"), QString(), QString(), QStringLiteral("XR001"));
    addTemplate(QStringLiteral("A3"), QStringLiteral("XR"), QStringLiteral("Skull only"), QStringLiteral("0"),
                QString(), QString(), QStringLiteral("XR009"));
    // A4 belongs to reader D002, whom this test does not enter, and A5 is for female patients
    // while the patient here is male. That leaves A1 and A2.
    addTemplate(QStringLiteral("A4"), QStringLiteral("XR"), QStringLiteral("Dr Reyes's"), QStringLiteral("0"),
                QString(), QStringLiteral("D002"));
    addTemplate(QStringLiteral("A5"), QStringLiteral("XR"), QStringLiteral("Female only"),
                QStringLiteral("0"), QStringLiteral("F"));
    host().ReqExamCode = QStringLiteral("XR001");
    host().optSex(0)->SetValue(true); // a male patient
    ui::Click(host().cmdCodedTemp);
    QStringList codes;
    // Starts at 1 to pass over the heading row.
    for (int r = 1; r < grid().Rows(); ++r)
        codes << grid().TextMatrix(r, 2);
    // Sorted, so that the test does not depend on the order in which the templates are listed.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{"A1", "A2"}));
    ui::Press(host().txtInterpretSearch, platform::vbKeyEscape);
    EXPECT_FALSE(host().pctInterpretations->Visible());
}

} // namespace
