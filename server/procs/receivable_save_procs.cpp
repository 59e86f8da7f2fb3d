// The late charges' forms of the charge procedures. A late charge sends an exam's charge with fewer values
// than the request windows (no ward request, additional information,
// reason, STAT marks or reader): those calls are the request windows'
// charges with the values they leave out empty.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include <QHash>

namespace server {

using namespace procs;

namespace {

// Keeps the procedures a registration adds, to call them from here.
class KeptProcedures : public ProcedureRegistry {
public:
    void addProcedure(const QString &name, Procedure procedure) override
    {
        procedures.insert(name.toLower(), std::move(procedure));
    }
    void addFunction(const QString &, int, ScalarFunction) override {}
    void addFunction(const QString &, const QStringList &, ScalarFunction) override {}
    void addTableFunction(const QString &, const QStringList &, const QStringList &, TableFunction) override
    {
    }
    Procedure take(const QString &name) const { return procedures.value(name.toLower()); }

private:
    QHash<QString, Procedure> procedures;
};

QVariantList padded(const QVariantList &args, int count)
{
    QVariantList v = args;
    while (v.size() < count)
        v << QString();
    return v;
}

// RADIOLOGY..spRadio_SaveInCharge with 23 values: group, admission, code,
// description, quantity, amount, hospital number, doctor, room, employee,
// slip, films 1 to 7, an empty value, the doctor's name, an empty value,
// the portable mark and the department.
QVariantList inChargeOfLateCharge(const QVariantList &args)
{
    QVariantList v = padded(args, 36);
    v[20] = args.value(22); // the department, where the request windows send it
    v[33] = QStringLiteral("0");
    v[34] = QStringLiteral("0");
    return v;
}

// RADIOLOGY..spRadio_SaveOutCharge with 21 values: group, registration,
// code, quantity, amount, hospital number, doctor, employee, slip, room,
// films 1 to 7, an empty value, the doctor's name, the portable mark and
// the department.
QVariantList outChargeOfLateCharge(const QVariantList &args)
{
    QVariantList v = padded(args, 37);
    v[31] = QStringLiteral("0");
    v[32] = QStringLiteral("0");
    v[34] = QStringLiteral("0");
    v[35] = QStringLiteral("0");
    return v;
}

} // namespace

void registerReceivableSaveProcedures(ProcedureRegistry &registry)
{
    KeptProcedures charges;
    registerChargeProcedures(charges);
    const Procedure inCharge = charges.take(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"));
    const Procedure outCharge = charges.take(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"));
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveInCharge"),
                          [inCharge](ProcedureContext &ctx, const QVariantList &args) {
                              inCharge(ctx, args.size() == 23 ? inChargeOfLateCharge(args) : args);
                          });
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SaveOutCharge"),
                          [outCharge](ProcedureContext &ctx, const QVariantList &args) {
                              outCharge(ctx, args.size() == 21 ? outChargeOfLateCharge(args) : args);
                          });
}

} // namespace server
