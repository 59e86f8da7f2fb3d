/*
 * Saves a back-log receipt and its audit row in one transaction, and composes the user and text
 * that the audit row carries. The caller puts the result of BackLogAuditUser into the entry before
 * saving.
 */
#include "cashier/backlog_rules.h"

#include "cashier/statements.h"

#include "common/save_mark.h"
#include "common/session.h"

namespace cashier {

QString BackLogAuditUser(bool setupLoginId, const QString &authorizedEmployee, const QString &loggedInUser)
{
    // A name of blanks counts as nobody having passed the gate.
    if (setupLoginId && !authorizedEmployee.trimmed().isEmpty()) return authorizedEmployee;
    return loggedInUser;
}

QString BackLogAuditText(const QString &chargeSlip)
{
    return QStringLiteral("Back Log entry. Chargeslip : ") + chargeSlip;
}

void SaveBackLog(const BackLogEntry &entry)
{
    common::SaveMarked(QStringLiteral("back entry"), [&](common::SaveMark &mark) {
        platform::Transaction transaction(common::Db());
        // Written inside the transaction, ahead of the commit, so that the mark shares the
        // receipt's fate.
        mark.Write(entry.chargeSlip.trimmed());
        common::Run(sql::BackEntry(entry.chargeSlip.trimmed(), entry.orNumber.trimmed()));
        common::Run(
            sql::LogUserUpdate(entry.auditUser, entry.sectionForm, BackLogAuditText(entry.chargeSlip)));
        transaction.Commit();
    });
}

} // namespace cashier
