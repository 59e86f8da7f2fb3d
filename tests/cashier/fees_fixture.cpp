#include "fees_fixture.h"

#include "components/currentuser.h"
#include "components/logindialog.h"
#include "platform/forms/commoncontrols.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/report_window.h"
#include "support/noon_department.h"
#include "support/program_fixture.h"

#include <QTest>

void CashFeesTest::SetUpTestSuite()
{
    noondemo::startSuite();
}

void CashFeesTest::TearDownTestSuite()
{
    noondemo::endSuite();
}

void CashFeesTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    noondemo::copyFor(data.path(), db);
    if (HasFatalFailure()) return;
    frmMain::SetProgramEnd([] {});
}

void CashFeesTest::TearDown()
{
    FormsTest::TearDown();
    ResetProgram();
    db.reset();
}

frmMain &CashFeesTest::start()
{
    dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, QStringLiteral("1001"));
        ui::Type(w.txtPassword, QStringLiteral("admin"));
        ui::Click(w.cmdOK);
    });
    frmMain &main = frmMain::Default();
    main.Show();
    ui::Flush();
    return main;
}

void CashFeesTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString CashFeesTest::scalar(const QString &sql)
{
    auto rs = db->Execute(sql);
    return rs.Eof() ? QString() : rs.Text(0);
}

namespace {

QPoint feesRowPoint(platform::ListView *list, int row)
{
    QTreeWidgetItem *item = list->topLevelItem(row - 1);
    EXPECT_NE(item, nullptr) << "no row " << row;
    if (!item) return {};
    list->scrollToItem(item);
    return list->visualItemRect(item).center();
}

} // namespace

void CashFeesTest::clickRow(platform::ListView *list, int row)
{
    const QPoint at = feesRowPoint(list, row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ui::Flush();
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
