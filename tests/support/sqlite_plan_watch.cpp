#include "support/sqlite_plan_watch.h"

#include "support/growing_tables.h"

#include "server/connection/embedded_connection.h"
#include "server/engine/layout.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace sqliteplans {

namespace {

// Each name `text` gives a table ("tbXRRequest q", "tbXRRequest AS q"),
// the table's in lower case by the name (lower case).
QHash<QString, QString> aliasesIn(QString text)
{
    static const QRegularExpression aliased(
        // The alias read ahead, so that it may begin the next pair; a
        // column's table ("b.Amount") or a call is none.
        QStringLiteral(R"re((?:\w+\.)?"?(\w+)"?\s+(?:AS\s+)?"?(?=(\w+)\b(?!\s*[.(])))re"),
        QRegularExpression::CaseInsensitiveOption);
    // Another database's table by its own name, as its stored name
    // ("PATIENT_DATA.tbMaster") is not a word.
    static const QRegularExpression stored(
        QStringLiteral(R"re("(?:BUILD_FILE|PATIENT_DATA|PASSWORD|BILLING|STATION|INVENTORY|DUROVIDL_AREA|)re"
                       R"re(LABORATORY|CARDIO|PREPAID|REGISTER)\.(\w+)")re"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(stored, QStringLiteral("\\1"));
    QHash<QString, QString> names;
    auto it = aliased.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        names.insert(m.captured(2).toLower(), m.captured(1).toLower());
    }
    return names;
}

// The department's views' texts by their names (lower case).
const QHash<QString, QString> &viewsOf(sqlite3 *handle)
{
    // Every database's views are in the server's one file.
    static const QHash<QString, QString> views = [handle] {
        QHash<QString, QString> byName;
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT name, sql FROM main.sqlite_master WHERE type = 'view'", -1,
                               &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                byName.insert(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))).toLower(),
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1))));
        sqlite3_finalize(stmt);
        return byName;
    }();
    return views;
}

// Names a statement and the views it reads (and theirs) give to growing
// tables, each with the table's (lower case).
QHash<QString, QString> growingNames(sqlite3 *handle, const QString &sql)
{
    const QHash<QString, QString> &views = viewsOf(handle);
    QHash<QString, QString> names;
    for (const QString &table : growingTables())
        names.insert(table, table);
    QStringList texts{sql};
    QSet<QString> read;
    for (qsizetype t = 0; t < texts.size(); ++t) {
        for (const auto &[name, table] : aliasesIn(texts.at(t)).asKeyValueRange()) {
            if (growingTables().contains(table)) names.insert(name, table);
        }
        for (const auto &[view, text] : views.asKeyValueRange()) {
            if (read.contains(view)) continue;
            if (QRegularExpression(QStringLiteral(R"(\b%1\b)").arg(view),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(texts.at(t))
                    .hasMatch()) {
                read.insert(view);
                texts << text;
            }
        }
    }
    return names;
}

// The share of `table`'s rows (of `database`, or the department's own
// when empty) that lack a value in `column`.
double shareMissing(sqlite3 *handle, const QString &database, const QString &table, const QString &column)
{
    const QString name = database.isEmpty() ? table : database + QStringLiteral("..") + table;
    const QByteArray sql = server::engine::storedNamesIn(
                               QStringLiteral("SELECT avg(%1 IS NULL) FROM %2").arg(column, name), QString())
                               .toUtf8();
    sqlite3_stmt *stmt = nullptr;
    double share = 0;
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        share = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    return share;
}

// The end of the parenthesis `at` is inside of (its closing one), or -1.
qsizetype closeOf(const QString &sql, qsizetype at)
{
    int depth = 0;
    for (; at < sql.size(); ++at) {
        const QChar c = sql.at(at);
        if (c == QLatin1Char('\'')) {
            at = sql.indexOf(QLatin1Char('\''), at + 1);
            if (at < 0) return -1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && --depth < 0) {
            return at;
        }
    }
    return -1;
}

// Whether the part of `sql` from `at` on (a SELECT's FROM, up to where the
// part ends), or a part it is inside of, is one its report or window
// switched off: its WHERE holds a constant false ("0", "1 = 0"), a value
// the caller gave written out and found false, which SQLite plans but
// never runs.
bool partSwitchedOff(const QString &sql, qsizetype at)
{
    static const QRegularExpression word(
        QStringLiteral(R"(\b(WHERE|UNION|SELECT|GROUP|ORDER|LIMIT|HAVING|AND)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression falseTerm(QStringLiteral(R"(^(?:0|1\s*=\s*0|0\s*=\s*1)$)"));
    int depth = 0;
    qsizetype term = -1; // where the WHERE's present conjunct begins
    const auto isFalse = [&](qsizetype end) {
        return term >= 0 && falseTerm.match(sql.mid(term, end - term).trimmed()).hasMatch();
    };
    // The part ends at `end`: switched off, or inside a part switched off.
    const auto ended = [&](qsizetype end, bool closing) {
        if (isFalse(end)) return true;
        const qsizetype close = closing ? end : closeOf(sql, end);
        return close >= 0 && partSwitchedOff(sql, close + 1);
    };
    for (; at < sql.size(); ++at) {
        const QChar c = sql.at(at);
        if (c == QLatin1Char('\'')) {
            const qsizetype close = sql.indexOf(QLatin1Char('\''), at + 1);
            if (close < 0) break;
            at = close;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0) return ended(at, true);
        } else if (depth == 0 && (at == 0 || !sql.at(at - 1).isLetterOrNumber())) {
            const auto w = word.match(sql, at, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
            if (!w.hasMatch()) continue;
            const QString kind = w.captured(1).toUpper();
            if (kind == QLatin1String("WHERE")) {
                term = w.capturedEnd();
            } else if (kind == QLatin1String("AND")) {
                if (isFalse(at)) return true;
                if (term >= 0) term = w.capturedEnd();
            } else {
                return ended(at, false);
            }
            at = w.capturedEnd() - 1;
        }
    }
    return isFalse(at);
}

// Each table `sql` gives the name `alias` ("FROM tbX alias", "JOIN tbX
// alias"), in lower case, with whether its part is switched off
// (partSwitchedOff).
QList<QPair<QString, bool>> partsOf(const QString &sql, const QString &alias)
{
    static const QRegularExpression stored(QStringLiteral(R"re("?(?:\w+\.)?(\w+)"?)re"));
    const QRegularExpression named(QStringLiteral(R"re(\b(?:FROM|JOIN)\s+([\w."]+)\s+(?:AS\s+)?%1\b)re")
                                       .arg(QRegularExpression::escape(alias)),
                                   QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QString, bool>> parts;
    auto it = named.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        parts.append(
            {stored.match(m.captured(1)).captured(1).toLower(), partSwitchedOff(sql, m.capturedEnd())});
    }
    return parts;
}

} // namespace

