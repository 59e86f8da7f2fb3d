// The arithmetic of the main window's timers: lights, the holiday fade, the
// idle count and the reading of the pending-request reply.
#include "app/elapsetimer.h"
#include "app/timer_logic.h"

#include <gtest/gtest.h>

#include <vector>

TEST(TimerLights, EachLightFollowsItsCycle)
{
    // Pending and scheduled: a strange colour joins the blink as white.
    EXPECT_EQ(app::PendingLightColour(0xE0E0E0), 0xFFFFFF);
    EXPECT_EQ(app::PendingLightColour(0xFFFFFF), 0xE0E0E0);
    EXPECT_EQ(app::PendingLightColour(0xEEEEEE), 0xE0E0E0);

    int step = 0;
    std::vector<long> print;
    for (int i = 0; i < 5; ++i)
        print.push_back(app::PrintRequestLightColour(step));
    EXPECT_EQ(print, (std::vector<long>{0xFFFFFF, 0xE0E0E0, 0xFFFFFF, 0xE0E0E0, 0xFFFFFF}));
    EXPECT_EQ(step, 1);

    // The appointment button enters its cycle from the resting colour and
    // goes round; any other colour stays.
    long colour = 0xEEEEEE;
    std::vector<long> appointment;
    for (int i = 0; i < 5; ++i)
        appointment.push_back(colour = app::AppointmentLightColour(colour));
    EXPECT_EQ(appointment, (std::vector<long>{0x0080FF, 0x80C0FF, 0xC0C0FF, 0x8080FF, 0x0080FF}));
    EXPECT_EQ(app::AppointmentLightColour(0x123456), 0x123456);
}

TEST(TimerLights, HolidayFadeTakesTwelveTicksAndStartsAgain)
{
    int step = 0;
    std::vector<long> fade;
    for (int i = 0; i < 13; ++i)
        fade.push_back(app::HolidayFadeColour(step));
    EXPECT_EQ(fade, (std::vector<long>{0x404040, 0x808080, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                       0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0x808080, 0x404040, 0x404040}));
    EXPECT_EQ(step, 1);
}

TEST(IdleCount, LocksAtOrAfterTheLimitOncePerIdlePeriod)
{
    app::IdleState state;
    auto at = [&](std::uint32_t idleMs, std::uint32_t lastInput = 1000) {
        return app::IdleCount(lastInput + idleMs, lastInput, QStringLiteral("5"), state);
    };

    app::IdleTick tick = at(299'400);
    EXPECT_TRUE(tick.counting);
    EXPECT_EQ(tick.caption, QStringLiteral("299"));
    EXPECT_FALSE(tick.lock);
    // A late tick jumping from 299 to 301 still locks.
    EXPECT_TRUE(at(301'000).lock);
    // The same idle period does not lock twice, even when the desktop's
    // last-input tick wobbles by a millisecond.
    EXPECT_FALSE(at(302'000).lock);
    EXPECT_FALSE(at(303'000, 1001).lock);
    // Input since: the new period locks when it reaches the limit, exactly.
    EXPECT_FALSE(at(2'000, 600'000).lock);
    EXPECT_TRUE(at(299'500, 600'000).lock);
}

TEST(IdleCount, SwitchedOffOrUnreadableLimitNeverLocks)
{
    app::IdleState state;
    const app::IdleTick off = app::IdleCount(10'000'000, 0, QStringLiteral("0"), state);
    EXPECT_FALSE(off.counting);
    EXPECT_TRUE(off.caption.isEmpty());
    for (const char *limit : {"abc", "0.0", "-1", ""}) {
        const app::IdleTick t = app::IdleCount(10'000'000, 0, QString::fromLatin1(limit), state);
        EXPECT_TRUE(t.counting) << limit;
        EXPECT_FALSE(t.lock) << limit;
    }
}

TEST(IdleCount, CountsAcrossTheTickWrap)
{
    app::IdleState state;
    // Input 100 s before the 32-bit tick count wraps; 250 s later.
    const std::uint32_t input = 0xFFFFFFFFu - 99'999u;
    const app::IdleTick tick = app::IdleCount(input + 250'000u, input, QStringLiteral("4"), state);
    EXPECT_EQ(tick.caption, QStringLiteral("250"));
    EXPECT_TRUE(tick.lock);
}

TEST(PendingReply, WhatTheReplySays)
{
    struct Case {
        const char *name;
        bool hasRow;
        QString total;
        bool menuEnabled;
        app::PendingReply expected;
    };
    const Case cases[] = {
        {"no row", false, QString(), true, app::PendingReply::NoRow},
        {"no row, menu off", false, QString(), false, app::PendingReply::NoRow},
        {"three pending", true, QStringLiteral("3"), true, app::PendingReply::Pending},
        {"null counts as pending", true, QString(), true, app::PendingReply::Pending},
        {"none", true, QStringLiteral("0"), true, app::PendingReply::NotPending},
        {"pending, menu disabled", true, QStringLiteral("3"), false, app::PendingReply::NotPending},
    };
    for (const Case &c : cases)
        EXPECT_EQ(app::ReadPendingReply(c.hasRow, c.total, c.menuEnabled), c.expected) << c.name;
}

TEST(NoticeSwitch, OnlyTheExactOneSpeaks)
{
    EXPECT_TRUE(app::NoticesSpeak(QStringLiteral("1")));
    for (const char *text : {"0", "True", " 1", "1 ", "", "01"})
        EXPECT_FALSE(app::NoticesSpeak(QString::fromLatin1(text))) << text;
    EXPECT_EQ(app::PollingErrorText(QStringLiteral("x")), QStringLiteral("error loading  OPD requests. x"));
}

TEST(ElapseTimer, DisplayModes)
{
    struct Case {
        qint64 seconds;
        int mode;
        const char *expected;
    };
    const Case cases[] = {
        {5, 1, "05"},    {125, 1, "05"},       {3600, 2, "00"},
        {3660, 2, "61"}, {119, 2, "1"},        {7300, 3, "2"},
        {42, 4, "42"},   {125, 4, "2 min 05"}, {3725, 4, "1 hr 2 min 05"},
        {100, 5, ""},    {100, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ElapseTimer::FormatElapsed(c.seconds, c.mode), QString::fromLatin1(c.expected))
            << c.seconds << " mode " << c.mode;
    EXPECT_EQ(ElapseTimer().Elapsed(QStringLiteral("not a date"), 4), QString());
}
