// Reading a report's data: its queries, the order of its rows, group
// boundaries, and what expressions see for one row.
#include "platform/database/sql_words.h"
#include "platform/report/report.h"
#include "platform/report/report_layout.h"
#include "platform/vb/wall_clock.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <utility>

namespace platform::reporting {

namespace {

constexpr int MaxFormulaDepth = 40;

// A report's first pages are laid out from this many of its rows, read on
// their own; the rest are read when the layout goes past them.
constexpr int FirstReadRows = 200;

// The query reading only its first `count` rows, when it is one SELECT that
// puts its rows in an order of its own (so that its first rows are the first
// rows of the whole result); empty for any other query, which is read whole.
QString firstRowsOf(const QString &sql, int count)
{
    const platform::SqlOuterWordsResult outer = platform::SqlOuterWords(sql);
    const auto &w = outer.words;
    if (outer.moreStatements || w.empty() || w.front().upper != QLatin1String("SELECT")) return {};
    bool ordered = false;
    for (size_t i = 1; i < w.size(); ++i) {
        const QString &word = w[i].upper;
        for (const char *other :
             {"SELECT", "UNION", "EXCEPT", "INTERSECT", "INTO", "FOR", "COMPUTE", "OPTION"})
            if (word == QLatin1String(other)) return {};
        if (word == QLatin1String("BY") && w[i - 1].upper == QLatin1String("ORDER")) ordered = true;
    }
    if (!ordered) return {};
    size_t k = 1;
    if (k < w.size() && (w[k].upper == QLatin1String("DISTINCT") || w[k].upper == QLatin1String("ALL"))) ++k;
    if (k < w.size() && w[k].upper == QLatin1String("TOP")) return {};
    const qsizetype at = w[k - 1].end;
    return sql.left(at) + QStringLiteral(" TOP %1").arg(count) + sql.mid(at);
}

} // namespace

// What an expression sees for one row of one section on one page.
class RowContext : public EvalContext {
public:
    RowContext(const DocumentState &s, int section, int row, int page)
        : s_(s), section_(section), row_(row), page_(page)
    {
    }

    QVariant reference(RefKind kind, const QString &name) const override
    {
        switch (kind) {
        case RefKind::Field: {
            if (row_ < 0 || row_ >= int(s_.rows.size())) return {};
            int i = s_.fieldIndexAsNamed.value(name, -1);
            if (i < 0) i = s_.fieldIndex.value(name.toLower(), -1);
            if (i < 0) throw ExprError(0, QStringLiteral("unknown field {%1}").arg(name));
            return s_.rows[size_t(row_)][size_t(i)];
        }
        case RefKind::Parameter:
            for (size_t p = 0; p < s_.def.parameters.size(); ++p) {
                if (s_.def.parameters[p].name == name) return s_.in->parameters[p];
            }
            return {};
        case RefKind::Formula:
            for (size_t f = 0; f < s_.def.formulas.size(); ++f) {
                if (s_.def.formulas[f].name.compare(name, Qt::CaseInsensitive) == 0) {
                    if (++depth_ > MaxFormulaDepth)
                        throw ExprError(0, QStringLiteral("formula {@%1} refers to itself").arg(name));
                    QVariant v = evaluate(*s_.in->formulas[f], *this);
                    --depth_;
                    return v;
                }
            }
            return {};
        case RefKind::Running:
            for (size_t r = 0; r < s_.def.runnings.size(); ++r) {
                if (s_.def.runnings[r].name.compare(name, Qt::CaseInsensitive) == 0) {
                    if (row_ < 0 || row_ >= int(s_.runningValues[r].size())) return {};
                    return s_.runningValues[r][size_t(row_)];
                }
            }
            return {};
        case RefKind::QueryField: {
            const auto it = s_.extras.constFind(name.section(QLatin1Char('.'), 0, 0).toLower());
            if (it == s_.extras.constEnd() || it->row.empty()) return {};
            const int i = it->fieldIndex.value(name.section(QLatin1Char('.'), 1).toLower(), -1);
            if (i < 0) throw ExprError(0, QStringLiteral("unknown field {%1}").arg(name));
            return it->row[size_t(i)];
        }
        case RefKind::Special:
            if (name == QLatin1String("PageNumber")) return qlonglong(page_ + 1);
            if (name == QLatin1String("TotalPages")) return qlonglong(s_.pages.size());
            if (name == QLatin1String("RecordNumber")) return qlonglong(row_ + 1);
            if (name == QLatin1String("PrintDate")) return platform::WallClock(s_.printTime.date());
            if (name == QLatin1String("PrintTime")) return s_.printTime;
            if (name == QLatin1String("HospitalName")) return s_.in->hospitalName;
            if (name == QLatin1String("HospitalAddress")) return s_.in->hospitalAddress;
            if (name == QLatin1String("ReportTitle")) return s_.def.title;
            if (name == QLatin1String("GroupNumber")) {
                const int g = section_ >= 0 ? s_.def.sections[size_t(section_)].group : -1;
                if (g < 0 || row_ < 0) return {};
                qlonglong n = 0;
                for (int r = 0; r <= row_; r = s_.groupEnd[size_t(g)][size_t(r)])
                    ++n;
                return n;
            }
            return {};
        }
        return {};
    }

