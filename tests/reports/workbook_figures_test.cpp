// The department's report files exported to a workbook on either server,
// read as a spreadsheet program reads it: every figure the PDF prints is in
// the workbook (the ledger's running balance on every line, exported by the
// report itself or from a viewer that has laid out its first page only),
// and a count is a number cell, whatever the page makes of it to print it.
#include "platform/report/report.h"
#include "platform/report/report_viewer.h"

#include "support/demo_on_server.h"
#include "support/dialog_script.h"
#include "support/report_text.h"
#include "support/ui.h"
#include "support/workbook_cells.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QString reportFile(const char *name)
{
    return QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + QLatin1String(name);
}

QString money(double amount)
{
    return QLocale(QLocale::English).toString(amount, 'f', 2);
}

class WorkbookFigures : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        db = place.open(GetParam());
    }
    void TearDown() override
    {
        delete window.data();
        report.reset();
    }

    void run(const QString &sql) { db->Execute(sql); }
    void open(const char *file, const QStringList &values)
    {
        report = platform::ReportEngine(db.get()).OpenReport(reportFile(file));
        for (int p = 0; p < values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(values[p]);
    }
    // The report exported by itself, as a workbook and as a PDF.
    QMap<QString, workbook::Cell> exportWorkbook(const QString &name)
    {
        const QString path = folder.filePath(name + QStringLiteral(".xlsx"));
        report->ExportOptions().FormatType = platform::ExportFormat::Excel;
        report->ExportOptions().DiskFileName = path;
        report->Export(false);
        return workbook::Cells(path);
    }
    QString exportPdf(const QString &name)
    {
        const QString path = folder.filePath(name + QStringLiteral(".pdf"));
        report->ExportToPdf(path);
        return reporttext::PdfText(path);
    }
    // The report in a viewer of its own window, its first page shown.
    platform::ReportViewer &show()
    {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(window);
        auto *viewer = new platform::ReportViewer(window);
        layout->addWidget(viewer);
        viewer->setReportSource(report.get());
        window->resize(900, 700);
        window->show();
        viewer->ViewReport();
        return *viewer;
    }

    // A line of a ledger: what it is, a debit or a credit.
    struct Line {
        QString description;
        double debit, credit;
    };
    // The lines kept for the user's ledger, in order.
    void keepLedger(const QString &user, const std::vector<Line> &lines)
    {
        int n = 0;
        for (const Line &l : lines) {
            ++n;
            run(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioLedger (UserID, IDNum, RevenueID, TransDate, "
                               "RefNum, ItemID, Description, Debit, Credit) VALUES ('%1', '109900', 'XR', "
                               "'%2', 'L%3', 'XR001', '%4', %5, %6)")
                    .arg(user)
                    .arg(QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(60 * n).toString(Qt::ISODate))
                    .arg(n, 4, 10, QLatin1Char('0'))
                    .arg(l.description)
                    .arg(l.debit, 0, 'f', 2)
                    .arg(l.credit, 0, 'f', 2));
        }
    }
    void openLedger(const QString &user)
    {
        report = platform::ReportEngine(db.get()).OpenReport(reportFile("RadioLedger.rpt"));
        report->ParameterFields(QStringLiteral("USERID")).SetCurrentValue(user);
        report->ParameterFields(QStringLiteral("PATIENT")).SetCurrentValue(QStringLiteral("Reyes, Ana"));
    }

    DemoOnServer place;
    std::shared_ptr<platform::Connection> db;
    QTemporaryDir folder;
    std::unique_ptr<platform::Report> report;
    QPointer<QWidget> window;
    ScriptedDialogs dialogs;
};

// Columns of the ledger's workbook: date, reference, particulars, debit,
// credit, balance.
constexpr QChar BalanceColumn = QLatin1Char('F');

