// The cash assessments the department follows after saving them: revoking
// one that the cashier has not been paid for, and the lines of one whose
// slip is printed again.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// Revokes an assessment: transaction number (not read), assessment number,
// section (not read: every line of the number goes, doctors' and supplies'
// lines too). Only unpaid lines are revoked, and only while no line of the
// assessment is paid: the test and the change are one statement, so that a
// receipt the cashier posts meanwhile still stops it. An assessment with a
// paid line, or with no unpaid line left (revoked, cancelled, expired), is
// refused with the reason; a number no line carries (a quotation whose save
// drew none) revokes nothing and is no error.
void revokeAssessment(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spAssess_Revoke");
    expectArgs(ctx, args, procedure, {3});
    const QString number = argText(args, 1).trimmed();
    const QString ref = lit(number);
    const QString paid =
        QStringLiteral("SELECT ORNumber FROM BILLING..tbCashAssessment WHERE RefNum = %1 AND "
                       "(ISNULL(RecordStatus, '') = '1' OR ISNULL(ORNumber, '') <> '')")
            .arg(ref);
    const long revoked = execute(
        ctx, QStringLiteral("UPDATE BILLING..tbCashAssessment SET RecordStatus = 'R' WHERE RefNum = %1 AND "
                            "ISNULL(RecordStatus, '') = '' AND NOT EXISTS (%2)")
                 .arg(ref, paid));
    if (revoked > 0) return;
    bool paidFound = false;
    const QString receipt = scalarText(ctx, paid, &paidFound);
    if (paidFound)
        ctx.raise(receipt.trimmed().isEmpty()
                      ? QStringLiteral("Assessment %1 has a paid line and cannot be revoked.").arg(number)
                      : QStringLiteral("Assessment %1 has a line paid on OR %2 and cannot be revoked.")
                            .arg(number, receipt.trimmed()));
    if (hasRow(ctx,
               QStringLiteral("SELECT RefNum FROM BILLING..tbCashAssessment WHERE RefNum = %1").arg(ref)))
        ctx.raise(QStringLiteral("Assessment %1 has no unpaid line to revoke.").arg(number));
}

// The lines of an assessment whose slip is printed again.
void assessmentReprint(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology.dbo.spRadio_AssessmentReprint"), {1});
    returnQuery(ctx, QStringLiteral("SELECT RefNum, AssessNum, Name, IDNum, HospNum, RevenueID, ItemID, "
                                    "Quantity, Amount, TransDate, RecordStatus, ORNumber "
                                    "FROM BILLING..tbCashAssessment WHERE RefNum = %1 ORDER BY AssessID")
                         .arg(lit(argText(args, 0).trimmed())));
}

} // namespace

void registerAssessStatusProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spAssess_Revoke"), revokeAssessment);
    registry.addProcedure(QStringLiteral("Radiology.dbo.spRadio_AssessmentReprint"), assessmentReprint);
}

} // namespace server
