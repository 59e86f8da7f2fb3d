// The idle time: how long since the last keyboard or mouse input.
#include "platform/devices/idle.h"

#include "support/ui.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

TEST(IdleTime, ElapsedIsRightAcrossTheTickWrap)
{
    static_assert(IdleElapsed(1000, 400) == 600);
    EXPECT_EQ(IdleElapsed(5, 0xFFFFFFF0u), 21u);
    EXPECT_EQ(IdleElapsed(0, 0xFFFFFFFFu), 1u);
    EXPECT_EQ(IdleElapsed(0x80000000u, 0x7FFFFFFFu), 1u);
    EXPECT_EQ(IdleElapsed(7, 7), 0u);
}

TEST(IdleTime, ProgramInputResetsTheCountWithoutADesktopSource)
{
    if (DesktopIdleAvailable()) GTEST_SKIP() << "the desktop reports its own idle time";
    InstallInputTracker();
    const std::uint32_t installed = LastInputTick();
    ASSERT_TRUE(ui::WaitFor([&] { return IdleElapsed(TickCount(), installed) > 2; }));
    const std::uint32_t before = TickCount();
    QWidget w;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&w, &press);
    const std::uint32_t last = LastInputTick();
    EXPECT_LE(IdleElapsed(last, before), IdleElapsed(TickCount(), before)); // at or after `before`
    EXPECT_LT(IdleMilliseconds(), IdleElapsed(TickCount(), installed));
}
