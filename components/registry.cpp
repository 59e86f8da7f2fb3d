/*
 * Holds one process-wide table of ordered faults, keyed by lower-case ProgID so that any casing
 * finds the same entry. Setting None erases the entry, so a missing one means no fault.
 */
#include "components/registry.h"

#include <map>

namespace components {

namespace {
std::map<QString, Fault> &faults()
{
    static std::map<QString, Fault> table;
    return table;
}
} // namespace

void SetFault(const QString &progId, Fault fault)
{
    if (fault == Fault::None)
        faults().erase(progId.toLower());
    else
        faults()[progId.toLower()] = fault;
}

Fault FaultOf(const QString &progId)
{
    const auto it = faults().find(progId.toLower());
    return it == faults().end() ? Fault::None : it->second;
}

void ClearFaults()
{
    faults().clear();
}

bool ConnectAllowed(const QString &progId)
{
    switch (FaultOf(progId)) {
    case Fault::ConnectReturnsFalse:
        return false;
    case Fault::ConnectRaises:
        throw ComponentError(ErrConnectFailed,
                             progId + QStringLiteral(": the connection could not be used."));
    // CreateFails also lands here and answers true, since CreateObject is what acts on it.
    default:
        return true;
    }
}

} // namespace components
