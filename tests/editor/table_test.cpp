// Insert Table: the "Create Table" dialog's cases and the table that goes in.

#include "fixture.h"

namespace {

// Follows Insert Table from the button, through the dialog, to the RTF in the text box. A handler
// plays the user while the dialog is open; afterwards the tests read the shared
// editor::TableAnswer, the box's RTF, or both. One test puts its own builder in place to see the
// shape handed over, and the last calls TableRtf directly without a dialog. The fixture clears the
// answer and the builder before and after a test.
class TableTest : public EditorTest {
protected:
    // Runs Insert Table with the dialog used by `user`.
    void insert(std::function<void(frmTables &)> user)
    {
        // Registered before the click, since the click opens the dialog and comes back once it is
        // closed. The answer is therefore ready when insert() returns.
        dialogs.OnShow<frmTables>(std::move(user));
        ui::Click(host().cmdInsert);
    }
    // \cellx sets the right border of one cell, so the count grows with columns and rows.
    int cellBorders() { return text().TextRTF().count(QStringLiteral("\\cellx")); }
};

TEST_F(TableTest, OkAtOnceGivesTwoByTwoCentred)
{
    text().SetText(QStringLiteral("Findings:"));
    // "Findings:" has nine characters, so the caret is at its end.
    text().SetSelStart(9);
    insert([](frmTables &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("Create Table"));
        EXPECT_EQ(w.txtRows->Text(), QStringLiteral("2"));
        EXPECT_EQ(w.txtWidth->Text(), QStringLiteral("350"));
        EXPECT_EQ(w.chkCenter->Value(), 1);
        ui::Click(w.cmdOkay);
    });
    const editor::TableChoice &a = editor::TableAnswer;
    EXPECT_FALSE(a.TableCancelled);
    EXPECT_EQ(a.TableRows, 2);
    EXPECT_EQ(a.TableColumns, 2);
    // The widths are indexed from 1, and the box's 350 is stored ten times larger, as 3500.
    EXPECT_EQ(a.TableColumnWidths[1], 3500);
    EXPECT_EQ(a.TableColumnWidths[2], 3500);
    EXPECT_TRUE(a.TableCentered);
    const QString rtf = text().TextRTF();
    // Borders are measured from the row's indent of 36: 36 + 3500 = 3536, and the second is 3536 +
    // 3500 = 7036.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\cellx3536"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\cellx7036")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\trqc")));
    EXPECT_EQ(text().SelStart(), 11); // two after the old caret
    EXPECT_TRUE(text().hasFocus());
}

TEST_F(TableTest, CancelEscapeAndTheCloseBoxInsertNothing)
{
    text().SetText(QStringLiteral("x"));
    // Taken from the box, not written out, so that the comparison is between two texts produced
    // the same way.
    const QString before = text().TextRTF();
    insert([](frmTables &w) { ui::Click(w.cmdCancel); });
    insert([](frmTables &w) { ui::Press(w.txtRows, platform::vbKeyEscape); });
    insert([](frmTables &w) { w.close(); });
    EXPECT_TRUE(editor::TableAnswer.TableCancelled);
    EXPECT_EQ(text().TextRTF(), before);
}

TEST_F(TableTest, TwentyTwoColumnsGoInAndTwentyThreeAreRefused)
{
    insert([](frmTables &w) {
        w.txtCol->SetText(QStringLiteral("22"));
        w.txtWidth->SetText(QStringLiteral("100"));
        ui::Press(w.txtCol, platform::vbKeyReturn); // Enter: OK with the focus in the box
    });
    EXPECT_EQ(editor::TableAnswer.TableColumns, 22);
    for (int c = 1; c <= 22; ++c)
        EXPECT_EQ(editor::TableAnswer.TableColumnWidths[c], 1000) << c;
    EXPECT_EQ(cellBorders(), 44); // 22 borders in each of the two rows

    text().SetText(QString());
    // One above the limit, one below it, and nothing typed.
    for (const char *count : {"23", "0", ""}) {
        dialogs.Answer(QStringLiteral("Number must be between 1 and 22"));
        insert([count](frmTables &w) {
            // The box needs the focus first, or moving to txtRows would not count as leaving it.
            // The check then writes 1 and takes the focus back.
            ui::Focus(w.txtCol);
            w.txtCol->SetText(QString::fromLatin1(count));
            ui::Focus(w.txtRows); // leaving the box
            EXPECT_EQ(w.txtCol->Text(), QStringLiteral("1"));
            EXPECT_TRUE(w.txtCol->editor()->hasFocus());
            ui::Click(w.cmdCancel);
        });
    }
    EXPECT_EQ(dialogs.Messages().back().title, QStringLiteral("Table Error"));
    // Enter skips the leave check; OK makes it itself and keeps the dialog.
    dialogs.Answer(QStringLiteral("Number must be between 1 and 22"));
    insert([](frmTables &w) {
        w.txtRows->SetText(QStringLiteral("23"));
        ui::Press(w.txtRows, platform::vbKeyReturn);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtRows->Text(), QStringLiteral("1"));
        ui::Click(w.cmdCancel);
    });
    // The box was emptied after the good table, so a border found here would come from a refused
    // one.
    EXPECT_EQ(cellBorders(), 0);
}

