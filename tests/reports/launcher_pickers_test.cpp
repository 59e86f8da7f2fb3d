// The launcher's filters as the clerk fills them: a company, an item, a
// radiologist; what each report then receives.
#include "launcher_fixture.h"

#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearch.h"
#include "reports/frmdaterange.h"

using reports::frmDateRange;

namespace {

// Fills the launcher's lookup fields from a pick list and checks both the text left in the window
// and the values the report receives. The constructor seeds companies, exams, a section and
// doctors, and pickInList registers the clerk's choice before the click or key that opens the
// list, since the choice is made while the list is on screen. Reports opened with Ok are recorded
// in reportsShown by the LauncherTest base, and the tests read them from there.
class LauncherPickers : public LauncherTest {
protected:
    LauncherPickers()
    {
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        exec("INSERT INTO Build_File..tbCoCompany (AccountNum, Company) VALUES ('C0001', 'Harbor Shipping'), "
             "('C0002', 'Harbor Foods')");
        exec("INSERT INTO Build_File..tbCoXrayExam (XrayExamID, Description, Status) VALUES "
             "('XR001', 'Chest PA', 'A'), ('XR002', 'Chest Lateral', 'A')");
        exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, risactive) VALUES ('XR', "
             "'X-Ray', '1')");
        // Both doctors carry the radiologist flag, so typing one code and picking the other is a
        // real choice between two valid entries.
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, radiologist) VALUES "
             "('D071', 'Reyes', 'Ana', 'Y'), ('D072', 'Cruz', 'Ben', 'Y')");
    }
    // The pick list: the row whose code column holds `code`, or Cancel.
    void pickInList(const QString &code)
    {
        // The code is captured by value because the handler runs later, when pickInList has
        // returned and its argument may be gone.
        dialogs.OnShow<frmSearch>([code](frmSearch &list) {
            if (code.isEmpty()) {
                ui::Click(list.cmdCancel);
                return;
            }
            for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                for (int c = 0; c < list.grdDispWindow->Cols(); ++c)
                    if (list.grdDispWindow->TextMatrix(r, c) == code) {
                        ui::ClickCell(list.grdDispWindow, r, c);
                        ui::Click(list.cmdSelect);
                        return;
                    }
            // ADD_FAILURE does not stop the handler, so the list is still cancelled and the test
            // can go on to its end.
            ADD_FAILURE() << "no row " << code.toStdString();
            ui::Click(list.cmdCancel);
        });
    }
};

} // namespace

TEST_F(LauncherPickers, TheCompanyPickedGoesToTheLogbookAndBackspaceDropsIt)
{
    writeReport("LogbookReport.rpt");
    useLauncher<frmDateRange>(
        "RADLOGBOOK",
        [&](frmDateRange &w) {
            pickInList("C0002");
            ui::Click(w.cmdSearchAccount);
            EXPECT_EQ(w.txtCompName->Text(), "C0002 : Harbor Foods");
            // A list closed without a pick keeps the company.
            pickInList("");
            ui::Press(w.txtCompName, platform::vbKeyReturn);
            EXPECT_EQ(w.txtCompName->Text(), "C0002 : Harbor Foods");
            ui::Click(w.optPxType(1));
            ui::Click(w.cmdOk);
            ASSERT_EQ(reportsShown.size(), 1u);
            // Positions 3 and 4 hold the company code without its name and the patient type.
            EXPECT_EQ(reportsShown[0].parameters.mid(3, 2), QStringList({"C0002", "O"}));

            ui::Press(w.txtCompName, platform::vbKeyBack);
            EXPECT_EQ(w.txtCompName->Text(), "");
            ui::Click(w.optPxType(0));
            ui::Click(w.cmdOk);
            ASSERT_EQ(reportsShown.size(), 2u);
            EXPECT_EQ(reportsShown[1].parameters.mid(3, 2), QStringList({"", "I"}));
        },
        [](frmDateRange &l) { l.enableSearchingByCompany(true); });
}

TEST_F(LauncherPickers, TheItemPickedGoesToTheCensusPerItem)
{
    writeReport("CensusReportPerItem.rpt");
    useLauncher<frmDateRange>(
        "CENSUSPERITEM",
        [&](frmDateRange &w) {
            ui::Type(w.txtProcedure, "Chest");
            pickInList("XR002");
            ui::Click(w.cmdProcedure);
            EXPECT_EQ(w.txtProcedure->Text(), "Chest Lateral");
            ui::Click(w.cmdOk);
            ASSERT_EQ(reportsShown.size(), 1u);
            // The window shows the description but the report gets the code; value(5) gives an
            // empty string when fewer values arrive, so a short list fails here without an index
            // error.
            EXPECT_EQ(reportsShown[0].parameters.value(5), "XR002");
        },
        [](frmDateRange &l) { l.enableSearchingByCompany(true); });

    // A section whose code the X-ray list does not know searches nothing,
    // unless the sections are unified.
    common::Prog.CurrentRevenueID = QStringLiteral("XR2");
    exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, risactive) VALUES ('XR2', 'X-Ray 2', "
         "'1')");
    useLauncher<frmDateRange>(
        "CENSUSPERITEM",
        [&](frmDateRange &w) {
            ui::Click(w.cmdProcedure);
            EXPECT_EQ(w.txtCode->Text(), "");
            // Switched on with the window open: the same button finds XR001 on the next click, so
            // the setting must be read at the click and not at load.
            common::Prog.SetupUnifiedSections = true;
            pickInList("XR001");
            ui::Click(w.cmdProcedure);
            EXPECT_EQ(w.txtCode->Text(), "XR001");
        },
        [](frmDateRange &l) { l.enableSearchingByCompany(true); });
}

TEST_F(LauncherPickers, TheRadiologistPickedIgnoresWhatWasTypedAndNamesTheDoctor)
{
    useLauncher<frmDateRange>("PROFFEES", [&](frmDateRange &w) {
        ui::Type(w.txtRadioID, "D072");
        pickInList("D071");
        ui::Press(w.txtRadioID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtRadioID->Text(), "D071");
        EXPECT_EQ(w.txtRadio->Text(), "Ana Reyes");
    });
}

TEST_F(LauncherPickers, TheExamRowAndTheUserGroupsAsTheCodeWants)
{
    common::Prog.ClientCode = QStringLiteral("BEX");
    useLauncher<frmDateRange>("income", [&](frmDateRange &w) {
        EXPECT_EQ(w.txtExamName->Text(), "Exam/Item Name");
        pickInList("XR001");
        ui::Click(w.IncomeReport);
        EXPECT_EQ(w.txtExamID->Text(), "XR001");
        EXPECT_EQ(w.txtExamName->Text(), "Chest PA");
    });
    // ClientCode is shared program state and would otherwise carry BEX into the next showing.
    common::Prog.ClientCode.clear();
    useLauncher<frmDateRange>("STATISTICALPERUSER", [&](frmDateRange &w) {
        EXPECT_FALSE(w.pctPatientType->isVisibleTo(&w));
        // The first Ok brings up the patient type panel in place of a report, so no report file is
        // written for this test.
        ui::Click(w.cmdOk);
        ASSERT_TRUE(w.pctPatientType->isVisibleTo(&w));
        EXPECT_EQ(w.pctPatientType->Left(), 0);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(w.optPatientType(i)->Value());
        ui::Click(w.Image2);
        EXPECT_FALSE(w.pctPatientType->isVisibleTo(&w));
        EXPECT_TRUE(reportsShown.empty());
    });
}
