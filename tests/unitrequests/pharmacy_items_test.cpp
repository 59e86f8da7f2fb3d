// Item entry in the pharmacy and supply windows: every refusal of a code,
// a name, a dosage or a quantity, the earlier-request question, the key
// filter, and the drug search made for the window's own patient.
#include "pharmacy_suite.h"

#include "common/masters.h"
#include "common/session.h"
#include "common/state.h"
#include "components/druglist_window.h"
#include "components/inhouse.h"
#include "components/program.h"
#include "platform/forms/keys.h"

#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;
using namespace unitrequests;

namespace {

class PharmacyItems : public PharmacySuite {
protected:
    // Picks the first item the drug list shows.
    void pickFirstListed()
    {
        dialogs.OnShow<Jurrow::frmListDrugs>([](Jurrow::frmListDrugs &list) { ui::Click(list.cmdSelect); });
    }
};

TEST_F(PharmacyItems, RefusedCodesNamesDosagesAndQuantitiesKeepTheBoxWhereItIs)
{
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100010");
        ASSERT_EQ(w.txtIDNum->Text(), "100010");
        // The first code of the run opens the description; once a code was
        // entered the description is passed over.
        enter(w, "00");
        EXPECT_TRUE(editing(w, 1, medcol::Description));
        ui::ClickCell(w.mshflexEntry, 1, medcol::Code);

        struct Refusal {
            const char *typed;
            const char *message;
            const char *title;
            const char *boxAfter;
        };
        const Refusal codes[] = {
            {"99999", "Code Not Exists!", "", "99999"},
            {"20103", "Record is inactive...please reenter...", "Message", "20103"},
        };
        for (const Refusal &r : codes) {
            SCOPED_TRACE(r.typed);
            dialogs.Answer(r.message);
            enter(w, r.typed);
            ASSERT_EQ(dialogs.Pending(), 0u);
            EXPECT_EQ(dialogs.Messages().back().title,
                      *r.title ? QString::fromLatin1(r.title) : QStringLiteral("Ruzivodaru Rozadev Azariz"));
            EXPECT_TRUE(editing(w, 1, medcol::Code));
            EXPECT_EQ(w.txtEntry->Text(), r.boxAfter);
            EXPECT_EQ(line(w, 1), "|||||||");
        }
        // By name, an item without stock at the pharmacy.
        pickFirstListed();
        dialogs.Answer("No stock available for this code!");
        enter(w, "diaz");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(w.txtEntry->Text(), "");
        // A list closed without a pick ends the step silently.
        dialogs.OnShow<Jurrow::frmListDrugs>([](Jurrow::frmListDrugs &list) { ui::Click(list.cmdCancel); });
        enter(w, "");
        EXPECT_TRUE(editing(w, 1, medcol::Code));

        // Item Description stays passed over from now on.
        enter(w, "20105");
        ASSERT_TRUE(editing(w, 1, medcol::Freq));
        dialogs.Answer("Dosage Code Does not Exist !");
        enter(w, "XYZ");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(w.txtEntry->Text(), "XYZ");
        EXPECT_TRUE(editing(w, 1, medcol::Freq));
        enter(w, "QID");
        ASSERT_TRUE(editing(w, 1, medcol::Quantity));
        // The quantity takes digits, the full stop and the slash only.
        w.txtEntry->SetText(QString());
        ui::Type(w.txtEntry, "a-3x1");
        EXPECT_EQ(w.txtEntry->Text(), "31");
        const QString stock =
            scalar("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '20105' AND LocationID = '20'");
        ASSERT_EQ(stock, "30");
        dialogs.Answer(
            "Available stockOnhand for this item is : (30) \r\n Please enter quantity not greater than the "
            "stock onhand");
        ui::Press(w.txtEntry, platform::vbKeyReturn);
        EXPECT_EQ(w.txtEntry->Text(), "");
        dialogs.Answer("Quantity should be greater than zero!");
        enter(w, "0");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_TRUE(editing(w, 1, medcol::Quantity));
        enter(w, "30"); // all the stock there is
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Amount), "375");
        enter(w, "");

        // The same medicine on another row.
        dialogs.Answer("Can't Request the Same Medicine!");
        enter(w, "20105");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(w.txtEntry->Text(), "");
        EXPECT_EQ(line(w, 2), "|||||||");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Home and End step to the next column the box is laid over, within Code
