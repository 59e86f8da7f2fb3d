// Cash assessments after their saving: an assessment revoked (a quotation
// as soon as it is printed, or an unpaid one from the status window).

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// RADIOLOGY..spAssess_Revoke '<transaction number or NULL>', '<assessment
// number>', '<section>': the unpaid lines of the assessment become revoked
// ("R"); with a transaction number, only the line it names. An assessment
// that has a paid line is refused whole: what the cashier collected stays
// as it is, and the caller is never told "revoked" for it. An empty
// assessment number revokes nothing.
void revokeAssessment(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spAssess_Revoke");
    expectArgs(ctx, args, procedure, {3});
    const QString trans = argText(args, 0).trimmed();
    const QString number = argText(args, 1).trimmed();
    if (number.isEmpty()) return;
    QString lines = QStringLiteral("RefNum = %1").arg(lit(number));
    if (!trans.isEmpty() && trans.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0)
        lines += QStringLiteral(" AND AssessNum = %1").arg(lit(trans));
    if (hasRow(ctx, QStringLiteral("SELECT RefNum FROM BILLING..tbCashAssessment WHERE RefNum = %1 AND "
                                   "(ISNULL(RecordStatus, '') = '1' OR ISNULL(ORNumber, '') <> '')")
                        .arg(lit(number))))
        ctx.raise(QStringLiteral("%1: the assessment %2 has a paid line and cannot be revoked.")
                      .arg(procedure, number));
    execute(ctx, QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' WHERE %1 AND "
                                "ISNULL(RecordStatus, '') = ''")
                     .arg(lines));
}

} // namespace

void registerAssessSaveProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spAssess_Revoke"), revokeAssessment);
}

} // namespace server
