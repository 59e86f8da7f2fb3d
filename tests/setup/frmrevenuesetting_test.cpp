// The section master as an administrator keeps it: a section added for a
// revenue code picked from the hospital's codes, a listed section changed,
// and the saves it refuses, read back from the section master.
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "app/hooks.h"
#include "setup/frmrevenuesetting.h"
#include "setup/services.h"

namespace {

// Each test runs as a script played by a user inside the section window. The constructor fills the
// section master and the hospital's revenue codes, open() registers the script and shows the
// window, and the script ends by unloading it. What was saved is then read from the tables by
// stored() and departmentCode(), not from the window, so a box that merely looks right does not
// pass. pick() goes through the search list and listedCodes() reads the window's own list.
class RevenueSettingWindow : public ProgramTest {
protected:
    RevenueSettingWindow()
    {
        // The two types, 2 for XR and 1 for CT, decide what the tests see: the list comes out as
        // CT, XR, and the next section gets type 3.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, Description, Form, DeptNum, "
             "SectionName, RefNumSuffix, Active, Common, LocationID, RequestTableName, resultTableName, "
             "HistoryTableName, ChargeSlipNum) VALUES ('XR', 2, 'X-Ray', 'XRAY', 'IMG', 'X-Ray', 'X', '1', "
             "'1', "
             "'1', 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory', 5001), ('CT', 1, 'CT Scan', 'CTSCAN', "
             "'IMG', "
             "'CT Scan', 'S', '1', '0', '1', 'tbCTRequest', 'tbCTResult', 'tbCTResultHistory', 5001)");
        // FL has location 5 and an empty department code, so a test can see the location travel
        // from the picked code and the department code being written. FX also starts with "Fluoro"
        // but has status I, which keeps it out of the search.
        exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, DepartmentCode, "
             "RecordStatus) VALUES ('XR', 'X-Ray', '1', 'XR', 'A'), ('CT', 'CT Scan', '1', 'CT', 'A'), "
             "('FL', 'Fluoroscopy', '5', '', 'A'), ('FX', 'Fluoro Old', '6', '', 'I')");
    }
    void open(std::function<void(frmRevenueSetting &)> user)
    {
        // The script has to be registered before Show: the window is modal, so nothing after Show
        // runs until the script has unloaded it.
        dialogs.OnShow<frmRevenueSetting>(user);
        frmRevenueSetting::Default().Show(platform::vbModal);
    }
    static void typeInto(platform::TextBox *box, const QString &text)
    {
        // Taking the focus first makes the box left behind run its own leaving reaction, such as
        // turning its text into capitals. The old text is then removed directly and the new one
        // sent as keys, so the key handling runs as well.
        ui::Focus(box);
        box->SetText(QString());
        ui::Type(box, text);
    }
    // Enter in Description opens the revenue codes found for the text; a
    // double click picks the row of `code`.
    static void pick(frmRevenueSetting &w, const QString &typed, const QString &code)
    {
        // The asserts here leave only pick(), not the calling test; a script goes on after a
        // failed pick, with the failure already recorded.
        typeInto(w.txtDescription, typed);
        ui::Press(w.txtDescription, platform::vbKeyReturn);
        ASSERT_TRUE(w.pctAddRevenueList->isVisible());
        ASSERT_FALSE(w.pctAddRevenues->isVisible());
        // Row 0 holds the headings, so the codes start at row 1, with the code itself in column 1.
        for (int row = 1; row < w.grdAddRevenue->Rows(); ++row)
            if (w.grdAddRevenue->TextMatrix(row, 1) == code) {
                ui::DoubleClickCell(w.grdAddRevenue, row, 2);
                break;
            }
        // This also catches a code that was not found: without a double click the list stays open
        // and the entry panel stays hidden.
        ASSERT_TRUE(w.pctAddRevenues->isVisible());
    }
    static QStringList listedCodes(frmRevenueSetting &w)
    {
        // Column 4 of the section list holds the revenue code. With no sections there is just the
        // heading row, and the result is an empty list.
        QStringList codes;
        for (int row = 1; row < w.grdRevenues->Rows(); ++row)
            codes << w.grdRevenues->TextMatrix(row, 4);
        return codes;
    }
    // Gtype|Description|Form|DeptNum|SectionName|RefNumSuffix|Active|Common|LocationID|RequestTableName
    QString stored(const QString &revenueId)
    {
        // ISNULL turns a missing section into an empty string, so a test can claim that nothing
        // was stored by comparing with "". Otherwise the fields come back in one string, in the
        // order given above.
        return scalar(
            "SELECT ISNULL((SELECT CAST(Gtype AS varchar(10)) + '|' + Description + '|' + Form + '|' + "
            "DeptNum + '|' + SectionName + '|' + RefNumSuffix + '|' + Active + '|' + Common + '|' + "
            "LocationID + '|' + RequestTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = '" +
            revenueId + "'), '')");
    }
    QString departmentCode(const QString &revenueId)
    {
        return scalar("SELECT DepartmentCode FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = '" +
                      revenueId + "'");
    }
};

} // namespace

