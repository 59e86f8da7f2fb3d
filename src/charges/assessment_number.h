#pragma once
// Assessment numbers: the section's code followed by the assessment counter,
// drawn on the caller's connection inside its transaction, skipping a number
// an assessment line already carries. Shared with the cash assessment.

#include <QString>

namespace platform {
class Connection;
}

namespace charges {

QString DrawAssessmentNumber(platform::Connection &db, const QString &section);

} // namespace charges
