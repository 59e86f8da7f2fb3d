// Reading a report's data and laying it out into pages.
#include "platform/report.h"
#include "platform/report_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace platform::reporting {

// Text is measured against this one fixed-resolution image, so line breaks and heights do not
// depend on the screen or printer in use. Its 23622 dots per metre are 23.622 per millimetre;
// callers convert with MeasureDotsPerMm, so the two must change together.
QPaintDevice &measureDevice()
{
    static QImage image = [] {
        QImage i(4, 4, QImage::Format_ARGB32_Premultiplied);
        i.setDotsPerMeterX(23622);
        i.setDotsPerMeterY(23622);
        return i;
    }();
    return image;
}

namespace {

constexpr int MaxFormulaDepth = 40;

// Folds values one at a time into a single aggregate. It serves both whole-range aggregates
// (RowContext::aggregate) and the row-by-row running values in step().
struct Accumulator {
    AggregateKind kind;
    QVariant total;
    qlonglong count = 0;

    void add(const QVariant &v)
    {
        // Nulls count for nothing: 4, null, 6 gives a count of 2, a sum of 10 and an average of 5.
        if (valueIsNull(v)) return;
        ++count;
        switch (kind) {
        case AggregateKind::Sum:
        // The first value becomes the total as it is, so the arithmetic starts from the data's own
        // type and not from an integer zero.
        case AggregateKind::Average: total = total.isValid() ? arithmetic(QLatin1Char('+'), total, v) : v; break;
        case AggregateKind::Minimum:
            if (!total.isValid() || compareValues(v, total) < 0) total = v;
            break;
        case AggregateKind::Maximum:
            if (!total.isValid() || compareValues(v, total) > 0) total = v;
            break;
        case AggregateKind::Count: break;
        }
    }
    QVariant result() const
    {
        // With no non-null value added, Count and Sum give 0, while Average, Minimum and Maximum
        // give an invalid QVariant.
        switch (kind) {
        case AggregateKind::Count: return count;
        case AggregateKind::Sum: return total.isValid() ? total : QVariant(qlonglong(0));
        case AggregateKind::Average: return count ? arithmetic(QLatin1Char('/'), total, double(count)) : QVariant();
        default: return total;
        }
    }
};

} // namespace

// What an expression sees for one row of one section on one page.
class RowContext : public EvalContext {
public:
    RowContext(const DocumentState &s, int section, int row, int page) : s_(s), section_(section), row_(row), page_(page) {}

