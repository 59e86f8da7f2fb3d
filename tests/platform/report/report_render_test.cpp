// Rendering report files to PDF and reading the pages back.
#include "report_fixture.h"

#include "platform/report/report_document.h"
#include "support/statement_recorder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

using platform::Report;
using platform::ReportError;

namespace {

// Most tests render this file, so its layout fixes many of the strings they look for. The query
// orders by RequestNum while the group is on Section, which leaves the grouping to the report
// rather than to the database. The line that begins "running Count" is also replaced word for word
// by the test of a running total that overflows: if it is reworded here, that replacement finds
// nothing and the test ends with "no error".
const char *ledger = R"(# A grouped ledger with totals per section and for the report
report "Daily Ledger"
page A4 portrait margins=10
font Arial 9

parameter Hospital text default="Birchwood Point Hospital"
parameter @FirstDay date default=2026-01-01
parameter @LastDay datetime default="2026-12-31T23:59:59"
parameter MinAmount currency default=0

table tbXRRequest RADIOLOGY.dbo.tbXRRequest

query
  SELECT RequestNum, Section, Exam, Amount, RequestDate FROM {tbXRRequest}
  WHERE RequestDate >= {?@FirstDay} AND RequestDate <= {?@LastDay} AND Amount >= {?MinAmount}
  ORDER BY RequestNum
end

formula Label = "Exam: " & UpperCase(Trim({Exam}))
group Section = {Section}
running Count count reset=Section = {RequestNum}

section report-header height=12
  field x=0 w=190 h=8 align=center font=,14,bold = {?Hospital}
section page-header height=8
  text x=0 w=30 "Request"
  text x=30 w=100 "Examination"
  text x=150 w=40 align=right "Amount"
section group-header Section height=7
  field x=0 w=100 font=,,bold = "Section " & {Section}
section details height=6
  field x=0 w=30 = {RequestNum}
  field x=30 w=100 = {@Label}
  field x=140 w=10 = {#Count}
  field x=150 w=40 align=right format=currency = {Amount}
section group-footer Section height=7
  field x=100 w=50 = "Total " & {Section}
  field x=150 w=40 align=right format=currency = Sum({Amount})
section report-footer height=8
  field x=100 w=50 = "Grand total of " & ToText(Count({Amount}), 0)
  field x=150 w=40 align=right format=currency = Sum({Amount})
section page-footer height=6
  field x=0 w=190 align=center = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)";

// A result of one-line findings, "Finding line 1." to "Finding line <count>.".
QString findingLines(int count)
{
    // The brace opened here is closed after the loop, so the result is one complete RTF group
    // whatever the count; a count of 0 gives a valid but empty text.
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    for (int i = 1; i <= count; ++i)
        rtf += QStringLiteral("Finding line %1.\\par ").arg(i);
    return rtf + QLatin1Char('}');
}

// Checks that a result broken over pages neither loses a line nor prints one twice: a lost line
// counts 0, a line repeated at a page break counts 2.
void expectEachFindingOnce(const QString &text, int count)
{
    for (int i = 1; i <= count; ++i)
        EXPECT_EQ(text.count(QStringLiteral("Finding line %1.").arg(i)), 1) << i;
}

// Gives each test five requests in two sections, CT and XR, and the ledger file on disk.
// GoogleTest makes a new fixture object and calls SetUp for each test, so requests a test adds
// itself come on top of these five. A test that counts rows or adds amounts has to reckon with
// them or filter them out in its query.
class RenderTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // The amounts decide the totals checked below: CT has 100.10 + 200.20 + 0.05 = 300.35, XR
        // has 1,000 + 0.01 = 1,000.01, together 1,300.36. The cents of 0.01 and 0.05 would show a
        // sum that is rounded on its way. Changing an amount, a section or a date here changes
        // expected values in many tests.
        addRequest("R001", "H1", "XR", "chest pa", "1000", "2026-03-01T09:00:00.000");
        // The spaces around "head" matter: the ledger's Label must print it as "HEAD", and the
        // spreadsheet tests count four letters after Trim.
        addRequest("R002", "H2", "CT", " head ", "100.10", "2026-03-02T09:00:00.000");
        addRequest("R003", "H1", "CT", "abdomen", "200.20", "2026-03-03T09:00:00.000");
        addRequest("R004", "H3", "XR", "knee", "0.01", "2026-03-04T09:00:00.000");
        addRequest("R005", "H3", "CT", "spine", "0.05", "2026-03-05T09:00:00.000");
        path = writeReport("Ledger.rpt", QString::fromUtf8(ledger));
    }

    // Exports under one fixed name, so a second call in the same test writes to the same place as
    // the first. Read the text or the page count of one export before asking for the next.
    QString pdf(Report &report)
    {
        const QString out = outPath(QStringLiteral("out.pdf"));
        report.ExportToPdf(out);
        return out;
    }

    // A report printing one request's stored result in a rich-text field of
    // this width (mm), with the sections given after it.
    QString writeResultReport(const QString &name, const char *requestNum, int width,
                              const QString &moreSections = QString())
    {
        // The two arg calls apply to the middle literal alone, as a member call binds tighter than
        // +. The font line before it and moreSections after it are joined on afterwards, so a
        // percent sign in moreSections is not taken for a place marker.
        return writeReport(name,
                           pinnedFont() +
                               QStringLiteral("table tbXRRequest RADIOLOGY.dbo.tbXRRequest\n"
                                              "query\n"
                                              "  SELECT Result FROM {tbXRRequest} WHERE RequestNum = '%1'\n"
                                              "end\n"
                                              "section details height=10\n"
                                              "  richtext w=%2 = {Result}\n")
                                   .arg(QLatin1String(requestNum))
                                   .arg(width) +
                               moreSections);
    }

    // The ledger written by SetUp; tests with a layout of their own write another file and leave
    // this one unopened.
    QString path;
};

