// The worklist's "Exam Date Range:" as the README has the radiologist set it
// a week back: a click into the month, the day or the year of the date box,
// or a walk to it by the keyboard (Right and Left from part to part, Home
// and End to the first and the last, Tab and Shift+Tab), then digits typed
// (or committed by an input method) change that part of the date, as they
// do when the box is reached by Tab.
#include "startup_fixture.h"

#include "worklist/frmstatuspatientlist.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// Where in the box's text a click puts the caret `position` (characters of
// "MM/dd/yyyy" from the left), in the box's own pixels.
QPoint pointOf(QLineEdit *line, int position)
{
    const int y = line->height() / 2;
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, y)) == position) return {x, y};
    ADD_FAILURE() << "no point of the box puts the caret at " << position;
    return {};
}

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

struct Typing {
    const char *name;
    bool byTab;            // reached by Tab instead of a click
    int position;          // the caret's place the click aims at
    std::vector<Key> walk; // keys pressed then
    const char *digits;
    QDate expected;
    bool committed = false; // the digits committed by an input method
};

} // namespace

TEST_F(StartupTest, TheExamDateRangeTakesDigitsTypedIntoItsDayMonthOrYearReachedByAClickOrAKey)
{
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ui::Click(main.cmdMain(0));
    frmStatusPatientList &list = frmStatusPatientList::Default();
    ASSERT_TRUE(list.isVisible());
    QDateTimeEdit *box = list.dtSearchStartDate->editor();
    QLineEdit *line = box->findChild<QLineEdit *>();
    ASSERT_TRUE(line);

    // From 12/15/2026: "MM/dd/yyyy", the caret between a part's digits.
    const Key right{Qt::Key_Right}, left{Qt::Key_Left}, home{Qt::Key_Home}, end{Qt::Key_End};
    const Key backTab{Qt::Key_Backtab, Qt::ShiftModifier};
    const Typing cases[] = {
        {"the month clicked", false, 1, {}, "11", QDate(2026, 11, 15)},
        {"the day clicked", false, 4, {}, "08", QDate(2026, 12, 8)},
        {"the year clicked", false, 8, {}, "2025", QDate(2025, 12, 15)},
        {"the day clicked after its last digit", false, 5, {}, "8", QDate(2026, 12, 8)},
        {"the month reached by Tab", true, 0, {}, "03", QDate(2026, 3, 15)},
        {"the day reached by Right", true, 0, {right}, "08", QDate(2026, 12, 8)},
        {"the year reached by Right twice", true, 0, {right, right}, "2025", QDate(2025, 12, 15)},
        {"the year reached by End", true, 0, {end}, "2025", QDate(2025, 12, 15)},
        {"the year kept by Right past the end", true, 0, {end, right}, "2025", QDate(2025, 12, 15)},
        {"the day reached by End and Left", true, 0, {end, left}, "08", QDate(2026, 12, 8)},
        {"the month reached by Home", true, 0, {end, home}, "03", QDate(2026, 3, 15)},
        {"the day reached by Shift+Tab", true, 0, {end, backTab}, "08", QDate(2026, 12, 8)},
        {"the day reached by Right from a click into the month", false, 1, {right}, "08", QDate(2026, 12, 8)},
        {"the month reached by Left from a click into the day", false, 4, {left}, "03", QDate(2026, 3, 15)},
        {"the year reached by End, its digits committed", true, 0, {end}, "2025", QDate(2025, 12, 15), true},
    };
    for (const Typing &c : cases) {
        SCOPED_TRACE(c.name);
        list.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        ui::Focus(list.txtSearch);
        if (c.byTab) {
            ui::Focus(list.dtSearchStartDate);
        } else {
            QTest::mouseClick(line, Qt::LeftButton, {}, pointOf(line, c.position));
            ui::Flush();
            ASSERT_EQ(QApplication::focusWidget(), box);
        }
        for (const Key &k : c.walk)
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
        if (c.committed)
            ui::Compose(QApplication::focusWidget(), QString::fromLatin1(c.digits));
        else
            for (const char *d = c.digits; *d; ++d)
                QTest::keyClick(QApplication::focusWidget(), *d);
        ui::Flush();
        EXPECT_EQ(list.dtSearchStartDate->DateTime().date().toString("MM/dd/yyyy"),
                  c.expected.toString("MM/dd/yyyy"));
    }
    list.Unload();
}
