// A template's exam links and measurement table, in a window holding the
// controls under the names the template editor gives them and wiring its
// commands as the editor does: the 44 values a write sends and a read
// gives back, the default headings until the first clearing, and the links.
#include "format_fixture.h"

#include "templates/measurement_table.h"
#include "templates/template_exam_links.h"

#include "platform/forms/keys.h"

#include <optional>

namespace {

// What of the template editor the table and the links use.
class frmTableHost : public platform::Form {
    RAD_FORM(frmTableHost)
public:
    RAD_CONTROL(TextBox, txtCode);
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(TextBox, txtExamName);
    RAD_CONTROL(CommandButton, cmdSaveExam);
    RAD_CONTROL(CommandButton, cmdExamDel);
    RAD_CONTROL(CommandButton, cmdResultTable);
    RAD_CONTROL(Frame, fraResultTable);
    RAD_CONTROL(Label, Label22);
    RAD_CONTROL(Label, lblUpdate);
    RAD_CONTROL(Label, lblCancelNoResult);
    RAD_CONTROL(TextBox, txtHead1);
    RAD_CONTROL(TextBox, txtHead2);
    RAD_CONTROL(TextBox, txtSubHead1);
    RAD_CONTROL(TextBox, txtSubHead2);
    RAD_CONTROL(TextBox, txtSubHead3);
    RAD_CONTROL(TextBox, txtSubHead4);
    RAD_CONTROL(TextBox, txtFieldRow1);
    RAD_CONTROL(TextBox, txtFieldRow2);
    RAD_CONTROL(TextBox, txtFieldRow3);
    RAD_CONTROL(TextBox, txtFieldRow4);
    RAD_CONTROL(TextBox, txtFieldRow5);
    RAD_CONTROL(TextBox, txtFieldRow6);
    RAD_CONTROL(TextBox, txtFieldRow7);
    RAD_CONTROL_ARRAY(TextBox, txtResultGrid);

    // Made with the window's controls when it loads.
    std::optional<templates::MeasurementTable> table;

protected:
    void Design() override
    {
        Move(0, 0, 10500, 7000);
        txtCode->Move(120, 120, 1200, 315);
        txtExamID->Move(120, 540, 1200, 315);
        txtExamName->Move(1440, 540, 4000, 315);
        table.emplace(templates::MeasurementControls{fraResultTable,
                                                     Label22,
                                                     lblUpdate,
                                                     lblCancelNoResult,
                                                     {txtHead1, txtHead2},
                                                     {txtSubHead1, txtSubHead2, txtSubHead3, txtSubHead4},
                                                     {txtFieldRow1, txtFieldRow2, txtFieldRow3, txtFieldRow4,
                                                      txtFieldRow5, txtFieldRow6, txtFieldRow7},
                                                     &txtResultGrid});
        table->Design();
        cmdSaveExam->Click = [this] {
            if (templates::SaveTemplateExamLink(txtExamID->Text(), txtExamName->Text(), txtCode->Text()))
                txtExamID->SetFocus();
        };
        cmdExamDel->Click = [this] {
            templates::DeleteTemplateExamLink(txtExamID->Text(), txtExamName->Text(), txtCode->Text());
        };
        cmdResultTable->Click = [this] { table->Toggle(txtCode->Text()); };
        lblUpdate->Click = [this] { table->Update(txtCode->Text()); };
        lblCancelNoResult->Click = [this] { table->Cancel(); };
    }
};

class TemplateTableTest : public FormatTest {
protected:
    TemplateTableTest() { section(QStringLiteral("US")); }
    frmTableHost &open() { return ui::Open<frmTableHost>(); }
    QString storedRow(const QString &code)
    {
        return rowsOf(
            QStringLiteral("SELECT FieldName1, FieldName7, FieldName13, Value1, Value2, Value28 FROM "
                           "RADIOLOGY..tbRadInterpretationTable WHERE InterpretCode = '%1'")
                .arg(code));
    }
};

TEST_F(TemplateTableTest, TheStoredTableIsReadIntoItsFortyOneBoxes)
{
    frmTableHost &w = open();
    w.txtCode->SetText(QStringLiteral("2653"));
    ui::Click(w.cmdResultTable);
    ASSERT_TRUE(w.fraResultTable->Visible());
    EXPECT_EQ(w.txtHead1->Text(), "LEFT KIDNEY");
    EXPECT_EQ(w.txtFieldRow4->Text(), "Cort. Thickness");
    // Row 1, column 2 is entry 1; row 4, column 4 entry 15.
    EXPECT_EQ(w.table->Value(1, 2)->Text(), "100 - 120");
    EXPECT_EQ(w.txtResultGrid(15)->Text(), "7 - 10");

    // Typed in and written: all 41 boxes after the mode, code and section.
    w.table->Value(1, 1)->SetText(QStringLiteral("112"));
    w.txtResultGrid(27)->SetText(QStringLiteral("O'Neil's note"));
    w.txtFieldRow7->SetText(QStringLiteral("Volume"));
    ui::Click(w.lblUpdate);
    EXPECT_FALSE(w.fraResultTable->Visible());
    const QStringList writes = sentWith("Radio_InterpretationTable '0'");
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.front().count(QLatin1String("','")) + 1, 44);
    EXPECT_EQ(storedRow("2653"), "LEFT KIDNEY|Length|Volume|112|100 - 120|O'Neil's note");
    // The boxes keep what was written.
    EXPECT_EQ(w.table->Value(1, 1)->Text(), "112");
}

