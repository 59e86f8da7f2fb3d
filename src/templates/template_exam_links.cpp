/*
 * Each entry point turns an empty exam name away with a silent false, then hands its built
 * statement and its success wording to runLink, which runs the one and shows the other.
 */
#include "templates/template_exam_links.h"

#include "templates/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/dialogs/dialogs.h"

namespace templates {

namespace {
// A database error is shown here and becomes false, so callers need no message of their own; an
// exception of another type passes through to them.
bool runLink(const QString &statement, const QString &done)
{
    try {
        common::Run(statement);
    } catch (const platform::DbError &e) {
        platform::MsgBox(platform::DbErrorText(e), platform::vbCritical, lookups::AppTitle);
        return false;
    }
    platform::MsgBox(done, platform::vbInformation, lookups::AppTitle);
    return true;
}
} // namespace

bool SaveTemplateExamLink(const QString &examId, const QString &examName, const QString &code)
{
    if (examName.isEmpty()) return false;
    return runLink(sql::SaveExamLink(examId, examName, code, common::Prog.CurrentRevenueID),
                   QStringLiteral("Data successfully saved."));
}

bool DeleteTemplateExamLink(const QString &examId, const QString &examName, const QString &code)
{
    // The name serves purely as a guard here: the delete is keyed by exam, code and current
    // section.
    if (examName.isEmpty()) return false;
    return runLink(sql::DeleteExamLink(examId, code, common::Prog.CurrentRevenueID),
                   QStringLiteral("Data successfully deleted."));
}

} // namespace templates
