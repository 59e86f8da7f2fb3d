#pragma once
// The program-wide component variables: the current-user component and the
// in-house components created once at start-up and kept until exit.
//
//   components::Program.CurrentUser = components::CreateObject<KESTRA_User::clsCurrentUser>();
//   components::Program.AdminLogin = components::CreateObject<Belcor::clsMain>();

#include "lookups/codesearch_component.h"
#include "components/currentuser.h"
#include "components/inhouse.h"
#include "lookups/radiosearch_component.h"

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

// Releases every component (program end, tests).
inline void ReleaseComponents()
{
    Program = ProgramComponents{};
}

} // namespace components
