// The nursing log book as the pharmacy and central-supply request windows
// write it: one line per requested item, under the caller's transaction.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"

#include "server/dialect/dialect.h"

#include <QDateTime>
#include <QHash>

namespace server {

using namespace procs;

namespace {

// The request time as the windows send it ("12/07/2026 02:05:09 PM"); a
// text that is no time is refused, so that no line stands under another time
// than the one asked. It goes to the insert as a time, not as its text: the
// department server takes no text into a time column.
QDateTime requestTime(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const auto when = dialect::parseDateTime(text.trimmed());
    if (!when) ctx.raise(QStringLiteral("%1: '%2' is not a request time.").arg(procedure, text.trimmed()));
    return *when;
}

// One item requested for a patient: hospital and admission or registration
// number, patient type (I or O), item code, amount, quantity, dosage code,
// request type (PH or CS), request time, the request type again, attending
// doctor, (unused), requesting employee, remarks, item name, section, "N",
// generic flag and four zeros. A line without patient or item, of another
// request type, or with an amount that is no number is refused, so the
// caller's save rolls back whole.
void appendNurseLogBook(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("STATION..Nurse_AppendNurseLogBook");
    expectArgs(ctx, args, procedure, {22});
    const QString idNum = argText(args, 1).trimmed();
    const QString item = argText(args, 3).trimmed();
    const QString type = argText(args, 7).trimmed().toUpper();
    if (idNum.isEmpty()) ctx.raise(QStringLiteral("%1: the patient is missing.").arg(procedure));
    if (item.isEmpty()) ctx.raise(QStringLiteral("%1: the item is missing.").arg(procedure));
    if (type != QLatin1String("PH") && type != QLatin1String("CS"))
        ctx.raise(QStringLiteral("%1: '%2' is no pharmacy or supply request.").arg(procedure, type));
    // Read exactly, as money, not through a double.
    const std::optional<platform::Currency> amount = platform::Currency::parse(argText(args, 4));
    if (!amount)
        ctx.raise(QStringLiteral("%1: the amount '%2' is not a number.").arg(procedure, argText(args, 4)));
    const QHash<QString, QVariant> values = {
        {QStringLiteral("@hosp"), argText(args, 0).trimmed()},
        {QStringLiteral("@idnum"), idNum},
        {QStringLiteral("@patienttype"), argText(args, 2).trimmed()},
        {QStringLiteral("@item"), item},
        {QStringLiteral("@amount"), QVariant::fromValue(*amount)},
        {QStringLiteral("@quantity"), argText(args, 5)},
        {QStringLiteral("@dosage"), argText(args, 6)},
        {QStringLiteral("@type"), type},
        {QStringLiteral("@requested"), requestTime(ctx, procedure, argText(args, 8))},
        {QStringLiteral("@doctor"), argText(args, 10).trimmed()},
        {QStringLiteral("@employee"), argText(args, 12).trimmed()},
        {QStringLiteral("@remarks"), argText(args, 13)},
        {QStringLiteral("@name"), argText(args, 14)},
        {QStringLiteral("@section"), argText(args, 15).trimmed()},
        {QStringLiteral("@generic"), argText(args, 17).trimmed()},
    };
    long rows = 0;
    ctx.query(
        QStringLiteral("INSERT INTO STATION..tbNurseLogbook (HospNum, Idnum, PatientType, ItemID, Amount, "
                       "Quantity, DosageCode, RequestType, RequestDate, AttendingDoctorID, RequestedBy, "
                       "ItemRemarks, ItemName, Revenueid, GenericFlag, RecordStatus) VALUES (@hosp, "
                       "@idnum, @patienttype, @item, @amount, @quantity, @dosage, @type, @requested, "
                       "@doctor, @employee, @remarks, @name, @section, @generic, '')"),
        values, &rows);
    ctx.addRowsAffected(rows);
}

} // namespace

void registerPharmacyProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), appendNurseLogBook);
}

} // namespace server
