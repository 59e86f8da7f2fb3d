/*
 * Feeds the section settings held in Prog to the shared statement builders and returns their SQL
 * text without running it.
 */
#include "common/request_counts.h"

#include "common/state.h"
#include "common/statements.h"

namespace StoredProcs {

QString PendingRequestsSql()
{
    return common::statements::PendingRequests(common::Prog.SetupUnifiedSections,
                                               common::Prog.CurrentRevenueID);
}

QString PackageRequestsSql()
{
    return common::statements::PackageRequests();
}

} // namespace StoredProcs
