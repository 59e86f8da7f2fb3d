#include "server/procs/proc_support.h"

#include "platform/database/database.h"
#include "platform/database/name_search.h"

#include <algorithm>

namespace server::procs {

namespace {

// The name of a key's turn (ProcedureContext::takeTurns).
QString keyTurn(const QString &table, const QStringList &key)
{
    // The server compares these keys without regard to letter case; the
    // unit separator keeps ("a b", "c") apart from ("a", "b c").
    QStringList parts{table.trimmed().toLower()};
    for (const QString &value : key)
        parts << value.trimmed().toLower();
    return parts.join(QChar(0x1f));
}

} // namespace

QString argText(const QVariantList &args, int i)
{
    if (i < 0 || i >= args.size()) return {};
    return platform::valueText(args.at(i));
}

QString lit(const QString &value)
{
    return platform::SqlLiteral(value);
}

QString prefixLike(const QString &text)
{
    return lit(text + QLatin1Char('%'));
}

QString scalarText(ProcedureContext &context, const QString &tsql, bool *found)
{
    const ResultSet rs = context.queryOne(tsql);
    const bool any = !rs.rows.empty() && !rs.rows.front().empty();
    if (found) *found = any;
    return any ? platform::valueText(rs.rows.front().front()) : QString();
}

namespace {

// The condition of a search by the start of a name (as
// requestNameCondition): stored in either form of the prefix's apostrophe,
// or, `oneForm`, in the form typed alone.
QString nameCondition(ProcedureContext &context, const QString &section, const QString &prefix, bool oneForm)
{
    const QStringList forms = oneForm ? QStringList{prefix} : platform::NameForms(prefix);
    // More requests of the name than this are read newest first.
    constexpr int FewByName = 2000;
    // A name's apostrophe is stored as typed or as a backtick: each form of
    // the prefix is searched, each through the index.
    const auto anyForm = [&forms](const QString &name) {
        QStringList conditions;
        for (const QString &form : forms)
            conditions << QStringLiteral("%1 LIKE %2").arg(name, lit(form + QLatin1Char('%')));
        return conditions.size() == 1
                   ? conditions.front()
                   : QLatin1Char('(') + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    const QString indexed = anyForm(QStringLiteral("LastName"));
    if (section.isEmpty()) return indexed; // the newest first are kept per section
    // The department server's statistics tell it as much as the count
    // below, without reading the name's requests: a common name among a
    // million patients is read newest first and a rarer one through its
    // index, the list's time following its rows rather than the size of
    // the hospital.
    if (context.plansFromStatistics()) return indexed;
    // Written as an expression, the name is tested on each request read
    // rather than searched through its index.
    const QString tested = anyForm(QStringLiteral("LastName + ''"));
    // A name of three plain letters or more (platform::IsPlainNameStart):
    // the requests of names of those first three letters are read newest
    // first (ix<table>SectionNameStart), not every request of the section.
    // The index holds a backtick of the start as the apostrophe, so that a
    // name's two stored forms have one start (platform::NameStartKey).
    // Written "IN": the server compares the three letters under the
    // column's collation, as the index holds them, where "=" between two
    // texts neither of which is a column is a comparison of values of its
    // own.
    const QString start = platform::NameStartKey(prefix);
    const bool byStart = platform::IsPlainNameStart(start);
    const QString ofStart = QStringLiteral("REPLACE(SUBSTRING(LastName, 1, 3), '`', '''') IN (%1) AND %2")
                                .arg(lit(start), tested);
    // Three letters typed are the start itself: their newest requests are
    // the first the index holds, however many or few the name has.
    if (byStart && prefix.size() == 3) return ofStart;
    // Counted in the section tables' name indexes alone, without reading a
    // request or joining one to its result.
    if (!holdsAtLeast(context, FewByName, QStringLiteral("LastName"),
                      QStringLiteral("RADIOLOGY..tbRadiologyRequestKeys"),
                      QStringLiteral("RevenueID = %1 AND %2").arg(lit(section), indexed)))
        return indexed;
    return byStart ? ofStart : tested;
}

} // namespace

QString requestNameCondition(ProcedureContext &context, const QString &section, const QString &prefix)
{
    return nameCondition(context, section, prefix, false);
}

QStringList requestNameConditions(ProcedureContext &context, const QString &section, const QString &prefix)
{
    const QStringList forms = platform::NameForms(prefix);
    // Where the name's forms have one start in the index of the names'
    // first letters, one walk of it newest first finds both.
    if (forms.size() == 1 || !context.readsListsInIndexOrder() ||
        platform::IsPlainNameStart(platform::NameStartKey(prefix)))
        return {nameCondition(context, section, prefix, false)};
    QStringList each;
    for (const QString &form : forms)
        each << nameCondition(context, section, form, true);
    return each;
}

bool holdsAtLeast(ProcedureContext &context, int most, const QString &column, const QString &table,
                  const QString &condition)
{
    return scalarText(context,
                      QStringLiteral("SELECT COUNT(*) FROM (SELECT TOP %1 %2 FROM %3 WHERE %4) counted")
                          .arg(most)
                          .arg(column, table, condition))
               .toInt() >= most;
}

bool hasRow(ProcedureContext &context, const QString &tsql)
{
    return !context.queryOne(tsql).rows.empty();
}

QString mergedLists(int cap, const QStringList &lists, const QString &order, Overlap overlap)
{
    QStringList derived;
    for (qsizetype k = 0; k < lists.size(); ++k)
        derived << QStringLiteral("SELECT * FROM (%1) part%2").arg(lists[k]).arg(k);
    return QStringLiteral("SELECT TOP %1 * FROM (%2) x%3")
        .arg(cap)
        .arg(derived.join(overlap == Overlap::None ? QStringLiteral(" UNION ALL ")
                                                   : QStringLiteral(" UNION ")),
             order);
}

void returnQuery(ProcedureContext &context, const QString &tsql)
{
    context.returnResult(context.queryOne(tsql));
}

long execute(ProcedureContext &context, const QString &tsql)
{
    long count = 0;
    context.query(tsql, &count);
    context.addRowsAffected(count);
    return count;
}

ResultSet textResult(const QStringList &columns, const std::vector<QStringList> &rows)
{
    ResultSet rs;
    for (const QString &name : columns) {
        platform::FieldInfo field;
        field.name = name;
        field.type = platform::FieldType::Text;
        rs.fields.push_back(field);
    }
    for (const QStringList &row : rows) {
        std::vector<QVariant> values;
        for (const QString &value : row)
            values.emplace_back(value);
        values.resize(columns.size());
        rs.rows.push_back(std::move(values));
    }
    return rs;
}

std::optional<qlonglong> drawCounter(ProcedureContext &context, const QString &table, const QString &column,
                                     const QString &where, std::optional<qlonglong> nullValue)
{
    const QString condition = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where;
    const QString joiner = where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
    // A losing writer re-reads and tries again; the bound only stops a
    // counter that never settles (some other process rewriting it forever).
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const ResultSet rs =
            context.queryOne(QStringLiteral("SELECT TOP 1 %1 AS v FROM %2%3").arg(column, table, condition));
        if (rs.rows.empty()) return std::nullopt;
        const QVariant raw = rs.rows.front().front();
        qlonglong current = 0;
        QString match;
        if (platform::valueIsNull(raw)) {
            if (!nullValue) return std::nullopt;
            current = *nullValue;
            match = column + QStringLiteral(" IS NULL");
        } else {
            bool ok = false;
            current = platform::valueText(raw).trimmed().toLongLong(&ok);
            if (!ok)
                context.raise(
                    QStringLiteral("The counter %1 of %2 does not hold a number.").arg(column, table));
            match = QStringLiteral("%1 = %2").arg(column).arg(current);
        }
        long changed = 0;
        context.query(QStringLiteral("UPDATE %1 SET %2 = %3%4%5%6")
                          .arg(table, column)
                          .arg(current + 1)
                          .arg(condition, condition.isEmpty() ? QStringLiteral(" WHERE ") : joiner, match),
                      &changed);
        if (changed > 0) return current;
    }
    context.raise(QStringLiteral("The counter %1 of %2 could not be drawn.").arg(column, table));
    return std::nullopt;
}

bool isDigits(const QString &text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (!c.isDigit()) return false;
    return true;
}

bool plainName(const QString &name)
{
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return false;
    return true;
}

void expectArgs(ProcedureContext &context, const QVariantList &args, const QString &procedure,
                std::initializer_list<int> counts)
{
    const int given = int(args.size());
    for (int count : counts)
        if (count == given) return;
    for (int count : counts)
        if (given < count)
            context.raise(QStringLiteral("Procedure or function '%1' expects parameter '@p%2', which was not "
                                         "supplied.")
                              .arg(procedure)
                              .arg(given + 1),
                          201);
    context.raise(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(procedure),
                  8144);
}

void takeTurn(ProcedureContext &context, const QString &turn)
{
    context.takeTurns({turn.trimmed().toLower()});
}

void takeKeyTurn(ProcedureContext &context, const QString &table, const QStringList &key)
{
    context.takeTurns({keyTurn(table, key)});
}

void takeFileNumbersTurn(ProcedureContext &context, const QString &section)
{
    // Every section has this turn, with or without its numbering row.
    takeKeyTurn(context, QStringLiteral("RADIOLOGY..tbRadioFileNumbers"), {section});
}

void refuseFileNumberOfAnother(ProcedureContext &context, const QString &procedure, const QString &section,
                               const QString &number, const QString &hospNum)
{
    takeFileNumbersTurn(context, section);
    if (number.trimmed().isEmpty()) return;
    const QString holder =
        scalarText(context, QStringLiteral("SELECT TOP 1 HospNum FROM RADIOLOGY..tbRadioFileNumbers WHERE "
                                           "RevenueID = %1 AND FileNum = %2 AND HospNum <> %3")
                                .arg(lit(section), lit(number), lit(hospNum)));
    if (!holder.isEmpty())
        context.raise(QStringLiteral("%1: the file number %2 of %3 is already %4's.")
                          .arg(procedure, number, section, holder));
}

} // namespace server::procs
