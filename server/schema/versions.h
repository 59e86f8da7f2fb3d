#pragma once
// What the server says of a database whose schema is newer than the
// program's: a newer release upgraded it, and this program does not know
// what that release's files made of it, so it does not open it (on the
// embedded server and on the department's PostgreSQL server alike).

#include <QString>

namespace server::schema {

// "The database RADIOLOGY of the data folder /home/ana/radiology was upgraded
// by a newer release of the program (schema 300; this program knows up to
// 255). Nothing was changed. Start the newer release (radiology 300 or
// later; this workstation has radiology 255), or install it on this
// workstation." `where` names the folder or the server ("the data folder
// /home/ana/radiology", "the server db1:5432/radiology"); `needs` and `has`
// are the releases by their highest schema files (schema::releaseName): the
// highest the database records, and the highest this program knows.
QString aheadMessage(const QString &database, const QString &where, qlonglong recorded, qlonglong known,
                     qlonglong needs, qlonglong has);

} // namespace server::schema