    const Expr *formula(const QString &name) const override
    {
        for (size_t f = 0; f < s_.def.formulas.size(); ++f)
            if (s_.def.formulas[f].name.compare(name, Qt::CaseInsensitive) == 0)
                return s_.in->formulas[f].get();
        return nullptr;
    }

    QVariant aggregate(AggregateKind kind, const Expr &argument, const QString &group) const override
    {
        int begin = 0, end = int(s_.rows.size());
        int level = -1;
        if (!group.isEmpty()) {
            for (size_t g = 0; g < s_.def.groups.size(); ++g) {
                if (s_.def.groups[g].name.compare(group, Qt::CaseInsensitive) == 0) level = int(g);
            }
            if (level < 0) throw ExprError(0, QStringLiteral("unknown group \"%1\"").arg(group));
        } else if (section_ >= 0) {
            level = s_.def.sections[size_t(section_)].group;
        }
        // A group running past the rows read so far, or the whole report:
        // its rows are all read first.
        const bool inRows = row_ >= 0 && row_ < int(s_.rows.size());
        if (s_.partial &&
            (level < 0 || !inRows || s_.groupEnd[size_t(level)][size_t(row_)] == int(s_.rows.size()))) {
            const_cast<DocumentState &>(s_).readRest();
            end = int(s_.rows.size());
        }
        if (level >= 0 && row_ >= 0 && row_ < int(s_.rows.size())) {
            begin = s_.groupBegin[size_t(level)][size_t(row_)];
            end = s_.groupEnd[size_t(level)][size_t(row_)];
        }
        const auto key = std::make_tuple(static_cast<const void *>(&argument), int(kind), begin, end);
        const auto found = s_.aggregateCache.find(key);
        if (found != s_.aggregateCache.end()) return found->second;
        Accumulator acc{kind, {}, 0};
        for (int r = begin; r < end; ++r) {
            RowContext at(s_, section_, r, page_);
            acc.add(evaluate(argument, at));
        }
        return s_.aggregateCache[key] = acc.result();
    }

private:
    const DocumentState &s_;
    int section_, row_, page_;
    mutable int depth_ = 0;
};

namespace {

QString sqlValue(ParameterValueType type, const QVariant &v)
{
    if (valueIsNull(v)) return QStringLiteral("NULL");
    switch (type) {
    case ParameterValueType::Number:
        return v.typeId() == QMetaType::Double ? SqlNumber(v.toDouble()) : QString::number(v.toLongLong());
    case ParameterValueType::Currency:
        return SqlNumber(v.value<Currency>());
    case ParameterValueType::Boolean:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ParameterValueType::Date:
    case ParameterValueType::DateTime:
    case ParameterValueType::Time:
        return SqlDate(v.toDateTime());
    case ParameterValueType::String:
        break;
    }
    return SqlLiteral(valueText(v));
}

// `message` at `line` of the definition, named by its file's name and its
// own line there.
ReportError errorAt(const Definition &def, const QString &message, int line)
{
    const auto [file, fileLine] = sourceLine(def, line);
    return ReportError(message, QFileInfo(file).fileName(), fileLine);
}

} // namespace

void DocumentState::loadData()
{
    auto substitute = [&](const QueryDef &q) {
        QString out;
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = q.sql.indexOf(QLatin1Char('{'), from);
            if (open < 0) break;
            const qsizetype close = q.sql.indexOf(QLatin1Char('}'), open);
            out += q.sql.mid(from, open - from);
            const QString name = q.sql.mid(open + 1, close - open - 1).trimmed();
            if (name.startsWith(QLatin1Char('?'))) {
                for (size_t p = 0; p < def.parameters.size(); ++p) {
                    if (def.parameters[p].name == name.mid(1))
                        out += sqlValue(def.parameters[p].type, in->parameters[p]);
                }
            } else {
                for (size_t t = 0; t < def.tables.size(); ++t) {
                    if (def.tables[t].alias.compare(name, Qt::CaseInsensitive) == 0)
                        out += in->tableLocations[t];
                }
            }
            from = close + 1;
        }
        return out + q.sql.mid(from);
    };
    for (const QueryDef &q : def.queries) {
        const QString sql = substitute(q);
        // A long report's first page waits only for the rows it shows: its
        // first rows are read on their own, the rest when the layout (or a
        // total of the whole) goes past them. A subreport is read whole.
        const QString first = q.name.isEmpty() && !flow ? firstRowsOf(sql, FirstReadRows) : QString();
        Recordset rs = runQuery(first.isEmpty() ? sql : first, q.line);
        if (q.name.isEmpty()) {
            if (!rs.IsOpen()) continue;
            if (!first.isEmpty() && rs.RecordCount() >= FirstReadRows) {
                partial = true;
                mainQuery = sql;
                mainQueryLine = q.line;
            }
            for (int f = 0; f < rs.FieldCount(); ++f) {
                fields.push_back(rs.Field(f));
                fieldIndex.insert(rs.Field(f).name.toLower(), f);
            }
            // Two columns named alike but for case: the name finds the one
            // the lower-case name finds.
            for (const FieldInfo &f : fields)
                fieldIndexAsNamed.insert(f.name, fieldIndex.value(f.name.toLower()));
            rows.source = rs;
            rows.data = &rows.source.Rows();
        } else {
            Extra extra;
            if (rs.IsOpen()) {
                for (int f = 0; f < rs.FieldCount(); ++f)
                    extra.fieldIndex.insert(rs.Field(f).name.toLower(), f);
                if (!rs.Rows().empty()) extra.row = rs.Rows().front();
            }
            extras.insert(q.name.toLower(), extra);
        }
    }

