/*
 * Passes this record itself to the shared doctor look-up, which is set up here for radiologists.
 */
#include "templates/clsinterpretation.h"

#include "lookups/statements.h"

namespace templates {

bool clsInterpretation::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({lookups::sql::Radiologists, "1", "2", "0", "1", "Radiologists", "DoctorID"},
                                 Criteria, *this);
}

} // namespace templates
