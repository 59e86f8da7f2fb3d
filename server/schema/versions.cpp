#include "server/schema/versions.h"

namespace server::schema {

QString aheadMessage(const QString &database, qlonglong recorded, qlonglong known)
{
    return QStringLiteral("The database %1 was upgraded by a newer release of the program (schema %2; this "
                          "program knows up to %3). Start the newer release.")
        .arg(database)
        .arg(recorded)
        .arg(known);
}

} // namespace server::schema