    // Every field a formula or object names must be a column of the data.
    if (!fields.empty()) {
        auto check = [&](const Expr &e, int line) {
            std::vector<std::pair<RefKind, QString>> refs;
            collectReferences(e, refs);
            for (const auto &[kind, name] : refs) {
                if (kind == RefKind::Field && !fieldIndex.contains(name.toLower()))
                    throw errorAt(
                        def, QStringLiteral("unknown field {%1}: the query gives no such column").arg(name),
                        line);
            }
        };
        for (size_t f = 0; f < def.formulas.size(); ++f)
            check(*in->formulas[f], def.formulas[f].line);
        for (const Section &s : def.sections) {
            if (s.suppress) check(*s.suppress, s.line);
            for (const ReportObject &o : s.objects) {
                if (o.expr) check(*o.expr, o.line);
                if (o.suppress) check(*o.suppress, o.line);
                for (const auto &link : o.links)
                    check(*link.second, o.line);
            }
        }
    }

    arrange();
}

namespace {

ReportError queryFailed(const Definition &def, const DbError &e, int line)
{
    return errorAt(def, QStringLiteral("the query failed: %1").arg(DbErrorText(e)), line);
}

// The words of a report read where it has no connection to read on.
QString noConnection(const HeldConnection &held)
{
    return held.followsSession()
               ? QStringLiteral("nobody is logged in: the report is read once someone logs in")
               : QStringLiteral("the report has no database connection");
}

} // namespace

