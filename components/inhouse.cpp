#include "components/inhouse.h"

#include "components/currentuser.h"
#include "components/druglist_window.h"
#include "components/inventory_window.h"
#include "components/registry.h"

#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/session/session.h"

namespace {
bool usable(platform::Connection &connection)
{
    return connection.State() != 0;
}
} // namespace

namespace Jurrow {
platform::Connection &clsListDrugs::connection() const
{
    return platform::Db();
}

bool clsListDrugs::InitConnection(platform::Connection &connection)
{
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    return true;
}

QString clsListDrugs::ShowList(QString &criteria, bool showAll, QString &location)
{
    (void)showAll;
    frmListDrugs &list = frmListDrugs::Default();
    list.Prepare(ListTitle, criteria, location);
    list.Show(platform::vbModal);
    const QString picked = list.Picked();
    list.Unload();
    return picked;
}
} // namespace Jurrow

namespace Nerrit {
platform::Connection &clsDrug::connection() const
{
    return platform::Db();
}

bool clsDrug::InitConnect(platform::Connection &connection)
{
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    return true;
}

bool clsDrugObject::SearchDrug(long itemNumber, int kind, QString *admissionNumber)
{
    (void)admissionNumber;
    current_ = DrugItem{};
    const auto money = [](const platform::Recordset &rs, const char *column) {
        return platform::Currency::parse(rs.Text(QString::fromLatin1(column)).trimmed())
            .value_or(platform::Currency{});
    };
    platform::Recordset rs = platform::Db().Execute(
        QStringLiteral("SELECT m.ItemID, m.ItemName, ISNULL(m.Unrestricted, '0') AS Unrestricted, "
                       "ISNULL(m.SellingPrice, 0) AS SellingPrice, ISNULL(m.Inactive, 0) AS Inactive, "
                       "ISNULL(m.SellingPriceIn, ISNULL(m.SellingPrice, 0)) AS SellingPriceIn, "
                       "ISNULL(m.SellingPriceOut, ISNULL(m.SellingPrice, 0)) AS SellingPriceOut, "
                       "ISNULL((SELECT i.OnHand FROM INVENTORY..tbinvent i WHERE i.ItemID = m.ItemID AND "
                       "i.LocationID = ") +
        platform::SqlLiteral(QString::number(kind)) +
        QStringLiteral("), 0) AS OnHand FROM INVENTORY..tbinvmaster m WHERE m.ItemID = ") +
        platform::SqlLiteral(QString::number(itemNumber)));
    if (rs.Eof()) return false;
    current_.ItemID = rs.Text(QStringLiteral("ItemID")).trimmed();
    current_.ItemName = rs.Text(QStringLiteral("ItemName")).trimmed();
    current_.Unrestricted = rs.Text(QStringLiteral("Unrestricted")).trimmed() == QLatin1String("1");
    current_.Status = rs.Text(QStringLiteral("Inactive")).trimmed() == QLatin1String("True") ||
                      rs.Text(QStringLiteral("Inactive")).trimmed() == QLatin1String("1");
    current_.SellingPrice = money(rs, "SellingPrice");
    current_.SellingPriceIn = money(rs, "SellingPriceIn");
    current_.SellingPriceOut = money(rs, "SellingPriceOut");
    current_.StockOnHand = rs.Text(QStringLiteral("OnHand")).trimmed();
    return true;
}
} // namespace Nerrit

namespace Pondel {
platform::Connection &clsPatientSearch::connection() const
{
    return platform::Db();
}

bool clsPatientSearch::InitConnection(platform::Connection &connection, const QString &serverName)
{
    (void)serverName;
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    return true;
}
} // namespace Pondel

namespace Lensik {
void clsInventory::setconnection(std::shared_ptr<KESTRA_User::clsCurrentUser> user)
{
    user_ = std::move(user);
}

void clsInventory::Adjust()
{
    frmPhysicalCount::Default().Show(platform::vbModal);
}
} // namespace Lensik

namespace KESTRAClasses {
namespace {
// How the component reads the values handed with a report file: the value
// that titles its window (-1: none, the file's name does), the first value
// that goes to the report's first field, and whether it prints.
struct MainReportLayout {
    const char *file; // nullptr: any other file
    int titleAt;
    int firstField;
    bool print;
};
const MainReportLayout mainReportLayouts[] = {
    // title, an option, then the fields
    {"InventoryReportWithPName.rpt", 0, 2, false},
    // a formula, the database, then the fields
    {"ProcedureReportPet.rpt", -1, 2, false},
    // results: a formula, a selection and the database, then the fields
    {nullptr, -1, 3, true},
};
} // namespace

void clsKESTRA::OpenMainReport(const QString &reportPath, const QString &formula, const QString &selection,
                               const QString &database, const QString &hospitalName,
                               const QString &hospitalAddress, const QString &userId, const QString &idNum,
                               const QString &age)
{
    OpenMainReport(reportPath, {formula, selection, database, QString(), hospitalName, hospitalAddress,
                                userId, idNum, age});
}

void clsKESTRA::OpenMainReport(const QString &reportPath, const QVariantList &values)
{
    QString path = reportPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString fileName = path.section(QLatin1Char('/'), -1);
    const MainReportLayout *layout = nullptr;
    for (const MainReportLayout &l : mainReportLayouts)
        if (!l.file || fileName.compare(QLatin1String(l.file), Qt::CaseInsensitive) == 0) {
            layout = &l;
            break;
        }
    std::unique_ptr<platform::Report> report = platform::ReportEngine(&platform::Db()).OpenReport(path);
    const QVariantList fields = values.mid(layout->firstField);
    if (layout->print && fields.size() > 2) {
        report->SetHospitalName(fields.at(1).toString());
        report->SetHospitalAddress(fields.at(2).toString());
    }
    for (int i = 0; i < fields.size() && i < report->ParameterFieldCount(); ++i)
        report->ParameterFields(i + 1).SetCurrentValue(fields[i]);
    if (layout->print) {
        report->PrintOut(false, 1);
        return;
    }
    const QString title = layout->titleAt >= 0 && layout->titleAt < values.size()
                              ? values.at(layout->titleAt).toString()
                              : fileName.section(QLatin1Char('.'), 0, 0);
    auto window = platform::NewReportWindow();
    window->Open(*report, {title, QString(), false});
    window->ShowModal();
}
} // namespace KESTRAClasses
