// The flex grid with 10,000 rows: filling it cell by cell (painted and with
// Redraw off), binding a recordset, and sorting.
#include "platform/grid/flexgrid.h"

#include "support/bench_support.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Large enough for a fill to be measurable, and small enough that cellText's products fit an int:
// 10000 * 104729 is about 1.05 billion.
constexpr int kRows = 10000;
constexpr int kCols = 8;

// Even columns hold numbers and odd ones text, so (1, 2) gives "7981" and (1, 1) gives "Patient
// 4729". Both multipliers are primes that share no factor with their modulus, so no value repeats
// within a column and a sort meets no ties.
QString cellText(int r, int c)
{
    if (c % 2 == 0) return QString::number((r * 7919 + c * 31) % 100000);
    return QStringLiteral("Patient %1").arg((r * 104729) % kRows);
}

std::unique_ptr<platform::FlexGrid> shownGrid()
{
    auto g = std::make_unique<platform::FlexGrid>(nullptr);
    g->resize(900, 600);
    g->show();
    return g;
}

void fill(platform::FlexGrid &g)
{
    // One more column and row than the data, because the loops start at 1 and leave row 0 and
    // column 0 unfilled.
    g.SetCols(kCols + 1);
    g.SetRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c)
            g.SetTextMatrix(r, c, cellText(r, c));
}

void BM_FillShown(benchmark::State &state)
{
    for (auto _ : state) {
        auto g = shownGrid();
        fill(*g);
        // Handles the pending repaint inside the timed pass, so painting counts as well as storing
        // the cells.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FillShown)->Unit(benchmark::kMillisecond);

void BM_FillRedrawOff(benchmark::State &state)
{
    for (auto _ : state) {
        auto g = shownGrid();
        g->SetRedraw(false);
        fill(*g);
        g->SetRedraw(true);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_FillRedrawOff)->Unit(benchmark::kMillisecond);

void BM_BindRecordset(benchmark::State &state)
{
    std::vector<platform::FieldInfo> fields;
    for (int c = 0; c < kCols; ++c) {
        platform::FieldInfo f;
        f.name = QStringLiteral("F%1").arg(c);
        fields.push_back(f);
    }
    std::vector<std::vector<QVariant>> rows(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            rows[static_cast<size_t>(r)].push_back(cellText(r, c));
    // Built once before the loop, so only the grid's creation, binding and painting are timed.
    const platform::Recordset rs(fields, rows);
    for (auto _ : state) {
        auto g = shownGrid();
        g->SetDataSource(rs);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_BindRecordset)->Unit(benchmark::kMillisecond);

void BM_SortGeneric(benchmark::State &state)
{
    auto g = shownGrid();
    fill(*g);
    int order = platform::flexSortGenericAscending;
    const int col = static_cast<int>(state.range(0));
    for (auto _ : state) {
        g->SetRow(0);
        g->SetRowSel(0);
        g->SetCol(col);
        g->SetColSel(col);
        g->Sort(order);
        // Flips between 1 and 2, so each later pass has to reverse the rows instead of sorting
        // ones already in order.
        order = order == 1 ? 2 : 1;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SortGeneric)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond); // numbers, texts

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