TEST_F(TableTest, FractionalCountsRoundHalvesToEven)
{
    // 2.5 goes down to 2 while 1.5 goes up to 2 and 3.5 to 4; rounding halves upward would give 3
    // for the first.
    for (auto [rows, expected] : {std::pair{"2.5", 2}, {"1.5", 2}, {"3.5", 4}}) {
        // The copy gives the lambda a variable of its own, as C++17 does not let a structured
        // binding be captured by plain name.
        insert([rows = rows](frmTables &w) {
            w.txtRows->SetText(QString::fromLatin1(rows));
            ui::Click(w.cmdOkay);
        });
        EXPECT_EQ(editor::TableAnswer.TableRows, expected) << rows;
    }
}

TEST_F(TableTest, TheBoxesTakeNumbersOnlyAndTheWidthMustBeSane)
{
    insert([this](frmTables &w) {
        dialogs.Answer(QStringLiteral("Numbers only!"));
        // Emptied first, so that a letter that got through would be seen.
        w.txtRows->SetText(QString());
        ui::Type(w.txtRows, QStringLiteral("a"));
        EXPECT_EQ(w.txtRows->Text(), QString());
        w.txtRows->SetText(QStringLiteral("2"));
        for (const char *width : {"0", "-5", "99999"}) {
            w.txtWidth->SetText(QString::fromLatin1(width));
            dialogs.Answer(QStringLiteral("Column width must be a number from 1 to 2000."));
            ui::Click(w.cmdOkay);
            EXPECT_TRUE(w.IsLoaded());
        }
        w.txtRows->SetText(QStringLiteral("1"));
        w.txtWidth->SetText(QStringLiteral("12.5"));
        ui::Click(w.cmdOkay);
    });
    // 12.5 x 10 = 125: the fraction is kept until after the multiplication.
    EXPECT_EQ(editor::TableAnswer.TableColumnWidths[1], 125);
    EXPECT_EQ(dialogs.Messages().front().title, QStringLiteral("Enter a number"));
}

TEST_F(TableTest, TheBuilderIsASeam)
{
    editor::TableShape seen;
    // The builder writes to the local `seen`; the fixture's reset removes it afterwards, so a
    // later test cannot reach a variable that is gone.
    editor::SetTableBuilder([&](platform::RichTextBox &, const editor::TableShape &shape) { seen = shape; });
    insert([](frmTables &w) {
        w.txtCol->SetText(QStringLiteral("3"));
        w.chkCenter->SetValue(0);
        ui::Click(w.cmdOkay);
    });
    EXPECT_EQ(seen.columns, 3);
    EXPECT_EQ(seen.rows, 2);
    EXPECT_FALSE(seen.centered);
    EXPECT_EQ(seen.widths, (std::vector<int>{3500, 3500, 3500}));
}

TEST(TableRtf, BordersAreRunningTotalsFromTheIndent)
{
    // Running totals from the indent of 36: 1636, 3236, 4836. \trqc is there because the shape is
    // centred.
    editor::TableShape shape{2, 3, true, {1600, 1600, 1600}};
    EXPECT_EQ(
        editor::TableRtf(shape),
        QStringLiteral(
            "\\par \\trowd\\trqc\\trgaph108\\trleft36\\cellx1636\\cellx3236\\cellx4836\\pard"
            "\\intbl \\cell \\cell \\cell\\row\r\n\\intbl \\cell \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n"));
    editor::TableShape widths{1, 3, false, {1000, 2000, 3000}};
    // With an indent of 0 and unequal widths the borders are 1000, 1000 + 2000 and 3000 + 3000.
    EXPECT_TRUE(editor::TableRtf(widths, 0).startsWith(
        QStringLiteral("\\par \\trowd\\trgaph108\\trleft0\\cellx1000\\cellx3000\\cellx6000")));
    // No rows means no RTF at all, not an empty table.
    EXPECT_TRUE(editor::TableRtf({0, 2, false, {}}).isEmpty());
}

} // namespace
