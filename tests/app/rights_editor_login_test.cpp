// Rights given in the rights editor take effect at the next log-in: the
// administrator opens "&User Access Rights" on the main window, gives the
// clerk every odd-numbered right, and when the clerk logs in each right's
// commands and flags are on exactly when the right was given.
#include "startup_fixture.h"

#include "app/frmregfingerprint.h"
#include "app/hooks.h"
#include "common/rights.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "setup/frmprogsettings.h"
#include "setup/frmuserrights.h"
#include "setup/rights_editor.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <optional>

using common::Prog;

namespace {

// Whether the main window's control or menu entry of that name is enabled.
std::optional<bool> mainEnabled(frmMain &main, const QString &name)
{
    for (QObject *o : main.findChildren<QObject *>()) {
        // A hidden entry reads disabled whatever it was told ("Build Radiology
        // Turn Around Time"): what it was told is read back instead.
        if (auto *menu = dynamic_cast<platform::Menu *>(o); menu && menu->Name() == name)
            return menu->Visible() ? menu->Enabled()
                                   : common::RightsControl("frmMain." + name).enabled.value_or(false);
        auto *control = dynamic_cast<platform::ControlEvents *>(o);
        if (!control) continue;
        const QString named = control->Index() < 0
                                  ? control->Name()
                                  : QStringLiteral("%1(%2)").arg(control->Name()).arg(control->Index());
        if (named == name)
            if (auto *widget = dynamic_cast<QWidget *>(o)) return widget->isEnabled();
    }
    return std::nullopt;
}

bool given(int right)
{
    return right % 2 == 1;
}

} // namespace

TEST_F(StartupTest, RightsSavedInTheEditorTakeEffectAtTheNextLogIn)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());

    QString savedText;
    dialogs.OnShow<frmUserRights>([&](frmUserRights &w) {
        ui::Type(w.txtEmployeeID, QStringLiteral("2001"));
        ui::Press(w.txtEmployeeID, platform::vbKeyReturn);
        ASSERT_EQ(w.txtEmployee->Text(), QStringLiteral("Dela Cruz, Juan"));
        // The clerk's demo rights, right 1 among them, are ticked as stored.
        QStringList held;
        for (int i = 0; i < w.lstRights->ListCount(); ++i)
            if (w.lstRights->Selected(i)) held << setup::EntryKey(w.lstRights->List(i), setup::KeyAt::End);
        std::sort(held.begin(), held.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ('|' + held.join('|'),
                  "|1|2|3|7|9|11|12|15|18|19|20|21|22|23|25|26|27|28|29|30|32|37|40|42|44");
        // Everything off, then the odd rights ticked one by one.
        ui::Click(w.chkSelectAll);
        ui::Click(w.chkSelectAll);
        for (int i = 0; i < w.lstRights->ListCount(); ++i) {
            ASSERT_FALSE(w.lstRights->Selected(i));
            const QString number = setup::EntryKey(w.lstRights->List(i), setup::KeyAt::End);
            if (!given(number.toInt())) continue;
            QListWidgetItem *item = w.lstRights->item(i);
            w.lstRights->scrollToItem(item);
            const QRect r = w.lstRights->visualItemRect(item);
            QTest::mouseClick(w.lstRights->viewport(), Qt::LeftButton, {},
                              QPoint(r.left() + 9, r.center().y()));
            ASSERT_TRUE(w.lstRights->Selected(i)) << number.toStdString();
            savedText += '|' + number;
        }
        if (Prog.SetupLoginID)
            dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &login) {
                ui::Type(login.txtEmployeeCode, QStringLiteral("1001"));
                ui::Type(login.txtPassword, QStringLiteral("admin"));
                ui::Click(login.cmdOK);
            });
        dialogs.Answer(QStringLiteral("User Rights Updated"));
        ui::Click(w.cmdSave);
    });
    ui::Click(main.cmdMain(2)); // the maintenance panel
    ui::Click(main.cmdUserRights);
    ASSERT_EQ(savedText.count('|'), 26);
    EXPECT_EQ(count("SELECT COUNT(*) FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID = '2001' AND "
                    "EmployeeRights = '" +
                    savedText + "'"),
              1);

    // The clerk logs in.
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    ui::Click(main.cmdLogOff);
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("2001"));

    // What each command should be: on when one right given enables it.
    std::map<QString, bool> expected;
    for (const common::RightGrant &grant : common::RightsVocabulary()) {
        const bool station = grant.station == common::StationNeed::None ||
                             (grant.station == common::StationNeed::Charging && Prog.StationCharging) ||
                             (grant.station == common::StationNeed::ResultEntry && Prog.StationResultEntry);
        for (const QString &name : grant.enables)
            expected[name] = expected[name] || (given(grant.right) && station);
        if (grant.flag) {
            EXPECT_EQ(Prog.*grant.flag, given(grant.right)) << "flag of right " << grant.right;
        }
    }
    ASSERT_GT(expected.size(), 60u);
    for (const auto &[name, on] : expected) {
        SCOPED_TRACE(name.toStdString());
        if (name.startsWith(QLatin1String("frmMain."))) {
            const std::optional<bool> shown = mainEnabled(main, name.mid(8));
            ASSERT_TRUE(shown.has_value()) << "the main window has no such command";
            EXPECT_EQ(*shown, on);
        } else {
            EXPECT_EQ(common::RightsControl(name).enabled.value_or(false), on);
        }
    }
    EXPECT_EQ(main.cmdMain(1)->Caption(), Prog.StationCharging ? QStringLiteral("Request") : QString());
    EXPECT_TRUE(Prog.RightRequestEntry); // right 1, whatever the workstation
}

// The program's own hooks: F3 in the employee box registers fingerprints,
// F12 opens the program access settings; the hidden "User Settings" opens
// the editor without asking whether the user may change settings.
TEST_F(StartupTest, TheRightsEditorsOpenTheProgramsOwnWindows)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();
    QStringList opened;
    dialogs.OnShow<frmRegFingerPrint>([&](frmRegFingerPrint &w) {
        opened << w.Name();
        w.Unload();
    });
    dialogs.OnShow<frmProgSettings>([&](frmProgSettings &w) {
        opened << w.Name() + ':' + QString::number(w.grdAccess->Rows() - 1);
        ui::Click(w.cmdClose);
    });
    dialogs.OnShow<frmUserRights>([&](frmUserRights &w) {
        opened << w.Name();
        ui::Type(w.txtEmployeeID, QStringLiteral("2001"));
        ui::Press(w.txtEmployeeID, platform::vbKeyF3);
    });
    main.mnuUser->Click();
    dialogs.OnShow<frmVerifyRights>([&](frmVerifyRights &w) {
        opened << w.Name();
        ui::Focus(w.txtEmployeeID);
        ui::Press(w.txtEmployeeID, platform::vbKeyF12);
    });
    frmVerifyRights::Default().Show(platform::vbModal);
    EXPECT_EQ(opened,
              QStringList({"frmUserRights", "frmRegFingerPrint", "frmVerifyRights", "frmProgSettings:5"}));
    EXPECT_FALSE(frmUserRights::Default().IsLoaded() || frmVerifyRights::Default().IsLoaded());
}
