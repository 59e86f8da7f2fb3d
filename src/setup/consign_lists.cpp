/*
 * Describes two consignment lists as data and runs the same check and insert for both. Each
 * ConsignList carries the statement builders, captions, widths and flags that its window and the
 * functions here read. An add goes through one transaction, and a refusal because the code is
 * already stored becomes a plain false.
 */
#include "setup/consign_lists.h"

#include "setup/statements.h"

#include "common/server_refusals.h"
#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace setup {

const ConsignList &GeneralConsignList()
{
    // Built on the first call and kept for the whole run, so callers may hold the returned
    // reference.
    static const ConsignList list{"Inventory Add Consignment",
                                  "Description:",
                                  sql::ConsignItem,
                                  sql::ConsignList,
                                  {2100, 3500},
                                  false,
                                  false};
    return list;
}

const ConsignList &CathLabConsignList()
{
    static const ConsignList list{"Add Consignment Items",
                                  "Supplier:",
                                  sql::CathLabConsignItem,
                                  sql::CathLabConsignList,
                                  {2100, 3500, 3500},
                                  true,
                                  true};
    return list;
}

bool ConsignItemExists(const ConsignList &list, const QString &itemCode)
{
    // Trimmed in the same way as in AddConsignItem, so the check and the insert look at the same
    // code.
    platform::Recordset rs = common::Open(list.exists(itemCode.trimmed()));
    return !rs.Eof();
}

bool AddConsignItem(const ConsignList &list, const QString &itemCode, const QString &second,
                    const QString &employee)
{
    return AddConsignItem(common::Db(), list, itemCode, second, employee);
}

bool AddConsignItem(platform::Connection &db, const ConsignList &list, const QString &itemCode,
                    const QString &second, const QString &employee)
{
    const QString code = itemCode.trimmed();
    try {
        // The transaction is opened inside the lambda so that a repeated run starts with a fresh
        // one.
        platform::RunAgainWhenRolledBack(
            [&] {
                platform::Transaction transaction(db);
                if (list.supplier)
                    db.Execute(sql::AddCathLabConsignItem(code, second.trimmed().toUpper(), employee));
                else
                    db.Execute(sql::AddConsignItem(code, second.trimmed()));
                transaction.Commit();
            },
            &db);
    } catch (const platform::DbError &e) {
        // Catches the case ConsignItemExists cannot: a code stored after that check. Other
        // database errors go on to the caller.
        if (common::StoredOnceAlready(e)) return false;
        throw;
    }
    return true;
}

} // namespace setup
