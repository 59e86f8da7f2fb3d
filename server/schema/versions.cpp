/*
 * Fills the six numbered places of one fixed text from its arguments; it opens no database and
 * compares no schemas itself, so the caller decides when the message applies.
 */
#include "server/schema/versions.h"

namespace server::schema {

QString aheadMessage(const QString &database, const QString &where, qlonglong recorded, qlonglong known,
                     qlonglong needs, qlonglong has)
{
    // Each number takes the lowest marker still open, so these calls must keep the order %3 to %6.
    return QStringLiteral("The database %1 of %2 was upgraded by a newer release of the program (schema %3; "
                          "this program knows up to %4). Nothing was changed. Start the newer release "
                          "(radiology %5 or later; this workstation has radiology %6), or install it on this "
                          "workstation.")
        .arg(database, where)
        .arg(recorded)
        .arg(known)
        .arg(needs)
        .arg(has);
}

} // namespace server::schema
