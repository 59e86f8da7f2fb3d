// The new charge-slip number, a window no command opens: shown alone to the
// administrator logged in on the demo department (CT current), where
// OR100201 is the number of two X-ray requests.
#include "unit_small_fixture.h"

#include "common/state.h"
#include "components/logindialog.h"
#include "platform/forms/keys.h"
#include "unitrequests/frmchargeslip.h"

#include <QApplication>

namespace {

class ChargeSlipEntryTest : public UnitSmallTest {
protected:
    void SetUp() override
    {
        UnitSmallTest::SetUp();
        ASSERT_TRUE(start().IsLoaded());
    }
    // Shows the window and acts as its user; true when it closed itself.
    bool enter(const std::function<void(frmChargeSlip &)> &user)
    {
        bool closed = false;
        dialogs.OnShow<frmChargeSlip>([&](frmChargeSlip &w) {
            user(w);
            closed = !w.IsLoaded();
            if (w.IsLoaded()) ui::Click(w.imgControl); // its picture button asks nothing
        });
        frmChargeSlip::Default().Show(platform::vbModal);
        return closed;
    }
    static void type(frmChargeSlip &w, const QString &text)
    {
        w.txtNewCSlip->SetText(QString());
        ui::Type(w.txtNewCSlip, text);
    }
    QString stored()
    {
        return scalar(
            "SELECT RefNum + '|' + RevenueID + '|' + EmployeeID FROM RADIOLOGY..tbRadioChargeSlipEntry");
    }
};

TEST_F(ChargeSlipEntryTest, BlankAndUsedNumbersAreRefusedAndAFreeOneIsStored)
{
    common::Prog.ChargeSlipNumber = "before";
    const bool closed = enter([&](frmChargeSlip &w) {
        EXPECT_EQ(w.Label3->Caption(), "  NEW CHARGESLIP NUMBER");
        EXPECT_EQ(w.txtNewCSlip->MaxLength(), 10);
        for (const QString &blank : {QString(), QStringLiteral("   ")}) {
            type(w, blank);
            dialogs.Answer("Cannot save a blank chargelip number.");
            ui::Click(w.cmdSave);
            EXPECT_EQ(dialogs.Messages().back().title, "NOTICE");
        }
        // A request's number, after trimming.
        type(w, " OR100201");
        dialogs.Answer("Chargeslip number already used.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().title, "ERROR");
        EXPECT_EQ(w.txtNewCSlip->Text(), " OR100201"); // kept as typed

        // Close asks for a number; the window stays.
        dialogs.Answer("Unable to proceed if Chargeslip number is blank.");
        ui::Click(w.cmdClose);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_TRUE(stored().isEmpty());

        type(w, " N5001 ");
        dialogs.Answer("New chargeslip number is saved.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().title, "SUCCESS");
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(common::Prog.ChargeSlipNumber, " N5001 "); // as typed; stored trimmed
    EXPECT_EQ(stored(), "N5001|CT|1001");

    // Once stored it is in use.
    EXPECT_FALSE(enter([&](frmChargeSlip &w) {
        type(w, "N5001");
        dialogs.Answer("Chargeslip number already used.");
        ui::Click(w.cmdSave);
    }));
    EXPECT_EQ(common::Prog.ChargeSlipNumber, " N5001 ");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// The window's own check compares letter for letter; the server keeps a
// number once in whatever case it is typed.
TEST_F(ChargeSlipEntryTest, AnotherCaseOfAUsedNumberPassesTheCheckButNotTheServer)
{
    EXPECT_TRUE(enter([&](frmChargeSlip &w) {
        type(w, "N6001");
        dialogs.Answer("New chargeslip number is saved.");
        ui::Click(w.cmdSave);
    }));
    EXPECT_FALSE(enter([&](frmChargeSlip &w) {
        for (const char *number : {"or100201", "n6001"}) {
            type(w, number);
            dialogs.Answer("Chargeslip number already used.");
            ui::Click(w.cmdSave);
            EXPECT_EQ(dialogs.Messages().back().title, "ERROR");
            EXPECT_EQ(w.txtNewCSlip->Text(), number);
        }
    }));
    EXPECT_EQ(stored(), "N6001|CT|1001");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(ChargeSlipEntryTest, EnterMovesToSaveWithoutSaving)
{
    enter([&](frmChargeSlip &w) {
        type(w, "N5002");
        ui::Press(w.txtNewCSlip, platform::vbKeyReturn);
        EXPECT_EQ(QApplication::focusWidget(), w.cmdSave.get());
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_TRUE(stored().isEmpty());
}

// Two workstations find a number free; the server keeps it for the first
// that stores it and refuses the second, whose entry stays for another try.
TEST_F(ChargeSlipEntryTest, ANumberStoredElsewhereMeanwhileIsRefusedByTheServer)
{
    common::Prog.SetupLoginID = true;
    enter([&](frmChargeSlip &w) {
        type(w, "N7777");
        // While this clerk's administrator logs in, another workstation stores it.
        dialogs.OnShow<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &login) {
            exec("RADIOLOGY..spRadio_InsertUpdateChargeSlip 'XR', 'N7777', '2001'");
            ui::Type(login.txtEmployeeCode, "1001");
            ui::Type(login.txtPassword, "admin");
            ui::Click(login.cmdOK);
        });
        dialogs.Answer("Chargeslip number already used.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().title, "ERROR");
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtNewCSlip->Text(), "N7777");

        // A refused gate stores nothing and says nothing of its own.
        type(w, "N7778");
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_EQ(stored(), "N7777|XR|2001");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
