// A template's exam links and measurement table in the template editor,
// opened as the main window opens it, in the ultrasound section whose
// template 2653 (kidneys) has a stored table and one exam link (US003): the
// 44 values a write sends and a read gives back, the default headings until
// the first clearing, and the links. The editor keeps these buttons hidden;
// the tests press them where they stand. Its "ResultEntry" opens the nuclear
// reference values or the measurement rows.
#include "template_fixture.h"

#include "templates/frmnucbuildresult.h"
#include "templates/frmresulttables.h"

#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"
#include "support/request_rows.h"

namespace {

class TemplateTableTest : public TemplateEditorTest {
protected:
    void SetUp() override
    {
        TemplateEditorTest::SetUp();
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        StoredProcs::SelectSection(QStringLiteral("US"));
        StoredProcs::LoadSectionSetup(QStringLiteral("US"));
        sent.emplace(*db);
    }
    void TearDown() override
    {
        sent.reset();
        TemplateEditorTest::TearDown();
    }
    // Every row as "a|b;c|d".
    QString rowsOf(const QString &sql) { return rows::allRows(*db, sql); }
    QString storedTable(const QString &code)
    {
        return rowsOf(
            QStringLiteral(
                "SELECT FieldName1, FieldName7, FieldName13, Value1, Value2, Value28 FROM "
                "RADIOLOGY..tbRadInterpretationTable WHERE InterpretCode = '%1' AND RevenueID = 'US'")
                .arg(code));
    }
    QStringList writes() const { return sent->containing(QStringLiteral("Radio_InterpretationTable '0'")); }
    // A new template with this code typed into the code box.
    static void newTemplate(frmInterpretBuild &w, const QString &code)
    {
        ui::Click(w.cmdNew);
        ui::Focus(w.txtCode); // selects the "NEW" shown
        ui::Type(w.txtCode, code);
    }
    static void eraseCode(frmInterpretBuild &w)
    {
        ui::Focus(w.txtCode);
        ui::Press(w.txtCode, platform::vbKeyDelete);
    }