TEST_F(TemplateTableTest, DefaultHeadingsStandUntilTheFirstClearing)
{
    frmTableHost &w = open();
    // A template without a stored table shows the defaults right after opening.
    w.txtCode->SetText(QStringLiteral("9999"));
    ui::Click(w.cmdResultTable);
    QStringList shown;
    for (auto *box : {w.txtHead1.get(), w.txtHead2.get(), w.txtSubHead1.get(), w.txtSubHead2.get(),
                      w.txtFieldRow1.get(), w.txtFieldRow2.get(), w.txtFieldRow3.get(), w.txtFieldRow4.get()})
        shown << box->Text();
    EXPECT_EQ(shown, (QStringList{"LEFT KIDNEY", "RIGHT KIDNEY", "Patient (mm)", "Normal Value", "Length",
                                  "Width", "Thickness", "Cort. Thickness"}));
    ui::Click(w.lblCancelNoResult);
    EXPECT_FALSE(w.fraResultTable->Visible());
    ui::Click(w.cmdResultTable);
    EXPECT_EQ(w.txtHead1->Text(), "");
    EXPECT_EQ(w.txtFieldRow1->Text(), "");
    // Shown again by the button, it hides and empties.
    ui::Click(w.cmdResultTable);
    EXPECT_FALSE(w.fraResultTable->Visible());

    // "Update" with no code only hides the frame; a write carries empty boxes as ''.
    w.txtCode->SetText(QString());
    ui::Click(w.cmdResultTable);
    ui::Click(w.lblUpdate);
    EXPECT_FALSE(w.fraResultTable->Visible());
    EXPECT_TRUE(sentWith("Radio_InterpretationTable '0'").isEmpty());
    w.txtCode->SetText(QStringLiteral("9999"));
    ui::Click(w.cmdResultTable);
    ui::Click(w.lblUpdate);
    EXPECT_TRUE(sentWith("Radio_InterpretationTable '0'").front().endsWith(QLatin1String("'','',''")));
    EXPECT_EQ(storedRow("9999"), "|||||");
}

TEST_F(TemplateTableTest, EnterMovesToTheNextBox)
{
    frmTableHost &w = open();
    ui::Click(w.cmdResultTable);
    ui::Focus(w.txtHead1);
    ui::Press(w.txtHead1, platform::vbKeyReturn);
    EXPECT_TRUE(w.txtHead2->hasFocus());
    ui::Focus(w.txtResultGrid(3));
    ui::Press(w.txtResultGrid(3), platform::vbKeyReturn);
    EXPECT_TRUE(w.txtFieldRow2->hasFocus());
}

TEST_F(TemplateTableTest, AnExamLinkIsKeptOnceAndRemoved)
{
    frmTableHost &w = open();
    w.txtCode->SetText(QStringLiteral("2653"));
    w.txtExamID->SetText(QStringLiteral("US004"));
    // No exam name: neither command does anything.
    ui::Click(w.cmdSaveExam);
    ui::Click(w.cmdExamDel);
    w.txtExamName->SetText(QStringLiteral("Thyroid O'Brien view"));
    for (int i = 0; i < 2; ++i) {
        dialogs.Answer("Data successfully saved.");
        ui::Click(w.cmdSaveExam);
    }
    EXPECT_EQ(rowsOf("SELECT ItemID, Description, RevenueID FROM RADIOLOGY..tbBuildInterpretExamCode WHERE "
                     "InterpretCode = '2653' ORDER BY ItemID"),
              "US003|Kidneys and Bladder|US;US004|Thyroid O'Brien view|US");
    for (int i = 0; i < 2; ++i) {
        dialogs.Answer("Data successfully deleted.");
        ui::Click(w.cmdExamDel);
    }
    EXPECT_EQ(rowsOf("SELECT ItemID FROM RADIOLOGY..tbBuildInterpretExamCode WHERE InterpretCode = '2653'"),
              "US003");
    EXPECT_EQ(w.txtExamID->Text(), "US004");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