TEST_F(RevenueSettingWindow, ASectionIsAddedForAPickedRevenueCode)
{
    open([&](frmRevenueSetting &w) {
        EXPECT_EQ(w.Caption(), " RIS Modality Setting Form");
        EXPECT_EQ(listedCodes(w), (QStringList{"CT", "XR"}));
        EXPECT_TRUE(w.cmdAdd->isEnabled());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        EXPECT_EQ(w.chkActive->Value(), 1);

        ui::Click(w.cmdAdd);
        // Types 1 and 2 are taken by CT and XR, so the new section is offered 3.
        EXPECT_EQ(w.txtTypeID->Text(), "3");
        EXPECT_TRUE(w.cmdSave->isEnabled());
        EXPECT_FALSE(w.cmdAdd->isEnabled());
        // Only active codes are offered, by name or by the start of the code.
        pick(w, "fluo", "FL");
        EXPECT_EQ(w.lblDescription->Caption(), "Add a Revenue Code");
        // The location 5 comes from the picked code's own row, not from the existing sections,
        // which are both at location 1.
        EXPECT_EQ(w.txtDescription->Text() + '|' + w.txtRevenueID->Text() + '|' + w.txtLocationID->Text(),
                  "Fluoroscopy|FL|5");
        // Form and suffix typed in small letters become capitals on leaving.
        typeInto(w.txtForm, "xray");
        // Moving on to this box is what makes Form lose the focus, so the capitals can be checked
        // on the next line. The department number itself is not changed: "img" is stored in small
        // letters.
        typeInto(w.txtSysDeptID, "img");
        EXPECT_EQ(w.txtForm->Text(), "XRAY");
        typeInto(w.txtSectionName, "Fluoro Room");
        typeInto(w.txtSuffix, "f");
        ui::Click(w.chkCommon);
        // With this box ticked the save also writes the revenue code as its own department code,
        // so the empty one of FL becomes "FL".
        ui::Click(w.chkDepartmenCode);
        ui::Click(w.cmdSave);

        // A new section of the X-ray form works on the X-ray tables.
        EXPECT_EQ(stored("FL"), "3|Fluoroscopy|XRAY|img|Fluoro Room|F|1|1|5|tbXRRequest");
        EXPECT_EQ(departmentCode("FL"), "FL");
        // The window is ready for the next section: the list shows the new
        // one, the boxes are empty but for the location, and the department
        // code stays ticked while Active is.
        EXPECT_EQ(listedCodes(w), (QStringList{"CT", "XR", "FL"}));
        EXPECT_EQ(w.txtDescription->Text() + w.txtRevenueID->Text() + w.txtForm->Text() + w.txtTypeID->Text(),
                  "");
        EXPECT_EQ(w.txtLocationID->Text(), "5");
        EXPECT_EQ(w.chkDepartmenCode->Value(), 1);
        EXPECT_EQ(w.chkCommon->Value(), 0);
        EXPECT_TRUE(w.cmdAdd->isEnabled());
        EXPECT_FALSE(w.cmdSave->isEnabled());
        w.Unload();
    });
}

