/*
 * Starts the program with X-ray as its current section, works the notice list with mouse clicks
 * and reads back what was stored. A test calls startInXRay first and picks an admission from
 * within its dialog steps: the row is found by admission number, clicked, checked and then
 * confirmed with Select. Clearances and audit rows pass through one reader that turns a result
 * into a single string.
 */
#include "discharge_fixture.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "components/logindialog.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/report_window.h"
#include "support/noon_department.h"
#include "support/program_fixture.h"

#include <QTest>

frmMain &DischargeTest::startInXRay()
{
    frmMain &main = start();
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    return main;
}

// Rows count from 1, which leaves 0 free to mean that the admission is not listed.
int DischargeTest::rowOf(frmDischargeNotice &w, const QString &idNum)
{
    for (int i = 1; i <= w.lvwRequest->Count(); ++i)
        if (w.lvwRequest->SubItem(i, 2) == idNum) return i;
    return 0;
}

void DischargeTest::clickRow(frmDischargeNotice &w, const QString &idNum, bool twice)
{
    const int row = rowOf(w, idNum);
    ASSERT_GT(row, 0) << idNum.toStdString();
    platform::ListView &list = *w.lvwRequest;
    // The list counts from 1 and Qt's items from 0, so row 3 is item 2.
    QTreeWidgetItem *item = list.topLevelItem(row - 1);
    // The click goes to a point of the viewport, so a row scrolled out of sight would be missed.
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ui::Flush();
}

void DischargeTest::pick(frmDischargeNotice &w, const QString &idNum)
{
    clickRow(w, idNum);
    // Makes sure the click reached the wanted row before Select acts on it.
    ASSERT_EQ(w.lvwRequest->SubItem(w.lvwRequest->SelectedItem(), 2), idNum);
    ui::Click(w.cmdSelect);
}

QString DischargeTest::rows(const QString &sql)
{
    QStringList out;
    for (auto rs = db->Execute(sql); !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        // A null reads as a dash, which keeps it apart from an empty text; a result without rows
        // gives "".
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << (rs.IsNull(i) ? QStringLiteral("-") : rs.Text(i));
        out << fields.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

QString DischargeTest::clearance(const QString &idNum, const QString &section)
{
    return rows(
        QStringLiteral("SELECT RecordStatus, ClearedBy, ClearRemarks FROM RADIOLOGY..tbRadioClearance "
                       "WHERE IDNum = '%1' AND RevenueID = '%2'")
            .arg(idNum, section));
}

QString DischargeTest::clearanceAudits()
{
    return rows(QStringLiteral("SELECT EmployeeID, Module, Activity FROM BUILD_FILE..tbUserLog WHERE "
                               "Activity LIKE 'SAVE CLEARANCE%' ORDER BY LogID DESC"));
}
