// Charge-slip counters. The workstation asks the server for the next number
// of a scheme instead of reading a counter and writing it back itself, so two
// workstations saving at the same moment never receive the same number.

#include "server/procs/all.h"
#include "server/procs/charge_support.h"
#include "server/procs/proc_support.h"
#include "server/procs/slip_counters.h"

#include "server/dialect/dialect.h"

#include <QSet>

#include <algorithm>

namespace server {

using namespace procs;

namespace procs {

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

bool inPatientFlag(const QString &flag)
{
    const QString f = flag.trimmed();
    return f == QLatin1String("1") || f.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString SlipCounter::identity() const
{
    return QStringList{table, column, keyColumn, key}.join(QChar(0x1f)).toUpper();
}

QString SlipCounter::where() const
{
    return keyColumn.isEmpty() ? QString() : QStringLiteral("%1 = %2").arg(keyColumn, lit(key));
}

SlipCounter slipCounter(ProcedureContext &context, const QString &procedure, const QString &scheme,
                        const QString &revenueId, bool inPatient)
{
    const QString s = scheme.trimmed().toUpper();
    if (s == QLatin1String("SETUP"))
        return {QStringLiteral("DUROVIDL_AREA..tbchargeslipsetup"),
                inPatient ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip"),
                QStringLiteral("Revenueid"), revenueId.trimmed()};
    if (s == QLatin1String("REVENUE") || s == QLatin1String("OTHER"))
        return {QStringLiteral("RADIOLOGY..tbRadiologyRevenues"), QStringLiteral("ChargeSlipNum"),
                QStringLiteral("RevenueID"), revenueId.trimmed()};
    for (const auto &c : SectionCounters)
        if (s == QLatin1String(c.scheme))
            return {QString::fromLatin1(c.table), QString::fromLatin1(c.column)};
    context.raise(QStringLiteral("%1: unknown counter '%2'.").arg(procedure, scheme.trimmed()));
}

const QStringList &slipHolders()
{
    static const QStringList tables =
        sectionRequestTables() + QStringList{QStringLiteral("RADIOLOGY..tbRadioChargeSlipEntry"),
                                             QStringLiteral("BILLING..tbCashAssessment")};
    return tables;
}

const QStringList &requestNumberHolders()
{
    static const QStringList tables =
        sectionRequestTables() + QStringList{QStringLiteral("RADIOLOGY..tbRadioRequestDetails")};
    return tables;
}

QStringList usedSlips(ProcedureContext &context, const QStringList &slips)
{
    if (slips.isEmpty()) return {};
    QHash<QString, QVariant> bound;
    const QString list = boundList(QStringLiteral("slip"), slips, bound);
    QStringList reads;
    for (const QString &table : slipHolders())
        reads << QStringLiteral("SELECT RefNum FROM %1 WHERE RefNum IN (%2)").arg(table, list);
    QStringList used;
    for (const auto &row : context.queryOne(reads.join(QStringLiteral(" UNION ALL ")), bound).rows) {
        if (row.empty()) continue;
        const QString slip = platform::valueText(row.front()).trimmed();
        for (const QString &asked : slips)
            if (dialect::sameText(slip, asked) && !used.contains(asked)) used << asked;
    }
    return used;
}

std::optional<qlonglong> drawFreeNumbers(ProcedureContext &context, const SlipCounter &counter,
                                         const std::vector<SlipForm> &forms)
{
    const qlonglong width = std::max<qlonglong>(1, qlonglong(forms.size()));
    // Each pass moves the counter on, past the numbers it looked at: a used
    // number is never offered again, and the bound only stops a counter
    // whose every number is taken.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::optional<QVariant> after;
        for (qlonglong i = 0; i < width; ++i) {
            after = context.advanceCounter(counter.table, counter.column, counter.where());
            if (!after) return std::nullopt;
        }
        bool whole = false;
        const qlonglong next = platform::valueText(*after).trimmed().toLongLong(&whole);
        if (platform::valueIsNull(*after) || !whole)
            context.raise(QStringLiteral("The counter %1 of %2 could not be drawn.")
                              .arg(counter.column, counter.table));
        const qlonglong first = next - width;
        if (forms.empty()) return first;
        QStringList slips;
        for (qlonglong i = 0; i < width; ++i)
            slips << forms[size_t(i)].of(first + i);
        if (usedSlips(context, slips).isEmpty()) return first;
    }
    context.raise(QStringLiteral("No free charge slip could be drawn from the counter %1 of %2.")
                      .arg(counter.column, counter.table));
}

std::vector<LateSlip> lateSlips(ProcedureContext &context, const QString &procedure, const QVariantList &args)
{
    if (args.size() % 6 != 0)
        context.raise(QStringLiteral("%1 expects groups of six values: a provisional slip, the scheme, the "
                                     "revenue code, the patient kind, the prefix and the suffix.")
                          .arg(procedure));
    std::vector<LateSlip> slips;
    for (int i = 0; i + 5 < args.size(); i += 6) {
        const QString provisional = argText(args, i).trimmed();
        if (!isProvisional(provisional))
            context.raise(QStringLiteral("%1: '%2' is no provisional slip.").arg(procedure, provisional));
        LateSlip::Candidate candidate;
        candidate.revenueId = argText(args, i + 2).trimmed();
        candidate.counter = slipCounter(context, procedure, argText(args, i + 1), candidate.revenueId,
                                        inPatientFlag(argText(args, i + 3)));
        candidate.form = {argText(args, i + 4).trimmed(), argText(args, i + 5).trimmed()};
        candidate.index = i / 6;
        auto it = std::find_if(slips.begin(), slips.end(),
                               [&](const LateSlip &s) { return s.provisional == provisional; });
        if (it == slips.end()) {
            slips.push_back({provisional, {}});
            it = std::prev(slips.end());
        }
        it->candidates.push_back(candidate);
    }
    return slips;
}

QString noSlipMessage(const LateSlip &slip)
{
    const QString section = slip.candidates.empty() ? QString() : slip.candidates.back().revenueId;
    return QStringLiteral("No charge-slip number could be drawn for section %1.").arg(section);
}

} // namespace procs

namespace {

// spRadio_DrawChargeSlip '<scheme>', '<RevenueID>', '<1 in-patient | 0 out-patient>' [, '<prefix>',
// '<suffix>']
// Schemes: SETUP (the site set-up table, per revenue code, IPDSlip or
// OPDSlip), REVENUE (the section master's ChargeSlipNum; NULL counts as 1),
// one of the seven section forms (their own counter table), or OTHER (the
// section master, as REVENUE). Returns one row, ChargeSlipNum = the number
// drawn (the counter then holds the next one), or no row when the counter row
// does not exist. Given the slip's prefix and suffix, a number whose slip is
// in use is passed over.
//
// The increment is one statement that waits for the row: another
// workstation drawing at the same moment draws the number after it, and no
// drawer reads a number that is gone by the time it writes (a read followed
// by an update guarded by it would send every waiter round again at each
// commit). The counter tables hold one row.
void drawChargeSlip(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_DrawChargeSlip");
    expectArgs(ctx, args, procedure, {3, 5});
    const SlipCounter counter =
        slipCounter(ctx, procedure, argText(args, 0), argText(args, 1), inPatientFlag(argText(args, 2)));
    std::vector<SlipForm> forms;
    if (args.size() == 5) forms.push_back({argText(args, 3).trimmed(), argText(args, 4).trimmed()});
    const std::optional<qlonglong> drawn = drawFreeNumbers(ctx, counter, forms);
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

// A table or column name the caller gives: a plain name, a table with one
// of the server's databases ("INVENTORY..tbInvStockCard").
bool plainTable(const QString &table)
{
    const qsizetype dots = table.indexOf(QLatin1String(".."));
    return dots > 0 && !dialect::canonicalDatabase(table.left(dots)).isEmpty() &&
           plainName(table.mid(dots + 2));
}

// RADIOLOGY..spRadio_NoteProvisional '<table>', '<column>', '<provisional
// value>': rows the caller wrote itself under a provisional value of its
// transaction (a stock card's reference), stamped with the rest.
void noteProvisional(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_NoteProvisional");
    expectArgs(ctx, args, procedure, {3});
    const QString table = argText(args, 0).trimmed(), column = argText(args, 1).trimmed();
    const QString value = argText(args, 2).trimmed();
    if (!plainTable(table) || !plainName(column))
        ctx.raise(QStringLiteral("%1: '%2' '%3' names no table and column.").arg(procedure, table, column));
    LateNumbers *late = ctx.lateNumbers();
    if (!late || !isProvisional(value) || !late->named(value))
        ctx.raise(
            QStringLiteral("%1: '%2' is no provisional value of this transaction.").arg(procedure, value));
    late->note(table, column, value);
}

// The slips of the call drawn from their counters, steps over used numbers
// included: the real slip of each provisional one that has a counter.
struct DrawnSlip {
    QString provisional, slip;
    qlonglong number = 0;
    int candidate = 0;
};

std::vector<DrawnSlip> drawLateSlips(ProcedureContext &ctx, const std::vector<LateSlip> &slips)
{
    // The counter each slip comes from: its first whose row is there.
    struct Resolved {
        const LateSlip *slip;
        const LateSlip::Candidate *candidate;
    };
    std::vector<Resolved> resolved;
    for (const LateSlip &slip : slips)
        for (const LateSlip::Candidate &c : slip.candidates) {
            const QString where = c.counter.where();
            if (hasRow(ctx, QStringLiteral("SELECT TOP 1 %1 FROM %2%3")
                                .arg(c.counter.column, c.counter.table,
                                     where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))) {
                resolved.push_back({&slip, &c});
                break;
            }
        }
    // Slips of one counter follow each other, in the order named. The
    // counters are taken in the order of their tables and keys, whatever
    // order the save reached its sections in, as on the department server.
    std::vector<const Resolved *> byCounter;
    for (const Resolved &r : resolved)
        byCounter.push_back(&r);
    std::stable_sort(byCounter.begin(), byCounter.end(), [](const Resolved *a, const Resolved *b) {
        return a->candidate->counter.identity() < b->candidate->counter.identity();
    });
    std::vector<DrawnSlip> drawn;
    QSet<QString> done;
    for (const Resolved *each : byCounter) {
        const Resolved &r = *each;
        const QString identity = r.candidate->counter.identity();
        if (done.contains(identity)) continue;
        done.insert(identity);
        std::vector<const Resolved *> group;
        std::vector<SlipForm> forms;
        for (const Resolved &other : resolved)
            if (other.candidate->counter.identity() == identity) {
                group.push_back(&other);
                forms.push_back(other.candidate->form);
            }
        const std::optional<qlonglong> first = drawFreeNumbers(ctx, r.candidate->counter, forms);
        if (!first) continue; // the row went meanwhile: as if it had not been there
        for (size_t i = 0; i < group.size(); ++i)
            drawn.push_back({group[i]->slip->provisional, forms[i].of(*first + qlonglong(i)),
                             *first + qlonglong(i), group[i]->candidate->index});
    }
    std::sort(drawn.begin(), drawn.end(), [&](const DrawnSlip &a, const DrawnSlip &b) {
        auto place = [&](const DrawnSlip &d) {
            return std::find_if(slips.begin(), slips.end(),
                                [&](const LateSlip &s) { return s.provisional == d.provisional; }) -
                   slips.begin();
        };
        return place(a) < place(b);
    });
    return drawn;
}

// RADIOLOGY..spRadio_StampNumbers ['<provisional slip>', '<scheme>',
// '<revenue code>', '<1 in-patient | 0>', '<prefix>', '<suffix>'] ...: the
// numbers of the caller's transaction drawn and stamped on the rows it wrote
// under provisional ones. Each slip is drawn from the first of its counters
// (the groups naming it, in order) whose row is there, slips of one counter
// following each other, numbers whose slips are in use passed over (as
// spRadio_DrawChargeSlip passes them); then its request numbers; then every
// provisional value is replaced by its real one, in the columns that hold
// them and in the texts that name a slip. One row per slip drawn:
// Provisional, ChargeSlip (the slip built), ChargeSlipNum (the number),
// Counter (the group, from 0, that gave it). A slip that rows were written
// under and that no counter gives refuses the call.
void stampNumbers(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_StampNumbers");
    LateNumbers *late = ctx.lateNumbers();
    if (!late || !late->active())
        ctx.raise(QStringLiteral("%1: this transaction draws no numbers at its end.").arg(procedure));
    const std::vector<LateSlip> slips = lateSlips(ctx, procedure, args);
    const std::vector<DrawnSlip> drawn = drawLateSlips(ctx, slips);
    QHash<QString, QString> real;
    for (const DrawnSlip &d : drawn)
        real.insert(d.provisional, d.slip);
    // A provisional slip given no real one must not be kept.
    for (const QString &written : late->slips)
        if (!real.contains(written)) {
            const auto named = std::find_if(slips.begin(), slips.end(),
                                            [&](const LateSlip &s) { return s.provisional == written; });
            if (named != slips.end()) ctx.raise(noSlipMessage(*named), 50001);
            ctx.raise(QStringLiteral("%1: rows were written under the provisional slip %2, and no slip was "
                                     "drawn for it.")
                          .arg(procedure, written));
        }
    const QHash<QString, QString> slipsDrawn = real;
    const QStringList numbers = newRequestNumbers(ctx, int(late->requests.size()));
    for (qsizetype i = 0; i < late->requests.size(); ++i)
        real.insert(late->requests.at(i), numbers.at(i));
    // One statement per table: each column it holds provisional values in
    // gets the real ones. The values go as parameters, numbered in the
    // order they stand: a save of as many exams as the last is the same
    // text again, which the server compiled already, where the numbers
    // written into it made every save's statements new.
    const auto tables = late->tables;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        QStringList sets, conditions;
        QHash<QString, QVariant> values;
        const auto parameter = [&values](const QString &value) {
            const QString name = QStringLiteral("@v%1").arg(values.size() + 1);
            values.insert(name, value);
            return name;
        };
        for (const QString &column : it.value()) {
            QStringList cases, provisional;
            for (auto r = real.cbegin(); r != real.cend(); ++r) {
                if (column.compare(QLatin1String("RequestNum"), Qt::CaseInsensitive) == 0 &&
                    !late->requests.contains(r.key()))
                    continue;
                if (column.compare(QLatin1String("RequestNum"), Qt::CaseInsensitive) != 0 &&
                    late->requests.contains(r.key()))
                    continue;
                const QString from = parameter(r.key());
                cases << QStringLiteral("WHEN %1 THEN %2").arg(from, parameter(r.value()));
                provisional << from;
            }
            if (provisional.isEmpty()) continue;
            sets << QStringLiteral("%1 = CASE %1 %2 ELSE %1 END").arg(column, cases.join(QLatin1Char(' ')));
            conditions << QStringLiteral("%1 IN (%2)").arg(column, provisional.join(QStringLiteral(", ")));
        }
        if (sets.isEmpty()) continue;
        ctx.query(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(it.key(), sets.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" OR "))),
            values);
    }
    // A text names a slip among other words: the longer provisional values
    // first, so that "~k.1" is not taken for the start of "~k.10".
    QStringList provisionalSlips = slipsDrawn.keys();
    std::sort(provisionalSlips.begin(), provisionalSlips.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const LateNumbers::Text &text : late->texts) {
        QHash<QString, QVariant> values = {
            {QStringLiteral("@key"), text.key},
            {QStringLiteral("@pattern"), QStringLiteral("%~") + late->key + QStringLiteral(".%")}};
        QString replaced = text.column;
        for (const QString &p : provisionalSlips) {
            const QString n = QString::number(values.size());
            values.insert(QStringLiteral("@from") + n, p);
            values.insert(QStringLiteral("@to") + n, slipsDrawn.value(p));
            replaced = QStringLiteral("REPLACE(%1, @from%2, @to%2)").arg(replaced, n);
        }
        ctx.query(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = @key AND %2 LIKE @pattern")
                      .arg(text.table, text.column, replaced, text.keyColumn),
                  values);
    }
    late->clear();
    ResultSet result = textResult({QStringLiteral("Provisional"), QStringLiteral("ChargeSlip"),
                                   QStringLiteral("ChargeSlipNum"), QStringLiteral("Counter")});
    for (const DrawnSlip &d : drawn)
        result.rows.push_back(
            {d.provisional, d.slip, QString::number(d.number), QString::number(d.candidate)});
    ctx.returnResult(std::move(result));
}

} // namespace

void registerCounterProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_DrawChargeSlip"), drawChargeSlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_NumbersAtEnd"), numbersAtEnd);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_NoteProvisional"), noteProvisional);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_StampNumbers"), stampNumbers);
}

} // namespace server
