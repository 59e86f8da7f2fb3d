#pragma once
// The logbook of the viewer's tests in a report viewer of its own window:
// 20,000 lines in four wards, read a slice at a time after the first page,
// on a workstation's connection that counts the rows the server hands out;
// another workstation's connection beside it; the viewer's status line, the
// export's text and pages, the totals the logbook prints.
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"

#include "support/dialog_script.h"
#include "support/report_text.h"
#include "support/ui.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace logbook {

// The workstation's connection as the report reads through it, counting
// the rows the server hands out (whole results and forward reads alike)
// and the forward reads still open.
class CountingConnection : public platform::Connection {
public:
    explicit CountingConnection(std::shared_ptr<platform::Connection> inner) : inner_(std::move(inner)) {}

    void Open() override { inner_->Open(); }
    void Close() override { inner_->Close(); }
    int State() const override { return inner_->State(); }
    platform::Recordset Execute(const QString &sql, long *rowsAffected = nullptr) override
    {
        NoteStatement(sql);
        platform::Recordset rs = inner_->Execute(sql, rowsAffected);
        if (rs.IsOpen()) handedOut += rs.RecordCount();
        return rs;
    }
    std::vector<platform::Recordset> ExecuteAll(const QString &sql, long *rowsAffected = nullptr) override
    {
        NoteStatement(sql);
        auto sets = inner_->ExecuteAll(sql, rowsAffected);
        for (const auto &rs : sets)
            if (rs.IsOpen()) handedOut += rs.RecordCount();
        return sets;
    }
    platform::Recordset OpenUpdatable(const QString &sql) override { return inner_->OpenUpdatable(sql); }
    std::unique_ptr<platform::RowReader> ReadForward(const QString &sql) override
    {
        NoteStatement(sql);
        class Counted : public platform::RowReader {
        public:
            Counted(std::unique_ptr<platform::RowReader> inner, CountingConnection &c)
                : inner_(std::move(inner)), c_(c)
            {
                ++c_.readsOpen;
            }
            ~Counted() override
            {
                inner_.reset();
                --c_.readsOpen;
            }
            bool ReadMore(std::vector<std::vector<QVariant>> &rows, int count) override
            {
                const size_t before = rows.size();
                const bool more = inner_->ReadMore(rows, count);
                c_.handedOut += long(rows.size() - before);
                return more;
            }

        private:
            std::unique_ptr<platform::RowReader> inner_;
            CountingConnection &c_;
        };
        return std::make_unique<Counted>(inner_->ReadForward(sql), *this);
    }
    void BeginTrans() override { inner_->BeginTrans(); }
    void CommitTrans() override { inner_->CommitTrans(); }
    void RollbackTrans() override { inner_->RollbackTrans(); }
    bool InTransaction() const override { return inner_->InTransaction(); }

    long handedOut = 0;
    int readsOpen = 0;

private:
    std::shared_ptr<platform::Connection> inner_;
};

class LogbookViewerTest : public ::testing::Test {
protected:
    // The logbook's rows: Wards A to D, RowsPerWard each, numbered from First
    // in the order the query reads them.
    static constexpr int Wards = 4;
    static constexpr int RowsPerWard = 5000;
    static constexpr int Rows = Wards * RowsPerWard;
    static constexpr qlonglong First = 900001;

    static constexpr const char *Logbook = R"(report "Logbook"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
parameter Heading text default="Logbook"
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'LOGBOOK' ORDER BY logsequence
end
group Ward = {Remarks}
section report-header height=8
  field w=150 = {?Heading}
section group-header Ward height=6
  field w=100 = {Remarks}
section details height=4
  field w=40 = {logsequence}
section group-footer Ward height=6
  field w=180 = "Total of " & {Remarks} & ": " & Count({logsequence}) & " rows, " & Sum({logsequence})
section report-footer height=6
  field w=180 = "Grand total: " & Count({logsequence}) & " rows, " & Sum({logsequence})
section page-footer height=6
  field w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";

