#pragma once
// The spelling the schema files declare each column name in.
//
// A department database's tables are created with unquoted names, which
// PostgreSQL keeps in lower case; the program shows the columns of `*` as
// headings, in the spelling the embedded server gives them: the schema
// files' own. Read here from those files (templates instantiated): every
// column a CREATE TABLE or an ALTER TABLE ... ADD declares.

#include <QHash>
#include <QString>

namespace server::pg {

// Lower-case column name -> its declared spelling, over every table of every
// server database (the spelling most tables use where they differ). An empty
// root means the compiled-in files.
QHash<QString, QString> declaredColumnNames(const QString &schemaRoot = {});

} // namespace server::pg
