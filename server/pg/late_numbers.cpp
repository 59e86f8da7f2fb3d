/*
 * Provides the procedure spRadio_StampNumbers, which has PostgreSQL draw the numbers a transaction
 * left open until its end. It combines the slips parsed from the call's arguments with what the
 * transaction gathered in its LateNumbers, flattens both into text arrays and passes them to a
 * single call of rad.draw_late_numbers. Arrays of one group belong together by position, so each
 * must get one element per entry, in the same order. The gathered state is cleared only after that
 * call has returned, and the drawn rows become the procedure's result.
 */
#include "server/pg/late_numbers.h"

#include "server/dialect/dialect.h"
#include "server/pg/link.h"
#include "server/pg/session.h"
#include "server/procs/slip_counters.h"

#include <QStringList>

namespace server::pg {

namespace {

using procs::LateSlip;

// A table as the procedures name it ("RADIOLOGY..tbXRRequest") as the
// department database names it ("RADIOLOGY".tbxrrequest): its database's
// schema and its own name, made in lower case.
QString tableName(const QString &table)
{
    // In "RADIOLOGY..tbXRRequest" the dots are at 9, so the database is the first 9 characters and
    // the table starts at 11. A name without dots, with nothing before them or with an unknown
    // database ends in the error below.
    const qsizetype dots = table.indexOf(QLatin1String(".."));
    const QString database = dots > 0 ? dialect::canonicalDatabase(table.left(dots)) : QString();
    if (database.isEmpty())
        throw platform::DbError(50000, QStringLiteral("spRadio_StampNumbers: %1 names no table of the "
                                                      "department.")
                                           .arg(table));
    return quotedIdentifier(database) + QLatin1Char('.') + quotedIdentifier(table.mid(dots + 2).toLower());
}

// A text array's literal, its elements quoted.
QString textArray(const QStringList &values)
{
    QStringList quoted;
    for (QString v : values) {
        // Backslashes are doubled first; done second, this would also double those put before the
        // quotes. Quoting each element keeps commas, braces, empty strings and the word NULL as
        // plain text.
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        v.replace(QLatin1Char('"'), QLatin1String("\\\""));
        quoted << QLatin1Char('"') + v + QLatin1Char('"');
    }
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

void stampNumbers(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("spRadio_StampNumbers");
    Session *session = sessionOf(ctx);
    LateNumbers *late = ctx.lateNumbers();
    // The code below dereferences session and late unchecked, so it relies on raise not returning.
    if (!session || !late || !late->active())
        ctx.raise(QStringLiteral("%1: this transaction draws no numbers at its end.").arg(procedure));
    const std::vector<LateSlip> slips = procs::lateSlips(ctx, procedure, args);

    QStringList provisional, table, column, keyColumn, key, prefix, suffix, section;
    // Adds one element per candidate to all eight lists, repeating the slip's provisional number:
    // two slips with two and one candidates give eight arrays of three.
    for (const LateSlip &slip : slips)
        for (const LateSlip::Candidate &c : slip.candidates) {
            provisional << slip.provisional;
            table << tableName(c.counter.table);
            column << c.counter.column.toLower();
            keyColumn << c.counter.keyColumn.toLower();
            key << c.counter.key;
            prefix << c.form.prefix;
            suffix << c.form.suffix;
            section << c.revenueId;
        }
    // The candidates are numbered in the order of the call's groups: the
    // same order, slip by slip, as lateSlips keeps them.
    QStringList stampTable, stampColumn;
    // A table with several columns is repeated, once for each of them.
    for (auto it = late->tables.cbegin(); it != late->tables.cend(); ++it)
        for (const QString &c : it.value()) {
            stampTable << tableName(it.key());
            stampColumn << c.toLower();
        }
    QStringList textTable, textColumn, textKeyColumn, textKey;
    for (const LateNumbers::Text &t : late->texts) {
        textTable << tableName(t.table);
        textColumn << t.column.toLower();
        textKeyColumn << t.keyColumn.toLower();
        textKey << t.key;
    }
    // The order here is that of $1 to $17 in the statement below, so a change to one needs the
    // same change in the other. The last is a single text, not an array.
    const QVariantList params = {textArray(provisional),
                                 textArray(table),
                                 textArray(column),
                                 textArray(keyColumn),
                                 textArray(key),
                                 textArray(prefix),
                                 textArray(suffix),
                                 textArray(section),
                                 textArray(late->slips),
                                 textArray(late->requests),
                                 textArray(stampTable),
                                 textArray(stampColumn),
                                 textArray(textTable),
                                 textArray(textColumn),
                                 textArray(textKeyColumn),
                                 textArray(textKey),
                                 QStringLiteral("~%1.").arg(late->key)};
    // The quoted aliases keep their capitals, which PostgreSQL would otherwise fold to lower case.
    static const QString call = QStringLiteral(
        "SELECT provisional AS \"Provisional\", chargeslip AS \"ChargeSlip\", chargeslipnum AS "
        "\"ChargeSlipNum\", counter::text AS \"Counter\" FROM rad.draw_late_numbers($1::text[], $2::text[], "
        "$3::text[], $4::text[], $5::text[], $6::text[], $7::text[], $8::text[], $9::text[], $10::text[], "
        "$11::text[], $12::text[], $13::text[], $14::text[], $15::text[], $16::text[], $17::text)");
    // If the call throws, clear is not reached and the gathered numbers stay in place.
    ResultSet drawn = session->runLast(call, params);
    late->clear();
    ctx.returnResult(std::move(drawn));
}

} // namespace

void registerLateNumberProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_StampNumbers"), stampNumbers);
}

} // namespace server::pg
