// A 10,000-row grouped report: time until the first page can be shown
// (goal: under 200 ms) and rows per second rendering the whole to PDF
// (goal: at least 2,000).
#include "platform/database/database.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"

#include "support/bench_support.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>


namespace {

constexpr int Rows = 10000;

// Answers every query with the same canned rows.
class CannedConnection : public platform::Connection {
public:
    CannedConnection()
    {
        using platform::FieldType;
        const std::pair<const char *, FieldType> columns[] = {{"RequestNum", FieldType::Text},
                                                              {"Section", FieldType::Text},
                                                              {"Exam", FieldType::Text},
                                                              {"Amount", FieldType::Currency},
                                                              {"RequestDate", FieldType::DateTime}};
        for (const auto &[name, type] : columns) {
            platform::FieldInfo f;
            f.name = QString::fromLatin1(name);
            f.type = type;
            fields_.push_back(f);
        }
        const char *sections[] = {"CT", "MR", "US", "XR", "NM"};
        for (int i = 0; i < Rows; ++i) {
            rows_.push_back({QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0')),
                             QString::fromLatin1(sections[i % 5]),
                             QStringLiteral("Examination %1").arg(i % 37),
                             QVariant::fromValue(platform::Currency::fromRaw(1000000 + i * 125)),
                             QDateTime(QDate(2026, 1, 1 + i % 28), QTime(8, i % 60))});
        }
    }
    void Open() override {}
    void Close() override {}
    int State() const override { return 1; }
    platform::Recordset Execute(const QString &, long *) override
    {
        return platform::Recordset(fields_, rows_);
    }
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *n) override
    {
        return {Execute(sql, n)};
    }
    platform::Recordset OpenUpdatable(const QString &sql) override { return Execute(sql, nullptr); }
    void BeginTrans() override {}
    void CommitTrans() override {}
    void RollbackTrans() override {}
    bool InTransaction() const override { return false; }

private:
    std::vector<platform::FieldInfo> fields_;
    std::vector<std::vector<QVariant>> rows_;
};

const char *reportText = R"(report "Requests by Section"
page A4 portrait margins=10
parameter Hospital text default="General Hospital"
table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section, Exam, Amount, RequestDate FROM {tbXRRequest} ORDER BY Section, RequestNum
end
formula Label = UpperCase({Exam})
group Section = {Section}
running Total sum reset=Section = {Amount}
section report-header height=12
  field w=190 h=8 align=center font=,14,bold = {?Hospital}
section page-header height=8
  text x=0 w=30 "Request"
  text x=30 w=70 "Examination"
  text x=100 w=35 "Date"
  text x=135 w=25 align=right "Amount"
  text x=160 w=30 align=right "Running"
  line x=0 y=7 w=190
section group-header Section height=7
  field w=100 font=,,bold = "Section " & {Section}
section details height=5
  field x=0 w=30 = {RequestNum}
  field x=30 w=70 = {@Label}
  field x=100 w=35 format=date = {RequestDate}
  field x=135 w=25 align=right format=currency = {Amount}
  field x=160 w=30 align=right format=currency = {#Total}
section group-footer Section height=7
  field x=100 w=35 = "Total " & {Section}
  field x=135 w=25 align=right format=currency = Sum({Amount})
section report-footer height=8
  field x=100 w=35 = "Grand total"
  field x=135 w=25 align=right format=currency = Sum({Amount})
section page-footer height=6
  field w=190 align=center = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";

struct Setup {
    QTemporaryDir dir;
    CannedConnection connection;
    QString path;
    Setup()
    {
        path = dir.filePath("Requests.rpt");
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reportText);
    }
};

Setup &setup()
{
    static Setup s;
    return s;
}

void BM_FirstPage(benchmark::State &state)
{
    platform::ReportEngine engine(&setup().connection);
    for (auto _ : state) {
        auto report = engine.OpenReport(setup().path);
        auto doc = report->Render();
        doc->paginate(1);
        QImage image = doc->pageImage(0, 96);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_FirstPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WholeReportToPdf(benchmark::State &state)
{
    platform::ReportEngine engine(&setup().connection);
    const QString out = setup().dir.filePath("out.pdf");
    for (auto _ : state) {
        auto report = engine.OpenReport(setup().path);
        report->ExportToPdf(out);
    }
    state.counters["rows_per_second"] =
        benchmark::Counter(double(Rows) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeReportToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv);
}