TEST_F(RenderTest, GroupsSortRowsAndTotalsAreExact)
{
    auto report = open(path);
    const QString text = pdfText(pdf(*report));
    // Groups come sorted (CT before XR) whatever the query's order.
    const qsizetype ct = text.indexOf(QLatin1String("Section CT"));
    // Both positions are taken from the text of the whole PDF, so comparing them compares the
    // order in which the group headers were printed.
    const qsizetype xr = text.indexOf(QLatin1String("Section XR"));
    // This must stop the test, not just note a failure: indexOf gives -1 for a missing text, and
    // with -1 here the next comparison would pass although no CT section was printed.
    ASSERT_GE(ct, 0);
    EXPECT_GT(xr, ct);
    EXPECT_TRUE(text.contains(QLatin1String("Total CT 300.35"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Total XR 1,000.01")));
    EXPECT_TRUE(text.contains(QLatin1String("Grand total of 5 1,300.36")));
    // One detail line read from left to right: number, label, running count, amount. The stored "
    // head " became "Exam: HEAD" by Trim and UpperCase, and the count is 1 because R002 is the
    // first row of CT once the groups are sorted.
    EXPECT_TRUE(text.contains(QLatin1String("R002 Exam: HEAD 1 100.10")));
    // CT holds R002, R003 and R005 in that order, so the last of them counts 3. Without the reset,
    // or with the count taken in the query's order, the figure would differ.
    EXPECT_TRUE(text.contains(QLatin1String("R005 Exam: SPINE 3 0.05")))
        << "the running count restarts per group";
    EXPECT_TRUE(text.contains(QLatin1String("R004 Exam: KNEE 2 0.01")));
    EXPECT_TRUE(text.contains(QLatin1String("Birchwood Point Hospital")));
    EXPECT_TRUE(text.contains(QLatin1String("Page 1 of 1")));
}

TEST_F(RenderTest, LongReportsBreakPagesAndCountThem)
{
    // Adds B000 to B149, padded to three digits so that their order as text is their order as
    // numbers. They form a third section, MR.
    for (int i = 0; i < 150; ++i)
        addRequest(QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), "H9", "MR", "exam", "1.25",
                   "2026-04-01T08:00:00.000");
    auto report = open(path);
    const QString out = pdf(*report);
    const int pages = pdfPages(out);
    // With the five requests of SetUp there are 155 detail lines of 6 mm, 930 mm in all. An A4
    // page of 297 mm keeps 263 mm after 20 mm of margins and 14 mm of page header and footer, so
    // the rows alone need more than three pages.
    ASSERT_GE(pages, 3);
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    // QString::arg fills every %1 at once, so with 4 pages this looks for "Page 4 of 4".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // 150 requests at 1.25 make 187.50; the section runs over page breaks, so a row dropped or
    // counted twice at a break would show here.
    EXPECT_TRUE(text.contains(QLatin1String("Total MR 187.50")));
    // The column headings repeat on every page.
    EXPECT_EQ(text.count(QLatin1String("Examination")), pages);

    // The document lays out page by page: the first page is ready before the rest.
    auto doc = report->Render();
    // The result tells whether the document is laid out to its end. False means that pages remain,
    // and the two checks after it confirm that one page exists and that rows are left over.
    EXPECT_FALSE(doc->paginate(1));
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_LT(doc->rowsLaidOut(), doc->rowCount());
    const QImage first = doc->pageImage(0, 50);
    EXPECT_FALSE(first.isNull());
    doc->paginateAll();
    // Laying out in steps must come to the same page count as the export above, which ran in one
    // go.
    EXPECT_EQ(doc->pageCount(), pages);
    // One entry for each section: CT, MR and XR.
    EXPECT_EQ(doc->groupTree().size(), 3u);
}

TEST_F(RenderTest, ParametersByPositionByNameAndDefaults)
{
    auto report = open(path);
    // Positions start at 1 and follow the order of the parameter lines in the file: Hospital,
    // @FirstDay, @LastDay, MinAmount. The at sign is part of the name.
    ASSERT_EQ(report->ParameterFieldCount(), 4);
    EXPECT_EQ(report->ParameterFields(1).Name(), QLatin1String("Hospital"));
    EXPECT_EQ(report->ParameterFields(4).ValueType(), platform::ParameterValueType::Currency);
    report->ParameterFields(1).SetCurrentValue(QStringLiteral("Harrow Cove's"));
    // The limit is inclusive in the ledger's query, so R002 at exactly 100.10 stays in. What
    // remains is 1,000 + 100.10 + 200.20 = 1,300.30 in three requests, the grand total checked
    // below.
    report->ParameterFields(QStringLiteral("MinAmount")).SetCurrentValue(QStringLiteral("100.10"));
    // Names compare exactly unless the caller asks otherwise.
    EXPECT_THROW(report->ParameterFields(QStringLiteral("minamount")), ReportError);
    // The finder answers with a pointer that is compared with null, where ParameterFields throws
    // for a name it does not have. Use the finder when a missing parameter is no error.
    EXPECT_NE(report->FindParameterField(QStringLiteral("MINAMOUNT"), Qt::CaseInsensitive), nullptr);

    // Must exist before the export, since the statement of interest is sent while the report
    // renders.
    StatementRecorder sent(*db);
    const QString text = pdfText(pdf(*report));
    EXPECT_TRUE(text.contains(QLatin1String("Harrow Cove's")));
    EXPECT_TRUE(text.contains(QLatin1String("Grand total of 3 1,300.30"))) << text.toStdString();
    // Unset date fields kept the file's defaults; the text value was quoted safely.
    EXPECT_TRUE(sent.last().contains(QLatin1String(">= '2026-01-01T00:00:00.000'")))
        << sent.last().toStdString();
    // A currency value goes into the statement as a bare number, without quotes and without its
    // trailing zero: 100.10 is sent as 100.1.
    EXPECT_TRUE(sent.last().contains(QLatin1String("Amount >= 100.1")));

    // A value that does not fit the parameter's type is refused when it is set, before any query
    // runs.
    EXPECT_THROW(report->ParameterFields(4).SetCurrentValue(QStringLiteral("abc")), ReportError);
    // The file has four parameters, so 5 is the first position past the end.
    EXPECT_THROW(report->ParameterFields(5), ReportError);
}

TEST_F(RenderTest, DateAndDateTimeParametersAreToldApart)
{
    // There is no table and no query here: a report header can be printed from parameters alone.
    const QString file = writeReport("Dates.rpt", R"(parameter Day date
parameter At datetime
section report-header height=10
  field x=0 w=100 = "Day=" & ToText({?Day})
  field x=100 w=100 = "At=" & ToText({?At})
)");
    auto report = open(file);
    EXPECT_EQ(report->ParameterFields(1).ValueType(), platform::ParameterValueType::Date);
    EXPECT_EQ(report->ParameterFields(2).ValueType(), platform::ParameterValueType::DateTime);
    const QDateTime when(QDate(2026, 12, 1), QTime(14, 5, 9));
    // The same moment is given to both parameters, here as a QDateTime with a time of day that the
    // date parameter has to drop. The check below expects midnight of 1 December.
    report->ParameterFields(1).SetCurrentValue(when);
    // Text is read as month, day, year with a twelve-hour clock: "12/1/2026 2:05:09 PM" must
    // become 1 December 2026, 14:05:09, and not 12 January.
    report->ParameterFields(2).SetCurrentValue(QStringLiteral("12/1/2026 2:05:09 PM"));
    EXPECT_EQ(report->ParameterFields(1).Value().toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(report->ParameterFields(2).Value().toDateTime(), when);
    const QString text = pdfText(pdf(*report));
    EXPECT_TRUE(text.contains(QLatin1String("Day=12/01/2026 ")));
    EXPECT_TRUE(text.contains(QLatin1String("At=12/01/2026 02:05:09 PM")));
}

TEST_F(RenderTest, TextPropertiesAndFormulaTextsSetByTheProgram)
{
    const QString file = writeReport("Header.rpt", R"(formula Title = "Census"
section report-header height=20
  field w=150 = HospitalName & " / " & HospitalAddress
  field y=6 w=150 = "Title: " & {@Title}
)");
    auto report = open(file);
    // HospitalName and HospitalAddress appear in the file as bare words, without braces, and take
    // their values from these two calls. They are neither fields of a query nor declared
    // parameters.
    report->SetHospitalName(QStringLiteral("Quillfeather Bay Hospital"));
    report->SetHospitalAddress(QStringLiteral("12 Rizal St."));
    ASSERT_EQ(report->FormulaFieldCount(), 1);
    // The text has an opening quote and no closing one. It is refused at once, and the next check
    // shows that the formula keeps its former text after the refusal.
    EXPECT_THROW(report->FormulaFields(1).SetText(QStringLiteral("\"open")), ReportError);
    // The file spells the name "Title", so formulas are found whatever the case, unlike
    // parameters, whose names must match exactly by default. The text returned is the expression
    // itself, quotes included.
    EXPECT_EQ(report->FormulaFields(QStringLiteral("title")).Text(), QLatin1String("\"Census\""));
    // The text is an expression of the report language, so a fixed string needs its own quotes
    // inside the C++ ones. The result is computed at export, hence the capitals in the printed
    // title.
    report->FormulaFields(1).SetText(QStringLiteral("UpperCase(\"monthly census\")"));
    const QString text = pdfText(pdf(*report));
    EXPECT_TRUE(text.contains(QLatin1String("Quillfeather Bay Hospital / 12 Rizal St.")));
    EXPECT_TRUE(text.contains(QLatin1String("Title: MONTHLY CENSUS")));
}

TEST_F(RenderTest, TablesArePointedAtAnotherDatabase)
{
    // The same patient number gets a different name in each database, so the printed name alone
    // tells which one was read.
    db->run("INSERT INTO RADIOLOGY.tbPatient VALUES ('H1', 'FROM-RADIOLOGY', NULL)");
    db->run("INSERT INTO PATIENT_DATA.tbPatient VALUES ('H1', 'FROM-PATIENT-DATA', NULL)");
    const QString file = writeReport("Patients.rpt", R"(table tbPatient PATIENT_DATA.dbo.tbPatient
query
  SELECT LastName FROM {tbPatient}
end
section details
  field = {LastName}
)");
    auto report = open(file);
    ASSERT_EQ(report->TableCount(), 1);
    // A reference into the report, not a copy: the changes made through it below are the ones the
    // second export uses. It must not outlive the report.
    platform::DatabaseTable &table = report->Tables(1);
    EXPECT_EQ(table.Location(), QLatin1String("PATIENT_DATA.dbo.tbPatient"));
    EXPECT_TRUE(pdfText(pdf(*report)).contains(QLatin1String("FROM-PATIENT-DATA")));

    // Keeps everything from the first dot on, here ".dbo.tbPatient", and puts the other database's
    // name before it, which gives "RADIOLOGY.dbo.tbPatient".
    table.SetLocation(QStringLiteral("RADIOLOGY") + table.Location().mid(table.Location().indexOf('.')));
    table.SetLogOnInfo("SERVER1", "RADIOLOGY", "sa", "secret");
    EXPECT_EQ(table.LogOnDatabaseName(), QLatin1String("RADIOLOGY"));
    // The same open report is exported again and shows the other name, so the query is built anew
    // from the table's current location and its rows are not kept from the first export.
    EXPECT_TRUE(pdfText(pdf(*report)).contains(QLatin1String("FROM-RADIOLOGY")));
}

TEST_F(RenderTest, SubreportsTakeLinkedAndSetValues)
{
    db->run("INSERT INTO RADIOLOGY.tbPatient VALUES ('H1', 'Dela Cruz', NULL)");
    // The doubled quote is SQL's way of writing one quote; the stored name is O'Neil, as the last
    // check expects it in print.
    db->run("INSERT INTO RADIOLOGY.tbPatient VALUES ('H3', 'O''Neil', NULL)");
    // The main query yields R001 of patient H1 and R004 of patient H3. For each of these rows the
    // link hands HospNum to the subreport's parameter of the same name, and the subreport's own
    // query then finds that patient.
    const QString file = writeReport("Slip.rpt", R"(table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, HospNum FROM {tbXRRequest} WHERE Section = 'XR' ORDER BY RequestNum
end
section details height=6
  field w=30 = {RequestNum}
  subreport PATIENT x=40 w=120 h=5
    link HospNum = {HospNum}

begin subreport PATIENT
  parameter HospNum text
  parameter Note text default="none"
  table tbPatient RADIOLOGY.dbo.tbPatient
  query
    SELECT LastName FROM {tbPatient} WHERE HospNum = {?HospNum}
  end
  section details height=5
    field w=120 = "Patient " & {LastName} & " note " & {?Note}
end subreport
)");
    auto report = open(file);
    EXPECT_EQ(report->SubreportNames(), QStringList{QStringLiteral("PATIENT")});
    // Gives access to the subreport that the main report prints, so a value set here shows up in
    // the export of the main report.
    Report &sub = report->OpenSubreport(QStringLiteral("PATIENT"));
    EXPECT_EQ(sub.ParameterFieldCount(), 2);
    EXPECT_EQ(sub.Tables(1).Location(), QLatin1String("RADIOLOGY.dbo.tbPatient"));
    // Position 2 is Note. HospNum, at position 1, is left alone because the link fills it for each
    // row. The value set here replaces the default "none" on every slip.
    sub.ParameterFields(2).SetCurrentValue(QStringLiteral("urgent"));
    EXPECT_THROW(report->OpenSubreport(QStringLiteral("NOSUCH")), ReportError);

    const QString text = pdfText(pdf(*report));
    // The request number comes from the main report and the rest from the subreport beside it.
    // Finding them as one line shows that the right patient was printed next to the right request.
    EXPECT_TRUE(text.contains(QLatin1String("R001 Patient Dela Cruz note urgent"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("R004 Patient O'Neil note urgent")));
}

TEST_F(RenderTest, PicturesAndRichTextFields)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // The report file names the picture without a folder, so it has to lie in the folder of the
    // reports.
    ASSERT_TRUE(logo.save(QDir(reportsFolder()).filePath("logo.png")));
    QByteArray png;
    {
        // The buffer writes into png, and the block ends its life before the bytes are read for
        // the statement below.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        photo.save(&buffer, "PNG");
    }
    db->run(QStringLiteral("INSERT INTO RADIOLOGY.tbPatient VALUES ('H5', 'Photo', X'%1')")
                .arg(QString::fromLatin1(png.toHex())));
    // In the RTF, \'e9 is a character by its code, é in the ANSI code page, and the blank straight
    // after \b0 only ends the control word. That is why two blanks stand before "Normal" and one
    // is printed.
    addRequest(
        "R100", "H5", "US", "abdomen", "5", "2026-05-01T08:00:00.000", false,
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\b IMPRESSION:\b0  Normal study.\par Caf\'e9 sign absent.})");
    // The second query has a name, patient, and its column is reached as {patient.Photo}; the
    // columns of the unnamed query need no prefix. One picture comes from a file and the other
    // from the database, so both sources are covered on one page.
    const QString file = writeReport("Result.rpt", R"(table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT Result FROM {tbXRRequest} WHERE RequestNum = 'R100'
end
query patient
  SELECT Photo FROM RADIOLOGY.dbo.tbPatient WHERE HospNum = 'H5'
end
section report-header height=25
  picture x=0 y=0 w=40 h=20 = "logo.png"
  picture x=50 y=0 w=15 h=20 = {patient.Photo}
section details height=5
  richtext x=0 w=150 = {Result}
  suppress IsNull({Result})
)");
    auto report = open(file);
    const QString out = pdf(*report);
    const QString text = pdfText(out);
    EXPECT_TRUE(text.contains(QLatin1String("IMPRESSION: Normal study.")));
    // QStringLiteral is needed for the é. A QLatin1String would read its UTF-8 bytes one by one
    // and look for two wrong characters.
    EXPECT_TRUE(text.contains(QStringLiteral("Café sign absent.")));
    // Finding the control word in the page text would mean that the RTF source was printed instead
    // of its content.
    EXPECT_FALSE(text.contains(QLatin1String("rtf1")));
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
    // Two header lines, then the file's picture and the binary column's.
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 4) << images.toStdString();
}

TEST_F(RenderTest, APictureOfABinaryColumnDrawsPngAndJpegAndLeavesOtherBytesBlank)
{
    // Encodes a plain picture in the given format and returns its bytes as hexadecimal digits,
    // ready to stand in an X'...' literal.
    const auto encoded = [](const char *format, QColor colour) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(colour);
        photo.save(&buffer, format);
        return QString::fromLatin1(bytes.toHex());
    };
    // P3 holds bytes that begin like a GIF but are no picture, and P4 holds NULL. Neither may stop
    // the report: their rows must still print their text.
    db->run(
        QStringLiteral("INSERT INTO RADIOLOGY.tbPatient VALUES ('P1', 'Png', X'%1'), ('P2', 'Jpeg', X'%2'), "
                       "('P3', 'Not a picture', X'%3'), ('P4', 'No photo', NULL)")
            .arg(encoded("PNG", Qt::blue), encoded("JPEG", Qt::green),
                 QString::fromLatin1(QByteArray("GIF89a, or so it says").toHex())));
    const QString file = writeReport("Photos.rpt", R"(query
  SELECT HospNum, LastName, Photo FROM RADIOLOGY.dbo.tbPatient ORDER BY HospNum
end
section details height=22
  picture x=0 y=0 w=15 h=20 = {Photo}
  field x=20 y=0 w=60 = {HospNum} & " " & {LastName}
)");
    auto report = open(file);
    const QString out = pdf(*report);
    const QString text = pdfText(out);
    for (const char *line : {"P1 Png", "P2 Jpeg", "P3 Not a picture", "P4 No photo"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << " not in\n" << text.toStdString();
    // Counts what was really drawn. A placeholder image for P3 or P4 would add a line to the list,
    // and a picture that failed to decode would remove one.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
    // Two header lines, then the PNG and the JPEG.
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 4) << images.toStdString();
}

TEST_F(RenderTest, LongResultsRunOnToFollowingPagesWithoutLosingLines)
{
    addRequest("R200", "H5", "CT", "chest", "5", "2026-05-01T08:00:00.000", false, findingLines(120));
    // The detail section is declared 30 mm high, far too low for 120 lines, so it has to grow and
    // then continue on further pages. The page header and footer have to appear around every part
    // of it.
    const QString file =
        writeReport("LongResult.rpt", pinnedFont() + R"(table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Result FROM {tbXRRequest} WHERE RequestNum = 'R200'
end
section page-header height=8
  text w=100 "RESULT REPORT"
section details height=30
  field w=40 = {RequestNum}
  richtext y=6 w=150 = {Result}
section report-footer height=6
  text w=100 "End of result"
section page-footer height=6
  field w=100 = "Page " & ToText(PageNumber) & " of " & ToText(TotalPages)
)");
    auto report = open(file);
    const QString out = pdf(*report);
    const int pages = pdfPages(out);
    ASSERT_GE(pages, 2);
    const QString text = pdfText(out);
    expectEachFindingOnce(text, 120);
    EXPECT_EQ(text.count(QLatin1String("RESULT REPORT")), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    // The report footer must wait for the end of the result. If it were placed after the declared
    // 30 mm, it would come before the last finding in the page text.
    EXPECT_GT(text.indexOf(QLatin1String("End of result")), text.indexOf(QLatin1String("Finding line 120.")));
}

TEST_F(RenderTest, ALongResultIsLaidOutAPageAtATime)
{
    // 400 lines fill at least five pages, as checked further down, so the small page counts in
    // between prove that the layout stopped early within a single row.
    addRequest("R201", "H5", "CT", "chest", "5", "2026-05-01T08:00:00.000", false, findingLines(400));
    const QString file =
        writeResultReport("LongResult.rpt", "R201", 150,
                          "section page-footer height=6\n  field w=100 = \"Page \" & ToText(PageNumber)\n");
    auto report = open(file);
    auto doc = report->Render();
    // The first page is ready before the result is laid out to its end.
    EXPECT_FALSE(doc->paginate(1));
    EXPECT_LE(doc->pageCount(), 2);
    // Kept to be compared, dot by dot, with the same page painted after the whole document is laid
    // out. Later layout work must not shift or repaint what an earlier page shows.
    const QImage first = doc->pageImage(0, 100);
    // Asking for one page a second time may carry the layout a little further, but must not run on
    // to the end of the result.
    EXPECT_FALSE(doc->paginate(1));
    EXPECT_LE(doc->pageCount(), 3);
    doc->paginateAll();
    ASSERT_GE(doc->pageCount(), 5);
    // Painted after the rest was laid out, the first page looks the same.
    EXPECT_EQ(doc->pageImage(0, 100), first);

    const QString text = pdfText(pdf(*report));
    expectEachFindingOnce(text, 400);
    // The export lays the report out on its own, so finding the last page number of doc in its
    // text shows that the export came to at least as many pages.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(doc->pageCount())));
}

TEST_F(RenderTest, TablesAndPicturesOfResultsRunningOverPagesKeepTheirLook)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage mark(40, 20, QImage::Format_RGB32);
        mark.fill(Qt::red);
        mark.save(&buffer, "PNG");
    }
    // A framed one-cell table and a picture on the first page and on the last.
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    for (int i = 1; i <= 150; ++i) {
        rtf += QStringLiteral("Finding line %1.\\par ").arg(i);
        if (i == 20 || i == 130) {
            rtf += QStringLiteral("{\\pict\\pngblip\\picwgoal1200\\pichgoal600 %1}\\par ")
                       .arg(QString::fromLatin1(png.toHex()));
            rtf += QStringLiteral("\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30"
                                  "\\clbrdrb\\brdrs\\brdrw30\\clbrdrr\\brdrs\\brdrw30\\cellx6000\\intbl "
                                  "Cell %1\\cell\\row\\pard ")
                       .arg(i);
        }
    }
    rtf += QLatin1Char('}');
    addRequest("R300", "H5", "CT", "chest", "5", "2026-05-01T08:00:00.000", false, rtf);
    const QString file = writeResultReport("Framed.rpt", "R300", 150);
    auto report = open(file);
    const QString out = pdf(*report);
    ASSERT_GE(pdfPages(out), 3);
    const QString text = pdfText(out);
    expectEachFindingOnce(text, 150);
    EXPECT_EQ(text.count(QLatin1String("Cell 20")), 1);
    EXPECT_EQ(text.count(QLatin1String("Cell 130")), 1);
    // A picture drawn again on a page it does not belong to, or cut in two by a break, could
    // appear here as an extra line.
    const QString images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), out});
    EXPECT_EQ(images.split('\n', Qt::SkipEmptyParts).size(), 4) << "two header lines, two pictures";

    // On the pages: a red picture and a table frame (a dark rule far longer
    // than any text) on the first page and the last, on no other.
    auto doc = report->Render();
    doc->paginateAll();
    for (int p = 0; p < doc->pageCount(); ++p) {
        SCOPED_TRACE(p);
        // At 100 dots an inch the frame's 6000 twips are about 417 dots, well past the 150 dots
        // used as the limit below. Another resolution needs another limit.
        const QImage page = doc->pageImage(p, 100);
        bool red = false;
        int longestRule = 0;
        for (int y = 0; y < page.height(); ++y) {
            // Starts again at 0 for each row of dots, so a dark end of one row cannot join the
            // start of the next. Inside this loop the name hides the fixture's run function that
            // was called above.
            int run = 0;
            for (int x = 0; x < page.width(); ++x) {
                const QColor c(page.pixel(x, y));
                red = red || c == QColor(Qt::red);
                // Pure red has a lightness of about 127, so the picture does not count as dark and
                // cannot pass for a table rule.
                run = c.lightness() < 100 ? run + 1 : 0;
                longestRule = std::max(longestRule, run);
            }
        }
        // Both checks below work in two directions: the picture and the frame must be on the first
        // and last pages and must be missing from the pages between, where a repeated table border
        // would be caught.
        const bool expected = p == 0 || p == doc->pageCount() - 1;
        EXPECT_EQ(red, expected);
        EXPECT_EQ(longestRule > 150, expected) << longestRule;
    }
}

