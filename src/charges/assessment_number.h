#pragma once
// Assessment numbers: the section's code followed by the assessment counter,
// skipping a number an assessment line already carries. Drawn on the
// caller's connection before the save's transaction begins (in a short
// transaction of its own), so that no save holds the counter to its commit;
// a number whose save then fails is spent. Shared with the cash assessment.

#include <QString>

namespace platform {
class Connection;
}

namespace charges {

QString DrawAssessmentNumber(platform::Connection &db, const QString &section);

} // namespace charges
