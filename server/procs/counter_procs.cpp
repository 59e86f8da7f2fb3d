// Charge-slip counters. The workstation asks the server for the next number
// of a scheme instead of reading a counter and writing it back itself, so two
// workstations saving at the same moment never receive the same number.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

struct SectionCounter {
    const char *scheme;
    const char *table;
    const char *column;
};

// The seven section forms with a counter table of their own (first row).
const SectionCounter SectionCounters[] = {
    {"CTSCAN", "RADIOLOGY..tbCTOpd", "CSlip"},      {"XRAY", "RADIOLOGY..tbXROpd", "CSlip"},
    {"ULTRA", "RADIOLOGY..tbULOpd", "CSlip"},       {"MRI", "RADIOLOGY..tbmriopd", "CSlip"},
    {"MAMMO", "RADIOLOGY..tbMammoSlip", "RefNum"},  {"OBULTRA", "RADIOLOGY..tbOBULOPD", "CSlip"},
    {"NUCLEAR", "RADIOLOGY..tbNucSlip", "ChargeSlip"},
};

// spRadio_DrawChargeSlip '<scheme>', '<RevenueID>', '<1 in-patient | 0 out-patient>'
// Schemes: SETUP (the site set-up table, per revenue code, IPDSlip or
// OPDSlip), REVENUE (the section master's ChargeSlipNum; NULL counts as 1),
// one of the seven section forms (their own counter table), or OTHER (the
// section master, as REVENUE). Returns one row, ChargeSlipNum = the number
// drawn (the counter then holds the next one), or no row when the counter row
// does not exist.
void drawChargeSlip(ProcedureContext &ctx, const QVariantList &args)
{
    const QString scheme = argText(args, 0).trimmed().toUpper();
    const QString revenue = argText(args, 1).trimmed();
    const QString patientKind = argText(args, 2).trimmed();
    const bool inPatient = patientKind == QLatin1String("1") ||
                           patientKind.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;

    std::optional<qlonglong> drawn;
    if (scheme == QLatin1String("SETUP")) {
        drawn = drawCounter(ctx, QStringLiteral("DUROVIDL_AREA..tbchargeslipsetup"),
                            inPatient ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip"),
                            QStringLiteral("Revenueid = %1").arg(lit(revenue)), 1);
    } else if (scheme == QLatin1String("REVENUE") || scheme == QLatin1String("OTHER")) {
        drawn = drawCounter(ctx, QStringLiteral("RADIOLOGY..tbRadiologyRevenues"), QStringLiteral("ChargeSlipNum"),
                            QStringLiteral("RevenueID = %1").arg(lit(revenue)), 1);
    } else {
        const SectionCounter *counter = nullptr;
        for (const auto &c : SectionCounters)
            if (scheme == QLatin1String(c.scheme))
                counter = &c;
        if (!counter)
            ctx.raise(QStringLiteral("spRadio_DrawChargeSlip: unknown counter '%1'.").arg(scheme));
        drawn = drawCounter(ctx, QString::fromLatin1(counter->table), QString::fromLatin1(counter->column), {}, 1);
    }
    ResultSet result;
    platform::FieldInfo field;
    field.name = QStringLiteral("ChargeSlipNum");
    field.type = platform::FieldType::Integer;
    result.fields.push_back(field);
    if (drawn)
        result.rows.push_back({QVariant(*drawn)});
    ctx.returnResult(std::move(result));
}

} // namespace

void registerCounterProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip"), drawChargeSlip);
}

} // namespace server
