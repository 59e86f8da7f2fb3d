// The nuclear reference values window: picking a nuclear exam, adding its
// reference rows (numbered from 0, one above the highest, also when another
// workstation adds at the same moment), and the boxes' checks.
#include "format_fixture.h"

#include "templates/frmnucbuildresult.h"
#include "templates/statements.h"

#include "components/logindialog.h"
#include "lookups/frmsearch.h"
#include "platform/forms/keys.h"
#include "support/eventually.h"
#include "support/lock_waits.h"

#include <atomic>
#include <thread>

namespace {

class NuclearTest : public FormatTest {
protected:
    NuclearTest() { section(QStringLiteral("NU")); }
    // Picks the exam from the code search's list, as the user does.
    frmNucBuildResult &openWithExam(const QString &code)
    {
        frmNucBuildResult &w = ui::Open<frmNucBuildResult>();
        dialogs.OnShow<frmSearch>([code](frmSearch &list) {
            for (int r = 1; r < list.grdDispWindow->Rows(); ++r)
                if (list.grdDispWindow->TextMatrix(r, 2) == code) list.grdDispWindow->SetRow(r);
            ui::Click(list.cmdSelect);
        });
        ui::Click(w.cmdSearchExam);
        return w;
    }
    void fill(frmNucBuildResult &w, const QString &min, const QString &max, const QString &normal)
    {
        ui::Type(w.txtMinValue, min);
        ui::Type(w.txtMaxValue, max);
        ui::Type(w.txtNormalValue, normal);
        ui::Type(w.txtUnits, "%");
        ui::Type(w.txtGuide, "Uptake");
    }
    QString stored()
    {
        return rowsOf("SELECT NucCode, ItemID, MinValue, MaxValue, Gender FROM "
                      "RADIOLOGY..tbNucBuild ORDER BY NucCode");
    }
};

TEST_F(NuclearTest, TheFirstRowIsNumberedZeroAndTheExamStaysChosen)
{
    exec("DELETE FROM RADIOLOGY..tbNucBuild");
    frmNucBuildResult &w = openWithExam("NU002");
    EXPECT_EQ(w.txtExamName->Text(), "Bone Scan");
    fill(w, "1", "2", "1 - 2");
    ui::Click(w.Option2);
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdAdd);
    fill(w, "3", "4", "3 - 4");
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdAdd);
    // Neither gender chosen the second time: an empty gender.
    EXPECT_EQ(stored(), "0|NU002|1|2|F;1|NU002|3|4|");
    EXPECT_EQ(w.txtExamID->Text(), "NU002");
    for (auto *box : {w.txtMinValue.get(), w.txtMaxValue.get(), w.txtNormalValue.get(), w.txtUnits.get(),
                      w.txtGuide.get()})
        EXPECT_EQ(box->Text(), "");
    EXPECT_FALSE(w.Option1->Value() || w.Option2->Value());
    EXPECT_EQ(w.MSHFlexGrid1->Rows(), 3);
    EXPECT_EQ(w.MSHFlexGrid1->TextMatrix(1, 0), "1 - 2");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = "
                     "'Add Refference; +3 4 3 - 4 %  Uptake '"),
              "1");
}

TEST_F(NuclearTest, NoExamChosenAddsNothing)
{
    frmNucBuildResult &w = openWithExam("NU001");
    EXPECT_EQ(w.MSHFlexGrid1->Rows(), 3); // the demo's two rows of the thyroid scan
    ui::Click(w.txtExamName);             // lets go of the exam
    fill(w, "1", "2", "x");
    dialogs.Answer("No Exam Selected");
    ui::Click(w.cmdAdd);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbNucBuild"), "5");
    EXPECT_EQ(w.MSHFlexGrid1->Rows(), 3); // the list stays
}

TEST_F(NuclearTest, TheMinimumAndMaximumHoldOnlyNumbers)
{
    frmNucBuildResult &w = ui::Open<frmNucBuildResult>();
    struct Case {
        const char *typed, *kept;
    };
    // A character that makes the text no number empties what was typed.
    for (const Case &c : {Case{"12a", ""}, Case{"0.5", "0.5"}, Case{"-3", "3"}, Case{"1.2.3", "3"}}) {
        SCOPED_TRACE(c.typed);
        for (auto *box : {w.txtMinValue.get(), w.txtMaxValue.get()}) {
            box->SetText(QString());
            ui::Type(box, c.typed);
            EXPECT_EQ(box->Text(), c.kept);
        }
    }
}

TEST_F(NuclearTest, TwoWorkstationsAddingAtOnceGetTwoNumbers)
{
    frmNucBuildResult &w = openWithExam("NU003");
    fill(w, "7", "8", "7 - 8");
    // The other workstation has begun adding and holds its write.
    auto other = std::make_shared<server::EmbeddedConnection>(dir.path());
    other->Open();
    std::atomic<bool> begun{false};
    testwait::LockWaits waits(*db);
    std::thread workstation([&] {
        other->BeginTrans();
        other->Execute(templates::sql::AddNucReference("NU001", "1", "2", "other", "%", "", ""));
        begun = true;
        // It commits once the addition here waits for it.
        testwait::Eventually([&] { return waits.seen(); });
        other->CommitTrans();
    });
    testwait::Eventually([&] { return begun.load(); });
    dialogs.Answer("Data Successfully Added.");
    ui::Click(w.cmdAdd);
    workstation.join();
    EXPECT_EQ(
        rowsOf("SELECT NucCode, NormalValue FROM RADIOLOGY..tbNucBuild WHERE NucCode > 4 ORDER BY NucCode"),
        "5|other;6|7 - 8");
}

} // namespace

namespace {

TEST_F(NuclearTest, ARefusedAdministratorLogInAddsNothing)
{
    common::Prog.SetupLoginID = true;
    frmNucBuildResult &w = openWithExam("NU001");
    fill(w, "1", "2", "1 - 2");
    dialogs.OnShow<KESTRA_User::frmUserLogin>(
        [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
    dialogs.Answer("Access denied!");
    ui::Click(w.cmdAdd);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbNucBuild"), "5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Add Refference%'"),
              "0");
    EXPECT_EQ(w.txtMinValue->Text(), "1"); // what was typed stays
}

} // namespace