TEST_F(RevenueSettingWindow, AListedSectionIsChangedInPlace)
{
    open([&](frmRevenueSetting &w) {
        // Row 2 is XR because the list starts with CT. The double click alone opens the section
        // for changing and enables Save; Add is not pressed.
        ui::DoubleClickCell(w.grdRevenues, 2, 2); // X-Ray
        EXPECT_EQ(w.txtRevenueID->Text() + '|' + w.txtTypeID->Text() + '|' + w.txtSuffix->Text(), "XR|2|X");
        EXPECT_EQ(w.chkCommon->Value(), 1);
        EXPECT_TRUE(w.cmdSave->isEnabled());
        // Unticking Active clears and disables the department code; ticking
        // it again enables it, still unticked.
        ui::Click(w.chkDepartmenCode);
        // The department code was ticked just before so that there is a tick to lose here.
        ui::Click(w.chkActive);
        EXPECT_EQ(w.chkDepartmenCode->Value(), 0);
        EXPECT_FALSE(w.chkDepartmenCode->isEnabled());
        ui::Click(w.chkActive);
        EXPECT_TRUE(w.chkDepartmenCode->isEnabled());
        EXPECT_EQ(w.chkDepartmenCode->Value(), 0);
        // The third click on Active leaves it off, and so the row below is expected with Active 0.
        ui::Click(w.chkActive);
        // A name with an apostrophe is stored as typed.
        typeInto(w.txtSectionName, "X-Ray O'Brien Wing");
        ui::Click(w.cmdSave);
        EXPECT_EQ(stored("XR"), "2|X-Ray|XRAY|IMG|X-Ray O'Brien Wing|X|0|1|1|tbXRRequest");
        // Still two sections: the save changed the row of XR instead of adding another.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues"), "2");
        // The department code box is unticked at this save, and the code already stored is left
        // alone, not emptied.
        EXPECT_EQ(departmentCode("XR"), "XR");
        w.Unload();
    });
}

TEST_F(RevenueSettingWindow, RefusedSavesStoreNothing)
{
    // The four missing-field cases share this message; the focus tells them apart. Several cases
    // leave later boxes empty too, and the first missing one in the order Description, Revenue ID,
    // Form, Suffix gets the focus. "No form", for example, also lacks a suffix but goes to
    // txtForm.
    const char *required = "Fields: Description, Revenue ID, Form, and Suffix are required to save data.";
    struct Case {
        const char *name;
        std::function<void(frmRevenueSetting &)> enter;
        const char *message;
        const char *focus; // the box the user is sent back to
    } cases[] = {
        {"a blank description",
         [](frmRevenueSetting &w) {
             // The pick fills the revenue code, so the description is the first thing missing.
             // Three spaces count as blank.
             pick(w, "fluo", "FL");
             typeInto(w.txtDescription, "   ");
         },
         required, "txtDescription"},
        {"no revenue code", [](frmRevenueSetting &w) { typeInto(w.txtDescription, "Fluoroscopy"); }, required,
         "txtRevenueID"},
        {"no form", [](frmRevenueSetting &w) { pick(w, "fluo", "FL"); }, required, "txtForm"},
        {"no suffix",
         [](frmRevenueSetting &w) {
             pick(w, "fluo", "FL");
             typeInto(w.txtForm, "XRAY");
         },
         required, "txtSuffix"},
        {"a listed revenue code",
         [](frmRevenueSetting &w) {
             // The search still offers a code that already has a section; the refusal comes at
             // Save. Suffix Q differs from the stored X, so an overwritten row would show.
             pick(w, "X-Ray", "XR");
             typeInto(w.txtForm, "XRAY");
             typeInto(w.txtSuffix, "Q");
         },
         "XR is already added in the Revenue List.", nullptr},
    };
    open([&](frmRevenueSetting &w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Add is disabled while a section is being entered, so Cancel must first drop what the
            // previous case left before Add can start afresh.
            ui::Click(w.cmdCancel);
            ui::Click(w.cmdAdd);
            c.enter(w);
            // The answer is prepared before the click because the message opens while the click is
            // still being handled.
            dialogs.Answer(QString::fromLatin1(c.message));
            ui::Click(w.cmdSave);
            // Focus changes have to be processed before hasFocus can be trusted.
            ui::Flush();
            if (c.focus) {
                // All four boxes are looked at, so the test fails both when the right box lacks
                // the focus and when another has it.
                for (platform::TextBox *box :
                     {w.txtDescription.get(), w.txtRevenueID.get(), w.txtForm.get(), w.txtSuffix.get()})
                    EXPECT_EQ(box->hasFocus(), box->Name() == QLatin1String(c.focus))
                        << box->Name().toStdString();
            }
            // Checked after each case: no row added, and XR exactly as the constructor wrote it.
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRevenues"), "2");
            EXPECT_EQ(stored("XR"), "2|X-Ray|XRAY|IMG|X-Ray|X|1|1|1|tbXRRequest");
        }
        // The boxes keep what was typed.
        EXPECT_EQ(w.txtSuffix->Text(), "Q");

        // A failure at the department code stores no section either.
        ui::Click(w.cmdCancel);
        ui::Click(w.cmdAdd);
        pick(w, "fluo", "FL");
        typeInto(w.txtForm, "XRAY");
        typeInto(w.txtSuffix, "F");
        // Without this tick the save would have no department code to write and would never reach
        // the statement made to fail.
        ui::Click(w.chkDepartmenCode);
        {
            // The block ends the forced failure before the checks below, whose own query also
            // names the department code.
            rows::FailAtStatement failing(*db, QStringLiteral("departmentcode"));
            dialogs.Answer("The section was not saved: ");
            ui::Click(w.cmdSave);
        }
        EXPECT_EQ(stored("FL"), "");
        EXPECT_EQ(departmentCode("FL"), "");
        // The entry is still in the window after the failure, so the user can try again without
        // typing it anew.
        EXPECT_EQ(w.txtRevenueID->Text(), "FL");
        w.Unload();
    });
}