    QVariant reference(RefKind kind, const QString &name) const override
    {
        switch (kind) {
        case RefKind::Field: {
            // A report without rows evaluates its bands with row -1; fields are then null instead
            // of an error.
            if (row_ < 0 || row_ >= int(s_.rows.size())) return {};
            const int i = s_.fieldIndex.value(name.toLower(), -1);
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
                    // Nested formulas are evaluated through this same context, so depth_ counts
                    // the whole chain: the 41st level raises. That ends a cycle such as two
                    // formulas naming each other before the stack runs out. The count is not
                    // restored on a throw, because evaluateAt drops the context with the error.
                    if (++depth_ > MaxFormulaDepth) throw ExprError(0, QStringLiteral("formula {@%1} refers to itself").arg(name));
                    QVariant v = evaluate(*s_.in->formulas[f], *this);
                    --depth_;
                    return v;
                }
            }
            return {};
        case RefKind::Running:
            for (size_t r = 0; r < s_.def.runnings.size(); ++r) {
                if (s_.def.runnings[r].name.compare(name, Qt::CaseInsensitive) == 0) {
                    // step() fills these values row by row, so a row it has not reached yet still
                    // reads as null.
                    if (row_ < 0 || row_ >= int(s_.runningValues[r].size())) return {};
                    return s_.runningValues[r][size_t(row_)];
                }
            }
            return {};
        case RefKind::QueryField: {
            // The name splits at its first dot: "lab.title" looks up the query "lab" and its
            // column "title". Only the query's first row was kept, and a query that gave no row
            // makes all its fields null.
            const auto it = s_.extras.constFind(name.section(QLatin1Char('.'), 0, 0).toLower());
            if (it == s_.extras.constEnd() || it->row.empty()) return {};
            const int i = it->fieldIndex.value(name.section(QLatin1Char('.'), 1).toLower(), -1);
            if (i < 0) throw ExprError(0, QStringLiteral("unknown field {%1}").arg(name));
            return it->row[size_t(i)];
        }
        case RefKind::Special:
            if (name == QLatin1String("PageNumber")) return qlonglong(page_ + 1);
            // While layout is still going on this is the number of pages begun so far; it is the
            // real total only once layoutPages has returned true.
            if (name == QLatin1String("TotalPages")) return qlonglong(s_.pages.size());
            if (name == QLatin1String("RecordNumber")) return qlonglong(row_ + 1);
            if (name == QLatin1String("PrintDate")) return QDateTime(s_.printTime.date(), QTime(0, 0));
            if (name == QLatin1String("PrintTime")) return s_.printTime;
            if (name == QLatin1String("HospitalName")) return s_.in->hospitalName;
            if (name == QLatin1String("HospitalAddress")) return s_.in->hospitalAddress;
            if (name == QLatin1String("GroupNumber")) {
                const int g = section_ >= 0 ? s_.def.sections[size_t(section_)].group : -1;
                if (g < 0 || row_ < 0) return {};
                qlonglong n = 0;
                // Hops from one group's end to the next, counting groups from the report's first
                // row. With groupEnd 3,3,3,5,5 and row 4, r goes 0, 3, 5 and the answer is 2.
                // Numbering does not start again inside an outer group.
                for (int r = 0; r <= row_; r = s_.groupEnd[size_t(g)][size_t(r)]) ++n;
                return n;
            }
            return {};
        }
        return {};
    }

    // Aggregates over a range of rows: the named group's, else that of the group the section
    // belongs to, else the whole report. The range covers the full group, including rows not laid
    // out yet, so a group header can show its group's total.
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
        if (level >= 0 && row_ >= 0 && row_ < int(s_.rows.size())) {
            begin = s_.groupBegin[size_t(level)][size_t(row_)];
            end = s_.groupEnd[size_t(level)][size_t(row_)];
        }
        // The expression's address is part of the key, so the expressions must stay in place as
        // long as the cache does. Two rows of one group give the same begin and end and share one
        // result, which keeps a total used on each detail line from rescanning the group every
        // time.
        const auto key = std::make_tuple(static_cast<const void *>(&argument), int(kind), begin, end);
        const auto found = s_.aggregateCache.find(key);
        if (found != s_.aggregateCache.end()) return found->second;
        Accumulator acc{kind, {}, 0};
        for (int r = begin; r < end; ++r) {
            // Each row gets its own context, so field references inside the argument read row r
            // and not the row being printed.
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

// Sorts the section indexes into one list per kind, resolves fonts, works out the page size and
// then runs the queries through loadData, so constructing a document can raise ReportError.
// Nothing is laid out yet; layoutPages does that.
DocumentState::DocumentState(std::shared_ptr<Inputs> inputs, bool flowLayout)
    : in(std::move(inputs)), def(*in->def), flow(flowLayout), printTime(QDateTime::currentDateTime())
{
    const int groups = int(def.groups.size());
    groupHeaders.resize(size_t(groups));
    groupFooters.resize(size_t(groups));
    for (size_t i = 0; i < def.sections.size(); ++i) {
        const Section &s = def.sections[i];
        const int si = int(i);
        switch (s.kind) {
        case SectionKind::ReportHeader: reportHeaders.push_back(si); break;
        case SectionKind::PageHeader: pageHeaders.push_back(si); break;
        case SectionKind::GroupHeader: groupHeaders[size_t(s.group)].push_back(si); break;
        case SectionKind::Details: details.push_back(si); break;
        case SectionKind::GroupFooter: groupFooters[size_t(s.group)].push_back(si); break;
        case SectionKind::PageFooter: pageFooters.push_back(si); break;
        case SectionKind::ReportFooter: reportFooters.push_back(si); break;
        }
        std::vector<QFont> objectFonts;
        // Fonts are kept in step with the sections and their objects, since textDocument looks
        // them up as fonts[section][index]. A negative bold, italic or underline means "not set"
        // and takes the report's default, while 0 switches it off even when the default is on.
        for (const ReportObject &o : s.objects) {
            QFont f(o.font.family.isEmpty() ? def.font.family : o.font.family);
            f.setPointSizeF(o.font.size > 0 ? o.font.size : def.font.size);
            f.setBold((o.font.bold >= 0 ? o.font.bold : def.font.bold) > 0);
            f.setItalic((o.font.italic >= 0 ? o.font.italic : def.font.italic) > 0);
            f.setUnderline((o.font.underline >= 0 ? o.font.underline : def.font.underline) > 0);
            objectFonts.push_back(f);
        }
        fonts.push_back(std::move(objectFonts));
    }
    // Margins are left at zero here because openPage and placeBand take def.margins off
    // themselves.
    const QPageLayout layout(def.paper, def.orientation, QMarginsF());
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    pageWidth = size.width();
    pageHeight = size.height();
    // Page footers count with their declared heights, so the bottom limit for the body is known
    // before any page is filled.
    for (int s : pageFooters) footerHeight += def.sections[size_t(s)].height;
    loadData();
}

namespace {

// Writes a parameter as SQL text according to its declared type; types without a case of their own
// go through SqlLiteral as strings, and a null of any type becomes NULL.
QString sqlValue(ParameterValueType type, const QVariant &v)
{
    if (valueIsNull(v)) return QStringLiteral("NULL");
    switch (type) {
    case ParameterValueType::Number:
        return v.typeId() == QMetaType::Double ? SqlNumber(v.toDouble()) : QString::number(v.toLongLong());
    case ParameterValueType::Currency: return SqlNumber(v.value<Currency>());
    case ParameterValueType::Boolean: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ParameterValueType::Date:
    case ParameterValueType::DateTime:
    case ParameterValueType::Time: return SqlDate(v.toDateTime());
    case ParameterValueType::String: break;
    }
    return SqlLiteral(valueText(v));
}

} // namespace

// Runs the queries, checks the field names, orders the rows and finds the group boundaries, in
// that order: boundaries are row indexes and would be wrong if rows moved afterwards. The unnamed
// query supplies the report's rows; a named one only supplies its first row, for QueryField
// references.
void DocumentState::loadData()
{
    const QString file = QFileInfo(def.file).fileName();
    // Replaces each {…} in the query: {?name} by the parameter's value as SQL, any other name by
    // the location of the table with that alias. A parameter name must match in case, an alias
    // need not. A name that matches nothing leaves no text behind.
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
                    if (def.parameters[p].name == name.mid(1)) out += sqlValue(def.parameters[p].type, in->parameters[p]);
                }
            } else {
                for (size_t t = 0; t < def.tables.size(); ++t) {
                    if (def.tables[t].alias.compare(name, Qt::CaseInsensitive) == 0) out += in->tableLocations[t];
                }
            }
            from = close + 1;
        }
        return out + q.sql.mid(from);
    };
    for (const QueryDef &q : def.queries) {
        if (!in->connection) throw ReportError(QStringLiteral("the report has no database connection"), file, q.line);
        Recordset rs;
        try {
            rs = in->connection->Execute(substitute(q));
        } catch (const DbError &e) {
            throw ReportError(QStringLiteral("the query failed: %1").arg(e.Description()), file, q.line);
        }
        if (q.name.isEmpty()) {
            // A statement that returns no result set leaves the recordset closed and contributes
            // no rows.
            if (!rs.IsOpen()) continue;
            for (int f = 0; f < rs.FieldCount(); ++f) {
                fields.push_back(rs.Field(f));
                fieldIndex.insert(rs.Field(f).name.toLower(), f);
            }
            rows = rs.Rows();
        } else {
            Extra extra;
            if (rs.IsOpen()) {
                for (int f = 0; f < rs.FieldCount(); ++f) extra.fieldIndex.insert(rs.Field(f).name.toLower(), f);
                if (!rs.Rows().empty()) extra.row = rs.Rows().front();
            }
            extras.insert(q.name.toLower(), extra);
        }
    }

    // Every field a formula or object names must be a column of the data.
    if (!fields.empty()) {
        // Checking the names now reports a bad field with the line of its object or formula before
        // any page is laid out; otherwise it would only surface when a band using it was reached.
        auto check = [&](const Expr &e, int line) {
            std::vector<std::pair<RefKind, QString>> refs;
            collectReferences(e, refs);
            for (const auto &[kind, name] : refs) {
                if (kind == RefKind::Field && !fieldIndex.contains(name.toLower()))
                    throw ReportError(QStringLiteral("unknown field {%1}: the query gives no such column").arg(name), file, line);
            }
        };
        for (size_t f = 0; f < def.formulas.size(); ++f) check(*in->formulas[f], def.formulas[f].line);
        for (const Section &s : def.sections) {
            if (s.suppress) check(*s.suppress, s.line);
            for (const ReportObject &o : s.objects) {
                if (o.expr) check(*o.expr, o.line);
                if (o.suppress) check(*o.suppress, o.line);
                for (const auto &link : o.links) check(*link.second, o.line);
            }
        }
    }

    // Groups and sort keys order the rows, stably, as the report asks.
    const size_t n = rows.size();
    const size_t levels = def.groups.size();
    // Keys are evaluated outside any section, with -1, so an aggregate in them that names no group
    // covers all rows.
    auto evalRow = [&](const Expr &e, size_t r) {
        try {
            return evaluate(e, RowContext(*this, -1, int(r), 0));
        } catch (const ExprError &err) {
            throw ReportError(err.message(), file);
        }
    };
    // One list of values per key, outermost group first and the sort fields last. Evaluating them
    // all beforehand means the comparison below neither evaluates expressions repeatedly nor
    // throws in the middle of the sort.
    std::vector<std::vector<QVariant>> keys;
    std::vector<bool> descending;
    bool sortNeeded = false;
    for (const GroupDef &g : def.groups) {
        std::vector<QVariant> k(n);
        for (size_t r = 0; r < n; ++r) k[r] = evalRow(*g.key, r);
        keys.push_back(std::move(k));
        descending.push_back(g.descending);
        sortNeeded = sortNeeded || !g.keepOrder;
    }
    for (const SortDef &s : def.sorts) {
        std::vector<QVariant> k(n);
        for (size_t r = 0; r < n; ++r) k[r] = evalRow(*s.key, r);
        keys.push_back(std::move(k));
        descending.push_back(s.descending);
        sortNeeded = true;
    }
    if (sortNeeded && n > 1) {
        std::vector<size_t> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::vector<bool> sortKey(keys.size(), true);
        // A group with keepOrder takes no part in the comparison, so its rows stay in query order
        // unless another key moves them. The same key value can then form several separate groups.
        for (size_t g = 0; g < levels; ++g) sortKey[g] = !def.groups[g].keepOrder;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t k = 0; k < keys.size(); ++k) {
                if (!sortKey[k]) continue;
                const int c = compareValues(keys[k][a], keys[k][b]);
                // The first key that differs decides; descending simply turns the test round.
                // Equal rows return false, and the stable sort leaves them in query order.
                if (c != 0) return descending[k] ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<std::vector<QVariant>> sorted(n);
        for (size_t i = 0; i < n; ++i) sorted[i] = std::move(rows[order[i]]);
        rows = std::move(sorted);
        // The keys must move along with the rows, because the boundary search and the group tree
        // read them by the new row index.
        for (auto &k : keys) {
            std::vector<QVariant> s(n);
            for (size_t i = 0; i < n; ++i) s[i] = k[order[i]];
            k = std::move(s);
        }
    }
    // The sort-only keys have done their work; what remains lines up one to one with def.groups.
    keys.resize(levels);
    groupKeys = std::move(keys);

    // Group boundaries: a group ends where its key or any outer key changes.
    groupBegin.assign(levels, std::vector<int>(n));
    groupEnd.assign(levels, std::vector<int>(n));
    // Each row stores the half-open range [begin, end) of its group at each level. With outer keys
    // A,A,B and the inner key x,x,x, both levels get the ranges 0-2 and 2-3, since an outer change
    // also ends the inner group. The extra pass at r == n closes the last group.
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
    // Sized once the row count is known; step() fills in the values as it reaches each row.
    runningValues.assign(def.runnings.size(), std::vector<QVariant>(n));
}

