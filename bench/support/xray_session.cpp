/*
 * Sets up and clears the process-wide user session and stock card poster that the code under
 * benchmark works with.
 */
#include "support/xray_session.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"

#include "support/bench_support.h"

#include <memory>

namespace benchsupport {

void OpenXRaySession()
{
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(DemoConnection(), QStringLiteral("1001")));
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    // The section is selected first; the setup is then loaded for the code that
    // Prog.CurrentRevenueID holds.
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(common::Prog.CurrentRevenueID);
}

void CloseXRaySession()
{
    common::SetStockCardPoster({});
    common::SetUserSession({});
}

} // namespace benchsupport
