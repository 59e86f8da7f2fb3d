#include "components/inhouse.h"

#include "components/currentuser.h"
#include "components/inventory_window.h"
#include "components/registry.h"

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
    (void)kind;
    (void)admissionNumber;
    current_ = DrugItem{};
    platform::Recordset rs = platform::Db().Execute(
        QStringLiteral(
            "SELECT ItemID, ItemName, ISNULL(Unrestricted, '0') AS Unrestricted, "
            "ISNULL(SellingPrice, 0) AS SellingPrice FROM INVENTORY..tbinvmaster WHERE ItemID = ") +
        platform::SqlLiteral(QString::number(itemNumber)));
    if (rs.Eof()) return false;
    current_.ItemID = rs.Text(QStringLiteral("ItemID")).trimmed();
    current_.ItemName = rs.Text(QStringLiteral("ItemName")).trimmed();
    current_.Unrestricted = rs.Text(QStringLiteral("Unrestricted")).trimmed() == QLatin1String("1");
    current_.SellingPrice = platform::Currency::parse(rs.Text(QStringLiteral("SellingPrice")).trimmed())
                                .value_or(platform::Currency{});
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