QVariant DocumentState::evaluateAt(const Expr &expr, int section, int row, int page) const
{
    try {
        return evaluate(expr, RowContext(*this, section, row, page));
    } catch (const ExprError &e) {
        const int line = section >= 0 ? def.sections[size_t(section)].line : 0;
        throw ReportError(e.message(), QFileInfo(def.file).fileName(), line);
    }
}

bool DocumentState::suppressed(const ExprPtr &condition, int section, int row, int page) const
{
    // Without a condition the section or object is shown.
    return condition && truthOf(evaluateAt(*condition, section, row, page));
}

QString DocumentState::objectText(const ReportObject &o, int section, int row, int page) const
{
    if (o.kind == ObjectKind::Text) return o.text;
    if (!o.expr) return {};
    return formatValue(evaluateAt(*o.expr, section, row, page), o.format);
}

// The bands of the next step: the report's start, one row with the group
// headers it opens and the footers it closes, or the report's end.
void DocumentState::step()
{
    const int n = int(rows.size());
    // Bands are only queued here, as section and row; placeBand decides later on which page and at
    // what height they land.
    auto queue = [&](const std::vector<int> &sections, int row) {
        for (int s : sections) pending.emplace_back(s, row);
    };
    if (!started) {
        started = true;
        // The report header is evaluated against the first row, so its fields can show data; -1
        // stands for no row.
        queue(reportHeaders, n > 0 ? 0 : -1);
        // An empty report goes straight from its header to its footer, and nextRow = -1 tells
        // layoutPages that no rows follow.
        if (n == 0) {
            queue(reportFooters, -1);
            nextRow = -1;
        }
        return;
    }
    if (nextRow < 0 || nextRow >= n) return;
    const int r = nextRow++;
    const int levels = int(def.groups.size());
    // Headers open from the outermost group inwards. An inner group also begins wherever an outer
    // one does, so a change of outer group queues both headers.
    for (int g = 0; g < levels; ++g) {
        if (groupBegin[size_t(g)][size_t(r)] == r) queue(groupHeaders[size_t(g)], r);
    }
    // Running values for row r are set before any of its bands is placed, because those bands read
    // them through RowContext. Placing starts only after step() returns.
    for (size_t k = 0; k < def.runnings.size(); ++k) {
        const RunningDef &rd = def.runnings[k];
        // The running value of the previous row carries on unless its group restarts here.
        Accumulator acc{rd.kind, {}, 0};
        // With amounts 5, 3, 2 and a group starting at the third row, a Sum reset by that group
        // runs 5, 8, 2; without a reset group it runs 5, 8, 10.
        const bool restart = r == 0 || (rd.resetGroup >= 0 && groupBegin[size_t(rd.resetGroup)][size_t(r)] == r);
        QVariant value = evaluateAt(*rd.expr, -1, r, int(pages.size()));
        if (restart) {
            acc.add(value);
            runningValues[k][size_t(r)] = acc.result();
        } else {
            const QVariant previous = runningValues[k][size_t(r - 1)];
            switch (rd.kind) {
            case AggregateKind::Sum:
                runningValues[k][size_t(r)] = valueIsNull(value) ? previous : arithmetic(QLatin1Char('+'), previous, value);
                break;
            case AggregateKind::Count:
                // A null value repeats the previous count, so the row still has a value for the
                // next one to build on.
                runningValues[k][size_t(r)] = previous.toLongLong() + (valueIsNull(value) ? 0 : 1);
                break;
            case AggregateKind::Minimum:
            case AggregateKind::Maximum: {
                // The earlier extreme is put straight into the total, and add() then replaces it
                // only if the new value goes beyond it.
                acc.total = previous;
                acc.add(value);
                runningValues[k][size_t(r)] = acc.total;
                break;
            }
            // The stored average cannot be carried on, as it does not tell how many values went
            // into it: 2, 4, 9 gives 3 after two rows, and reaching 5 needs the count as well.
            case AggregateKind::Average: {
                // Averages are recomputed from the group's rows so far.
                const int begin = rd.resetGroup >= 0 ? groupBegin[size_t(rd.resetGroup)][size_t(r)] : 0;
                for (int i = begin; i <= r; ++i) acc.add(evaluateAt(*rd.expr, -1, i, 0));
                runningValues[k][size_t(r)] = acc.result();
                break;
            }
            }
        }
    }
    queue(details, r);
    // Footers close from the innermost group outwards, the mirror of the headers above.
    for (int g = levels - 1; g >= 0; --g) {
        if (groupEnd[size_t(g)][size_t(r)] == r + 1) queue(groupFooters[size_t(g)], r);
    }
    // The report footer belongs to the last row, so its fields show that row's values.
    if (r == n - 1) queue(reportFooters, r);
}

