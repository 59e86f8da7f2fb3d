// Look-ups behind exam pricing: the business class of an out-patient
// registration and whether a patient is foundation-sponsored.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// fn_GetBusinessClass('<registration>'): the registration's business class
// ("AA" for a company's executive programme), "" when it has none, NULL for
// a number that is no registration.
QVariant businessClass(ProcedureContext &ctx, const QVariantList &args)
{
    bool found = false;
    const QString value =
        scalarText(ctx,
                   QStringLiteral("SELECT ISNULL(BusinessClass, '') FROM PATIENT_DATA..tbOutPatient "
                                  "WHERE IDNum = %1")
                       .arg(lit(argText(args, 0).trimmed())),
                   &found);
    return found ? QVariant(value.trimmed()) : QVariant();
}

// Laboratory..Lab_CheckMerovin '<IdNum>': one row, IsMerovin '1' when the
// admission or registration is foundation-sponsored, else '0' (also for a
// number that is neither).
void checkMerovin(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Lab_CheckMerovin"), {1});
    const QString id = lit(argText(args, 0).trimmed());
    const bool sponsored = hasRow(
        ctx, QStringLiteral(
                 "SELECT IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = %1 AND ISNULL(Merovin, 0) <> 0 "
                 "UNION ALL SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
                 "AND ISNULL(Merovin, 0) <> 0")
                 .arg(id));
    ctx.returnResult(
        textResult({QStringLiteral("IsMerovin")}, {{sponsored ? QStringLiteral("1") : QStringLiteral("0")}}));
}

} // namespace

void registerPricingProcedures(ProcedureRegistry &registry)
{
    // Reading only.
    registry.addProcedure(QStringLiteral("Laboratory..Lab_CheckMerovin"), checkMerovin);
    registry.addFunction(QStringLiteral("fn_GetBusinessClass"), 1, businessClass);
}

} // namespace server
