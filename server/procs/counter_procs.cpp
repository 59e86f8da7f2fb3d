// Charge-slip counters. The workstation asks the server for the next number
// of a scheme instead of reading a counter and writing it back itself, so two
// workstations saving at the same moment never receive the same number.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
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
    {"CTSCAN", "RADIOLOGY..tbCTOpd", "CSlip"},         {"XRAY", "RADIOLOGY..tbXROpd", "CSlip"},
    {"ULTRA", "RADIOLOGY..tbULOpd", "CSlip"},          {"MRI", "RADIOLOGY..tbmriopd", "CSlip"},
    {"MAMMO", "RADIOLOGY..tbMammoSlip", "RefNum"},     {"OBULTRA", "RADIOLOGY..tbOBULOPD", "CSlip"},
    {"NUCLEAR", "RADIOLOGY..tbNucSlip", "ChargeSlip"},
};

// Draws the number a charge-slip counter holds (NULL counts as 1) and
// leaves the next one there; nullopt when the counter row does not exist.
// The increment is one statement that waits for the row: another
// workstation drawing at the same moment draws the number after it, and no
// drawer reads a number that is gone by the time it writes (a read followed
// by an update guarded by it would send every waiter round again at each
// commit). The counter tables hold one row.
std::optional<qlonglong> drawSlipCounter(ProcedureContext &ctx, const QString &table, const QString &column,
                                         const QString &where)
{
    const std::optional<QVariant> after = ctx.advanceCounter(table, column, where);
    if (!after) return std::nullopt;
    if (platform::valueIsNull(*after))
        ctx.raise(QStringLiteral("The counter %1 of %2 could not be drawn.").arg(column, table));
    return platform::valueText(*after).trimmed().toLongLong() - 1;
}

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
        drawn = drawSlipCounter(ctx, QStringLiteral("DUROVIDL_AREA..tbchargeslipsetup"),
                                inPatient ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip"),
                                QStringLiteral("Revenueid = %1").arg(lit(revenue)));
    } else if (scheme == QLatin1String("REVENUE") || scheme == QLatin1String("OTHER")) {
        drawn = drawSlipCounter(ctx, QStringLiteral("RADIOLOGY..tbRadiologyRevenues"),
                                QStringLiteral("ChargeSlipNum"),
                                QStringLiteral("RevenueID = %1").arg(lit(revenue)));
    } else {
        const SectionCounter *counter = nullptr;
        for (const auto &c : SectionCounters)
            if (scheme == QLatin1String(c.scheme)) counter = &c;
        if (!counter) ctx.raise(QStringLiteral("spRadio_DrawChargeSlip: unknown counter '%1'.").arg(scheme));
        drawn = drawSlipCounter(ctx, QString::fromLatin1(counter->table),
                                QString::fromLatin1(counter->column), {});
    }
    ResultSet result;
    platform::FieldInfo field;
    field.name = QStringLiteral("ChargeSlipNum");
    field.type = platform::FieldType::Integer;
    result.fields.push_back(field);
    if (drawn) result.rows.push_back({QVariant(*drawn)});
    ctx.returnResult(std::move(result));
}

// RADIOLOGY..spRadio_NumbersAtEnd '<count>': the caller's open transaction
// draws its numbers at its end (LateNumbers). Returns `count` rows,
// Provisional = a provisional value to write a charge slip under until the
// real one is drawn; request numbers drawn meanwhile are provisional too.
void numbersAtEnd(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_NumbersAtEnd");
    expectArgs(ctx, args, procedure, {1});
    bool ok = false;
    const int count = argText(args, 0).trimmed().toInt(&ok);
    if (!ok || count < 0 || count > 10)
        ctx.raise(QStringLiteral("%1: '%2' is no count of slips.").arg(procedure, argText(args, 0)));
    LateNumbers *late = ctx.lateNumbers(true);
    if (!late || !late->active())
        ctx.raise(QStringLiteral("%1: numbers are drawn at the end of a transaction only.").arg(procedure));
    ResultSet result;
    platform::FieldInfo field;
    field.name = QStringLiteral("Provisional");
    field.type = platform::FieldType::Text;
    result.fields.push_back(field);
    for (int i = 0; i < count; ++i)
        result.rows.push_back({QVariant(late->issue())});
    ctx.returnResult(std::move(result));
}