Recordset DocumentState::runQuery(const QString &sql, int line)
{
    Connection *connection = in->connection.get();
    if (!connection) throw errorAt(def, noConnection(in->connection), line);
    try {
        return connection->Execute(sql);
    } catch (const DbError &e) {
        throw queryFailed(def, e, line);
    }
}

bool DocumentState::readSome(int count)
{
    if (!partial) return true;
    // The whole result is read from its start, forward, on a read of its
    // own: between two slices nothing of it is held but the rows read.
    for (bool again = true;;) {
        try {
            if (!rest) {
                // The connection of the session in force: after a log-off
                // or the idle lock the read goes on, from the start, on the
                // connection of the log-in that follows, and meanwhile
                // waits (a viewer's between its events; a print or an
                // export is told).
                Connection *connection = in->connection.get();
                waitsForLogIn = !connection && in->connection.followsSession() && rowsReadInSlices;
                if (waitsForLogIn) return false;
                if (!connection) throw errorAt(def, noConnection(in->connection), mainQueryLine);
                rest = connection->ReadForward(mainQuery);
            }
            if (rest->ReadMore(restRows, count)) return false;
            break;
        } catch (const DbError &e) {
            rest.reset();
            restRows.clear();
            // The read went with its connection (the server restarted, the
            // network dropped, the user logged off): it begins again from
            // the start, once, on the connection made again (the session's
            // in force), and what it reads is checked against the pages
            // laid out as any read's rows are. A connection that cannot be
            // made again is told.
            if (std::exchange(again, false) && e.Number() == ErrConnectionLost) continue;
            throw queryFailed(def, e, mainQueryLine);
        }
    }
    rest.reset();
    partial = false;
    // What the pages laid out so far were made from.
    const std::vector<std::vector<QVariant>> first(rows.data->begin(), rows.data->end());
    rows.reordered.clear();
    rows.source = Recordset(fields, std::exchange(restRows, {}));
    rows.data = &rows.source.Rows();
    arrange();
    if (!started) return true;
    // Another workstation may have changed the rows meanwhile, or the
    // report's own order may put later rows first: the pages are then made
    // again from the whole result.
    bool same = rows.size() >= first.size();
    for (size_t r = 0; same && r < first.size(); ++r)
        same = rows[r] == first[r];
    if (!same) throw RowsChanged{};
    return true;
}

void DocumentState::readRest()
{
    if (partial && rowsReadInSlices) throw RowsWanted{};
    constexpr int Slice = 4096;
    while (!readSome(Slice)) {
    }
}

