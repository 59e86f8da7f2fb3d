// The worklist's "Exam Date Range:" as the README has the radiologist set it
// a week back: a click into the month, the day or the year of the date box,
// then digits typed, change that part of the date, as they do when the box
// is reached by Tab.
#include "startup_fixture.h"

#include "worklist/frmstatuspatientlist.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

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

struct Typing {
    const char *name;
    bool byTab;   // reached by Tab instead of a click
    int position; // the caret's place the click aims at
    const char *digits;
    QDate expected;
};

} // namespace

TEST_F(StartupTest, TheExamDateRangeTakesDigitsTypedAfterAClickIntoItsDayMonthOrYear)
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
    const Typing cases[] = {
        {"the month clicked", false, 1, "11", QDate(2026, 11, 15)},
        {"the day clicked", false, 4, "08", QDate(2026, 12, 8)},
        {"the year clicked", false, 8, "2025", QDate(2025, 12, 15)},
        {"the day clicked after its last digit", false, 5, "8", QDate(2026, 12, 8)},
        {"the month reached by Tab", true, 0, "03", QDate(2026, 3, 15)},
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
        for (const char *d = c.digits; *d; ++d)
            QTest::keyClick(QApplication::focusWidget(), *d);
        ui::Flush();
        EXPECT_EQ(list.dtSearchStartDate->DateTime().date(), c.expected);
    }
    list.Unload();
}
