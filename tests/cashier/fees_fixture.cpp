/*
 * Turns a row number into the mouse events a cashier's hand would cause, scrolling the row into
 * view and clicking its centre on the viewport, and reads a row back as one line of text for
 * comparison.
 */
#include "fees_fixture.h"

#include "platform/forms/commoncontrols.h"

#include <QTest>

namespace {

QPoint feesRowPoint(platform::ListView *list, int row)
{
    // Rows count from 1 and Qt's items from 0, so row 1 is item 0. A missing row is reported as a
    // failure.
    QTreeWidgetItem *item = list->topLevelItem(row - 1);
    EXPECT_NE(item, nullptr) << "no row " << row;
    if (!item) return {};
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

} // namespace

void ClickListRow(platform::ListView *list, int row)
{
    const QPoint at = feesRowPoint(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ui::Flush();
}

void CashFeesTest::clickRow(platform::ListView *list, int row)
{
    ClickListRow(list, row);
}

void CashFeesTest::doubleClickRow(platform::ListView *list, int row)
{
    const QPoint at = feesRowPoint(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ui::Flush();
}

QString CashFeesTest::rowText(platform::ListView *list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->ColumnCount(); ++c)
        cells << list->SubItem(row, c);
    return cells.join(QLatin1Char('|'));
}
