// Translating a statement whose select item is a subquery inside a
// subquery, as deep as the translator allows (195 levels): the time grows
// with the depth, not twice over with each level (it doubled, 22 levels
// taking 43 s). Every batch, report query and risql statement goes through
// the translator.
#include "server/dialect/dialect.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// SELECT (SELECT (SELECT ... 1)) with `depth` SELECTs.
QString nested(int depth)
{
    QString sql = QStringLiteral("1");
    for (int i = 1; i < depth; ++i)
        sql = QStringLiteral("(SELECT %1)").arg(sql);
    return QStringLiteral("SELECT ") + sql;
}

void BM_NestedSubqueries(benchmark::State &state, server::dialect::Target target)
{
    const QString sql = nested(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(server::dialect::translateUncached(sql, nullptr, target));
}
BENCHMARK_CAPTURE(BM_NestedSubqueries, embedded, server::dialect::Target::SQLite)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(195)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NestedSubqueries, department, server::dialect::Target::PostgreSQL)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(195)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
