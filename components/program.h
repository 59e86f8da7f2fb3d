#pragma once
// The program-wide component variables: the current-user component and the
// in-house components created once at start-up and kept until exit.
//
//   components::Program.CurrentUser = components::CreateObject<KESTRA_User::clsCurrentUser>();
//   components::Program.AdminLogin = components::CreateObject<Belcor::clsMain>();

#include "components/currentuser.h"
#include "components/inhouse.h"

#include <memory>

// The code-search and radiology-search components are the program's own
// look-ups under a component's name (lookups/codesearch_component.h,
// lookups/radiosearch_component.h): the program creates them, this only
// holds them.
namespace Sollen {
class clsCodeSearch;
}
namespace Dunmer {
class clsRadioSearch;
}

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
// The current user, by the name the main window's code gives it.
inline auto &CurrentUser = Program.CurrentUser;

// Releases every component (program end, tests).
inline void ReleaseComponents()
{
    Program = ProgramComponents{};
}

} // namespace components
