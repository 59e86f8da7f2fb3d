#pragma once
// The program-wide component variables: the current-user component and the
// in-house components created once at start-up and kept until exit.
//
//   components::Program.CurrentUser = components::CreateObject<KESTRA_User::clsCurrentUser>();
//   components::Program.AdminLogin = components::CreateObject<Belcor::clsMain>();

#include "components/codesearch.h"
#include "components/currentuser.h"
#include "components/inhouse.h"
#include "components/radiosearch.h"
#include "components/registry.h"

#include <memory>

namespace components {

struct ProgramComponents {
    std::shared_ptr<KESTRA_User::clsCurrentUser> CurrentUser;

    std::shared_ptr<Jurrow::clsListDrugs> ListDrugs;
    std::shared_ptr<Nerrit::clsDrug> DrugInfo;
    std::shared_ptr<Dunmer::clsRadioSearch> RadioSearch;
    std::shared_ptr<Rasmet::ICDCodeSearch> DiagnosisCodeSearch;
    std::shared_ptr<Belcor::clsMain> AdminLogin;
    std::shared_ptr<Pondel::clsPatientSearch> PatientSearch;
    std::shared_ptr<Sollen::clsCodeSearch> CodeSearch;
    std::shared_ptr<Fasken::clsResultEntry> ResultEntryDll;
    std::shared_ptr<Lensik::clsInventory> InventoryDll;
    std::shared_ptr<KESTRAClasses::clsKESTRA> KestraClasses;
};

inline ProgramComponents Program;

// The code-search component the start-up created, which every window
// searches through. Raises ComponentError 91 when there is none (a start-up
// whose patient search could not take the connection creates none).
inline Sollen::clsCodeSearch &CodeSearchComponent()
{
    if (!Program.CodeSearch)
        throw ComponentError(91, QStringLiteral("Object variable or With block variable not set"));
    return *Program.CodeSearch;
}

// Releases every component (program end, tests).
inline void ReleaseComponents()
{
    Program = ProgramComponents{};
}

} // namespace components