// Returns the height a section needs for this row in millimetres, or -1 when it is suppressed,
// which callers must tell apart from a real height of 0. Only growing objects can raise it above
// the declared height.
double DocumentState::bandHeight(int section, int row, int page)
{
    const Section &s = def.sections[size_t(section)];
    if (suppressed(s.suppress, section, row, page)) return -1;
    double h = s.height;
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const ReportObject &o = s.objects[i];
        if (!o.grow || suppressed(o.suppress, section, row, page)) continue;
        double content = o.rect.height();
        // The gap under the object is kept when it grows. In a section 10 high, an object at 2
        // with height 5 leaves 3 below; content of 12 makes the section 2 + 12 + 3 = 17.
        const double below = std::max(0.0, s.height - o.rect.bottom());
        if (o.kind == ObjectKind::Subreport) {
            content = subdocument(section, row, int(i), page)->flowHeight();
        } else if (o.kind == ObjectKind::RichText || o.kind == ObjectKind::Field) {
            content = textDocument(o, section, i, row, page)->size().height() / MeasureDotsPerMm;
        }
        h = std::max(h, o.rect.top() + std::max(content, o.rect.height()) + below);
    }
    return h;
}

// Lays the object's text out at the object's width. bandHeight and cutPositions both measure with
// it, so the heights and the line positions agree.
std::unique_ptr<QTextDocument> DocumentState::textDocument(const ReportObject &o, int section, size_t index, int row,
                                                           int page)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&measureDevice());
    doc->setDefaultFont(fonts[size_t(section)][index]);
    // No inner margin: the text starts at the object's edge, and the measured height is that of
    // the text alone.
    doc->setDocumentMargin(0);
    doc->setDefaultTextOption(QTextOption(o.align));
    if (o.kind == ObjectKind::RichText) doc->setHtml(richTextToHtml(valueText(evaluateAt(*o.expr, section, row, page))));
    else doc->setPlainText(objectText(o, section, row, page));
    // Wrapping happens in the measuring device's dots, so the width in millimetres is converted
    // first.
    doc->setTextWidth(o.rect.width() * MeasureDotsPerMm);
    return doc;
}

