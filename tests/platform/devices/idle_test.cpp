// The idle time: how long since the last keyboard or mouse input.
#include "platform/devices/idle.h"

#include "support/ui.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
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

// Typing resets it whether the letters come as key presses or as a commit
// of a dead key or an input method.
TEST(IdleTime, ProgramInputResetsTheCountWithoutADesktopSource)
{
    if (DesktopIdleAvailable()) GTEST_SKIP() << "the desktop reports its own idle time";
    InstallInputTracker();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00f1"));
    for (QEvent *input : std::initializer_list<QEvent *>{&press, &commit}) {
        SCOPED_TRACE(input->type());
        const std::uint32_t earlier = LastInputTick();
        ASSERT_TRUE(ui::WaitFor([&] { return IdleElapsed(TickCount(), earlier) > 2; }));
        const std::uint32_t before = TickCount();
        QWidget w;
        QCoreApplication::sendEvent(&w, input);
        const std::uint32_t last = LastInputTick();
        EXPECT_LE(IdleElapsed(last, before), IdleElapsed(TickCount(), before)); // at or after `before`
        EXPECT_LT(IdleMilliseconds(), IdleElapsed(TickCount(), earlier));
    }
}
