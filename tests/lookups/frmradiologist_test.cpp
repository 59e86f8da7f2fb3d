// Tagging a doctor as reader or resident.

#include "fixture.h"

#include "lookups/codesearch_component.h"
#include "lookups/frmradiologist.h"

namespace {

class TagDoctorTest : public LookupsTest {
protected:
    TagDoctorTest()
    {
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Lastname, Firstname, Middlename, radiologist, "
             "resident, "
             "userid) VALUES ('D1', 'Santos', 'Maria', 'Cruz', 'Y', 'Y', NULL), ('D2', 'O''Neil', 'Patrick', "
             "'', "
             "'N', 'N', '3002')");
        common::Prog.CurrentDoctorID = "D9";
        // The code-search component the start-up creates for every window.
        components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    }
    QString flags(const QString &id)
    {
        auto rs =
            db->Execute("SELECT radiologist + resident + ISNULL(userid, '') FROM BUILD_FILE..tbCoDoctor "
                        "WHERE DoctorID = " +
                        platform::SqlLiteral(id));
        return rs.Text(0);
    }
};

TEST_F(TagDoctorTest, BothFlagsShowAsResidentAndUpdateWritesWhatIsShown)
{
    auto &w = ui::Open<frmRadiologist>();
    ui::Type(w.txtDoctorID, "D1");
    ui::Press(w.txtDoctorID, platform::vbKeyReturn);
    EXPECT_EQ(w.txtDoctorName->Text(), "Santos, Maria Cruz");
    // Found through the program's code search, not one of the window's own.
    EXPECT_EQ(components::Program.CodeSearch->DoctorRecord().ResultCode, "D1");
    EXPECT_FALSE(w.chkRadiologist(0)->Value());
    EXPECT_TRUE(w.chkRadiologist(1)->Value());
    EXPECT_EQ(w.txtEmployeeCode->Text(), "D9"); // no log-in ID stored: the user's own doctor code
    dialogs.Answer("Data successfully saved.");
    ui::Click(w.cmdTagRad);
    EXPECT_EQ(flags("D1"), "NYD9");

    w.txtDoctorID->SetText("D2");
    ui::Press(w.txtDoctorID, platform::vbKeyReturn);
    EXPECT_FALSE(w.chkRadiologist(0)->Value()); // neither flag: no option
    EXPECT_FALSE(w.chkRadiologist(1)->Value());
    EXPECT_EQ(w.txtEmployeeCode->Text(), "3002");
    ui::Click(w.chkRadiologist(0));
    w.txtEmployeeCode->SetText("O'NEIL");
    dialogs.Answer("Data successfully saved.");
    ui::Click(w.cmdTagRad);
    EXPECT_EQ(flags("D2"), "YNO'NEIL");
}

TEST_F(TagDoctorTest, NothingSavedWithoutADoctorOrTheAdministrator)
{
    auto &w = ui::Open<frmRadiologist>();
    dialogs.Answer("No doctor is selected. \nInput Doctor's Code in text area and press Enter to search.");
    ui::Click(w.cmdTagRad); // blank code
    w.txtDoctorID->SetText("D404");
    dialogs.Answer("No doctor is selected."); // a code that names no doctor is not "saved"
    ui::Click(w.cmdTagRad);

    common::Prog.SetupLoginID = true;
    frmRadiologist::AuthorizeAdministrator = [] { return false; };
    w.txtDoctorID->SetText("D1");
    ui::Click(w.cmdTagRad);
    EXPECT_EQ(flags("D1"), "YY");
    frmRadiologist::AuthorizeAdministrator = {};
}

} // namespace
