/*
 * Implements the start-up components: connection checks, the supply pick list, the item search,
 * the way into stock adjustment, and report output. The checks only answer yes or no and keep
 * nothing of the connection passed in; the item search and the reports use platform::Db() as it is
 * at the time of the call. Report output follows a table: the file name selects an entry, which
 * says what each caller value is used for and whether the report is printed or shown.
 */
#include "components/inhouse.h"

#include "components/currentuser.h"
#include "components/druglist_window.h"
#include "components/inventory_window.h"
#include "components/registry.h"

#include "platform/report/report.h"
#include "platform/report/report_window.h"
#include "platform/session/session.h"

#include <QFileInfo>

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

// Asks ConnectAllowed for this ProgID first, then whether the connection is open; either refusal
// gives false. The argument is not stored, so connection() does not depend on it.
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
    // Read before Unload, since the pick is held by the window itself.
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
    // Cleared ahead of the query, so the old item is gone even when Execute raises an error.
    current_ = DrugItem{};
    const auto money = [](const platform::Recordset &rs, const char *column) {
        return platform::Currency::parse(rs.Text(QString::fromLatin1(column)).trimmed())
            .value_or(platform::Currency{});
    };
    // The admitted and out-patient prices fall back to SellingPrice, then to 0: with SellingPrice
    // 12.50 and a null SellingPriceIn, SellingPriceIn reads 12.50. The stock is a subquery inside
    // ISNULL, so an item with no row at the location still comes back, with OnHand 0, where an
    // inner join would drop it.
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
    // Either text, True or 1, marks the item inactive; the query turned a null into 0, which means
    // active.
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

// The count posted from this window goes through platform::Db(), not through the user kept by
// setconnection.
void clsInventory::Adjust()
{
    frmPhysicalCount::Default().Show(platform::vbModal);
}
} // namespace Lensik

namespace KESTRAClasses {

const std::vector<MainReportUse> &MainReportUses()
{
    static const std::vector<MainReportUse> uses = {
        // A result printed by the component: "", "", database, hospital
        // name, address, user, admission number, age.
        {QStringLiteral("RadioResult.rpt"), {-1, 3, 4, 5, 6, 7}, 3, 4, false, -1, -1},
        // The detailed inventory: caption, group tree, hospital name,
        // address, section, from, to, section.
        {QStringLiteral("InventoryReportWithPName.rpt"), {2, 3, 4, 5, 6, 7}, 2, 3, true, 0, 1},
        // PET-CT procedures: caption, database, from, to, section.
        {QStringLiteral("ProcedureReportPet.rpt"), {2, 3, 4}, -1, -1, true, 0, -1},
    };
    return uses;
}

const MainReportUse &MainReportUseOf(const QString &reportPath)
{
    QString name = reportPath;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    for (const MainReportUse &use : MainReportUses())
        if (use.file.compare(name, Qt::CaseInsensitive) == 0) return use;
    static const MainReportUse other{QString(), {}, -1, -1, true, -1, -1};
    return other;
}

void clsKESTRA::OpenMainReport(const QString &reportPath, const QVariantList &values)
{
    const MainReportUse &use = MainReportUseOf(reportPath);
    // A position of -1 or past the end gives an empty QVariant, so a short value list leaves
    // blanks instead of reading out of range.
    auto value = [&values](int at) { return at >= 0 && at < values.size() ? values.at(at) : QVariant(); };
    auto text = [&value](int at) { return value(at).toString(); };
    QString path = reportPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    std::unique_ptr<platform::Report> report = platform::ReportEngine(&platform::Db()).OpenReport(path);
    report->SetHospitalName(text(use.hospitalName));
    report->SetHospitalAddress(text(use.hospitalAddress));
    QVariantList fields;
    // For RadioResult.rpt the fields become an empty text followed by values 3 to 7; values 3 and
    // 4 also serve as hospital name and address.
    if (use.file.isEmpty())
        fields = values;
    else
        for (int at : use.fields)
            fields << (at < 0 ? QVariant(QString()) : value(at));
    // Stops at the shorter of the two counts: surplus values are dropped and surplus parameters
    // stay unset. Parameter fields are numbered from 1, the list from 0.
    for (int i = 0; i < fields.size() && i < report->ParameterFieldCount(); ++i)
        report->ParameterFields(i + 1).SetCurrentValue(fields.at(i));
    if (!use.viewer) {
        report->PrintOut(false, 1);
        return;
    }
    platform::ReportWindowSettings settings;
    // Without a caption value, Census.rpt is shown under the caption Census.
    settings.caption = text(use.caption).isEmpty() ? QFileInfo(path).completeBaseName() : text(use.caption);
    settings.groupTree = use.groupTree >= 0 && value(use.groupTree).toBool();
    auto window = platform::NewReportWindow();
    window->Open(*report, settings);
    window->ShowModal();
}
} // namespace KESTRAClasses
