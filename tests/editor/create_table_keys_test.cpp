// Create Table at the keyboard: the dialog opens in the rows box with its
// text selected, so that what is typed replaces it.
#include "fixture.h"

#include <QApplication>
#include <QTest>

namespace {

class CreateTableKeys : public EditorTest {};

TEST_F(CreateTableKeys, FourTabThreeEnterInsertsFourRowsOfThree)
{
    text().SetText(QStringLiteral("Findings:"));
    text().SetSelStart(9);
    dialogs.OnShow<frmTables>([](frmTables &w) {
        QWidget *box = QApplication::focusWidget();
        ASSERT_EQ(box, ui::KeyTarget(w.txtRows));
        QTest::keyClicks(box, QStringLiteral("4"));
        QTest::keyClick(box, Qt::Key_Tab);
        box = QApplication::focusWidget();
        ASSERT_EQ(box, ui::KeyTarget(w.txtCol));
        QTest::keyClicks(box, QStringLiteral("3"));
        EXPECT_EQ(w.txtRows->Text(), QStringLiteral("4"));
        EXPECT_EQ(w.txtCol->Text(), QStringLiteral("3"));
        QTest::keyClick(box, Qt::Key_Return);
        ui::Flush();
    });
    ui::Click(host().cmdInsert);
    const editor::TableChoice &a = editor::TableAnswer;
    EXPECT_FALSE(a.TableCancelled);
    EXPECT_EQ(a.TableRows, 4);
    EXPECT_EQ(a.TableColumns, 3);
    // Three cells a row, four rows.
    EXPECT_EQ(text().TextRTF().count(QStringLiteral("\\cellx")), 12);
}

} // namespace
