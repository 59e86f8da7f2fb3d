#include "app/hooks.h"

#include "app/errors.h"
#include "app/frmregfingerprint.h"
#include "common/rights.h"
#include "common/stockcard.h"
#include "lookups/frmlistprevpatients.h"
#include "lookups/frmradiologist.h"
#include "platform/report/report_window.h"
#include "reports/report_window.h"
#include "requests/services.h"
#include "worklist/frmscheduling.h"

#include <memory>

namespace app {

void InstallProgramHooks()
{
    // An error no window traps names its kind as the program knows it.
    InstallErrorKinds();

    // The saving windows that ask for an administrator's second log-in.
    frmRegFingerPrint::AuthorizeAdministrator = [] { return ModFunc::AuthorizeAdministrator(); };
    frmRadiologist::AuthorizeAdministrator = [] { return ModFunc::AuthorizeAdministrator(); };

    // The previous-patient list of the shared procedure class.
    lookups::InstallPreviousPatientPicker();

    // Stock cards are posted as rows of the inventory's stock-card table.
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());

    // The report helpers show reports in the report viewer window.
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);

    // The request windows' "Schedule Exam" opens the scheduling window.
    requests::Services().scheduleExam = [](const requests::ScheduleHandOver &handOver) {
        worklist::OpenSchedulingForRequest(handOver);
    };
}

} // namespace app
