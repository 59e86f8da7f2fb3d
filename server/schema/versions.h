#pragma once
// What the server says of a database whose schema is newer than the
// program's: a newer release upgraded it, and this program does not know
// what that release's files made of it, so it does not open it (on the
// embedded server and on the department's PostgreSQL server alike).

#include <QString>

namespace server::schema {

// "The database RADIOLOGY was upgraded by a newer release of the program
// (schema 300; this program knows up to 255). Start the newer release."
QString aheadMessage(const QString &database, qlonglong recorded, qlonglong known);

} // namespace server::schema