    std::optional<StatementRecorder> sent;
};

TEST_F(TemplateTableTest, TheStoredTableIsReadIntoItsFortyOneBoxesAndWrittenBack)
{
    edit([&](frmInterpretBuild &w) {
        EXPECT_FALSE(w.cmdResultTable->isVisible());
        EXPECT_FALSE(w.fraResultTable->Visible());
        // On the list the button is disabled: no frame.
        ui::Click(w.cmdResultTable);
        EXPECT_FALSE(w.fraResultTable->Visible());

        editListed(w, "2653");
        ui::Click(w.cmdResultTable);
        ASSERT_TRUE(w.fraResultTable->Visible());
        EXPECT_EQ(w.txtHead1->Text(), "LEFT KIDNEY");
        EXPECT_EQ(w.txtFieldRow4->Text(), "Cort. Thickness");
        // Row 1, column 2 is entry 1; row 4, column 4 entry 15.
        EXPECT_EQ(w.table->Value(1, 2)->Text(), "100 - 120");
        EXPECT_EQ(w.txtResultGrid(15)->Text(), "7 - 10");

        // Typed in and written: all 41 boxes after the mode, code and section.
        ui::Type(w.table->Value(1, 1), "112");
        ui::Type(w.txtResultGrid(27), "O'Neil's note");
        ui::Type(w.txtFieldRow7, "Volume");
        ui::Click(w.lblUpdate);
        EXPECT_FALSE(w.fraResultTable->Visible());
        ASSERT_EQ(writes().size(), 1);
        EXPECT_EQ(writes().front().count(QLatin1String("','")) + 1, 44);
        EXPECT_EQ(storedTable("2653"), "LEFT KIDNEY|Length|Volume|112|100 - 120|O'Neil's note");
        // The boxes keep what was written.
        EXPECT_EQ(w.table->Value(1, 1)->Text(), "112");
    });
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TemplateTableTest, DefaultHeadingsStandUntilTheFirstClearing)
{
    edit([&](frmInterpretBuild &w) {
        // A template without a stored table shows the defaults right after opening.
        newTemplate(w, "2699");
        ui::Click(w.cmdResultTable);
        ASSERT_TRUE(w.fraResultTable->Visible());
        QStringList shown;
        for (auto *box :
             {w.txtHead1.get(), w.txtHead2.get(), w.txtSubHead1.get(), w.txtSubHead2.get(),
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
        ui::Type(w.txtResultGrid(0), "9");
        ui::Click(w.cmdResultTable);
        EXPECT_FALSE(w.fraResultTable->Visible());
        EXPECT_EQ(w.txtResultGrid(0)->Text(), "");

        // "Update" with no code only hides the frame; a write carries empty boxes as ''.
        eraseCode(w);
        ASSERT_EQ(w.txtCode->Text(), "");
        ui::Click(w.cmdResultTable);
        ui::Click(w.lblUpdate);
        EXPECT_FALSE(w.fraResultTable->Visible());
        EXPECT_TRUE(writes().isEmpty());
        ui::Type(w.txtCode, "2699");
        ui::Click(w.cmdResultTable);
        ui::Click(w.lblUpdate);
        ASSERT_EQ(writes().size(), 1);
        EXPECT_TRUE(writes().front().endsWith(QLatin1String("'','',''")));
        EXPECT_EQ(storedTable("2699"), "|||||");
    });
}

TEST_F(TemplateTableTest, EnterMovesToTheNextBox)
{
    edit([&](frmInterpretBuild &w) {
        editListed(w, "2653");
        ui::Click(w.cmdResultTable);
        ui::Focus(w.txtHead1);
        ui::Press(w.txtHead1, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtHead2->hasFocus());
        ui::Focus(w.txtSubHead4);
        ui::Press(w.txtSubHead4, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtFieldRow1->hasFocus());
        ui::Focus(w.txtResultGrid(3));
        ui::Press(w.txtResultGrid(3), platform::vbKeyReturn);
        EXPECT_TRUE(w.txtFieldRow2->hasFocus());
    });
}

TEST_F(TemplateTableTest, AnExamLinkIsKeptOnceAndRemoved)
{
    // The exam's name as the ultrasound exams list gives it, with an apostrophe.
    exec("UPDATE BUILD_FILE..tbCoUltraExam SET Description = 'Thyroid O''Brien view' WHERE UltraExamID = "
         "'US004'");
    edit([&](frmInterpretBuild &w) {
        EXPECT_FALSE(w.cmdSaveExam->isVisible());
        EXPECT_FALSE(w.cmdExamDel->isVisible());
        // An exam code typed but not looked up has no name: neither command does anything.
        ui::Click(w.cmdNew);
        ui::Type(w.txtExamID, "US004");
        ui::Click(w.cmdSaveExam);
        ui::Click(w.cmdExamDel);
        EXPECT_TRUE(dialogs.Messages().empty());
        EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM RADIOLOGY..tbBuildInterpretExamCode WHERE ItemID = 'US004'"),
                  "0");
        dialogs.Answer("Current entry will not be saved!", platform::vbYes);
        ui::Click(w.cmdCancel);

        editListed(w, "2653");
        ui::Focus(w.txtExamID);
        w.txtExamID->SelectAll();
        ui::Type(w.txtExamID, "US004");
        ui::Click(w.cmdExam);
        ASSERT_EQ(w.txtExamName->Text(), "Thyroid O'Brien view");
        for (int i = 0; i < 2; ++i) {
            ui::Focus(w.txtDescription);
            dialogs.Answer("Data successfully saved.");
            ui::Click(w.cmdSaveExam);
            EXPECT_TRUE(w.txtExamID->hasFocus());
        }
        EXPECT_EQ(rowsOf("SELECT ItemID, Description, RevenueID FROM RADIOLOGY..tbBuildInterpretExamCode "
                         "WHERE InterpretCode = '2653' ORDER BY ItemID"),
                  "US003|Kidneys and Bladder|US;US004|Thyroid O'Brien view|US");
        for (int i = 0; i < 2; ++i) {
            dialogs.Answer("Data successfully deleted.");
            ui::Click(w.cmdExamDel);
        }
        EXPECT_EQ(
            rowsOf("SELECT ItemID FROM RADIOLOGY..tbBuildInterpretExamCode WHERE InterpretCode = '2653'"),
            "US003");
        EXPECT_EQ(w.txtExamID->Text(), "US004");
        EXPECT_EQ(w.txtExamName->Text(), "Thyroid O'Brien view");
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(TemplateTableTest, ResultEntryOpensTheNuclearReferencesInTheNuclearSection)
{
    common::Prog.SetupUnifiedSections = true;
    int nuclear = 0;
    dialogs.OnShow<frmNucBuildResult>([&](frmNucBuildResult &n) {
        ++nuclear;
        EXPECT_EQ(n.Caption(), "Result Entry Build File");
        n.Unload();
    });
    edit([&](frmInterpretBuild &w) {
        EXPECT_FALSE(w.Command1->isVisible());
        int nu = 0;
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->isVisible() && w.optDepartment(i)->Tag == "NU") nu = i;
        ASSERT_GT(nu, 0);
        ui::Click(w.optDepartment(nu));
        ASSERT_TRUE(w.Command1->isVisible());
        ui::Click(w.Command1);
    });
    EXPECT_EQ(nuclear, 1);
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(TemplateTableTest, ResultEntryOpensTheMeasurementRowsInAnotherSection)
{
    int rows = 0;
    dialogs.OnShow<frmResultTables>([&](frmResultTables &t) {
        ++rows;
        EXPECT_EQ(t.grdTable->TextMatrix(0, 2), "Normal Values");
        EXPECT_EQ(t.grdTable->TextMatrix(3, 0), "Right kidney");
        t.Unload();
    });
    edit([&](frmInterpretBuild &w) {
        // Hidden outside the nuclear section, but wired all the same.
        EXPECT_FALSE(w.Command1->isVisible());
        ui::Click(w.Command1);
    });
    EXPECT_EQ(rows, 1);
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
