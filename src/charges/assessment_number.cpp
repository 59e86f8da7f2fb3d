#include "charges/assessment_number.h"

#include "common/messages.h"

namespace charges {

QString DrawAssessmentNumber(platform::Connection &, const QString &)
{
    common::NotBuiltYet("Drawing an assessment number");
}

} // namespace charges
