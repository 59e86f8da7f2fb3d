#pragma once
// Waiting for the window manager of a real display (support/on_display): it
// maps, frames and places a window in its own time, later still on a busy
// machine.

#include <QApplication>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <utility>
#include <vector>

namespace ui {

// Returns once every window on the screen has kept its place and frame for
// a fifth of a second (half a second at the least, five at the most).
inline void SettleWindows()
{
    auto places = [] {
        std::vector<std::pair<QRect, QRect>> all;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) all.emplace_back(w->geometry(), w->frameGeometry());
        return all;
    };
    auto last = places();
    int still = 0;
    for (int waited = 0; waited < 5000; waited += 25) {
        QTest::qWait(25);
        const auto now = places();
        still = now == last ? still + 1 : 0;
        last = now;
        if (waited >= 500 && still >= 8) return;
    }
}

} // namespace ui
