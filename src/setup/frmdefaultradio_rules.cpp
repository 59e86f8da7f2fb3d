#include "setup/frmdefaultradio_rules.h"

#include "setup/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "platform/database/database.h"

namespace setup {

void SaveDefaultRadiologist(const QString &revenueId, const DefaultRadiologist &d, const QString &employee,
                            const QString &sectionForm)
{
    platform::Transaction transaction(common::Db());
    if (common::Run(
            sql::UpdateDefaultRadiologist(revenueId, d.code, d.lastName, d.firstName, d.middleName)) == 0)
        common::Run(sql::InsertDefaultRadiologist(revenueId, d.code, d.lastName, d.firstName, d.middleName));
    common::Run(sql::LogUserUpdate(employee, sectionForm, QStringLiteral("SAVE DEFAULT RADIOLOGIST")));
    transaction.Commit();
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