TEST_F(RenderTest, ResultTablesBreakBetweenRowsNotThroughTallerCells)
{
    // Rows of a small two-line cell beside a large one-line cell: a break
    // under a small line would run through the large one.
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    // RTF gives font sizes in half points, so the left cell has two lines of 8 points and the
    // right one a single line of 22 points. The row is as high as the right cell needs, and the
    // gap between the two small lines lies across the large letters.
    for (int r = 1; r <= 70; ++r)
        rtf += QStringLiteral("\\trowd\\trgaph108\\cellx3000\\cellx9000\\intbl\\fs16 Left %1 a\\line Left %1 "
                              "b\\cell\\fs44 Right %1\\cell\\row\\pard ")
                   .arg(r);
    rtf += QLatin1Char('}');
    addRequest("R301", "H5", "CT", "chest", "5", "2026-05-01T08:00:00.000", false, rtf);
    const QString file = writeResultReport("Rows.rpt", "R301", 160);
    auto report = open(file);
    const QString out = pdf(*report);
    ASSERT_GE(pdfPages(out), 2);
    const QString text = pdfText(out);
    for (int r = 1; r <= 70; ++r) {
        SCOPED_TRACE(r);
        // The letter after the number ends it, so "Left 1 a" is not found in "Left 11 a". A row
        // cut by a page break and drawn on both pages would count 2.
        EXPECT_EQ(text.count(QStringLiteral("Left %1 a").arg(r)), 1);
        EXPECT_EQ(text.count(QStringLiteral("Left %1 b").arg(r)), 1);
        // Nothing follows the number in this cell, so the word boundary keeps "Right 1" from
        // matching "Right 10".
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Right %1\\b").arg(r))), 1);
    }
}

