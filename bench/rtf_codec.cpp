// Reading and writing a 50-page result with tables (goal: under 20 ms each),
// and laying it out into pages: the first page ready (laid out and drawn)
// in under 20 ms, the rest laid out in the background without holding up
// the event loop.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/richtext_render.h"

#include "support/bench_support.h"
#include "support/fifty_page_result.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void BM_ReadFiftyPages(benchmark::State &state)
{
    const QByteArray rtf = benchsupport::FiftyPageResult();
    for (auto _ : state) {
        QTextDocument doc;
        platform::rtf::read(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadFiftyPages)->Unit(benchmark::kMillisecond);

void BM_WriteFiftyPages(benchmark::State &state)
{
    QTextDocument doc;
    platform::rtf::read(benchsupport::FiftyPageResult(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rtf::write(doc));
}
BENCHMARK(BM_WriteFiftyPages)->Unit(benchmark::kMillisecond);

const QRect kA4Body(0, 0, 9106, 14038); // twips

// Every page measured one after the other: the whole layout.
void BM_PaginateFiftyPages(benchmark::State &state)
{
    QTextDocument doc;
    platform::rtf::read(benchsupport::FiftyPageResult(), &doc);
    int pages = 0;
    for (auto _ : state) {
        platform::RichTextPageRenderer renderer(doc);
        pages = 0;
        for (int at = 0; at < renderer.textLength(); ++pages)
            at = renderer.formatRange(at, -1, kA4Body, nullptr);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateFiftyPages)->Unit(benchmark::kMillisecond);

// A result just loaded, its first page laid out and drawn at screen
// resolution, as the preview shows it.
void BM_FirstPageOfFiftyPages(benchmark::State &state)
{
    QTextDocument doc;
    platform::rtf::read(benchsupport::FiftyPageResult(), &doc);
    QImage page(794, 1123, QImage::Format_RGB32); // A4 at 96 dpi
    for (auto _ : state) {
        platform::RichTextPageRenderer renderer(doc);
        page.fill(Qt::white);
        QPainter painter(&page);
        benchmark::DoNotOptimize(renderer.formatRange(0, -1, kA4Body, &painter));
    }
}
BENCHMARK(BM_FirstPageOfFiftyPages)->Unit(benchmark::kMillisecond);

// After the first page, the event loop lays the rest out: the time until the
// page count is known without further layout, and the longest turn of the
// event loop meanwhile (what typing would wait for at most).
void BM_RestOfFiftyPagesInTheBackground(benchmark::State &state)
{
    QTextDocument doc;
    platform::rtf::read(benchsupport::FiftyPageResult(), &doc);
    double longestTurnMs = 0;
    int pages = 0;
    for (auto _ : state) {
        platform::RichTextPageRenderer renderer(doc);
        renderer.formatRange(0, -1, kA4Body, nullptr);
        QElapsedTimer turn;
        while (!renderer.isLaidOut()) {
            turn.start();
            QCoreApplication::processEvents();
            longestTurnMs = std::max(longestTurnMs, turn.nsecsElapsed() / 1e6);
        }
        pages = renderer.pageCount(kA4Body);
    }
    state.counters["pages"] = pages;
    state.counters["longest_turn_ms"] = longestTurnMs;
}
BENCHMARK(BM_RestOfFiftyPagesInTheBackground)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
