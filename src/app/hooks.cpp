#include "app/hooks.h"

#include "app/errors.h"
#include "app/frmregfingerprint.h"
#include "common/pickers.h"
#include "common/rights.h"
#include "common/stockcard.h"
#include "lookups/frmlistprevpatients.h"
#include "lookups/frmpatientfiles.h"
#include "lookups/frmradiologist.h"
#include "lookups/frmrequestmaster.h"
#include "platform/dialogs.h"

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

    // The first step of the result and request inquiries.
    common::SetRequestMasterPicker([](QString *criteria, const QString &caption) {
        auto &w = frmRequestMaster::Default();
        if (criteria) w.SearchCriteria = *criteria;
        w.SetCaption(caption);
        w.Show(platform::vbModal);
        if (criteria) *criteria = w.SearchCriteria;
        return common::RequestMasterChoice{w.Valid, w.ResultCode, w.RecordName, w.RadCode};
    });
    // Its second step: the patient's results or requests.
    lookups::InstallPatientFilePickers();
}

} // namespace app
