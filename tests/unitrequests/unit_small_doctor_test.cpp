// Changing a slip's requesting doctor as the main window's Tools entry
// "Edit Reffering Physician" opens it, on the demo department: official
// receipt OR100201 of X-ray (Carlos O'Brien, two exams, requested by D004
// Garcia) looked up, another doctor picked or a doctor without a code typed,
// and what the requests and the audit log then hold.
#include "unit_small_fixture.h"

#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "unitrequests/frmchangerequestdoc.h"

#include "support/saving_rows.h"

namespace {

class DoctorChangeTest : public UnitSmallTest {
protected:
    // Opens the window, X-ray chosen (the receipt's section) unless the test
    // stays in the section current at log-in (CT).
    void open(const std::function<void(frmChangeRequestDoc &)> &user, bool inXRay = true)
    {
        frmMain &main = start();
        ASSERT_TRUE(main.IsLoaded());
        ASSERT_TRUE(main.cmbModifyRP->Visible());
        bool shown = false;
        dialogs.OnShow<frmChangeRequestDoc>([&](frmChangeRequestDoc &w) {
            shown = true;
            if (inXRay) ui::Click(w.optDepartment(button(w, "XR")));
            user(w);
            if (w.IsLoaded()) w.Unload(); // its close box
        });
        ui::Click(main.cmbModifyRP);
        EXPECT_TRUE(shown);
    }
    static void lookUp(frmChangeRequestDoc &w, const QString &number)
    {

        w.Text1->SetText(QString());
        ui::Type(w.Text1, number);
        ui::Click(w.cmdSearch);
    }
    static int button(frmChangeRequestDoc &w, const QString &section)
    {
        for (int i = 1; i <= frmChangeRequestDoc::LastDepartment; ++i)
            if (w.optDepartment(i)->Visible() && w.optDepartment(i)->Caption() == section) return i;
        return 0;
    }
    QString doctorsOf(const QString &slip)
    {
        return scalar(
            QStringLiteral(
                "SELECT MIN(RequestDoctorCode) + '/' + MAX(RequestDoctorCode) + '/' + "
                "ISNULL(MAX(RequestDoctorName), '') FROM RADIOLOGY..tbXRRequest WHERE RefNum = '%1'")
                .arg(slip));
    }
    QString audit()
    {
        return scalar(
            "SELECT TOP 1 EmployeeID + '|' + Module + '|' + Activity FROM BUILD_FILE..tbUserLog WHERE "
            "Activity LIKE 'Change Requesting Doctor%' ORDER BY LogID DESC");
    }
};

TEST_F(DoctorChangeTest, ALookedUpReceiptGetsThePickedDoctorWithItsAuditRow)
{
    // The receipt's day as its requests hold it: 12/11/2026 in the demo
    // department's files, a day later in a department moved to the next day
    // (a suite started just after midnight).
    const QString receiptDay = scalar("SELECT CONVERT(varchar(10), MIN(TransDate), 101) FROM "
                                      "RADIOLOGY..tbXRRequest WHERE RefNum = 'OR100201'");
    ASSERT_EQ(receiptDay.size(), 10) << receiptDay.toStdString();
    open(
        [&](frmChangeRequestDoc &w) {
            EXPECT_EQ(w.Caption(), "Modify Requesting Doctor");
            EXPECT_FALSE(w.cmbSave->Enabled());
            EXPECT_EQ(w.txtDoctorID->Text(), "0");
            // The current section's button is chosen; the receipt is X-ray's.
            ASSERT_EQ(button(w, "CT"), 1);
            EXPECT_TRUE(w.optDepartment(1)->Value());
            lookUp(w, "OR100201");
            EXPECT_FALSE(w.cmbSave->Enabled());
            ui::Click(w.optDepartment(button(w, "XR")));
            EXPECT_EQ(common::Prog.CurrentRevenueID, "XR");

            lookUp(w, " OR100201 "); // the server gets it trimmed
            EXPECT_EQ(w.Text2->Text(), "O'Brien, Carlos Sy");
            EXPECT_EQ(w.Text3->Text(), receiptDay);
            EXPECT_EQ(w.Text4->Text(), "Garcia, Elena Ramos");
            ASSERT_TRUE(w.cmbSave->Enabled());

            w.txtDoctorID->SetText(QString());
            ui::Type(w.txtDoctorID, "D005");
            ui::Click(w.cmdDoctor);
            EXPECT_EQ(w.txtDoctorID->Text(), "D005");
            EXPECT_EQ(w.txtDoctor->Text(), "Tan, Robert Lim");
            dialogs.Answer("Done.");
            ui::Click(w.cmbSave);
            EXPECT_FALSE(w.IsLoaded());
        },
        false);
    EXPECT_EQ(dialogs.Messages().back().title, common::ProgramTitle);
    EXPECT_EQ(doctorsOf("OR100201"), "D005/D005/");
    // The number as typed, blanks and all.
    EXPECT_EQ(audit(),
              "1001|XRAY|Change Requesting Doctor  OR100201  From Garcia, Elena Ramos To Tan, Robert Lim");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(DoctorChangeTest, SaveActsOnTheNumberAndSectionLastLookedUp)
{
    open([&](frmChangeRequestDoc &w) {
        lookUp(w, "OR100201");
        ASSERT_TRUE(w.cmbSave->Enabled());
        // A number not on record: the earlier details stay, Save goes.
        lookUp(w, "NOSUCH1");
        EXPECT_EQ(w.Text2->Text(), "O'Brien, Carlos Sy");
        EXPECT_FALSE(w.cmbSave->Enabled());
        lookUp(w, "OR100201");
        ASSERT_TRUE(w.cmbSave->Enabled());

        // Then the number typed over and another section chosen: the change
        // is still the receipt's that was shown, in X-ray.
        w.Text1->SetText("C901S");
        const int ct = button(w, "CT");
        ASSERT_GT(ct, 0);
        ui::Click(w.optDepartment(ct));
        EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
        w.txtDoctorID->SetText("D006");
        w.txtDoctor->SetText("Someone, Typed");
        dialogs.Answer("Done.");
        ui::Click(w.cmbSave);
    });
    EXPECT_EQ(doctorsOf("OR100201"), "D006/D006/");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbCTRequest WHERE RequestDoctorCode = 'D006' AND "
                     "RefNum = 'C901S'"),
              "0");
    EXPECT_EQ(audit(),
              "1001|XRAY|Change Requesting Doctor OR100201 From Garcia, Elena Ramos To Someone, Typed");
    // The section chosen last stays current.
    EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
}