// and Remarks; Up and Down stay within the rows; Enter in the remarks of an
// incomplete last row goes back to its code.
TEST_F(PharmacyItems, TheKeysMoveTheBoxWithinTheLines)
{
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100012");
        enter(w, "20101");
        ASSERT_TRUE(editing(w, 1, medcol::Freq));
        struct Step {
            int key;
            int col;
        };
        const Step steps[] = {
            {platform::vbKeyHome, medcol::Code},   {platform::vbKeyHome, medcol::Code},
            {platform::vbKeyEnd, medcol::Freq},    {platform::vbKeyEnd, medcol::Quantity},
            {platform::vbKeyEnd, medcol::Remarks}, {platform::vbKeyEnd, medcol::Remarks},
            {platform::vbKeyUp, medcol::Remarks},  {platform::vbKeyDown, medcol::Remarks},
        };
        for (const Step &s : steps) {
            SCOPED_TRACE(s.key);
            ui::Press(w.txtEntry, s.key);
            EXPECT_TRUE(editing(w, 1, s.col));
        }
        EXPECT_EQ(w.mshflexEntry->Rows(), 2);
        enter(w, "stat");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Remarks), "STAT");
        EXPECT_EQ(w.mshflexEntry->Rows(), 2);
        EXPECT_TRUE(editing(w, 1, medcol::Code));
        EXPECT_EQ(w.txtEntry->Text(), "20101");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A ward asked for paracetamol for admission 100002 before: the clerk is
// asked, Cancel drops the item, OK keeps it.
TEST_F(PharmacyItems, AnItemRequestedBeforeIsAskedAbout)
{
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100002");
        ASSERT_EQ(w.txtIDNum->Text(), "100002");
        dialogs.Answer(" The Item is already requested at ", platform::vbCancel);
        enter(w, "20101");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.Messages().back().title, "Message ");
        EXPECT_EQ(w.txtEntry->Text(), "");
        EXPECT_EQ(line(w, 1), "|||||||");
        dialogs.Answer(" The Item is already requested at ", platform::vbOK);
        enter(w, "20101");
        EXPECT_EQ(line(w, 1), "20101|PARACETAMOL 500MG TAB|||2.50||0|2.50");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// With the inventory switch on, the drug search is made for the patient the
// window holds, not for whoever the in-patient request window had last.
TEST_F(PharmacyItems, TheDrugSearchIsMadeForTheWindowsPatient)
{
    Prog.InventorySwitch89 = true;
    Prog.CurrentIdNum = "100001";
    QStringList searchedFor;
    common::SetDrugSearch([&](long number, int kind, QString *admission) {
        searchedFor << (admission ? *admission : QStringLiteral("none"));
        return components::Program.DrugInfo->Drug().SearchDrug(number, kind, admission);
    });
    openPharmacy([&](frmPHEntry &w) {
        pickConfined(w, "100010");
        enter(w, "20101");
        EXPECT_EQ(w.mshflexEntry->TextMatrix(1, medcol::Code), "20101");
        ui::Click(w.cmdMedOption(1));
    });
    EXPECT_EQ(searchedFor, QStringList({"100010"}));
}

// The supply window refuses an item picked by name without stock when the
// section's set-up allows no zero stock; by its code the item passes.
TEST_F(PharmacyItems, TheSupplyWindowRefusesAnItemWithoutStockWhenTheSetUpSaysSo)
{
    common::Db().Execute("UPDATE RADIOLOGY..tbRadioSetup SET AllowZeroOnHand = '1' WHERE Department = 'XR'");
    openSupply([&](frmCSEntry &w) {
        pickConfined(w, "100013");
        ASSERT_EQ(w.txtIDNum->Text(), "100013");
        pickFirstListed();
        dialogs.Answer(
            "URINARY CATHETER FR16 has no stocks left. The system can't process the specified item.");
        enter(w, "catheter");
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.Messages().back().title, "Notification");
        EXPECT_EQ(w.txtEntry->Text(), "");
        // By its code, refused only at the quantity.
        enter(w, "30103");
        EXPECT_EQ(line(w, 1), "30103|URINARY CATHETER FR16|||135||0|120");
        dialogs.Answer("Available stockOnhand for this item is : (0)");
        enter(w, "1");
        EXPECT_EQ(dialogs.Pending(), 0u);
        ui::Click(w.cmdMedOption(1));
    });
    common::Db().Execute("UPDATE RADIOLOGY..tbRadioSetup SET AllowZeroOnHand = '0' WHERE Department = 'XR'");
}

} // namespace