Plan planOf(sqlite3 *handle, const QString &sql)
{
    Plan plan;
    if (sql.startsWith(QLatin1String("--"))) return plan; // a trigger's body, reported by its name
    const QByteArray text =
        (QStringLiteral("EXPLAIN QUERY PLAN ") + server::engine::storedNamesIn(sql, QString())).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        plan.push_back(
            {0, 0, QStringLiteral("cannot explain: ") + QString::fromUtf8(sqlite3_errmsg(handle))});
        return plan;
    }
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
        plan.push_back({sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1),
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)))});
    sqlite3_finalize(stmt);
    return plan;
}

QString text(const Plan &plan)
{
    QStringList lines;
    for (const PlanLine &line : plan)
        lines << line.detail;
    return lines.join(QStringLiteral(" | "));
}

QStringList fullScans(sqlite3 *handle, const QString &sql, const Plan &plan)
{
    static const QRegularExpression scan(
        QStringLiteral(R"(^SCAN (?:\w+\.)?(\S+)( USING (?:COVERING )?INDEX)?)"));
    static const QRegularExpression limited(QStringLiteral(R"(\bLIMIT\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QHash<int, const PlanLine *> byId;
    for (const PlanLine &line : plan)
        byId.insert(line.id, &line);
    // Whether the nearest subquery around the line is a view's own.
    const auto insideAView = [&](const PlanLine &line) {
        for (const PlanLine *up = byId.value(line.parent); up; up = byId.value(up->parent)) {
            for (const char *kind : {"CO-ROUTINE ", "MATERIALIZE "})
                if (up->detail.startsWith(QLatin1String(kind)))
                    return viewsOf(handle).contains(up->detail.mid(qsizetype(qstrlen(kind))).toLower());
            if (up->parent == up->id) break;
        }
        return false;
    };
    QSet<QString> subqueries;
    QSet<int> sortedWhole; // query levels that sort all their rows
    for (const PlanLine &line : plan) {
        for (const char *kind : {"CO-ROUTINE ", "MATERIALIZE "})
            if (line.detail.startsWith(QLatin1String(kind)))
                subqueries.insert(
                    line.detail.mid(qsizetype(qstrlen(kind))).section(QLatin1Char('.'), -1).toLower());
        if (line.detail == QLatin1String("USE TEMP B-TREE FOR ORDER BY")) sortedWhole.insert(line.parent);
    }
    // A search of a growing table by a column's missing value alone (the
    // statement asks for the rows where it IS NULL), where most of the
    // table's rows lack it, reads most of the table.
    static const QRegularExpression byMissing(
        QStringLiteral(R"(^SEARCH (?:\w+\.)?(\S+) USING (?:COVERING )?INDEX (?:(\w+)\.)?\S+ \((\w+)=\?\)$)"));
    const QHash<QString, QString> growing = growingNames(handle, sql);
    QStringList found;
    // A statement of one part whose WHERE is false runs nothing.
    static const QRegularExpression union_(QStringLiteral(R"(\bUNION\b)"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (sql.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) && !union_.match(sql).hasMatch() &&
        partSwitchedOff(sql, 7))
        return found;
    // The plan names a table by the name the statement gives it, and two
    // parts may give one name to two tables: a line outside a view's own
    // lines reads one of the tables the statement gives its name to (the
    // one of its turn, when the statement gives the name as often as such
    // lines name it), a growing one only where a part not switched off
    // gives it to one.
    static const QRegularExpression reads(QStringLiteral(R"(^(?:SCAN|SEARCH) (?:\w+\.)?(\S+))"));
    QHash<QString, int> linesOf, turn;
    for (const PlanLine &line : plan) {
        const auto r = reads.match(line.detail);
        if (r.hasMatch() && !insideAView(line)) ++linesOf[r.captured(1).toLower()];
    }
    const auto mayReadAGrowingTable = [&](const PlanLine &line, const QString &name) {
        if (insideAView(line)) return true;
        const QList<QPair<QString, bool>> parts = partsOf(sql, name);
        const int k = turn[name]++;
        if (parts.isEmpty()) return true;
        const auto reading = [](const QPair<QString, bool> &part) {
            return !part.second && growingTables().contains(part.first);
        };
        if (parts.size() == linesOf.value(name)) return reading(parts.at(k));
        return std::any_of(parts.cbegin(), parts.cend(), reading);
    };
    for (const PlanLine &line : plan) {
        const auto r = reads.match(line.detail);
        if (r.hasMatch() && !mayReadAGrowingTable(line, r.captured(1).toLower())) continue;
        const auto missing = byMissing.match(line.detail);
        if (missing.hasMatch() && growing.contains(missing.captured(1).toLower()) &&
            QRegularExpression(QStringLiteral(R"(\b%1\s+IS\s+NULL\b)").arg(missing.captured(3)),
                               QRegularExpression::CaseInsensitiveOption)
                .match(sql)
                .hasMatch() &&
            shareMissing(handle, missing.captured(2), growing.value(missing.captured(1).toLower()),
                         missing.captured(3)) > 0.5)
            found << line.detail;
        const auto m = scan.match(line.detail);
        if (!m.hasMatch()) continue;
        const QString name = m.captured(1).toLower();
        if (subqueries.contains(name) || !growing.contains(name)) continue;
        const bool orderedAndLimited =
            !m.captured(2).isEmpty() && !sortedWhole.contains(line.parent) && limited.match(sql).hasMatch();
        if (!orderedAndLimited) found << line.detail;
    }
    return found;
}

} // namespace sqliteplans

SqlitePlanWatch::SqlitePlanWatch(server::EmbeddedConnection &db) : handle_(db.session()->handle())
{
    sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &SqlitePlanWatch::record, this);
}

SqlitePlanWatch::~SqlitePlanWatch()
{
    sqlite3_trace_v2(handle_, 0, nullptr, nullptr);
}

int SqlitePlanWatch::record(unsigned, void *watch, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    // The watch's own explaining is none of the connection's.
    if (sql && qstrnicmp(sql, "EXPLAIN ", 8) != 0)
        static_cast<SqlitePlanWatch *>(watch)->statements_.append(QString::fromUtf8(sql));
    return 0;
}

QStringList SqlitePlanWatch::faults() const
{
    QStringList found;
    const QStringList statements = statements_;
    for (const QString &sql : statements) {
        const sqliteplans::Plan plan = sqliteplans::planOf(handle_, sql);
        for (const QString &line : sqliteplans::fullScans(handle_, sql, plan))
            found << QStringLiteral("%1 in: %2\n  plan: %3").arg(line, sql, sqliteplans::text(plan));
    }
    found.removeDuplicates();
    return found;
}