TEST_F(DoctorChangeTest, ADoctorWithoutACodeIsKeptByNameAndShownWithApostrophes)
{
    open([&](frmChangeRequestDoc &w) {
        lookUp(w, "OR100201");
        w.txtDoctorID->SetText(" 00 "); // any text worth 0
        ui::Type(w.txtDoctor, "  D`Souza, Ana  ");
        dialogs.Answer("Done.");
        ui::Click(w.cmbSave);
    });
    EXPECT_EQ(doctorsOf("OR100201"), "0/0/D`Souza, Ana");
    open([&](frmChangeRequestDoc &w) {
        lookUp(w, "OR100201");
        EXPECT_EQ(w.Text4->Text(), "D'Souza, Ana");
        // A code of the master sends no name, whatever the box shows.
        w.txtDoctorID->SetText("D004");
        w.txtDoctor->SetText("O'Neil, typed over");
        dialogs.Answer("Done.");
        ui::Click(w.cmbSave);
    });
    EXPECT_EQ(doctorsOf("OR100201"), "D004/D004/");
    EXPECT_EQ(audit(), "1001|XRAY|Change Requesting Doctor OR100201 From D'Souza, Ana To O'Neil, typed over");
}

TEST_F(DoctorChangeTest, RefusedSavesChangeNothing)
{
    const QString logRows = scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog");
    open([&](frmChangeRequestDoc &w) {
        lookUp(w, "OR100201");
        // A blank code: nothing, silently.
        w.txtDoctorID->SetText("  ");
        ui::Click(w.cmbSave);
        EXPECT_TRUE(w.IsLoaded());
        // A code the master does not have: the server's refusal.
        w.txtDoctorID->SetText("D999");
        dialogs.Answer("There is no doctor D999.");
        ui::Click(w.cmbSave);
        EXPECT_TRUE(w.IsLoaded());
        // A doctor without a code needs a name.
        w.txtDoctorID->SetText("0");
        w.txtDoctor->SetText(" ");
        dialogs.Answer("A doctor without a code needs a name.");
        ui::Click(w.cmbSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.Text1->Text(), "OR100201");
    });
    EXPECT_EQ(doctorsOf("OR100201"), "D004/D004/");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), logRows);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(DoctorChangeTest, AFailedAuditRowLeavesTheDoctorAsItWas)
{
    open([&](frmChangeRequestDoc &w) {
        lookUp(w, "OR100201");
        w.txtDoctorID->SetText("D005");
        w.txtDoctor->SetText("Tan, Robert Lim");
        rows::FailAtStatement failing(common::Db(), "BUILD_FILE..spBuild_LogUserUpdate");
        dialogs.Answer("");
        ui::Click(w.cmbSave);
        EXPECT_TRUE(w.IsLoaded()); // the error shown, the window kept
        EXPECT_EQ(failing.texts.filter("spRadioChangeRequestDoctor").size(), 1);
    });
    EXPECT_EQ(doctorsOf("OR100201"), "D004/D004/");
    EXPECT_TRUE(audit().isEmpty());
}

} // namespace
