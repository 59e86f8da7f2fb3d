// The exam master at a site whose program once kept narrower rate sets, and
// on two workstations holding one exam open at once.
#include "exam_fixture.h"

namespace {

struct SetCase {
    int option;
    const char *name, *rateI, *rateN;
};
// The skull exam's stored classes I and N of each set.
const SetCase kSkullSets[] = {{0, "exam rates", "912", "1248"},
                              {1, "reader's fees", "91.2", "124.8"},
                              {2, "HMO rates", "957.6", "1310.4"},
                              {3, "HMO reader's fees", "109.44", "149.76"}};

TEST_F(ExamMasterTest, AtZorpEveryClassOfEverySetIsShownAndSaved)
{
    common::Prog.ClientCode = QStringLiteral("ZORP");
    frmExamBuild &w = open();
    edit(w, "SKULL", "XR003");
    for (const SetCase &c : kSkullSets) {
        SCOPED_TRACE(c.name);
        ui::Click(w.optClass(c.option));
        EXPECT_TRUE(w.Frame6->isVisibleTo(&w));
        EXPECT_EQ(w.txtRateI->Text(), c.rateI);
        EXPECT_EQ(w.txtRateN->Text(), c.rateN);
    }
    // The HMO rates, classes beyond H included, go to the one save every
    // site's server keeps.
    ui::Click(w.optClass(2));
    retype(w.txtRateI, "960");
    retype(w.txtRateN, "1320");
    dialogs.Answer("The entry has been saved.");
    ui::Click(w.cmdSave);
    EXPECT_EQ(rowsOf("SELECT HMORateA, HMORateI, HMORateN, RateI, Classification "
                     "FROM RADIOLOGY..tbBillExamListing WHERE RevenueID = 'XR' AND ItemID = 'XR003'"),
              "504|960|1320|912|C");
    edit(w, "SKULL", "XR003");
    EXPECT_TRUE(w.optClass(2)->Value());
    EXPECT_EQ(w.txtRateI->Text(), "960");
    EXPECT_EQ(w.txtRateN->Text(), "1320");
}

// Nothing is locked while an exam is open: each workstation's save is whole
// (one transaction) and stores the set it shows, so two administrators
// editing different sets of one exam both keep their amounts; the name and
// supplies are those of the later save.
TEST_F(ExamMasterTest, TwoWorkstationsEditingOneExamEachKeepTheSetTheySaved)
{
    auto firstSession = std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001"));
    auto other = std::make_shared<server::EmbeddedConnection>(dir.path());
    other->Open();
    auto secondSession = std::make_shared<common::FixedUserSession>(other, QStringLiteral("1001"));

    common::SetUserSession(firstSession);
    frmExamBuild &first = open();
    edit(first, "CHEST PA", "XR001");
    retype(first.txtRateA, "500");
    retype(first.txtExam, "Chest PA (first)");

    common::SetUserSession(secondSession);
    frmExamBuild second;
    second.Show();
    ui::Activate(second);
    edit(second, "CHEST PA", "XR001");
    ui::Click(second.optClass(2));
    retype(second.txtRateA, "530");
    retype(second.txtExam, "Chest PA (second)");
    // The supply taken off: its code emptied on the supplies page.
    second.tabBuild->SetTab(2);
    ui::ClickCell(second.grdSupplies.get(), 1, 2);
    ASSERT_TRUE(second.txtEntry->Visible());
    retype(second.txtEntry, QString());
    EXPECT_EQ(second.grdSupplies->TextMatrix(1, 2), "");
    dialogs.Answer("The entry has been saved.");
    ui::Click(second.cmdSave);
    EXPECT_EQ(rowsOf("SELECT COUNT(*) FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'"), "0");
    EXPECT_TRUE(sentWith("Chest PA (second)").isEmpty()); // sent on the second connection

    // The first workstation still shows what it read and saves it over.
    common::SetUserSession(firstSession);
    dialogs.Answer("The entry has been saved.");
    ui::Click(first.cmdSave);
    EXPECT_FALSE(sentWith("Chest PA (first)").isEmpty());
    EXPECT_EQ(rowsOf("SELECT Description, RateA, HMORateA, Classification FROM RADIOLOGY..tbBillExamListing "
                     "WHERE RevenueID = 'XR' AND ItemID = 'XR001'"),
              "Chest PA (first)|500|530|A");
    EXPECT_EQ(rowsOf("SELECT ItemID FROM RADIOLOGY..tbBuildSupplies WHERE ExamCode = 'XR001'"), "100204");
    second.Unload();
}

} // namespace
