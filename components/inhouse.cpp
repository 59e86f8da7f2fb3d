#include "components/inhouse.h"

#include "components/currentuser.h"
#include "components/inventory_window.h"
#include "components/registry.h"

#include "common/session.h"

namespace {
bool usable(platform::Connection &connection)
{
    return connection.State() != 0;
}
} // namespace

namespace Jurrow {
platform::Connection &clsListDrugs::connection() const
{
    return common::Db();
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
    return common::Db();
}

bool clsDrug::InitConnect(platform::Connection &connection)
{
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    return true;
}
} // namespace Nerrit

namespace Pondel {
platform::Connection &clsPatientSearch::connection() const
{
    return common::Db();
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
