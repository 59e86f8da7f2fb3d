// The README's first walk, as its words say: the radiologist 3001 finds
// patient Miranda's X-ray requests (8200001 to 8200004) by her surname with
// "XR" and "All Date" ticked, and, without "All Date", from the day the
// README names as her oldest request's; from the day after, her oldest is
// not listed.
#include "startup_fixture.h"

#include "platform/forms/keys.h"
#include "support/documents.h"
#include "support/ui.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include <QRegularExpression>

namespace {

// The day the README's first walk names as her oldest request's.
QDate readmesOldestDay()
{
    const QString text = documents::Text(QLatin1String(documents::Readme)).simplified();
    static const QRegularExpression day(QStringLiteral(
        "start \"Exam Date Range:\" on or before her oldest request's day, (\\d+ \\w+ \\d{4})"));
    const QRegularExpressionMatch m = day.match(text);
    return m.hasMatch() ? QLocale(QLocale::English).toDate(m.captured(1), QStringLiteral("d MMMM yyyy"))
                        : QDate();
}

} // namespace

TEST_F(StartupTest, TheReadmesFirstWalkFindsMirandasRequestsByHerNameOfEveryDateOrFromTheDayItNames)
{
    const QDate oldest = readmesOldestDay();
    ASSERT_TRUE(oldest.isValid()) << "the README's first walk names no day to start the range on";
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ui::Click(main.cmdMain(0));
    frmStatusPatientList &list = frmStatusPatientList::Default();
    ASSERT_TRUE(list.isVisible());
    for (int i = 1; i <= 11; ++i)
        if (list.chkRevenues(i)->Visible() &&
            (list.chkRevenues(i)->Value() == 1) != (list.chkRevenues(i)->Tag == QLatin1String("XR")))
            ui::Click(list.chkRevenues(i));
    ui::Type(list.txtSearch, "Miranda");
    const auto listed = [&] {
        ui::Press(list.txtSearch, platform::vbKeyF5);
        QStringList requests;
        for (int r = 1; r < list.grdRequest->Rows(); ++r)
            if (list.grdRequest->TextMatrix(r, worklist::ColPatientName)
                    .startsWith(QLatin1String("Miranda, Joy")))
                requests << list.grdRequest->TextMatrix(r, worklist::ColAccession);
        requests.sort();
        return requests;
    };
    const QStringList all{"8200001", "8200002", "8200003", "8200004"};

    if (list.chkAllDates->Value() != 1) ui::Click(list.chkAllDates);
    EXPECT_EQ(listed(), all);

    ui::Click(list.chkAllDates);
    ASSERT_EQ(list.chkAllDates->Value(), 0);
    list.dtSearchStartDate->SetValue(QDateTime(oldest, QTime(0, 0)));
    EXPECT_EQ(listed(), all);
    list.dtSearchStartDate->SetValue(QDateTime(oldest.addDays(1), QTime(0, 0)));
    EXPECT_EQ(listed(), QStringList({"8200001", "8200002", "8200003"}));
}