// Collects the places, in millimetres from the band's top, where a tall band can be divided
// without cutting through content: below each text line and below each band of a subreport. They
// come back sorted, and placeBand searches them from the end.
std::vector<double> DocumentState::cutPositions(int section, int row, int page)
{
    std::vector<double> cuts;
    const Section &s = def.sections[size_t(section)];
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const ReportObject &o = s.objects[i];
        if (!o.grow || suppressed(o.suppress, section, row, page)) continue;
        if (o.kind == ObjectKind::Subreport) {
            const DocumentState *sub = subdocument(section, row, int(i), page);
            if (!sub->pages.empty()) {
                // A subreport is laid out as a flow on a single page, so its first page holds all
                // its bands.
                for (const Band &b : sub->pages.front().bands) cuts.push_back(o.rect.top() + b.y + b.height);
            }
            continue;
        }
        if (o.kind != ObjectKind::RichText && o.kind != ObjectKind::Field) continue;
        const auto doc = textDocument(o, section, i, row, page);
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            const double top = doc->documentLayout()->blockBoundingRect(block).top();
            const QTextLayout *layout = block.layout();
            for (int l = 0; l < layout->lineCount(); ++l) {
                const QTextLine line = layout->lineAt(l);
                cuts.push_back(o.rect.top() + (top + line.y() + line.height()) / MeasureDotsPerMm);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// Builds the subreport for one section, row and object on first use and keeps it; later calls get
// the same document whatever page they pass. This matters because bandHeight may ask several times
// for one band, and each new document would run its queries again. The returned pointer stays
// owned by subdocs.
DocumentState *DocumentState::subdocument(int section, int row, int object, int page)
{
    const auto key = std::make_tuple(section, row, object);
    auto found = subdocs.find(key);
    if (found != subdocs.end()) return found->second.get();
    const ReportObject &o = def.sections[size_t(section)].objects[size_t(object)];
    size_t index = 0;
    while (def.subreports[index]->name.compare(o.text, Qt::CaseInsensitive) != 0) ++index;
    // Works on a copy, so the linked parameter values of this row do not overwrite the inputs that
    // other rows start from.
    auto inputs = std::make_shared<Inputs>(*in->subreports[index]);
    if (inputs->hospitalName.isEmpty()) inputs->hospitalName = in->hospitalName;
    if (inputs->hospitalAddress.isEmpty()) inputs->hospitalAddress = in->hospitalAddress;
    for (const auto &[param, expr] : o.links) {
        for (size_t p = 0; p < inputs->def->parameters.size(); ++p) {
            if (inputs->def->parameters[p].name != param) continue;
            QString error;
            inputs->parameters[p] = coerceParameter(inputs->def->parameters[p].type, evaluateAt(*expr, section, row, page), &error);
            if (!error.isEmpty())
                throw ReportError(QStringLiteral("link to %1: %2").arg(param, error), QFileInfo(def.file).fileName(), o.line);
        }
    }
    auto doc = std::make_unique<DocumentState>(inputs, true);
    // In flow mode the page count is no limit, so this one call lays out the whole subreport and
    // flowHeight is final afterwards.
    doc->layoutPages(1);
    DocumentState *raw = doc.get();
    subdocs.emplace(key, std::move(doc));
    return raw;
}

double DocumentState::flowHeight() const
{
    // In a flow y starts at 0 and grows with each band, so after layout it is the total height.
    return y;
}

// Starts a page with its first body row and puts y at the top margin, or at 0 in a flow, which has
// no page headers either. Without withHeaders the page headers stay pending and are placed by a
// later call.
void DocumentState::openPage(int row, bool withHeaders)
{
    pages.emplace_back();
    pageOpen = true;
    breakPending = false;
    pageHeadersPending = !flow;
    pages.back().firstRow = row;
    y = flow ? 0 : def.margins.top();
    if (withHeaders) placePageHeaders(row);
}

// Page headers stand at the top of every page but the first, where the
// report header comes above them.
void DocumentState::placePageHeaders(int row)
{
    // The pending flag limits the headers to one set per page, although placeBand, openPage and
    // closePage may each ask for them.
    if (!pageHeadersPending) return;
    pageHeadersPending = false;
    Page &page = pages.back();
    for (int s : pageHeaders) {
        const double h = bandHeight(s, row, int(pages.size()) - 1);
        if (h < 0) continue;
        page.bands.push_back({s, row, y, h, 0, h});
        y += h;
        // Counting the header bands lets placeBand tell a page holding nothing but headers from
        // one with content.
        ++page.headerBands;
    }
}

// Completes the open page; calling it again does nothing. Headers still pending, as on a page that
// holds only the report header, are placed first. Footers then go at a fixed position above the
// bottom margin, evaluated for the last row on the page.
void DocumentState::closePage()
{
    if (!pageOpen) return;
    if (!flow) placePageHeaders(pages.back().lastRow);
    pageOpen = false;
    if (flow) return;
    Page &page = pages.back();
    double fy = pageHeight - def.margins.bottom() - footerHeight;
    for (int s : pageFooters) {
        const double h = def.sections[size_t(s)].height;
        page.bands.push_back({s, page.lastRow, fy, h, 0, h});
        fy += h;
    }
}

// Puts one queued band on the current page, opening, closing or dividing pages as needed, and
// moves y down by the height used. bandHeight supplies the height, and the result is one or more
// entries in Page::bands.
void DocumentState::placeBand(int section, int row)
{
    const Section &s = def.sections[size_t(section)];
    // A suppressed section takes no room and breaks no page.
    if (suppressed(s.suppress, section, row, std::max(0, int(pages.size()) - (pageOpen ? 1 : 0)))) return;
    // A break before the section closes the page only if it has something besides headers, so a
    // section that starts on a fresh page does not leave a blank one behind.
    if (!pageOpen || breakPending || (s.pageBreakBefore && !flow)) {
        const bool hasContent = pageOpen && int(pages.back().bands.size()) > pages.back().headerBands;
        if (pageOpen && (breakPending || hasContent)) closePage();
        if (!pageOpen) openPage(row, s.kind != SectionKind::ReportHeader);
    }
    if (pageHeadersPending && s.kind != SectionKind::ReportHeader) placePageHeaders(row);
    const int pageIndex = int(pages.size()) - 1;
    const double h = bandHeight(section, row, pageIndex);
    if (h < 0) return;
    if (!flow) {
        const double bottom = pageHeight - def.margins.bottom() - footerHeight;
        const bool hasContent = int(pages.back().bands.size()) > pages.back().headerBands;
        // A group header keeps with the first detail line under it.
        double needed = h;
        // Adds up the bands still queued as far as the first detail section. A header of 8
        // followed by an inner header of 6 and a detail of 5 needs 19; with only 10 left, the
        // outer header moves to the next page although it would fit by itself.
        if (s.kind == SectionKind::GroupHeader) {
            for (const auto &[nextSection, nextRow] : pending) {
                const double nh = bandHeight(nextSection, nextRow, pageIndex);
                if (nh > 0) needed += nh;
                if (def.sections[size_t(nextSection)].kind == SectionKind::Details) break;
            }
        }
        // A band taller than a whole page starts where it is and runs on.
        double freshTop = def.margins.top();
        for (int ph : pageHeaders) freshTop += def.sections[size_t(ph)].height;
        // A new page must be able to help: the current one needs content, and the band itself must
        // fit below full page headers. The 1e-6 absorbs rounding, so a band that fits exactly is
        // not pushed on.
        if (y + needed > bottom + 1e-6 && hasContent && h <= bottom - freshTop) {
            closePage();
            openPage(row, true);
        }
    }
    // Too tall for the room left even on a fresh page: printed in parts,
    // cut between text lines where possible.
    double offset = 0;
    if (!flow) {
        const double bottom = pageHeight - def.margins.bottom() - footerHeight;
        std::vector<double> cuts;
        // Each turn prints the part that fits and goes on to a new page. A band 300 high with room
        // for 100 and line ends at 95 and 120 is cut at 95; the remaining 205 follow on the next
        // page if they fit there.
        while (h - offset > bottom - y + 1e-6) {
            const double room = bottom - y;
            if (room < 1 && int(pages.back().bands.size()) == pages.back().headerBands) break; // no room on any page
            if (cuts.empty()) cuts = cutPositions(section, row, pageIndex);
            // If no line end lies within the room, the cut falls at the page's bottom edge. A
            // usable line end must also lie beyond offset, so each printed part moves forward.
            double cut = offset + room;
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
                if (*it <= offset + room + 1e-6 && *it > offset + 1e-6) {
                    cut = *it;
                    break;
                }
            }
            if (room > 0) {
                Page &part = pages.back();
                part.bands.push_back({section, row, y, cut - offset, offset, h});
                if (part.firstRow < 0) part.firstRow = row;
                if (row >= 0) part.lastRow = row;
                offset = cut;
            }
            closePage();
            openPage(row, true);
        }
    }
    Page &page = pages.back();
    // The last part, or the whole band with offset 0 when it was not divided. The full height h is
    // stored with every part beside its offset.
    page.bands.push_back({section, row, y, h - offset, offset, h});
    if (page.firstRow < 0) page.firstRow = row;
    if (row >= 0) page.lastRow = row;
    y += h - offset;
    // Only the group's first header section makes a tree entry, so a group with several header
    // sections is listed once.
    if (s.kind == SectionKind::GroupHeader && section == groupHeaders[size_t(s.group)].front() && row >= 0)
        tree.push_back({s.group, toText(groupKeys[size_t(s.group)][size_t(row)]), int(pages.size()) - 1});
    // The break is only noted here and carried out by the next band that is not suppressed, so a
    // break after the last band adds no empty page.
    if (s.pageBreakAfter && !flow) breakPending = true;
}

// Lays out at least count more finished pages, or fewer if the report ends, and returns true once
// it is complete. It can be called repeatedly: pending, nextRow and the open page keep their state
// in between, which lets a first page be shown before the rest is done.
bool DocumentState::layoutPages(int count)
{
    if (complete) return true;
    const size_t target = size_t(finishedPages() + std::max(1, count));
    for (;;) {
        // Everything queued for a row is placed before step() takes the next row. Leaving in the
        // middle of the queue is fine, as the remaining bands are still there for the next call.
        while (!pending.empty()) {
            const auto [section, row] = pending.front();
            pending.pop_front();
            placeBand(section, row);
            // A page is final once the next one has begun.
            if (!flow && size_t(finishedPages()) >= target) return false;
        }
        if (started && (nextRow < 0 || nextRow >= int(rows.size()))) break;
        step();
    }
    // A report whose bands were all suppressed still gets one page with its headers and footers.
    if (!pageOpen && pages.empty()) openPage(-1, true);
    closePage();
    complete = true;
    return true;
}

} // namespace platform::reporting
