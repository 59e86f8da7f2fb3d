#include "worklist/case_numbers.h"

#include "common/save_mark.h"

#include "worklist/board_statements.h"

#include "platform/database/database.h"
#include "platform/vb/vb.h"

namespace worklist {

namespace bsql = board_sql;

// The server's error for a value a unique index already holds.
constexpr long DuplicateKey = 2627;

bool StoreCaseNumber(platform::Connection &db, const QString &table, const QString &number,
                     const QString &period, const QString &requestNum, const QString &code)
{
    bool stored = false;
    common::SaveMarked(QStringLiteral("case number"), [&](common::SaveMark &mark) {
        stored = false; // a try the server rolled back kept nothing
        platform::Transaction transaction(db);
        const platform::Recordset holder = db.Execute(bsql::CaseNumberHolder(table, number));
        if (!holder.Eof() && !platform::vb::Trim(holder.Text(QStringLiteral("AccessNum"))).isEmpty()) return;
        mark.Write(db, number);
        try {
            db.Execute(bsql::SaveCaseNumber(table, number, period, requestNum, code));
        } catch (const platform::DbError &e) {
            // On the department server the reading above does not wait for
            // a save of the same number under way at another workstation:
            // the section's index of case numbers refuses the second of them.
            if (e.Number() == DuplicateKey) return;
            throw;
        }
        stored = true;
        transaction.Commit();
    });
    return stored;
}

} // namespace worklist