void DocumentState::arrange()
{
    // Groups and sort keys order the rows, stably, as the report asks.
    const size_t n = rows.size();
    const size_t levels = def.groups.size();
    auto evalRow = [&](const Expr &e, size_t r) {
        try {
            return evaluate(e, RowContext(*this, -1, int(r), 0));
        } catch (const ExprError &err) {
            throw ReportError(err.message(), QFileInfo(def.file).fileName());
        }
    };
    std::vector<std::vector<QVariant>> keys;
    std::vector<bool> descending;
    bool sortNeeded = false;
    for (const GroupDef &g : def.groups) {
        std::vector<QVariant> k(n);
        for (size_t r = 0; r < n; ++r)
            k[r] = evalRow(*g.key, r);
        keys.push_back(std::move(k));
        descending.push_back(g.descending);
        sortNeeded = sortNeeded || !g.keepOrder;
    }
    for (const SortDef &s : def.sorts) {
        std::vector<QVariant> k(n);
        for (size_t r = 0; r < n; ++r)
            k[r] = evalRow(*s.key, r);
        keys.push_back(std::move(k));
        descending.push_back(s.descending);
        sortNeeded = true;
    }
    std::vector<bool> sortKey(keys.size(), true);
    for (size_t g = 0; g < levels; ++g)
        sortKey[g] = !def.groups[g].keepOrder;
    auto before = [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            if (!sortKey[k]) continue;
            const int c = compareValues(keys[k][a], keys[k][b]);
            if (c != 0) return descending[k] ? c > 0 : c < 0;
        }
        return false;
    };
    // Most reports ask the query for the order they print in: rows already
    // in order stay as they are (a stable sort would leave them so), at the
    // cost of one look at each neighbouring pair instead of a sort.
    bool inOrder = true;
    for (size_t r = 1; sortNeeded && inOrder && r < n; ++r)
        inOrder = !before(r, r - 1);
    // The first rows in another order than the report's: the rest may come
    // before them, so all are read before the layout begins, and put in
    // order then.
    unordered = partial && sortNeeded && n > 1 && !inOrder;
    if (sortNeeded && n > 1 && !inOrder && !unordered) {
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), before);
        rows.reordered.resize(n);
        for (size_t i = 0; i < n; ++i)
            rows.reordered[i] = rows[order[i]];
        rows.data = &rows.reordered;
        rows.source = Recordset();
        for (auto &k : keys) {
            std::vector<QVariant> s(n);
            for (size_t i = 0; i < n; ++i)
                s[i] = k[order[i]];
            k = std::move(s);
        }
    }
    keys.resize(levels);
    groupKeys = std::move(keys);

    // Group boundaries: a group ends where its key or any outer key changes.
    groupBegin.assign(levels, std::vector<int>(n));
    groupEnd.assign(levels, std::vector<int>(n));
    for (size_t g = 0; g < levels; ++g) {
        size_t start = 0;
        for (size_t r = 0; r <= n; ++r) {
            bool change = r == n;
            for (size_t outer = 0; !change && outer <= g && r > 0; ++outer)
                change = compareValues(groupKeys[outer][r], groupKeys[outer][r - 1]) != 0;
            if (r > 0 && change) {
                for (size_t i = start; i < r; ++i) {
                    groupBegin[g][i] = int(start);
                    groupEnd[g][i] = int(r);
                }
                start = r;
            }
        }
    }
    // The running totals of rows laid out already stay as they were.
    runningValues.resize(def.runnings.size());
    for (auto &values : runningValues)
        values.resize(n);
}

namespace {

// What `read` reads of an expression for one row of one section on one
// page, a fault of the expression named at the section's line.
template <typename Read> auto readAt(const DocumentState &s, int section, int row, int page, Read read)
{
    try {
        return read(RowContext(s, section, row, page));
    } catch (const ExprError &e) {
        const int line = section >= 0 ? s.def.sections[size_t(section)].line : 0;
        throw errorAt(s.def, e.message(), line);
    }
}

} // namespace

QVariant DocumentState::evaluateAt(const Expr &expr, int section, int row, int page) const
{
    return readAt(*this, section, row, page, [&](const RowContext &c) { return evaluate(expr, c); });
}

CellValue DocumentState::cellAt(const Expr &expr, int section, int row, int page) const
{
    return readAt(*this, section, row, page, [&](const RowContext &c) { return evaluateCell(expr, c); });
}

bool DocumentState::suppressed(const ExprPtr &condition, int section, int row, int page) const
{
    return condition && truthOf(evaluateAt(*condition, section, row, page));
}

QString DocumentState::objectText(const ReportObject &o, int section, int row, int page) const
{
    if (o.kind == ObjectKind::Text) return o.text;
    if (!o.expr) return {};
    return formatValue(evaluateAt(*o.expr, section, row, page), o.format);
}

} // namespace platform::reporting
