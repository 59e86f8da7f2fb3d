/*
 * Hands out the program's shared radiology search, or a fallback initialized once on first use.
 */
#include "lookups/radiosearch_component.h"

#include "components/program.h"

namespace Dunmer {

clsRadioSearch &ProgramRadioSearch()
{
    if (auto &search = components::Program.RadioSearch) return *search;
    static clsRadioSearch own;
    if (!own.initialized()) own.Initialize_Classes();
    return own;
}

} // namespace Dunmer
