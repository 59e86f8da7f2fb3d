/*
 * Writes a doctor's new position and title together with an audit row describing the change. Every
 * text passed to the two statements has its apostrophes turned into backticks first, and both
 * statements share one transaction.
 */
#include "setup/frmchangetitle_rules.h"

#include "setup/statements.h"

#include "common/session.h"
#include "platform/database/database.h"
#include "platform/database/save_runs.h"

namespace setup {

namespace {
// Works on its own copy, so the caller's text keeps its apostrophes.
QString titleBackticked(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}
} // namespace

// The conversion covers the whole sentence, names and values included: a doctor "O'Hara" is logged
// as "O`Hara".
QString TitleChangeRemark(const TitleChange &c)
{
    return titleBackticked(QStringLiteral("Change Doctor`s Title ") + c.doctorName +
                           QStringLiteral(" From ") + c.oldPosition + QStringLiteral(" To ") + c.position +
                           QStringLiteral(" And Doctors Extension Name From ") + c.oldTitle +
                           QStringLiteral(" to ") + c.title + QLatin1Char(' '));
}

void SaveTitleChange(const TitleChange &c, const QString &employee, const QString &sectionForm)
{
    // The whole transaction sits in the lambda, so a run repeated after a rollback issues both
    // statements again. An exception before Commit keeps neither.
    platform::RunAgainWhenRolledBack([&] {
        platform::Transaction transaction(common::Db());
        common::Run(sql::UpdateRadiologistTitle(titleBackticked(c.doctorId), titleBackticked(c.position),
                                                titleBackticked(c.title)));
        common::Run(sql::LogUserUpdate(titleBackticked(employee), titleBackticked(sectionForm),
                                       TitleChangeRemark(c)));
        transaction.Commit();
    });
}

} // namespace setup
