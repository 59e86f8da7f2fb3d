#include "support/plan_watch.h"

#include "support/growing_tables.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <libpq-fe.h>

namespace {

// Nodes that pass their input's rows on in its order as they come, so that
// a LIMIT above them stops the scans below at their first rows.
bool passesRowsInOrder(const QString &type)
{
    return type == QLatin1String("Merge Append") || type == QLatin1String("Append") ||
           type == QLatin1String("Result") || type == QLatin1String("Subquery Scan");
}

// The faults of one plan node and those below it. `limited`: the node's
// rows reach a LIMIT through nodes that pass them on in order; `rows`: the
// rows of each growing table, as the server counts them.
void faultsOf(const QJsonObject &node, const QJsonObject *parent, bool limited,
              const std::map<QString, double> &rows, const QString &statement, QStringList &found)
{
    // A walk of a whole index (no condition on it) reads the table whole as
    // surely as a scan, in the index's order: to sort or merge-join all its
    // rows.
    const QString type = node.value(QLatin1String("Node Type")).toString();
    const bool wholeIndex =
        (type == QLatin1String("Index Scan") || type == QLatin1String("Index Only Scan")) &&
        !node.contains(QLatin1String("Index Cond"));
    if (type == QLatin1String("Seq Scan") || wholeIndex) {
        const QString table = node.value(QLatin1String("Relation Name")).toString().toLower();
        // A walk in the index's order that a LIMIT stops reads only the
        // list's first rows: with nothing to test on each, or with a test
        // the server expects half the table's rows or more to pass (a
        // section's newest requests read from its date index, tested for
        // the section's code most of them carry), so that it reads no more
        // than twice the list. Which index serves such a list, the date's
        // or the code's with the date, is the planner's choice between two
        // costs a hair apart, and follows the order the table's rows
        // happen to lie in.
        const auto it = rows.find(table);
        const bool mostPass = wholeIndex && it != rows.end() && it->second > 0 &&
                              node.value(QLatin1String("Plan Rows")).toDouble() >= it->second / 2;
        const bool stoppedAtItsFirstRows =
            (!node.contains(QLatin1String("Filter")) && parent &&
             parent->value(QLatin1String("Node Type")).toString() == QLatin1String("Limit")) ||
            (limited && mostPass);
        if (growingTables().contains(table) && !stoppedAtItsFirstRows)
            found << QStringLiteral("reads %1 whole%2: %3")
                         .arg(table, wholeIndex ? QStringLiteral(" through an index") : QString(), statement);
    }
    const bool childrenLimited = type == QLatin1String("Limit") || (limited && passesRowsInOrder(type));
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray()) {
        const QJsonObject c = child.toObject();
        faultsOf(c, &node, childrenLimited, rows, statement, found);
    }
}

void insertsOf(const QJsonObject &node, QSet<QString> &into)
{
    // The program's own tables (its counters, its schema's versions) are not
    // the department's.
    if (node.value(QLatin1String("Node Type")).toString() == QLatin1String("ModifyTable") &&
        node.value(QLatin1String("Operation")).toString() == QLatin1String("Insert") &&
        node.value(QLatin1String("Schema")).toString() != QLatin1String("rad"))
        into.insert(node.value(QLatin1String("Relation Name")).toString().toLower());
    for (const QJsonValue &child : node.value(QLatin1String("Plans")).toArray())
        insertsOf(child.toObject(), into);
}

} // namespace

PlanWatch::PlanWatch(server::pg::Link &link) : link_(link)
{
    // Read before the watch begins, so that the read is not among the plans.
    tableRows_ = rowsOfGrowingTables(link_);
    // Sent as notices, which reach this connection and not the server's log.
    link_.exec(QStringLiteral("LOAD 'auto_explain'"));
    link_.exec(QStringLiteral("SET auto_explain.log_min_duration = 0"));
    link_.exec(QStringLiteral("SET auto_explain.log_nested_statements = on"));
    link_.exec(QStringLiteral("SET auto_explain.log_format = json"));
    // Each table with its schema: the program's own (rad) are not the department's.
    link_.exec(QStringLiteral("SET auto_explain.log_verbose = on"));
    link_.exec(QStringLiteral("SET auto_explain.log_level = notice"));
    link_.exec(QStringLiteral("SET client_min_messages = notice"));
    const server::ResultSet cost = link_.exec(QStringLiteral("SELECT current_setting('jit_above_cost')"));
    jitAboveCost_ = cost.rows.at(0).at(0).toString().toDouble();
    before_ = PQsetNoticeReceiver(link_.handle(), &PlanWatch::receive, this);
    beforeArg_ = nullptr;
}