TEST_F(RevenueSettingWindow, AnEmptyMasterStartsAtTypeOne)
{
    // Only the sections go; the revenue codes stay, so CT can still be picked.
    exec("DELETE FROM RADIOLOGY..tbRadiologyRevenues");
    open([&](frmRevenueSetting &w) {
        EXPECT_EQ(listedCodes(w), QStringList{});
        ui::Click(w.cmdAdd);
        EXPECT_EQ(w.txtTypeID->Text(), "1");
        pick(w, "CT", "CT");
        typeInto(w.txtForm, "ctscan");
        typeInto(w.txtSuffix, "s");
        ui::Click(w.cmdSave);
        // A form no section has yet takes the general tables.
        EXPECT_EQ(stored("CT"), "1|CT Scan|CTSCAN|||S|1|0|1|tbRequestMaster");
        w.Unload();
    });
}

TEST_F(RevenueSettingWindow, TheSetUpWindowOpensItThroughTheProgramsHook)
{
    app::InstallProgramHooks();
    bool opened = false;
    dialogs.OnShow<frmRevenueSetting>([&](frmRevenueSetting &w) {
        // The flag is needed because a script that never runs fails nothing by itself.
        opened = true;
        w.Unload();
    });
    setup::Services().showSectionMaster();
    EXPECT_TRUE(opened);
    // Puts the set-up services back so that the hook installed here does not reach later tests.
    setup::ResetServices();
}

TEST_F(RevenueSettingWindow, EnterMovesOnAndTheCodeSearchTakesAnApostrophe)
{
    open([&](frmRevenueSetting &w) {
        ui::Click(w.cmdAdd);
        ui::Focus(w.txtForm);
        ui::Press(w.txtForm, platform::vbKeyReturn);
        ui::Flush();
        EXPECT_TRUE(w.txtSysDeptID->hasFocus());
        // Enter does not go on to the suffix from here; it returns to Description.
        ui::Focus(w.txtSectionName);
        ui::Press(w.txtSectionName, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtDescription->hasFocus());
        // An apostrophe searches as a backtick: nothing found, nothing wrong.
        typeInto(w.txtDescription, "O'Brien");
        ui::Press(w.txtDescription, platform::vbKeyReturn);
        EXPECT_TRUE(w.pctAddRevenueList->isVisible());
        // One row is the heading row alone.
        EXPECT_EQ(w.grdAddRevenue->Rows(), 1);
        // Down arrow goes from the search box to the codes found.
        w.txtRevenueSearch->SetText(QString());
        // No Enter follows: typing in this box is enough to run the search.
        ui::Type(w.txtRevenueSearch, "fl");
        EXPECT_EQ(w.grdAddRevenue->TextMatrix(1, 1), "FL");
        ui::Press(w.txtRevenueSearch, platform::vbKeyDown);
        EXPECT_TRUE(w.grdAddRevenue->hasFocus());
        // Any cell of the row picks it: here column 1, in pick() column 2.
        ui::DoubleClickCell(w.grdAddRevenue, 1, 1);
        EXPECT_EQ(w.txtRevenueID->Text(), "FL");
        w.Unload();
    });
}
