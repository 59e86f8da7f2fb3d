// Reading and writing a 50-page result with tables (goal: under 20 ms each),
// and laying it out into pages.
#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/richtext_render.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// About 50 A4 pages: per page a heading, findings paragraphs in mixed
// formatting and a measurements table of eight rows.
QByteArray fiftyPageResult()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman "
        "Times New Roman;}}{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\\viewkind4\\uc1\r\n";
    for (int page = 0; page < 50; ++page) {
        rtf += "\\pard\\qc\\b\\fs28 EXAMINATION " + QByteArray::number(page + 1) + "\\b0\\fs20\\par\r\n";
        for (int p = 0; p < 18; ++p) {
            rtf +=
                "\\pard\\qj\\li360\\sa120\\f0\\fs20 The \\b liver\\b0  is normal in size with \\i "
                "homogeneous\\i0 "
                "echotexture. No focal lesion. The \\cf2 gallbladder\\cf0  is well distended with no stones; "
                "the common bile duct measures 4 mm. Jos\\'e9 Pe\\'f1a \\u8364? 12.5 mm.\\par\r\n";
        }
        for (int r = 0; r < 8; ++r) {
            rtf += "\\trowd\\trqc\\trgaph108\\trleft36\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cel"
                   "lx2836"
                   "\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx5636\\clbrdrt\\brdrs\\brdrw10"
                   "\\clbrdrb\\brdrs\\brdrw10\\cellx8436\\pard\\intbl Segment " +
                   QByteArray::number(r) + "\\cell \\qr " + QByteArray::number(r * 3.5) +
                   " cm\\cell normal\\cell\\row\r\n";
        }
        rtf += "\\pard\\par\r\n";
    }
    rtf += "\\pard -END OF REPORT-\\par}";
    return rtf;
}

void BM_ReadFiftyPages(benchmark::State &state)
{
    const QByteArray rtf = fiftyPageResult();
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
    platform::rtf::read(fiftyPageResult(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rtf::write(doc));
}
BENCHMARK(BM_WriteFiftyPages)->Unit(benchmark::kMillisecond);

void BM_PaginateFiftyPages(benchmark::State &state)
{
    QTextDocument doc;
    platform::rtf::read(fiftyPageResult(), &doc);
    int pages = 0;
    for (auto _ : state) {
        platform::RichTextPageRenderer renderer(doc);
        pages = 0;
        for (int at = 0; at < renderer.textLength(); ++pages)
            at = renderer.formatRange(at, -1, QRect(0, 0, 9106, 14038), nullptr);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateFiftyPages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
