// A radiologist's position and title as a user changes them: the doctor
// found by code, the texts changed and saved, read back from the doctor
// master and the audit row.
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "setup/frmchangetitle.h"

using common::Prog;

namespace {

class ChangeTitleWindow : public ProgramTest {
protected:
    ChangeTitleWindow()
    {
        Prog.CurrentSectionForm = "XRAY";
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        exec(
            "INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename, Position, "
            "radiologist) VALUES ('D001', 'M.D.', 'Santos', 'Maria', 'Lopez', 'Chief Radiologist', 'Y'), "
            "('D002', 'M.D., FPCR', 'Reyes', 'Antonio', 'Cruz', 'Head of `Imaging`', 'Y'), "
            "('D004', 'M.D.', 'Garcia', 'Elena', 'Ramos', 'Attending Physician', 'N')");
    }
    void open(std::function<void(frmChangeTitle &)> user)
    {
        dialogs.OnShow<frmChangeTitle>(user);
        frmChangeTitle::Default().Show(platform::vbModal);
    }
    static void find(frmChangeTitle &w, const QString &code)
    {
        w.txtDoctorID->SetText(QString());
        ui::Type(w.txtDoctorID, code);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
    }
    static void typeInto(platform::TextBox *box, const QString &text)
    {
        box->SetText(QString());
        ui::Type(box, text);
    }
    static QString shown(frmChangeTitle &w)
    {
        return QStringList{w.txtDoctorID->Text(), w.txtDoctor->Text(), w.txtTitle->Text(), w.Text1->Text()}
            .join('|');
    }
    QString stored(const QString &code)
    {
        return scalar("SELECT Position + '|' + Title FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = '" + code +
                      "'");
    }
};

} // namespace

TEST_F(ChangeTitleWindow, ARadiologistsPositionAndTitleAreChanged)
{
    open([&](frmChangeTitle &w) {
        EXPECT_FALSE(w.cmbSave->isEnabled());
        find(w, "D001");
        EXPECT_EQ(shown(w), "D001|Santos, Maria Lopez|Chief Radiologist|M.D.");
        EXPECT_TRUE(w.cmbSave->isEnabled());
        // An apostrophe is stored as a backtick and shown again as typed.
        typeInto(w.txtTitle, "Head, Children's Imaging");
        typeInto(w.Text1, "M.D., FPCR");
        dialogs.Answer("Done.");
        ui::Click(w.cmbSave);
        EXPECT_EQ(stored("D001"), "Head, Children`s Imaging|M.D., FPCR");
        EXPECT_EQ(
            scalar("SELECT EmployeeID + '|' + Module + '|' + Activity + '#' FROM BUILD_FILE..tbUserLog"),
            "E001|XRAY|Change Doctor`s Title Santos, Maria Lopez From Chief Radiologist To Head, "
            "Children`s Imaging And Doctors Extension Name From M.D. to M.D., FPCR #");
        EXPECT_EQ(shown(w), "|||");
        find(w, "D001");
        EXPECT_EQ(w.txtTitle->Text(), "Head, Children's Imaging");
        // A stored backtick reads as an apostrophe.
        find(w, "D002");
        EXPECT_EQ(w.txtTitle->Text(), "Head of 'Imaging'");
        w.Unload();
    });
}

TEST_F(ChangeTitleWindow, OnlyARadiologistCanBeSaved)
{
    open([&](frmChangeTitle &w) {
        find(w, "D001");
        // A doctor who is not a radiologist, and a code of no doctor: Save
        // is disabled and the texts of the doctor shown before stay.
        for (const char *code : {"D004", "NONE"}) {
            SCOPED_TRACE(code);
            find(w, code);
            EXPECT_FALSE(w.cmbSave->isEnabled());
            EXPECT_EQ(w.txtTitle->Text() + '|' + w.Text1->Text(), "Chief Radiologist|M.D.");
        }
        EXPECT_EQ(stored("D004"), "Attending Physician|M.D.");

        // A failing audit row takes the change back with it.
        find(w, "D002");
        typeInto(w.Text1, "Ph.D.");
        {
            rows::FailAtStatement failing(*db, QStringLiteral("spBuild_LogUserUpdate"));
            dialogs.Answer("The title was not saved: ");
            ui::Click(w.cmbSave);
        }
        EXPECT_EQ(stored("D002"), "Head of `Imaging`|M.D., FPCR");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), "0");
        w.Unload();
    });
}