PlanWatch::~PlanWatch()
{
    if (link_.lost() || !link_.handle()) return;
    PQsetNoticeReceiver(link_.handle(), before_, beforeArg_);
    try {
        link_.exec(QStringLiteral("SET auto_explain.log_min_duration = -1"));
    } catch (const std::exception &) {
        // The session goes with the test.
    }
}

void PlanWatch::receive(void *watch, const pg_result *notice)
{
    auto *self = static_cast<PlanWatch *>(watch);
    const char *text = PQresultErrorField(notice, PG_DIAG_MESSAGE_PRIMARY);
    if (!text) return;
    const QByteArray message(text);
    const qsizetype at = message.indexOf("plan:\n");
    if (!message.startsWith("duration:") || at < 0) return;
    const QJsonObject explained = QJsonDocument::fromJson(message.mid(at + 6)).object();
    if (explained.isEmpty()) return;
    self->plans_.push_back({explained.value(QLatin1String("Query Text")).toString().simplified(), explained});
}

QStringList PlanWatch::faults() const
{
    QStringList found;
    for (const Plan &p : plans_) {
        const QJsonObject top = p.explained.value(QLatin1String("Plan")).toObject();
        faultsOf(top, nullptr, false, tableRows_, p.statement, found);
        const double cost = top.value(QLatin1String("Total Cost")).toDouble();
        if (p.explained.contains(QLatin1String("JIT")))
            found << QStringLiteral("compiled by JIT: %1").arg(p.statement);
        else if (cost >= jitAboveCost_)
            found << QStringLiteral("costed %1 for JIT (from %2): %3")
                         .arg(cost)
                         .arg(jitAboveCost_)
                         .arg(p.statement);
    }
    found.removeDuplicates();
    return found;
}

std::map<QString, double> PlanWatch::rowsOfGrowingTables(server::pg::Link &link)
{
    std::map<QString, double> rows;
    const server::ResultSet counted = link.exec(QStringLiteral(
        "SELECT lower(c.relname), max(c.reltuples) FROM pg_class c JOIN pg_namespace n ON n.oid = "
        "c.relnamespace WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema', "
        "'rad') GROUP BY 1"));
    for (const auto &row : counted.rows)
        if (growingTables().contains(row.at(0).toString())) rows[row.at(0).toString()] = row.at(1).toDouble();
    return rows;
}

bool PlanWatch::costedOnly(const QString &fault)
{
    return fault.startsWith(QLatin1String("costed "));
}

QString PlanWatch::tableOf(const QString &fault)
{
    for (const QLatin1String start : {QLatin1String("reads "), QLatin1String("hashes or sorts ")})
        if (fault.startsWith(start)) return fault.mid(start.size()).section(QLatin1Char(' '), 0, 0);
    return {};
}

QStringList PlanWatch::onTablesHolding(server::pg::Link &link, const QStringList &faults, double rows)
{
    QSet<QString> held;
    const server::ResultSet counted = link.exec(
        QStringLiteral("SELECT DISTINCT lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                       "c.relnamespace WHERE c.relkind = 'r' AND n.nspname <> 'rad' AND c.reltuples >= %1")
            .arg(rows));
    for (const auto &row : counted.rows)
        held.insert(row.at(0).toString());
    QStringList kept;
    for (const QString &fault : faults)
        if (tableOf(fault).isEmpty() || held.contains(tableOf(fault))) kept << fault;
    return kept;
}

QSet<QString> PlanWatch::tablesInsertedInto() const
{
    QSet<QString> into;
    for (const Plan &p : plans_)
        insertsOf(p.explained.value(QLatin1String("Plan")).toObject(), into);
    return into;
}
