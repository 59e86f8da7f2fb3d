#include "setup/frmdefaultradio_rules.h"

#include "setup/statements.h"

#include "common/server_refusals.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace setup {

void SaveDefaultRadiologist(const QString &revenueId, const DefaultRadiologist &d, const QString &employee,
                            const QString &sectionForm)
{
    const QString update =
        sql::UpdateDefaultRadiologist(revenueId, d.code, d.lastName, d.firstName, d.middleName);
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        if (common::Run(update) == 0) {
            try {
                common::Run(
                    sql::InsertDefaultRadiologist(revenueId, d.code, d.lastName, d.firstName, d.middleName));
            } catch (const platform::DbError &e) {
                // Another workstation made the section's row at the same
                // moment (the table keeps one a section): this save changes
                // it, as it changes a row found, and the later save stands.
                if (!common::StoredOnceAlready(e)) throw;
                common::Run(update);
            }
        }
        common::Run(sql::LogUserUpdate(employee, sectionForm, QStringLiteral("SAVE DEFAULT RADIOLOGIST")));
        transaction.Commit();
    });
}

void SetDefaultRadiologistTexts(const DefaultRadiologist &d)
{
    using common::Prog;
    Prog.DefaultRadiologistText =
        d.code + QStringLiteral(" - ") + d.lastName + QStringLiteral(", ") + d.firstName;
    Prog.DefaultRadiologistCode = d.code.trimmed();
    Prog.DefaultRadiologistName = d.firstName.trimmed() + QLatin1Char(' ') + d.lastName.trimmed();
}

} // namespace setup
