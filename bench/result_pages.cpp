// Composing a printed result of ten pages (every section, the site's logos)
// and drawing its first page as the preview draws it (goal: under 200 ms).
#include "resultprint/logos.h"
#include "resultprint/page_layout.h"
#include "resultprint/result_document.h"

#include "support/bench_support.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using namespace resultprint;

// Ten A4 pages of the preview: findings with a measurements table under each.
QString TenPageResult()
{
    // The group opened by this first brace stays open through every append below and is closed
    // only by the brace added on return, so text added after that would fall outside the document.
    QString rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\\viewkind4\\uc1\r\n";
    // The length comes from repetition: 13 sections of one heading, six paragraphs and four table
    // rows make 78 paragraphs and 52 rows. Nothing here enforces ten pages; the "pages" counter
    // shows what the layout really gives.
    for (int page = 0; page < 13; ++page) {
        rtf += "\\pard\\qc\\b\\fs24 FINDINGS " + QString::number(page + 1) + "\\b0\\fs20\\par\r\n";
        for (int p = 0; p < 6; ++p)
            rtf +=
                "\\pard\\qj\\sa120\\f0\\fs20 The \\b liver\\b0  is normal in size with \\i homogeneous\\i0  "
                "echotexture. No focal lesion. The gallbladder is well distended with no stones; the common "
                "bile duct measures 4 mm. Jos\\'e9 Pe\\'f1a 12.5 mm.\\par\r\n";
        // Each row starts with \trowd, which clears the previous row's definition, so both cell
        // edges are given again every time. The second cell reads 0, 3.5, 7 and 10.5 mm for r from
        // 0 to 3.
        for (int r = 0; r < 4; ++r)
            rtf += "\\trowd\\trgaph108\\trleft36\\cellx2836\\cellx5636\\pard\\intbl Segment " +
                   QString::number(r) + "\\cell " + QString::number(r * 3.5) + " mm\\cell\\row\r\n";
    }
    return rtf + "}";
}

// Most parts are composed as RTF and stored under their own key with setRtf; the signatory boxes
// and the logos are handed the document itself instead.
void Compose(ResultDocument &doc, const QString &body)
{
    const SiteTexts site{"Quillmere Medical Center",
                         "1200 Quillmere Avenue, Port Alder",
                         "(02) 555 0100",
                         "4410",
                         "4420",
                         "4421"};
    doc.setRtf(Body, body);
    doc.setRtf(Header, ComposeHeader(site, "XR", false));
    doc.setRtf(EndOfReport, ComposeEndOfReport("Dec 10 2026  9:00AM"));
    doc.setRtf(PatientInfo, ComposePatientInfo("DELA CRUZ, JUAN MIGUEL", "DELA CRUZ", "JUAN", "MIGUEL", "45",
                                               "01/02/1981", "MALE", "Antonio Reyes, M.D."));
    doc.setRtf(RequestInfo, ComposeRequestInfo("H000123", "R0004567", "RM12", "IN-PATIENT", "XR",
                                               "12/09/2026", "12/10/2026", "12/10/2026", "", false));
    doc.setRtf(DraftNotice, ComposeDraftNotice("Dec 10 2026  9:00AM"));
    // The four entries differ on purpose in shape: two have a name and a title split by a bar, one
    // has a name alone and one is empty.
    ComposeSignatoryBoxes(doc, "XR",
                          {"Maria Santos|M.D.", "Paolo Lim|Radiologic Technologist", "Juan Cruz", ""});
    doc.setRtf(Disclaimer, ComposeDisclaimer());
    doc.setRtf(PrintDate, ComposePrintDate("Dec 12 2026  4:40PM"));
    ComposeLogos(doc, "ZORP");
}

void BM_ComposeAndDrawFirstPage(benchmark::State &state)
{
    const QString body = TenPageResult();
    PageGeometry a4;
    // In twips, 1440 to the inch: 11906 by 16838 is 210 by 297 mm.
    a4.paperWidth = 11906;
    a4.paperHeight = 16838;
    const PageRects rects = PreviewRects(DefaultLayout(), a4);
    HeaderLogo1("ZORP"); // the logos are made once for the run
    HeaderLogo2("ZORP");
    for (auto _ : state) {
        // A new document on each pass keeps the composing inside the timing.
        ResultDocument doc;
        Compose(doc, body);
        // Fifteen twips to a pixel is 96 dpi; the integer division gives 793 by 1122 pixels.
        QImage page(11906 / 15, 16838 / 15, QImage::Format_RGB32);
        // A QImage made from a size alone holds uninitialized pixels, so the background has to be
        // painted first.
        page.fill(Qt::white);
        QPainter painter(&page);
        DrawPages(
            doc, rects, [&](int) { return &painter; }, {}, 1);
        benchmark::DoNotOptimize(page.bits());
    }
    // How many pages the result takes (outside the timing).
    ResultDocument doc;
    Compose(doc, body);
    state.counters["pages"] = CountPages(doc, rects);
}
BENCHMARK(BM_ComposeAndDrawFirstPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