    // The workstation whose viewer the test watches, and another; the
    // logbook's rows written by the other when `write` (else there).
    void openLogbook(std::shared_ptr<platform::Connection> shown,
                     std::shared_ptr<platform::Connection> another, bool write = true)
    {
        ASSERT_TRUE(folder.isValid());
        workstation = std::make_unique<CountingConnection>(std::move(shown));
        other = std::move(another);
        if (write) writeLogbook(*other);
        QFile file(folder.filePath(QStringLiteral("Logbook.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Logbook);
        file.close();
        report = platform::ReportEngine(workstation.get()).OpenReport(file.fileName());
        // The main query, whenever it is sent.
        workstation->SetStatementHook([this](const QString &sql) {
            if (sql.contains(QLatin1String("'LOGBOOK'"))) ++mainQueries;
        });
    }
    // The year's logbook in small, as a workstation writes it.
    static void writeLogbook(platform::Connection &db)
    {
        for (int from = 0; from < Rows; from += 500) {
            QStringList values;
            for (int i = from; i < from + 500; ++i)
                values << QStringLiteral("(%1, 'LOGBOOK', '2026-03-01T08:00:00', 'Ward %2')")
                              .arg(First + i)
                              .arg(QChar(QLatin1Char('A').unicode() + i / RowsPerWard));
            db.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin "
                                      "(logsequence, EmployeeID, LogInDate, Remarks) VALUES ") +
                       values.join(QStringLiteral(", ")));
        }
    }
    void TearDown() override
    {
        delete window.data();
        report.reset();
        workstation.reset();
        other.reset();
    }

    // The viewer in a window of its own, showing the logbook's first page.
    platform::ReportViewer &show()
    {
        window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(window);
        viewer = new platform::ReportViewer(window);
        layout->addWidget(viewer);
        viewer->setDisplayStatusBar(true);
        viewer->setReportSource(report.get());
        window->resize(900, 700);
        window->show();
        viewer->ViewReport();
        return *viewer;
    }
    static bool waitFor(const std::function<bool()> &condition) { return ui::WaitUntil(condition); }
    // What the viewer's status line says.
    QString status() const
    {
        QStringList texts;
        for (const QLabel *label : viewer->findChildren<QLabel *>())
            if (label->isVisible()) texts << label->text();
        return texts.join(QLatin1Char('\n'));
    }
    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(-1)) << program.toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The PDF's text, or one page's (from 1).
    static QString pdfText(const QString &pdf, int page = 0)
    {
        QStringList args{pdf, QStringLiteral("-")};
        if (page > 0)
            args = QStringList{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                               QString::number(page)} +
                   args;
        QString text = reporttext::ReadLetters(run(QStringLiteral("pdftotext"), args));
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        return text.replace(blanks, QStringLiteral(" "));
    }
    static int pdfPages(const QString &pdf)
    {
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The totals the logbook prints, from the rows as inserted (less those
    // numbered in `gone`): each ward's count and sum, then the whole's.
    static QStringList totals(const QList<qlonglong> &gone = {})
    {
        QStringList lines;
        qlonglong allCount = 0, allSum = 0;
        for (int w = 0; w < Wards; ++w) {
            qlonglong count = 0, sum = 0;
            for (qlonglong n = First + w * RowsPerWard; n < First + (w + 1) * RowsPerWard; ++n) {
                if (gone.contains(n)) continue;
                ++count;
                sum += n;
            }
            lines << QStringLiteral("Total of Ward %1: %2 rows, %3")
                         .arg(QChar(QLatin1Char('A').unicode() + w))
                         .arg(count)
                         .arg(sum);
            allCount += count;
            allSum += sum;
        }
        lines << QStringLiteral("Grand total: %1 rows, %2").arg(allCount).arg(allSum);
        return lines;
    }
    // A save of another workstation on the logbook's rows. (Held by a lock
    // of the read, it would wait until its time-out: nothing lets it go.)
    void saveElsewhere()
    {
        platform::Transaction save(*other);
        other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = Remarks "
                                      "WHERE EmployeeID = 'LOGBOOK'"));
        save.Commit();
    }

    QTemporaryDir folder;
    std::unique_ptr<CountingConnection> workstation;
    std::shared_ptr<platform::Connection> other;
    std::unique_ptr<platform::Report> report;
    QPointer<QWidget> window;
    QPointer<platform::ReportViewer> viewer;
    int mainQueries = 0;
    ScriptedDialogs dialogs;
};

} // namespace logbook
