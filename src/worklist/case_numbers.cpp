#include "worklist/case_numbers.h"

#include "worklist/board_statements.h"

#include "platform/database/database.h"
#include "platform/vb/vb.h"

namespace worklist {

namespace bsql = board_sql;

bool StoreCaseNumber(platform::Connection &db, const QString &table, const QString &number,
                     const QString &period, const QString &requestNum, const QString &code)
{
    platform::Transaction transaction(db);
    const platform::Recordset holder = db.Execute(bsql::CaseNumberHolder(table, number));
    if (!holder.Eof() && !platform::vb::Trim(holder.Text(QStringLiteral("AccessNum"))).isEmpty())
        return false;
    db.Execute(bsql::SaveCaseNumber(table, number, period, requestNum, code));
    transaction.Commit();
    return true;
}

} // namespace worklist
