#include "components/inhouse.h"

#include "components/currentuser.h"
#include "components/registry.h"

namespace {
bool usable(platform::Connection &connection) { return connection.State() != 0; }
} // namespace

namespace Jurrow {
bool clsListDrugs::InitConnection(platform::Connection &connection)
{
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    connection_ = &connection;
    return true;
}
} // namespace Jurrow

namespace Nerrit {
bool clsDrug::InitConnect(platform::Connection &connection)
{
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    connection_ = &connection;
    return true;
}
} // namespace Nerrit

namespace Pondel {
bool clsPatientSearch::InitConnection(platform::Connection &connection, const QString &serverName)
{
    (void)serverName;
    if (!components::ConnectAllowed(QString::fromLatin1(ProgID)) || !usable(connection)) return false;
    connection_ = &connection;
    return true;
}
} // namespace Pondel

namespace Lensik {
void clsInventory::setconnection(std::shared_ptr<KESTRA_User::clsCurrentUser> user) { user_ = std::move(user); }
} // namespace Lensik