TEST_F(RenderTest, ParagraphsAndListsRunningOverPagesShowEachLineOnce)
{
    // One paragraph of many lines, then a numbered list, over three pages.
    QString rtf = QStringLiteral("{\\rtf1\\ansi \\pard ");
    // \line breaks the line without ending the paragraph, so all 90 lines form one paragraph that
    // has to be split inside itself.
    for (int r = 1; r <= 90; ++r)
        rtf += QStringLiteral("Soft line %1.\\line ").arg(r);
    // Ends the long paragraph; without it the first list item would belong to it.
    rtf += QStringLiteral("\\par ");
    // The number is not in the item's text. It comes from the list properties, decimal with a full
    // stop after it, so "7. Item 7" in the page text shows that the marker was drawn and that
    // counting went on over the page breaks.
    for (int r = 1; r <= 90; ++r)
        rtf += QStringLiteral("\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}"
                              "\\fi-360\\li720 Item %1\\par ")
                   .arg(r);
    rtf += QLatin1Char('}');
    addRequest("R302", "H5", "CT", "chest", "5", "2026-05-01T08:00:00.000", false, rtf);
    const QString file = writeResultReport("Lines.rpt", "R302", 160);
    auto report = open(file);
    const QString out = pdf(*report);
    ASSERT_GE(pdfPages(out), 3);
    const QString text = pdfText(out);
    for (int r = 1; r <= 90; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("Soft line %1\\.").arg(r))), 1);
        // The list's numbers are drawn, once, beside their items.
        EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\b%1\\. Item %1\\b").arg(r))), 1);
    }
}