TEST_P(WorkbookFigures, TheLedgersRunningBalanceIsInItsWorkbookAsOnItsPages)
{
    keepLedger(QStringLiteral("SHORT"), {{"Chest PA", 350, 0},
                                         {"Lumbosacral Spine", 715, 0},
                                         {"Payment", 0, 500},
                                         {"Film 8 X 10", 120.5, 0},
                                         {"Discount", 0, 100}});
    // 350.00, then 350.00 + 715.00, less 500.00, and 120.50, less 100.00.
    const QStringList balances = {"350.00", "1,065.00", "565.00", "685.50", "585.50"};
    openLedger(QStringLiteral("SHORT"));
    const QString text = exportPdf(QStringLiteral("short"));
    const QStringList described = {"Chest PA", "Lumbosacral Spine", "Payment", "Film 8 X 10", "Discount"};
    for (int i = 0; i < described.size(); ++i) {
        const QRegularExpression line(QRegularExpression::escape(described[i]) + QStringLiteral(".*\\s") +
                                      QRegularExpression::escape(balances[i]) + QStringLiteral("\\n"));
        EXPECT_TRUE(text.contains(line)) << described[i].toStdString() << "\n" << text.toStdString();
    }
    const auto cells = exportWorkbook(QStringLiteral("short"));
    const QMap<int, workbook::Cell> shown = workbook::Column(cells, BalanceColumn);
    ASSERT_EQ(shown.size(), balances.size());
    const double values[] = {350, 1065, 565, 685.5, 585.5};
    int row = 2;
    for (const double v : values) {
        SCOPED_TRACE(row);
        EXPECT_EQ(shown[row].kind.toStdString(), "n");
        EXPECT_DOUBLE_EQ(shown[row].value.toDouble(), v);
        EXPECT_EQ(shown[row].numberFormat.toStdString(), "#,##0.00");
        ++row;
    }

    // A ledger of 150 lines, a debit of 100.00 plus its number and every
    // third a payment of 250.50, exported from a viewer that has laid out
    // its first page only.
    std::vector<Line> lines;
    std::vector<double> expected;
    double balance = 0;
    for (int n = 1; n <= 150; ++n) {
        const Line l = n % 3 == 0 ? Line{QStringLiteral("Payment %1").arg(n), 0, 250.5}
                                  : Line{QStringLiteral("Exam %1").arg(n), 100.0 + n, 0};
        balance += l.debit - l.credit;
        lines.push_back(l);
        expected.push_back(balance);
    }
    keepLedger(QStringLiteral("LONG"), lines);
    openLedger(QStringLiteral("LONG"));
    platform::ReportViewer &viewer = show();
    ASSERT_GE(viewer.pageCount(), 1);
    ASSERT_FALSE(viewer.isComplete()) << "the viewer laid out every page before the export";
    const QString xlsx = folder.filePath(QStringLiteral("long.xlsx"));
    viewer.ExportReport(xlsx);
    const QMap<int, workbook::Cell> column = workbook::Column(workbook::Cells(xlsx), BalanceColumn);
    ASSERT_EQ(column.size(), 150);
    int blank = 0, wrong = 0;
    for (int n = 1; n <= 150; ++n) {
        const workbook::Cell &c = column[n + 1];
        if (c.value.isEmpty())
            ++blank;
        else if (c.kind != QLatin1String("n") ||
                 std::abs(c.value.toDouble() - expected[size_t(n - 1)]) > 0.001)
            ++wrong;
    }
    EXPECT_EQ(blank, 0);
    EXPECT_EQ(wrong, 0);
    // The last balance, as its page prints it.
    const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
    viewer.ExportReport(pdf);
    EXPECT_TRUE(reporttext::PdfText(pdf).contains(money(expected.back()) + QLatin1Char('\n')))
        << money(expected.back()).toStdString();
}

// The films of a month, an in-patient's request and an out-patient's with
// the films they used and a film spoilt: each count a number cell, and the
// workbook's Total column sums to the PDF's total.
TEST_P(WorkbookFigures, TheFilmReportsCountsAreNumberCells)
{
    run("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, RefNum, HospNum, IdNum, Code, "
        "Description, "
        "TransDate, LastName, FirstName, Quantity, Amount, UserID, swfin, issupply) VALUES "
        "('9310001', 'XR', 'C9310X', 'H000169', '100015', 'XR001', 'Chest PA', '2031-05-06T09:00:00', "
        "'Cruz', 'Maricel', 1, 385, '2001', 'X', '0'), "
        "('9310002', 'XR', 'C9311X', 'H000009', '000003OPD', 'XR001', 'Chest PA', '2031-05-07T09:00:00', "
        "'Uy', 'Ana', 1, 350, '2001', 'X', '0')");
    run("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID, Film1, Film2) VALUES "
        "('9310001', 'XR', '3', '1'), ('9310002', 'XR', '4', '0')");
    run("INSERT INTO RADIOLOGY..tbRadioFilmWaste (RequestNum, RevenueID, FilmCode, Quantity, TransDate, "
        "UserID) "
        "VALUES ('9310001', 'XR', '1', 2, '2031-05-08T10:00:00', '2001')");
    struct Case {
        const char *file;
        QStringList values;
        // Code, in-patients, out-patients, total, row by row; the PDF's total line.
        std::vector<std::array<const char *, 4>> rows;
        const char *total;
    };
    const Case cases[] = {
        // Used: 8 X 10 three for the in-patient and four for the
        // out-patient, 10 X 12 one for the in-patient.
        {"RadioFilm.rpt",
         {"Quillmere Medical Center", "12 River Road", "Juan Dela Cruz", "2031-05-01", "2031-05-31"},
         {{"1", "3", "4", "7"}, {"2", "1", "0", "1"}},
         "Total: 4 4 8"},
        // Used and spoilt: two 8 X 10 spoilt on the in-patient's request.
        {"FilmInventory.rpt",
         {"2031-05-01", "2031-05-31", "12 River Road", "Quillmere Medical Center", "Radiology", "XR"},
         {{"1", "3", "4", "7"}, {"2", "1", "0", "1"}, {"1", "2", "0", "2"}},
         "Total: 6 4 10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        open(c.file, c.values);
        const QString text = exportPdf(QString::fromLatin1(c.file));
        EXPECT_TRUE(text.simplified().contains(QLatin1String(c.total))) << text.toStdString();
        const auto cells = exportWorkbook(QString::fromLatin1(c.file));
        int row = 2;
        double total = 0;
        for (const auto &expected : c.rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ(cells.value(QStringLiteral("A%1").arg(row)).value.toStdString(), expected[0]);
            const char columns[] = {'D', 'E', 'F'};
            for (int k = 0; k < 3; ++k) {
                const workbook::Cell cell = cells.value(QStringLiteral("%1%2").arg(columns[k]).arg(row));
                EXPECT_EQ(cell.kind.toStdString(), "n") << columns[k];
                EXPECT_EQ(cell.value.toStdString(), expected[size_t(k) + 1]) << columns[k];
            }
            total += cells.value(QStringLiteral("F%1").arg(row)).value.toDouble();
            ++row;
        }
        EXPECT_FALSE(cells.contains(QStringLiteral("A%1").arg(row))) << "a line more than the rows";
        // What a SUM under the Total column gives.
        EXPECT_EQ(QString::number(total), QString::fromLatin1(c.total).section(QLatin1Char(' '), -1));
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, WorkbookFigures, EitherServer(), ServerName);

} // namespace
