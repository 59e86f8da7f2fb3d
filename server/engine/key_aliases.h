#pragma once
// Codes a transaction issued to rows its client named otherwise: a new exam
// saved as "NEW" is filed under the code the save draws, and the client's
// later statements of the same save still name it "NEW". The session keeps
// the transaction's aliases and reads each statement the client sends with
// them, until the transaction ends.

#include <QString>

#include <vector>

namespace server {

struct KeyAlias {
    QString table;  // the table's own name ("tbBillExamListing"), any letter case
    QString column; // the key column the statements compare ("ItemID")
    QString alias;  // what the client calls the row ("NEW")
    QString value;  // the code the row was filed under ("XR011")
};

// `tsql` with each comparison "<column> = '<alias>'" of a statement naming
// the alias's table read as naming its value; unchanged without aliases.
QString withKeyAliases(const QString &tsql, const std::vector<KeyAlias> &aliases);

} // namespace server
