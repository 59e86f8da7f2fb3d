/*
 * Checks a section's entry for missing text and for a revenue code already listed, then writes the
 * section and, if asked, its department-code stamp in one transaction that is run again after a
 * rollback.
 */
#include "setup/frmrevenuesetting_rules.h"

#include "setup/statements.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace setup {

std::optional<int> FirstMissingSectionField(const SectionEntry &entry)
{
    const QString *required[] = {&entry.description, &entry.revenueId, &entry.form, &entry.suffix};
    for (int i = 0; i < 4; ++i)
        if (required[i]->trimmed().isEmpty()) return i;
    return std::nullopt;
}

bool IsRevenueListed(const QStringList &listedRevenueIds, const QString &revenueId)
{
    // Trimming covers the wanted code alone: " CT " finds "CT", while a listed "CT " is not
    // matched by it.
    const QString wanted = revenueId.trimmed();
    for (const QString &listed : listedRevenueIds)
        if (listed == wanted) return true;
    return false;
}

void SaveSection(const SectionEntry &e, bool stampDepartmentCode)
{
    // Capitals are made once, ahead of the repeated block, so the section row and the stamp carry
    // the same code.
    const QString revenueId = e.revenueId.toUpper();
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(
            sql::SaveRevenue({e.typeId, e.description, revenueId, e.form.toUpper(), e.deptId, e.sectionName,
                              e.suffix.toUpper(), e.active ? QStringLiteral("1") : QStringLiteral("0"),
                              e.common ? QStringLiteral("1") : QStringLiteral("0"), e.locationId}));
        if (stampDepartmentCode) common::Run(sql::StampRevenueDepartmentCode(revenueId));
        transaction.Commit();
    });
}

} // namespace setup
