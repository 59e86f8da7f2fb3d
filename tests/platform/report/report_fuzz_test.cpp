// Report files damaged at random: opening and laying them out gives a
// ReportError or a document, never a crash or a hang.
#include "report_fixture.h"

#include "platform/report/report_document.h"

#include <random>

namespace {

class FuzzTest : public ReportFixture {};

// Each round takes a fresh copy of a working report, damages it in one to four places, then opens,
// renders, paginates, draws and exports it. Getting through and throwing a ReportError both pass;
// an exception of another type escapes the catch and fails the test.
TEST_F(FuzzTest, DamagedFilesFailCleanly)
{
    addRequest("R001", "H1", "XR", "chest", "1000", "2026-03-01T09:00:00.000");
    addRequest("R002", "H2", "CT", "head", "100.10", "2026-03-02T09:00:00.000");
    // The seed mixes groups, a running count, formulas, page sections and a linked subreport, so
    // that random edits land in many kinds of statement.
    const QByteArray seed = R"(report "Fuzz"
page A4 portrait margins=10
parameter Hospital text default="General Hospital"
parameter Day date default=2026-01-01
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section, Exam, Amount, RequestDate FROM {t} WHERE RequestDate >= {?Day}
end
formula Label = "Exam: " & UpperCase(Trim({Exam}))
group Section = {Section}
running Count count reset=Section = {RequestNum}
section page-header height=8
  text x=0 w=30 "Request"
section group-header Section height=7
  field w=100 font=,,bold = "Section " & {Section}
section details height=6
  field x=0 w=30 = {RequestNum}
  field x=30 w=100 grow = {@Label} & Mid({Exam}, 2, 3)
  field x=150 w=40 align=right format=currency = {Amount}
    suppress {Amount} = 0
  box x=0 y=0 w=190 h=6 width=0.1
  subreport SUB x=140 w=10
    link P = {RequestNum}
section group-footer Section height=7
  field x=150 w=40 format="P #,##0.00" = Sum({Amount}, "Section")
section page-footer height=6
  field w=190 align=center = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
begin subreport SUB
  parameter P text
  query
    SELECT {?P} AS V
  end
  section details height=4
    field w=10 = IIf(IsNull({V}), "-", Left({V}, 2))
end subreport
)";
    // Inserted whole, these unbalance quotes and brackets, open blocks or calls that nothing
    // closes, or put an extreme number beside a small one.
    static const char *kPieces[] = {"{",      "}",     "\"",    "=",          " ",       "\n", "(",
                                    ")",      ",",     "&",     "{?",         "{@",      "{#", "section ",
                                    "field ", "grow",  "-1",    "99999999",   "height=", "x=", "Sum(",
                                    "IIf(",   "end\n", "link ", "subreport ", "query\n"};
    const int rounds = qEnvironmentVariableIsSet("REPORT_FUZZ_ROUNDS")
                           ? qEnvironmentVariableIntValue("REPORT_FUZZ_ROUNDS")
                           : 300;
    // The fixed default seed lets a failing round come back on the next run; the variable tries
    // other damage.
    std::mt19937 rng(qEnvironmentVariableIsSet("REPORT_FUZZ_SEED")
                         ? quint32(qEnvironmentVariableIntValue("REPORT_FUZZ_SEED"))
                         : 20261212u);
    int opened = 0;
    for (int round = 0; round < rounds; ++round) {
        QByteArray data = seed;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            // The modulo needs data that is not empty: the seed is far longer than the 33 bytes
            // that three earlier edits can remove at 11 each.
            const qsizetype at = qsizetype(rng() % quint32(data.size()));
            switch (rng() % 4) {
            case 0:
                data.remove(at, qsizetype(rng() % 12));
                break;
            case 1:
                data.insert(at, kPieces[rng() % (sizeof kPieces / sizeof *kPieces)]);
                break;
            case 2:
                // Gives 32 to 126, printable ASCII, so the bytes stay valid UTF-8 for the
                // conversion below.
                data[at] = char(32 + rng() % 95);
                break;
            default:
                data.insert(at, data.mid(qsizetype(rng() % quint32(data.size())), qsizetype(rng() % 40)));
                break;
            }
        }
        SCOPED_TRACE(data.toStdString());
        const QString file = writeReport("Fuzz.rpt", QString::fromUtf8(data));
        try {
            auto report = open(file);
            auto doc = report->Render();
            doc->paginateAll();
            if (doc->pageCount() > 0) doc->pageImage(0, 20);
            report->ExportToSpreadsheet(outPath("fuzz.xlsx"));
            ++opened;
        } catch (const platform::ReportError &e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Stopping at the first failure leaves a trace of just the file that caused it.
        if (HasFailure()) return;
    }
    // If every file were refused, layout and export would go untried. A round counts only once its
    // export is done, so zero rounds fail here too.
    EXPECT_GT(opened, 0);
}

} // namespace
