#pragma once
// Report files written into a temporary Reports folder, a small hospital
// database in memory, and readers for what the engine writes (PDF text via
// pdftotext, workbook parts via unzip).

#include "sqlite_connection.h"

#include "platform/report/report.h"

#include "support/report_text.h"
#include "support/ui.h"
#include "support/workbook_cells.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("Reports/customised"));
        db = std::make_unique<SqliteConnection>(
            QStringList{QStringLiteral("RADIOLOGY"), QStringLiteral("PATIENT_DATA")});
        db->run(QStringLiteral(
            "CREATE TABLE RADIOLOGY.tbXRRequest (RequestNum text, HospNum text, Section text, Exam text, "
            "Amount money,"
            " RequestDate datetime, Paid bit, Result text);"
            "CREATE TABLE RADIOLOGY.tbPatient (HospNum text, LastName text, Photo image);"
            "CREATE TABLE PATIENT_DATA.tbPatient (HospNum text, LastName text, Photo image);"));
    }

    void addRequest(const QString &num, const QString &hosp, const QString &section, const QString &exam,
                    const QString &amount, const QString &date, bool paid = false, const QString &result = {})
    {
        db->run(QStringLiteral("INSERT INTO RADIOLOGY.tbXRRequest VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                    .arg(platform::SqlLiteral(num), platform::SqlLiteral(hosp), platform::SqlLiteral(section),
                         platform::SqlLiteral(exam), platform::SqlLiteral(amount), platform::SqlLiteral(date))
                    .arg(paid ? 1 : 0)
                    .arg(platform::SqlLiteral(result)));
    }

    QString reportsFolder() const { return dir.filePath(QStringLiteral("Reports")); }

    // A listing of the requests, a line each, grouped by section, with a
    // page footer that counts the pages: long enough to lay out page by page.
    static constexpr const char *Listing = R"(report "Listing"
table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section FROM {t}
end
group Section = {Section}
section group-header Section height=8
  field w=100 = "Section " & {Section}
section details height=8
  field w=40 = {RequestNum}
section page-footer height=6
  field w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";
    // `count` requests R000..., the first half of CT, the rest of XR.
    void addListedRequests(int count)
    {
        for (int i = 0; i < count; ++i)
            addRequest(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')), "H",
                       i < count / 2 ? "CT" : "XR", "x", "1", "2026-01-01T00:00:00.000");
    }

    // Lets the event loop lay pages out until the condition holds (30 s at
    // most, for a test that fails rather than hangs).
    static bool waitFor(const std::function<bool()> &condition) { return ui::WaitUntil(condition); }

    // The first line of a report whose rich text runs over pages: a font
    // scripts/setup installs, so that no metric twin of an office font (the
    // URW fonts ImageMagick or Ghostscript bring) takes its place and moves
    // the page breaks a test expects.
    static QString pinnedFont() { return QStringLiteral("font \"DejaVu Sans\" 9\n"); }

    QString writeReport(const QString &relativePath, const QString &text) const
    {
        const QString path = QDir(reportsFolder()).filePath(relativePath);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }

    std::unique_ptr<platform::Report> open(const QString &path) const
    {
        platform::ReportEngine engine(db.get());
        return engine.OpenReport(path, 1);
    }

    QString outPath(const QString &name) const { return dir.filePath(name); }

    static QString run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(-1)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The text of a PDF with runs of blanks made one, pages split by form feeds.
    static QString pdfText(const QString &pdf)
    {
        QString text = reporttext::ReadLetters(
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        return text.replace(blanks, QStringLiteral(" "));
    }

    static int pdfPages(const QString &pdf)
    {
        const QString info = run(QStringLiteral("pdfinfo"), {pdf});
        static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto m = pages.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    static QString unzipEntry(const QString &zip, const QString &entry)
    {
        return workbook::ZipEntry(zip, entry);
    }

    // One cell of a workbook as a spreadsheet program reads it.
    using SheetCell = workbook::Cell;

    // The first worksheet of an .xlsx file by cell reference ("B2").
    static QMap<QString, SheetCell> readWorkbook(const QString &xlsx) { return workbook::Cells(xlsx); }

    QTemporaryDir dir;
    std::unique_ptr<SqliteConnection> db;
};