// RADIOLOGY..spRadio_StampNumbers '<hospital number>', '<provisional slip>',
// '<slip drawn>' [, '<provisional slip>', '<slip drawn>' ...]: the request
// numbers of the caller's transaction are drawn, and they and the slips
// drawn replace the provisional values in every row the transaction wrote.
// A slip drawn that is another patient's refuses the call, as does a
// provisional value written and given no real one.
void stampNumbers(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_StampNumbers");
    if (args.size() % 2 != 1)
        ctx.raise(QStringLiteral("%1 expects a hospital number and pairs of slips.").arg(procedure));
    LateNumbers *late = ctx.lateNumbers();
    if (!late || !late->active())
        ctx.raise(QStringLiteral("%1: this transaction draws no numbers at its end.").arg(procedure));
    const QString hospNum = argText(args, 0).trimmed();
    QHash<QString, QString> real;
    QStringList drawnSlips;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        const QString provisional = argText(args, int(i)).trimmed();
        const QString slip = argText(args, int(i + 1)).trimmed();
        if (provisional.isEmpty() || slip.isEmpty()) continue;
        if (!isProvisional(provisional) || isProvisional(slip))
            ctx.raise(QStringLiteral("%1: '%2' for '%3' is no slip drawn for a provisional one.")
                          .arg(procedure, slip, provisional));
        real.insert(provisional, slip);
        drawnSlips << slip;
    }
    // A slip drawn carries no other patient's requests: read with the
    // request numbers' check, after they are drawn.
    QString otherSlip, otherPatient;
    const QStringList numbers =
        newRequestNumbers(ctx, int(late->requests.size()), drawnSlips, hospNum, &otherSlip, &otherPatient);
    if (!otherSlip.isEmpty())
        ctx.raise(QStringLiteral("%1: the charge slip %2 is already another patient's (%3).")
                      .arg(procedure, otherSlip, otherPatient));
    for (qsizetype i = 0; i < late->requests.size(); ++i)
        real.insert(late->requests.at(i), numbers.at(i));
    // One statement per table: each column it holds provisional values in
    // gets the real ones.
    const auto tables = late->tables;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        QStringList sets, conditions;
        for (const QString &column : it.value()) {
            QStringList cases, values;
            for (auto r = real.cbegin(); r != real.cend(); ++r) {
                if (column.compare(QLatin1String("RequestNum"), Qt::CaseInsensitive) == 0 &&
                    !late->requests.contains(r.key()))
                    continue;
                if (column.compare(QLatin1String("RequestNum"), Qt::CaseInsensitive) != 0 &&
                    late->requests.contains(r.key()))
                    continue;
                cases << QStringLiteral("WHEN %1 THEN %2").arg(lit(r.key()), lit(r.value()));
                values << lit(r.key());
            }
            if (values.isEmpty()) continue;
            sets << QStringLiteral("%1 = CASE %1 %2 ELSE %1 END").arg(column, cases.join(QLatin1Char(' ')));
            conditions << QStringLiteral("%1 IN (%2)").arg(column, values.join(QStringLiteral(", ")));
        }
        if (sets.isEmpty()) continue;
        ctx.query(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(it.key(), sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" OR "))));
    }
    // A provisional slip given no real one must not be kept.
    for (const QString &slip : late->slips)
        if (!real.contains(slip))
            ctx.raise(QStringLiteral("%1: rows were written under the provisional slip %2, and no slip was "
                                     "drawn for it.")
                          .arg(procedure, slip));
    late->clear();
}

} // namespace

void registerCounterProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip"), drawChargeSlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_NumbersAtEnd"), numbersAtEnd);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_StampNumbers"), stampNumbers);
}

} // namespace server