// The rows print in the order the groups and sort keys give, whether the
// query already read them so (then they are not sorted again) or not; rows
// with equal keys keep the query's order. Rows: R001 XR 03-01, R002 CT
// 03-02, R003 CT 03-03, R004 XR 03-04, R005 CT 03-05.
TEST_F(RenderTest, RowsPrintInTheReportsOrderWhateverTheQuerysOrder)
{
    // One query and one report order with the printing order they must lead to. The expected lists
    // can be worked out by hand from the rows named above.
    struct Case {
        const char *name;
        const char *key;      // the query's Key column
        const char *orderBy;  // the query's order
        const char *ordering; // the report's group and sort lines
        // The request numbers from top to bottom, as they are read back from the PDF.
        QStringList printed;
    };
    // Take the second case. The query puts R001 last, so the rows arrive as R002, R003, R005,
    // R004, R001; the first four are in order and the last is not. The report sorts by number
    // within XR, so R001 has to move before R004. A check that looked at the first rows alone
    // would take the query's order as good and fail this case.
    const std::vector<Case> cases = {
        {"already in order",
         "Section",
         "Section, RequestDate",
         "group Key = {Key}\nsort = {RequestDate}",
         {"R002", "R003", "R005", "R001", "R004"}},
        {"in order but for the last two rows",
         "Section",
         "CASE RequestNum WHEN 'R001' THEN 9 ELSE 0 END, Section, RequestNum",
         "group Key = {Key}\nsort = {RequestNum}",
         {"R002", "R003", "R005", "R001", "R004"}},
        {"out of order from the second row",
         "Section",
         "RequestNum",
         "group Key = {Key}\nsort = {RequestDate}",
         {"R002", "R003", "R005", "R001", "R004"}},
        {"equal keys keep the query's order",
         "Section",
         "RequestNum DESC",
         "group Key = {Key}",
         {"R005", "R003", "R002", "R004", "R001"}},
        {"equal keys already in order",
         "Section",
         "Section, RequestNum DESC",
         "group Key = {Key}",
         {"R005", "R003", "R002", "R004", "R001"}},
        {"dates descending, already in order",
         "Section",
         "RequestDate DESC",
         "sort descending = {RequestDate}",
         {"R005", "R004", "R003", "R002", "R001"}},
        {"dates descending, read ascending",
         "Section",
         "RequestDate",
         "sort descending = {RequestDate}",
         {"R005", "R004", "R003", "R002", "R001"}},
        // No key first, then an empty one, then the sections.
        {"missing and empty keys",
         "CASE RequestNum WHEN 'R001' THEN NULL WHEN 'R002' THEN '' ELSE Section END",
         "RequestNum DESC",
         "group Key = {Key}",
         {"R001", "R002", "R005", "R003", "R004"}},
        {"missing and empty keys in order",
         "CASE RequestNum WHEN 'R001' THEN NULL WHEN 'R002' THEN '' ELSE Section END",
         "RequestNum",
         "group Key = {Key}",
         {"R001", "R002", "R003", "R005", "R004"}},
        {"unsorted groups keep the query's order",
         "Section",
         "RequestNum",
         "group Key unsorted = {Key}",
         {"R001", "R002", "R003", "R004", "R005"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The three texts are filled in together by one arg call. The detail line asks for
        // {requestnum} while the query returns RequestNum, so each case also depends on field
        // names matching whatever their case.
        const QString file =
            writeReport("Ordered.rpt",
                        QStringLiteral(R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, RequestDate, %1 AS Key FROM {t} ORDER BY %2
end
%3
section details height=6
  field w=30 = "Line " & {requestnum}
)")
                            .arg(QLatin1String(c.key), QLatin1String(c.orderBy), QLatin1String(c.ordering)));
        auto report = open(file);
        const QString text = pdfText(pdf(*report));
        QStringList printed;
        // The word "Line" in front keeps the pattern to the detail lines; matches come in the
        // order of the page text, which is the order of printing.
        static const QRegularExpression line(QStringLiteral("Line (R\\d+)"));
        for (auto it = line.globalMatch(text); it.hasNext();)
            printed << it.next().captured(1);
        EXPECT_EQ(printed, c.printed) << text.toStdString();
    }
}

// A long list (450 requests in three sections) whose first page is laid out
// from its first rows: the rest read when the layout or a total needs them.
class LongListTest : public RenderTest {
protected:
    void SetUp() override
    {
        // The five requests and the ledger of the base are made as well, but the long list reads a
        // table of its own and is not touched by them.
        RenderTest::SetUp();
        db->run(QStringLiteral("CREATE TABLE RADIOLOGY.tbLong (Num text, Section text)"));
        // Section B runs from 151 to 400 and so crosses the 200 rows that are read first. Its
        // count can be right on paper only if the rest of the section is read before the count is
        // printed.
        addLong(1, 150, "A");
        addLong(151, 400, "B");
        addLong(401, 450, "C");
    }
    void addLong(int first, int last, const char *section)
    {
        // Numbers are padded to four digits, so ordering the text column gives N0001, N0002 and so
        // on up to N0450, and N0000 can later be added in front of them all.
        for (int i = first; i <= last; ++i)
            db->run(QStringLiteral("INSERT INTO RADIOLOGY.tbLong VALUES ('N%1', '%2')")
                        .arg(i, 4, 10, QLatin1Char('0'))
                        .arg(QLatin1String(section)));
    }
    // The list by section, the query in request order; `header` a line of
    // the report's header.
    std::unique_ptr<Report>
    list(const QString &header = QStringLiteral("\"Requests\""),
         const QString &query = QStringLiteral("SELECT Num, Section FROM {t} ORDER BY Num"))
    {
        // header is an expression of the report language, so fixed text in it carries its own
        // quotes. The group header prints the count of its section before the section's rows,
        // which means that those rows must be known before its header can be laid out.
        return open(writeReport("LongList.rpt", QStringLiteral(R"(page A4 portrait margins=10
table t RADIOLOGY.dbo.tbLong
query
  %2
end
group Section = {Section}
section report-header height=6
  field w=100 = %1
section group-header Section height=6
  field w=100 = "Section " & {Section} & " of " & ToText(Count({Num}), 0)
section details height=5
  field w=30 = "Line " & {Num}
section group-footer Section height=6
  field w=100 = "Total " & {Section} & " " & ToText(Count({Num}), 0)
section report-footer height=6
  field w=100 = "Grand total " & ToText(Count({Num}), 0)
)")
                                                    .arg(header, query)));
    }
    // One page of the document as printed, its text read back.
    QString pageText(platform::ReportDocument &doc, int index)
    {
        const QString file = outPath(QStringLiteral("page.pdf"));
        {
            // The inner block matters: painter goes first and writer after it at the closing
            // brace, and the PDF is complete on disk before its text is read. The painter must not
            // outlive the writer it paints on.
            QPdfWriter writer(file);
            writer.setResolution(300);
            writer.setPageLayout(doc.pageLayout());
            QPainter painter(&writer);
            // The last argument is the scale in dots per millimetre and has to fit the resolution
            // set above: 300 dots an inch over 25.4 mm is about 11.8.
            doc.paintPage(index, painter, 300 / 25.4);
        }
        return pdfText(file);
    }
    static QStringList lines(const QString &text)
    {
        // Gathers the request numbers in the order they stand in the text. Headers and totals are
        // passed over, as they lack the word "Line" before a number.
        QStringList printed;
        static const QRegularExpression line(QStringLiteral("Line (N\\d+)"));
        for (auto it = line.globalMatch(text); it.hasNext();)
            printed << it.next().captured(1);
        return printed;
    }
    static QStringList numbers(int first, int last)
    {
        // Both ends are included, so numbers(1, 3) is N0001, N0002, N0003; when last is below
        // first the list is empty.
        QStringList out;
        for (int i = first; i <= last; ++i)
            out << QStringLiteral("N%1").arg(i, 4, 10, QLatin1Char('0'));
        return out;
    }
};

TEST_F(LongListTest, TheFirstPageComesFromTheFirstRowsAndTheWholeListStaysWhole)
{
    auto report = list();
    auto doc = report->Render();
    EXPECT_FALSE(doc->paginate(1));
    // The count is of rows read so far, not of rows in the table. 200 is the size of the first
    // read and has to change here if that size changes.
    EXPECT_EQ(doc->rowCount(), 200) << "only the first rows are read for the first page";
    const QString first = pageText(*doc, 0);
    EXPECT_TRUE(first.contains(QLatin1String("Section A of 150"))) << first.toStdString();
    const QStringList firstLines = lines(first);
    // Needed before the comparison: with no line on the page, numbers(1, 0) would be empty too and
    // the two lists would agree.
    ASSERT_FALSE(firstLines.isEmpty());
    // Compares the page with an unbroken run from N0001, so the test does not depend on how many
    // lines fit on a page.
    EXPECT_EQ(firstLines, numbers(1, int(firstLines.size())));

    doc->paginateAll();
    EXPECT_EQ(doc->rowCount(), 450);
    // A separate export from the start, beside the document laid out in steps above, so both ways
    // of getting to the end are covered.
    const QString text = pdfText(pdf(*report));
    EXPECT_EQ(lines(text), numbers(1, 450));
    // The section running past the first rows is counted whole, at its head
    // and at its foot.
    for (const char *total : {"Section A of 150", "Total A 150", "Section B of 250", "Total B 250",
                              "Section C of 50", "Total C 50", "Grand total 450"})
        EXPECT_TRUE(text.contains(QLatin1String(total))) << total << "\n" << text.toStdString();
}

// Only a query that puts its rows in an order of its own is read by its
// first rows: an order in a comment is none.
TEST_F(LongListTest, OnlyAQueryInAnOrderOfItsOwnIsReadByItsFirstRows)
{
    const struct {
        const char *name;
        const char *query;
        // Rows expected to be read after the first page: 200 when the query's order is recognised,
        // all 450 when it is not.
        int firstRead;
    } cases[] = {
        {"in its order", "SELECT Num, Section FROM {t} ORDER BY Num", 200},
        {"in its order, a comment's closing mark in a text",
         "SELECT Num, Section FROM {t} WHERE Num <> '*/' ORDER BY Num", 200},
        {"an order in a block comment only", "SELECT Num, Section FROM {t} /* ORDER BY Num */", 450},
        {"an order in a line comment only", "SELECT Num, Section FROM {t} -- ORDER BY Num", 450},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto report = list(QStringLiteral("\"Requests\""), QString::fromUtf8(c.query));
        auto doc = report->Render();
        doc->paginate(1);
        EXPECT_EQ(doc->rowCount(), c.firstRead);
        doc->paginateAll();
        EXPECT_EQ(doc->rowCount(), 450);
    }
}

TEST_F(LongListTest, ATotalOfTheWholeOnTheFirstPageReadsEveryRow)
{
    // The total stands in the report header, at the very top of page one, so it cannot be printed
    // until the last row has been read.
    auto report = list(QStringLiteral("\"Requests in all: \" & ToText(Count({Num}), 0)"));
    auto doc = report->Render();
    doc->paginate(1);
    const QString first = pageText(*doc, 0);
    EXPECT_TRUE(first.contains(QLatin1String("Requests in all: 450"))) << first.toStdString();
    EXPECT_EQ(doc->rowCount(), 450);
    // Reading everything at once must not change which rows the page shows: they still start at
    // N0001 and have no gaps.
    EXPECT_EQ(lines(first), numbers(1, int(lines(first).size())));

    // A request added meanwhile: the page is laid out again with it, and
    // painted so.
    auto again = report->Render();
    int replaced = 0;
    // Counts how often the document announces that pages it had already laid out are no longer
    // valid.
    QObject::connect(again.get(), &platform::ReportDocument::pagesReplaced, [&] { ++replaced; });
    again->paginate(1);
    // The row arrives after the layout and before the painting. Nothing but the painting in
    // pageText follows, so it is there that the document has to notice the change, lay the page
    // out again and send its signal once.
    db->run(QStringLiteral("INSERT INTO RADIOLOGY.tbLong VALUES ('N0000', 'A')"));
    const QString redone = pageText(*again, 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(redone.contains(QLatin1String("Requests in all: 451"))) << redone.toStdString();
    EXPECT_TRUE(redone.contains(QLatin1String("Section A of 151"))) << redone.toStdString();
    // value(0) gives an empty string for an empty list, so a page without lines fails the
    // comparison instead of breaking off the run.
    EXPECT_EQ(lines(redone).value(0), QStringLiteral("N0000"));
    EXPECT_EQ(redone.count(QLatin1String("Requests in all")), 1) << "painted once, on clean paper";
}

TEST_F(LongListTest, RowsTheReportPutsFirstFromBeyondTheFirstRowsLeadTheList)
{
    // The first 200 rows in request order are all section M; the report
    // sorts its sections, and A comes after them in the query.
    db->run(QStringLiteral("DELETE FROM RADIOLOGY.tbLong"));
    addLong(1, 200, "M");
    addLong(201, 260, "A");
    auto report = list();
    auto doc = report->Render();
    int replaced = 0;
    QObject::connect(doc.get(), &platform::ReportDocument::pagesReplaced, [&] { ++replaced; });
    doc->paginate(1);
    doc->paginateAll();
    // The first page was laid out with M rows at its head. Once the rest is read, A sorts before
    // M, so that page is out of date and must be announced as replaced, once and not for each
    // further page.
    EXPECT_EQ(replaced, 1);
    const QString first = pageText(*doc, 0);
    EXPECT_TRUE(first.contains(QLatin1String("Section A of 60"))) << first.toStdString();
    EXPECT_EQ(lines(first).value(0), QStringLiteral("N0201"));
    // The whole export lists A first, then M, with the query's order kept inside each section.
    EXPECT_EQ(lines(pdfText(pdf(*report))), numbers(201, 260) + numbers(1, 200));
}

TEST_F(LongListTest, ARowAddedAfterTheFirstPageIsListedInItsPlace)
{
    auto report = list();
    auto doc = report->Render();
    int replaced = 0;
    QObject::connect(doc.get(), &platform::ReportDocument::pagesReplaced, [&] { ++replaced; });
    doc->paginate(1);
    EXPECT_EQ(lines(pageText(*doc, 0)).value(0), QStringLiteral("N0001"));
    // Another workstation adds a request that comes first.
    db->run(QStringLiteral("INSERT INTO RADIOLOGY.tbLong VALUES ('N0000', 'A')"));
    // Reading on finds one row more than the order of the first read allows for. N0000 belongs
    // before rows already placed, so adding it at the end would be wrong and the first page has to
    // be made again.
    doc->paginateAll();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(doc->rowCount(), 451);
    const QString first = pageText(*doc, 0);
    EXPECT_EQ(lines(first).value(0), QStringLiteral("N0000"));
    EXPECT_TRUE(first.contains(QLatin1String("Section A of 151"))) << first.toStdString();
    // Pages are painted one at a time and joined. Every page has to come from the new layout: a
    // mix of old and new pages would repeat or skip a number where they meet.
    QString all;
    for (int p = 0; p < doc->pageCount(); ++p)
        all += pageText(*doc, p);
    EXPECT_EQ(lines(all), numbers(0, 450));
    EXPECT_TRUE(all.contains(QLatin1String("Grand total 451"))) << all.toStdString();
}

TEST_F(RenderTest, SuppressionSortingAndPageBreaks)
{
    // A suppress line indented under a field hides that field, one at the level of the fields
    // hides the whole section. The group header's condition ends in "And False" and can never
    // hold, so both headers must print. R004 with 0.01 and R005 with 0.05 lose their amounts but
    // keep their lines.
    const QString file = writeReport("Paid.rpt", R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section, Amount, Paid FROM {t}
end
group Section descending = {Section}
sort descending = {RequestNum}
section group-header Section height=8 page-break=before
  field w=100 = "Section " & {Section}
  suppress {Section} = "XR" And False
section details height=6
  field w=30 = {RequestNum}
  field x=40 w=40 format=currency = {Amount}
    suppress {Amount} < 1
  suppress {RequestNum} = "R003"
section report-footer height=6
  field w=100 = "Counted " & ToText(Count({RequestNum}), 0)
)");
    auto report = open(file);
    const QString out = pdf(*report);
    EXPECT_EQ(pdfPages(out), 2); // one page per section, none empty
    const QString text = pdfText(out);
    EXPECT_FALSE(text.contains(QLatin1String("R003")));
    EXPECT_FALSE(text.contains(QLatin1String("0.05"))) << "a suppressed field";
    // Sections descending (XR first), requests descending within them;
    // summaries count suppressed lines too.
    const QStringList order = {"Section XR", "R004", "R001", "Section CT", "R005", "R002", "Counted 5"};
    // Starts below every valid position. Each text must be found after the one before it, and a
    // missing text gives -1, which is never greater, so the loop checks presence and order
    // together.
    qsizetype at = -1;
    for (const QString &s : order) {
        const qsizetype next = text.indexOf(s);
        EXPECT_GT(next, at) << s.toStdString();
        at = next;
    }
    // A suppressed detail line is no spreadsheet row either.
    const QString sheet = outPath(QStringLiteral("paid.xlsx"));
    // The sheet has the heading row and the lines of R001, R002, R004 and R005, five rows in all;
    // R003 is left out just as in the PDF.
    report->ExportToSpreadsheet(sheet);
    EXPECT_EQ(unzipEntry(sheet, "xl/worksheets/sheet1.xml").count(QLatin1String("<row ")), 5);
}

TEST_F(RenderTest, DirectPrintMakesTheCopiesWithoutADialog)
{
    const QString out = outPath(QStringLiteral("printed.pdf"));
    // The printer comes from this function, which sends the output to a PDF file, so the test
    // needs no real device. out is copied into the lambda, as the factory is kept beyond this
    // statement.
    Report::SetPrinterFactory([out] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(out);
        return printer;
    });
    auto report = open(path);
    report->DisplayProgressDialog = false;
    report->PrintOut(false, 2);
    // The factory is set on the class, not on one report, and would otherwise serve later tests in
    // the same process and write to this test's file.
    Report::SetPrinterFactory({});
    // The ledger fits on one page, as an earlier test shows, so two copies are two pages, each
    // with its own CT total.
    EXPECT_EQ(pdfPages(out), 2);
    EXPECT_EQ(pdfText(out).count(QLatin1String("Total CT 300.35")), 2);
}

TEST_F(RenderTest, SpreadsheetExportHasOneRowPerDetailLine)
{
    auto report = open(path);
    const QString out = outPath(QStringLiteral("ledger.xlsx"));
    // Export reads the format, the kind of destination and the file name from these options, so
    // all three have to be set before it is called.
    report->ExportOptions().FormatType = platform::ExportFormat::Excel;
    report->ExportOptions().DestinationType = platform::ExportDestination::DiskFile;
    report->ExportOptions().DiskFileName = out;
    report->Export(false);
    // A workbook keeps its texts in a shared table and puts an index into the cells. That is why
    // texts are looked for here and numbers in the sheet itself.
    const QString strings = unzipEntry(out, "xl/sharedStrings.xml");
    const QString sheet = unzipEntry(out, "xl/worksheets/sheet1.xml");
    for (const char *s : {"Request", "Examination", "Amount", "R001", "Exam: CHEST PA", "R005"})
        EXPECT_TRUE(strings.contains(QLatin1String(s))) << s;
    // Headings, then five detail lines (group and report lines are not rows).
    EXPECT_EQ(sheet.count(QLatin1String("<row ")), 6) << sheet.toStdString();
    // Amounts are stored as plain numbers, so 100.10 appears without its last zero; the two
    // decimals are a matter of the cell's format.
    EXPECT_TRUE(sheet.contains(QLatin1String("<v>100.1</v>")));
    EXPECT_TRUE(sheet.contains(QLatin1String("<v>0.01</v>")));
}

TEST_F(RenderTest, SpreadsheetCellsHoldTheRightKindsOfValues)
{
    addRequest("R006", "H4", "CT", "wrist", "12.5", "2026-03-06T10:30:00.000", true);
    // Paid is written first in the file but lies at x=140, so it must end up in column E. By
    // position the fields are RequestNum at 0, Exam at 30, RequestDate at 80, Amount at 110, Paid
    // at 140 and the letter count at 160, which gives columns A to F.
    const QString file = writeReport("Sheet.rpt", R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Exam, Amount, RequestDate, Paid FROM {t} WHERE Section = 'CT' ORDER BY RequestNum
end
section page-header height=6
  text x=0 w=30 "Request"
  text x=30 w=50 "Examination"
section details height=6
  field x=140 w=20 heading="Paid" = {Paid}
  field x=0 w=30 = {RequestNum}
  field x=30 w=50 = Trim({Exam})
  field x=80 w=30 format=date heading="Requested" = {RequestDate}
  field x=110 w=30 align=right format=currency = {Amount}
  field x=160 w=20 heading="Letters" = Length(Trim({Exam}))
)");
    auto report = open(file);
    const QString out = outPath(QStringLiteral("sheet.xlsx"));
    report->ExportToSpreadsheet(out);
    const auto cells = readWorkbook(out);
    // A reference that is not in the sheet yields an empty cell here, so a missing cell fails on
    // its kind or value. To check that a cell is absent, use contains, as done for A6.
    auto at = [&](const char *ref) { return cells.value(QString::fromLatin1(ref)); };

    // Headings: the page-header text over the column, the heading, else the field.
    const char *headings[][2] = {{"A1", "Request"}, {"B1", "Examination"}, {"C1", "Requested"},
                                 {"D1", "Amount"},  {"E1", "Paid"},        {"F1", "Letters"}};
    for (const auto &h : headings) {
        EXPECT_EQ(at(h[0]).kind, QLatin1String("s")) << h[0];
        EXPECT_EQ(at(h[0]).value, QLatin1String(h[1])) << h[0];
    }
    // One row per detail line, columns left to right whatever the file's order.
    EXPECT_EQ(at("A2").value, QLatin1String("R002"));
    EXPECT_EQ(at("B2").value, QLatin1String("head"));
    EXPECT_EQ(at("A5").value, QLatin1String("R006"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A6")));
    // Dates are date serials with a date format, money a number with two decimals.
    const double serial = QDate(1899, 12, 30).daysTo(QDate(2026, 3, 2)) + 9.0 / 24;
    EXPECT_EQ(at("C2").kind, QLatin1String("n"));
    EXPECT_NEAR(at("C2").value.toDouble(), serial, 1e-6);
    EXPECT_TRUE(at("C2").numberFormat.contains(QLatin1String("yy"))) << at("C2").numberFormat.toStdString();
    EXPECT_EQ(at("D2").kind, QLatin1String("n"));
    EXPECT_DOUBLE_EQ(at("D2").value.toDouble(), 100.1);
    EXPECT_EQ(at("D2").numberFormat, QLatin1String("#,##0.00"));
    EXPECT_DOUBLE_EQ(at("D4").value.toDouble(), 0.05);
    // Bit columns are Booleans, whole numbers numbers.
    EXPECT_EQ(at("E2").kind, QLatin1String("b"));
    EXPECT_EQ(at("E2").value, QLatin1String("0"));
    EXPECT_EQ(at("E5").value, QLatin1String("1"));
    EXPECT_EQ(at("F3").kind, QLatin1String("n"));
    // Row 3 is R003, whose "abdomen" has seven letters; the length is a number cell because the
    // field's value is a number.
    EXPECT_EQ(at("F3").value, QLatin1String("7"));

    // Without headings the first detail line is the first row.
    report->ExportToSpreadsheet(out, false);
    // Written over the same file without headings, which moves the first detail line from row 2 up
    // to row 1.
    EXPECT_EQ(readWorkbook(out).value(QStringLiteral("A1")).value, QLatin1String("R002"));
}

// What a field turns into text on the page is the value itself in the
// workbook: a count or an amount written with ToText (whole, through the
// branch an IIf takes, through a formula) a number cell in the form the page
// shows it, a date so written a date; a running total the figure its page
// prints, though the export lays no page out. Text built around a figure,
// and a code of digits, stay text.
TEST_F(RenderTest, SpreadsheetCellsHoldTheFiguresThePageWritesAsText)
{
    // The patient number is all digits with leading zeros. As a number cell it would turn into 42
    // and no longer be the patient's number, so it has to stay text.
    addRequest("R006", "0042", "CT", "wrist", "12.5", "2026-03-06T10:30:00.000");
    // Shown picks a form by value: 12.5 differs from its rounded value and is written with two
    // decimals, a whole amount with none. Twice only passes Shown on, so the export has to follow
    // a formula, a branch and a ToText to get to the figure.
    const QString file = writeReport("Figures.rpt", R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, HospNum, Exam, Amount, RequestDate FROM {t} WHERE Section = 'CT' ORDER BY RequestNum
end
formula Shown = IIf(Round({Amount}) = {Amount}, ToText({Amount}, 0), ToText({Amount}, 2))
formula Twice = {@Shown}
running Balance sum = {Amount}
section details height=6
  field x=0 w=20 heading="Request" = {RequestNum}
  field x=20 w=20 heading="Letters" = ToText(Length(Trim({Exam})), 0)
  field x=40 w=20 heading="Amount" = {@Twice}
  field x=60 w=20 heading="Day" = ToText({RequestDate}, "MMMM d, yyyy")
  field x=80 w=20 heading="Said" = "Letters: " & ToText(Length(Trim({Exam})), 0)
  field x=100 w=20 heading="Balance" = ToText({#Balance})
  field x=120 w=20 heading="Patient" = {HospNum}
)");
    auto report = open(file);
    // The PDF prints the balance of every line.
    const QString text = pdfText(pdf(*report));
    for (const char *balance : {"100.10", "300.30", "300.35", "312.85"})
        EXPECT_TRUE(text.contains(QLatin1String(balance))) << balance << "\n" << text.toStdString();
    const QString out = outPath(QStringLiteral("figures.xlsx"));
    report->ExportToSpreadsheet(out);
    const auto cells = readWorkbook(out);
    // One cell with its kind ("n" for a number, "s" for text), its stored value and its number
    // format.
    struct Expected {
        const char *cell, *kind, *value, *format;
    };
    // R002 " head " 100.10 2 March, R003 "abdomen" 200.20, R005 "spine" 0.05,
    // R006 "wrist" 12.5 of patient 0042.
    const Expected expected[] = {
        {"B2", "n", "4", "#,##0"},
        {"B3", "n", "7", "#,##0"},
        {"C2", "n", "100.1", "#,##0.00"},
        {"C5", "n", "12.5", "#,##0.00"},
        {"D2", "n", "46083", "mm/dd/yyyy"}, // 2 March 2026 as a date serial
        {"E2", "s", "Letters: 4", "General"},
        {"F2", "n", "100.1", "#,##0.00"},
        {"F3", "n", "300.3", "#,##0.00"},
        {"F4", "n", "300.35", "#,##0.00"},
        {"F5", "n", "312.85", "#,##0.00"},
        {"G5", "s", "0042", "General"},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.cell);
        const SheetCell c = cells.value(QString::fromLatin1(e.cell));
        // Compared as std::string, so the contents are compared with the plain C strings of the
        // table and a failure prints both readably.
        EXPECT_EQ(c.kind.toStdString(), e.kind);
        EXPECT_EQ(c.value.toStdString(), e.value);
        EXPECT_EQ(c.numberFormat.toStdString(), e.format);
    }
    // A whole amount is written as the page writes it, without decimals.
    addRequest("R007", "H5", "CT", "hand", "40", "2026-03-07T10:30:00.000");
    // Opened afresh after the new request. R007 is the fifth CT request, so it stands in row 6,
    // below the heading row and the four earlier lines.
    report = open(file);
    report->ExportToSpreadsheet(out);
    const SheetCell whole = readWorkbook(out).value(QStringLiteral("C6"));
    EXPECT_EQ(whole.kind.toStdString(), "n");
    EXPECT_EQ(whole.value.toStdString(), "40");
    EXPECT_EQ(whole.numberFormat.toStdString(), "#,##0");
}

TEST_F(RenderTest, PageSetUpLinesBoxesAndFonts)
{
    // Object positions count from the corner inside the margins, so the filled box covers 30 to 80
    // mm across and 20 to 40 mm down the page, and the outlined box begins 90 mm from the left
    // edge.
    const QString file = writeReport("Shapes.rpt", R"(page Letter landscape margins=20,10,20,30
section report-header height=60
  box x=0 y=0 w=50 h=20 width=0 fill=#ff0000
  box x=60 y=0 w=50 h=20 width=1
  line x=0 y=30 w=100 width=0.5 color=#0000ff
  text x=0 y=40 w=150 h=10 font=Courier,20,bold "HEAVY MONO"
)");
    auto report = open(file);
    const QString out = pdf(*report);
    const QString info = run(QStringLiteral("pdfinfo"), {out});
    // Letter turned on its side is 11 by 8.5 inches, which at 72 points an inch is 792 by 612.
    EXPECT_TRUE(info.contains(QLatin1String("792 x 612 pts"))) << info.toStdString();
    EXPECT_TRUE(pdfText(out).contains(QLatin1String("HEAVY MONO")));
    bool boldMono = false;
    // Both words must stand on the same line of the font list, so a regular fixed-width font
    // beside some other bold font does not pass.
    for (const QString &line : run(QStringLiteral("pdffonts"), {out}).split(QLatin1Char('\n')))
        boldMono = boldMono || (line.contains(QLatin1String("Mono")) && line.contains(QLatin1String("Bold")));
    EXPECT_TRUE(boldMono) << "the object's own font";

    // At 10 dots a millimetre: the top margin is 20 mm, the left 30 mm.
    auto doc = report->Render();
    doc->paginateAll();
    const QImage page = doc->pageImage(0, 254);
    // The probes below turn millimetres into dots by a factor of ten, which holds only if the
    // image has this exact size: 11 and 8.5 inches at 254 dots an inch.
    ASSERT_EQ(page.size(), QSize(2794, 2159));
    auto pixel = [&](double xmm, double ymm) { return QColor(page.pixel(int(xmm * 10), int(ymm * 10))); };
    EXPECT_EQ(pixel(55, 30), QColor(Qt::red)) << "the filled box";
    EXPECT_EQ(pixel(28, 30), QColor(Qt::white)) << "left of the margin";
    EXPECT_EQ(pixel(55, 18), QColor(Qt::white)) << "above the margin";
    EXPECT_EQ(pixel(115, 30), QColor(Qt::white)) << "inside the outlined box";
    EXPECT_LT(pixel(90, 30).lightness(), 60) << "the outline";
    // The line lies 30 mm below the margin, at 50 mm on the page, and runs from 30 to 130 mm
    // across. This probe is near its middle, the white one at 135 mm just past its end.
    const QColor line = pixel(80, 50);
    EXPECT_GT(line.blue(), 200);
    EXPECT_LT(line.red(), 60) << "the blue line";
    EXPECT_EQ(pixel(80, 48), QColor(Qt::white));
    EXPECT_EQ(pixel(135, 50), QColor(Qt::white)) << "past the line's end";
}

// A name longer than its column (a patient's seventy-odd letters) is cut at
// its box, left, centred or right aligned, so that the next column reads as
// its own; a field the file lets grow still shows every word, and the export
// keeps the whole text.
TEST_F(RenderTest, AOneLineFieldLongerThanItsBoxIsCutAtItsSides)
{
    // With margins of 0 the positions in the file are positions on the page, so the measured areas
    // below can be read straight against the x, y, w and h given here.
    const QString file = writeReport("Columns.rpt", pinnedFont() + R"(page A4 margins=0,0,0,0
section report-header height=40
  field x=0 y=0 w=30 h=6 = "Maximiliano Bartolome de la Santisima Trinidad"
  field x=0 y=10 w=30 h=6 align=center = "Maximiliano Bartolome de la Santisima Trinidad"
  field x=40 y=20 w=30 h=6 align=right = "Maximiliano Bartolome de la Santisima Trinidad"
  field x=0 y=30 w=30 h=6 grow = "Maximiliano Bartolome de la Santisima Trinidad"
)");
    auto report = open(file);
    auto doc = report->Render();
    doc->paginateAll();
    const QImage page = doc->pageImage(0, 254); // ten dots a millimetre
    // Dark dots of the lines from y0 to y1 (mm), between x0 and x1 (mm).
    auto ink = [&](double x0, double x1, double y0, double y1) {
        // The upper bounds are left out of the count: x from 0 to 30 mm covers dots 0 to 299.
        // Areas that touch therefore do not share a column of dots.
        int n = 0;
        for (int y = int(y0 * 10); y < int(y1 * 10); ++y)
            for (int x = int(x0 * 10); x < int(x1 * 10); ++x)
                n += QColor(page.pixel(x, y)).lightness() < 128;
        return n;
    };
    EXPECT_GT(ink(0, 30, 0, 6), 0) << "the left-aligned name's start";
    // The half millimetre between box and measured area leaves room for softened edges of the
    // letters cut at the border.
    EXPECT_EQ(ink(30.5, 120, 0, 8), 0) << "nothing of it past its box";
    EXPECT_GT(ink(0, 30, 10, 16), 0);
    EXPECT_EQ(ink(30.5, 120, 10, 18), 0) << "the centred one";
    EXPECT_GT(ink(40, 70, 20, 26), 0);
    // This box starts at x=40 so that there is room on its left: a right-aligned text that is too
    // long runs out on that side first.
    EXPECT_EQ(ink(0, 39.5, 20, 28), 0) << "the right-aligned one, before its box";
    EXPECT_EQ(ink(70.5, 120, 20, 28), 0) << "and after it";
    // The box ends at y=36, so ink between 36 and 40 mm can only come from a second line.
    EXPECT_GT(ink(0, 30, 36, 40), 0) << "a growing field wraps to a second line instead";

    const QString out = outPath(QStringLiteral("columns.pdf"));
    report->ExportToPdf(out);
    // The cut is made in the drawing and not in the text, so the PDF can still be searched for the
    // name.
    EXPECT_TRUE(pdfText(out).contains(QLatin1String("Maximiliano"))) << "the page keeps the text itself";
}

// A running total past the range of money is the report's error, naming
// its file, never a wrapped figure printed: the CT rows (300.35) times
// 800,000,000,000 still fit, with the X-ray's 1,000.00 the sum is past
// 922,337,203,685,477.
TEST_F(RenderTest, ARunningTotalPastTheRangeOfMoneyIsToldNotWrapped)
{
    QString text = QString::fromUtf8(ledger);
    // The new line has no reset, and the error depends on that. The CT rows come first and reach
    // 240,280,000,000,000; R001 adds 800,000,000,000,000, which would still fit alone but not on
    // top of them. With a reset at each section no sum would leave the range.
    text.replace(QStringLiteral("running Count count reset=Section = {RequestNum}"),
                 QStringLiteral("running Count sum = {Amount} * 800000000000"));
    auto report = open(writeReport("Overflowing.rpt", text));
    try {
        pdf(*report);
        // Reached when the export ends without an exception; FAIL leaves the test, so a report
        // that printed a wrong figure cannot pass.
        FAIL() << "no error";
    } catch (const ReportError &e) {
        // The error carries the name of the file without its folder.
        EXPECT_EQ(e.file(), QLatin1String("Overflowing.rpt"));
        EXPECT_TRUE(e.message().endsWith(QLatin1String("Overflow"))) << e.message().toStdString();
    }
}

TEST_F(RenderTest, QueryFailuresNameTheFileAndLine)
{
    const QString file = writeReport("Broken.rpt", R"(table t RADIOLOGY.dbo.tbNoSuchTable
query
  SELECT * FROM {t}
end
section details
  field = {X}
)");
    // Opening succeeds although the table does not exist, since it is outside the try block: a
    // table is looked for when the report is rendered.
    auto report = open(file);
    try {
        report->Render();
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.file(), QLatin1String("Broken.rpt"));
        EXPECT_EQ(e.line(), 2);
        EXPECT_TRUE(e.message().contains(QLatin1String("tbNoSuchTable")));
    }
    const QString unknownField = writeReport("Field.rpt", R"(table t RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum FROM {t}
end
section details
  field = {RequestNumber}
)");
    try {
        // Opening and rendering stand together in the try block, so the test accepts the error
        // from either step, as long as it names the line.
        open(unknownField)->Render();
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_EQ(e.line(), 6);
        EXPECT_TRUE(e.message().contains(QLatin1String("{RequestNumber}")));
    }
}

} // namespace
