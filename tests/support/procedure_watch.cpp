/*
 * Swaps a registered procedure for a wrapper that runs a callback between two statements of one
 * call, so a test can make something happen midway. The wrapper hands the original procedure a
 * context that reports each query before forwarding it. The reports drive the flags in State,
 * which decide when the callback runs. The destructor registers the original again, so the server
 * must outlive the watch.
 */
#include "support/procedure_watch.h"

#include "server/engine/registry.h"
#include "server/pg/pg_server.h"

#include <stdexcept>

namespace pgtest {

// Shared by the watch and the registered wrapper, which keeps it alive through its own pointer.
// The flags move one way: armed falls when a call comes in, readIt and ran rise during that call.
struct ProcedureWatch::State {
    QString words;
    At at = At::AfterStatementWith;
    std::function<void()> meanwhile;
    bool armed = true;   // the next call is watched
    bool readIt = false; // the watched call sent the statement named
    bool ran = false;
};

namespace {

// The procedure's context, seeing each statement before it goes.
class WatchingContext : public server::ProcedureContext {
public:
    // Keeps a reference to the real context, so it may live no longer than the call it wraps.
    WatchingContext(server::ProcedureContext &inner, std::function<void(const QString &)> before,
                    std::function<void(const QString &)> turns)
        : inner_(inner), before_(std::move(before)), turns_(std::move(turns))
    {
    }
    std::vector<server::ResultSet> query(const QString &tsql, long *rowsAffected) override
    {
        // The report comes first, so whatever the callback does is finished before this statement
        // goes out.
        before_(tsql);
        return inner_.query(tsql, rowsAffected);
    }
    std::vector<server::ResultSet> query(const QString &tsql, const QHash<QString, QVariant> &values,
                                         long *rowsAffected) override
    {
        before_(tsql);
        return inner_.query(tsql, values, rowsAffected);
    }
    server::ResultSet lookUp(const QString &tsql, const QHash<QString, QVariant> &values) override
    {
        // Look-ups are forwarded without a report: they neither match the words nor set off the
        // callback.
        return inner_.lookUp(tsql, values);
    }
    bool keepsLookUps() const override { return inner_.keepsLookUps(); }
    bool plansFromStatistics() const override { return inner_.plansFromStatistics(); }
    void returnResult(server::ResultSet result) override { inner_.returnResult(std::move(result)); }
    void addRowsAffected(long count) override { inner_.addRowsAffected(count); }
    QDateTime now() const override { return inner_.now(); }
    void setOutput(int position, const QVariant &value) override { inner_.setOutput(position, value); }
    qlonglong nextNumber(const QString &counter, qlonglong first) override
    {
        return inner_.nextNumber(counter, first);
    }
    qlonglong nextNumbers(const QString &counter, qlonglong count, qlonglong first) override
    {
        return inner_.nextNumbers(counter, count, first);
    }
    std::optional<QVariant> advanceCounter(const QString &table, const QString &column,
                                           const QString &where) override
    {
        return inner_.advanceCounter(table, column, where);
    }
    server::LateNumbers *lateNumbers(bool start) override { return inner_.lateNumbers(start); }
    // Named as "-- turns: <names>": a watch after it meets the call at its
    // next statement, once the turns are taken.
    void takeTurns(const QStringList &names) override
    {
        inner_.takeTurns(names);
        turns_(QStringLiteral("-- turns: ") + names.join(QStringLiteral(", ")));
    }

private:
    server::ProcedureContext &inner_;
    std::function<void(const QString &)> before_, turns_;
};

} // namespace

ProcedureWatch::ProcedureWatch(server::pg::DepartmentServer &server, const QString &procedure,
                               const QString &words, std::function<void()> meanwhile, At at)
    : server_(server), procedure_(procedure), state_(std::make_shared<State>())
{
    // An unknown name throws before anything is registered, so there is nothing to undo.
    const auto [base, name] = server::engine::Registry::splitName(procedure);
    original_ = server.registry().findProcedure(base, name);
    if (!original_) throw std::runtime_error("no procedure " + procedure.toStdString() + " to watch");
    state_->words = words;
    state_->at = at;
    state_->meanwhile = std::move(meanwhile);
    // The wrapper captures these copies and not the watch itself, so it does not depend on the
    // watch's address or lifetime.
    const std::shared_ptr<const server::Procedure> inner = original_;
    const std::shared_ptr<State> state = state_;
    server.procedures().addProcedure(
        procedure, [inner, state](server::ProcedureContext &ctx, const QVariantList &args) {
            if (!state->armed) return (*inner)(ctx, args);
            // Cleared before the procedure runs, so a callback that calls the same procedure gets
            // the original, unwatched. One call uses the watch up, even if the words never turn up
            // in it.
            state->armed = false;
            WatchingContext watching(
                ctx,
                [state](const QString &sql) {
                    // With AfterStatementWith, a statement containing the words sets readIt, and
                    // the next one reported runs the callback before it is sent; if none follows,
                    // the callback does not run. With BeforeStatementBeginningWith, the matching
                    // statement itself sets it off, and the words must be its very first
                    // characters.
                    if (state->ran) return;
                    const bool before = state->at == At::BeforeStatementBeginningWith;
                    if (state->readIt || (before && sql.startsWith(state->words, Qt::CaseInsensitive))) {
                        // Set before the callback, so a statement reported while it runs cannot
                        // start it again.
                        state->ran = true;
                        state->meanwhile();
                    } else if (!before && sql.contains(state->words, Qt::CaseInsensitive)) {
                        state->readIt = true;
                    }
                },
                [state](const QString &turns) {
                    // Turns can only mark the spot, and only for AfterStatementWith; the callback
                    // still waits for the next query.
                    if (!state->ran && state->at == At::AfterStatementWith &&
                        turns.contains(state->words, Qt::CaseInsensitive))
                        state->readIt = true;
                });
            (*inner)(watching, args);
        });
}

ProcedureWatch::~ProcedureWatch()
{
    // Registering under the same name replaces the wrapper.
    server_.procedures().addProcedure(procedure_, *original_);
}

bool ProcedureWatch::ran() const
{
    // False after the call means the chosen point was not reached, so a test should check this
    // before trusting its result.
    return state_->ran;
}

} // namespace pgtest
