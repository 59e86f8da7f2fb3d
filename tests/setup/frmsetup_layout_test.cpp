// The set-up window on the screen the program is laid out for (1,024 by
// 768): the administrator picks a modality and goes through every tab of
// both tab sets, and each shows whole, frame and all, none of its words cut.
#include "frmsetup_fixture.h"

#include "support/layout_check.h"
#include "support/text_fit.h"

#include <QTabBar>
#include <QTest>

namespace {

class SetupLayout : public SetupWindowTest {};

// A click on a tab, as the user changes tabs.
void clickTab(platform::TabControl &tabs, int tab)
{
    QTabBar *bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    ui::Flush();
    ASSERT_EQ(tabs.Tab(), tab);
}

} // namespace

TEST_F(SetupLayout, EveryTabShowsWholeOnTheScreen)
{
    QStringList seen;
    open([&](frmSetup &w) {
        pick(w, QStringLiteral("XR"));
        ASSERT_TRUE(w.SSTab1->isVisible());
        for (int left = 0; left < w.SSTab1->Tabs(); ++left) {
            clickTab(*w.SSTab1, left);
            for (int right = 0; right < w.SSTab2->Tabs(); ++right) {
                clickTab(*w.SSTab2, right);
                const QString tabs = w.SSTab1->TabCaption(left) + " / " + w.SSTab2->TabCaption(right);
                seen << tabs;
                EXPECT_EQ(layoutcheck::LayoutFaults(w), QStringList()) << tabs.toStdString();
                EXPECT_EQ(textfit::TextsCut(w), QStringList()) << tabs.toStdString();
            }
        }
    });
    EXPECT_EQ(seen.size(), 12);
}
