// A result from the preview command to paper and PDF: staging, composing,
// the page preview, printing page by page and the release after a print.
#include "support/program_fixture.h"
#include "support/report_text.h"

#include "resultprint/frmpreview.h"
#include "resultprint/print_dispatch.h"

#include "components/inhouse.h"
#include "components/program.h"

#include "platform/printer/printer.h"
#include "platform/report/report.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using common::Prog;
using namespace resultprint;

namespace {

// Takes a result from the preview command to paper and reads back what was printed. The fixture
// loads one patient, one request and the doctors, sends the output of both printing paths to files
// in a temporary folder and sets the shared Prog values that choose the path. A test builds its
// input with state(), adds a verified result row with verify() where needed, queues the answers to
// expected dialogs and then prints. readPdf turns the file into words with page and position,
// which pageText and columnText join into text to compare.
struct Word {
    int page;
    double x0, y0, x1, y1;
    QString text;
};

// The pages list counts from 0 while the page held in a word counts from 1, so the size of page 1
// is pages[0].
struct Pdf {
    QList<QSizeF> pages;
    QList<Word> words;
    // The text of a page, words joined by blanks, in reading order.
    QString pageText(int page) const
    {
        QStringList out;
        for (const Word &w : words)
            if (w.page == page) out << w.text;
        return out.join(' ');
    }
    // The text of one column of a page, from the first line holding `from`
    // down: the words whose middle lies between x0 and x1 (points), line by
    // line from the top, each line from the left. Two blocks side by side
    // read each on its own, whatever order the words were drawn in.
    QString columnText(int page, double x0, double x1, const QString &from = QString()) const
    {
        QList<Word> column;
        // Stays at -1 when no start text is given or it is not found. The height test below then
        // lets through the whole column.
        double top = -1;
        // Only the first word of the start text is compared, and over the full width of the page.
        // Juan therefore sets the same top for the left and the right column, whichever of them
        // holds the word found first.
        for (const Word &w : words)
            if (w.page == page && !from.isEmpty() && w.text == from.section(' ', 0, 0) && top < 0) top = w.y0;
        for (const Word &w : words) {
            // Judging by the middle puts a word that crosses the border in one column only. The
            // upper bound is excluded, so a middle at exactly 306 belongs to 306-612 and not to
            // 0-306.
            const double middle = (w.x0 + w.x1) / 2;
            if (w.page == page && middle >= x0 && middle < x1 && w.y0 >= top - 1) column << w;
        }
        // Tops no more than 2 points apart count as one line and are ordered from the left,
        // because words of one line in different fonts need not start at the same height.
        std::stable_sort(column.begin(), column.end(), [](const Word &a, const Word &b) {
            if (std::abs(a.y0 - b.y0) > 2) return a.y0 < b.y0;
            return a.x0 < b.x0;
        });
        QStringList out;
        for (const Word &w : column)
            out << w.text;
        return out.join(' ');
    }
};

Pdf readPdf(const QString &path)
{
    QProcess p;
    // With -bbox the tool writes page and word tags with coordinates in points, and the dash sends
    // them to standard output. If no PDF was printed there are no tags, so the page list stays
    // empty and the tests' checks of the page count fail.
    p.start("pdftotext", {"-bbox", path, "-"});
    p.waitForFinished(-1);
    const QString html = reporttext::ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
    Pdf pdf;
    // One pattern matches both kinds of tag: groups 1 and 2 hold a page's size, groups 3 to 7 a
    // word's box and text. Matching them in one pass keeps each word behind the page it belongs
    // to.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Group 1 takes part only in the page alternative, so it is empty for a word.
        if (!m.captured(1).isEmpty()) {
            pdf.pages << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        } else {
            // The tool escapes markup characters in its output, while the texts expected by the
            // tests hold them plain.
            QString text = m.captured(7);
            text.replace("&amp;", "&")
                .replace("&lt;", "<")
                .replace("&gt;", ">")
                .replace("&quot;", "\"")
                .replace("&apos;", "'");
            // A page's tag comes before its words, so the number of pages read so far is the
            // number of this word's page.
            pdf.words << Word{int(pdf.pages.size()),    m.captured(3).toDouble(), m.captured(4).toDouble(),
                              m.captured(5).toDouble(), m.captured(6).toDouble(), text};
        }
    }
    return pdf;
}

} // namespace

// Gives each test its own program folder, settings and output files. The request exists from the
// start, but it has no result row until a test calls verify(), so a test that does not call it
// works on an unverified result.
class ResultPrintTest : public ProgramTest {
protected:
    ResultPrintTest()
    {
        platform::SetProgramFolder(program.path());
        QDir(program.path()).mkpath("Reports/signatures");
        // These come from the runtime folder, while RadioResult.rpt below comes from the test
        // data. A test that needs the department's own page has to remove the copy first, since
        // QFile::copy does not overwrite.
        for (const QString file :
             {"Signature.rpt", "TechSignature.rpt", "signatures/D001.png", "signatures/4001.png"})
            QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file,
                        QDir(program.path()).filePath("Reports/" + file));
        QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/tests/resultprint/data/RadioResult.rpt"),
                    QDir(program.path()).filePath("Reports/RadioResult.rpt"));
        // Settings saved by a test land in this temporary store, so they cannot change the
        // printing of the next one.
        platform::SetSettingsRoot(store.path());

        // Links the code XR to the request, result and history tables that the tests fill.
        exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Gtype, RequestTableName, "
             "resultTableName, "
             "HistoryTableName) VALUES ('XR', 2, 'tbXRRequest', 'tbXRResult', 'tbXrResultHistory')");
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
             "VALUES ('H1', 'O''NEIL', 'ANA', 'B', 'F', '1980-05-01')");
        exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, "
             "TransDate, LastName, FirstName, MiddleName, RequestDoctorCode) VALUES ('R1', 'XR', 'H1', "
             "'100234', "
             "'XR001', 'CHEST PA', '2026-12-09 10:15:00', 'O''NEIL', 'ANA', 'B', 'D002')");
        exec("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, Title, Lastname, Firstname, Middlename) VALUES "
             "('D001', 'M.D.', 'Santos', 'Maria', 'Lopez'), ('D002', 'M.D.', 'Reyes', 'Antonio', 'Cruz'), "
             "('D003', 'Nurse', 'Uy', 'Carla', 'T')");
        exec("INSERT INTO PASSWORD..tbPasswordMain (EmployeeID, LastName, FirstName, Status) VALUES "
             "('4001', 'OBrien', 'Kevin', 'A')");

        exec(
            "INSERT INTO PATIENT_DATA..tbHospitalInfo (ClientName, Company, Address1, TelNo) VALUES ('DEMO', "
            "'Quillmere Medical Center', '1200 Quillmere Avenue', '555 0100')");
        // The report engine's printer writes to a file.
        platform::Report::SetPrinterFactory([this] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(reportFile());
            return printer;
        });
        Prog.ClientCode = "DEMO";
        // Chooses the printing path. In the tests 0 and 1 lead to the report engine, 2 to the
        // server template, 3 to the page preview and 4 to the component, while 99 composes and
        // prints nothing.
        Prog.RisSetting38 = 3;
        Prog.CurrentSectionForm = "XRAY";
        Prog.CurrentResultTable = "tbXRResult";
        Prog.HospitalName = "Quillmere Medical Center";
        Prog.HospitalAddress = "1200 Quillmere Avenue";

        // The workstation's printer writes its pages to a file.
        platform::AddPdfPrinter("Ward Laser", paperFile());
        // The selected printer belongs to the process. A job sent to PDF must leave this one
        // selected, which the first test checks by its name.
        platform::SelectPrinter("Ward Laser");
    }
    // Undoes the settings that outlive the fixture. The printer factory matters most: it holds
    // this object's address and would be called on a destroyed fixture.
    ~ResultPrintTest() override
    {
        platform::RemovePdfPrinter("Ward Laser");
        platform::Report::SetPrinterFactory({});
        platform::SetProgramFolder({});
        platform::SetSettingsRoot({});
    }

    // One file for each way out, so a test can tell which path printed: the workstation's printer,
    // the report engine, and the PDF the user names in the save dialog.
    QString paperFile() const { return QDir(paper.path()).filePath("paper.pdf"); }
    QString reportFile() const { return QDir(paper.path()).filePath("report.pdf"); }
    QString pdfFile() const { return QDir(paper.path()).filePath("result.pdf"); }

    // Adds the row that makes R1 a verified result, signed by D001 and not yet released. It has to
    // be there before the preview command, which stages the result date and the verifier from it.
    void verify()
    {
        exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, Interpretation, "
             "ResultDate, "
             "VerifyDate, VerifyByID, RadCode, isReleased) VALUES ('R1', 'XR', 'H1', '100234', 'x', "
             "'2026-12-10 09:00:00', '2026-12-10 09:00:00', 'D001', 'D001', '0')");
    }

    // Describes the same patient and request as the rows the constructor inserts. Each call
    // returns a fresh copy, which matters because the preview command changes the state it is
    // given.
    ResultPrintState state(const QString &body = "{\\rtf1\\ansi Heart is normal. Lungs are clear.\\par}")
    {
        ResultPrintState s;
        s.ReqRevenueID = "XR";
        s.ReqGType = "XR";
        s.ReqRequestNum = "R1";
        // This status alone does not make the result verified: without the row from verify() the
        // pages still carry the draft notice.
        s.ResultStatus = "V";
        s.txtSname = "O'NEIL";
        s.txtFname = "ANA";
        s.txtMname = "B";
        // The trailing blank is kept in the print log, where the number is followed by two blanks
        // before the semicolon. The release log has the number without it.
        s.txtHospNo = "H1 ";
        s.txtAdmNo = "100234";
        s.txtTransNo = "R1";
        s.txtTransNum = "R1";
        s.txtTransDate = "12/09/2026";
        s.RequestDate = "12/09/2026 08:15:00";
        s.txtRoomNo = "RM12";
        s.txtTest = "CHEST PA";
        s.txtAge = "46";
        s.txtDoctor = "Antonio Reyes";
        s.Male = false;
        s.ExamDate = QDateTime(QDate(2026, 12, 10), QTime(8, 30));
        s.txtRadio = "Maria Santos";
        s.txtRadioID = "D001";
        // In the doctors' table D002 is Antonio Reyes, so Juan Cruz in a print can come only from
        // this text and not from a lookup by code.
        s.txtRadio2 = "Juan Cruz";
        s.txtRadioID2 = "D002";
        s.txtRadio3 = "Carla Uy";
        s.txtRadioID3 = "D003";
        s.txtRadTechID = "4001";
        s.ResultRTF = body;
        return s;
    }

    // Prints the open preview, to a PDF file the user names.
    void printPreviewToPdf()
    {
        // Both answers must be waiting before the click, because the click opens the question and
        // then the file dialog, and returns only after the print.
        dialogs.Answer("Do you want to Print this to PDF?", platform::vbYes);
        dialogs.AnswerSaveFile(pdfFile());
        ui::Click(frmPreview::Default().btnPreview(0));
    }

    QString released()
    {
        // A null flag reads as an empty text, so it differs from the "0" of a row not released.
        return scalar("SELECT ISNULL(isReleased,'') FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'R1'");
    }
    QString releaseLogs()
    {
        // Compares the whole text, so "1" also rules out a second entry. Despite its wording the
        // same line is logged when an unverified result is printed, as the three-page test shows.
        return scalar(
            "SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = 'RELEASED VERIFIED RESULT{R1}; "
            "HOSPNUM:H1'");
    }

    // Members are destroyed after the destructor's body, so the printer is removed and the folders
    // are reset while the directories still exist.
    QTemporaryDir program, store, paper;
};

TEST_F(ResultPrintTest, OnePageHasEveryBoxInsideTheMarginsAndReleasesTheVerifiedResult)
{
    verify();
    ResultComposer composer;
    // The verifier set below must be empty after the command, so that it does not carry over to
    // the next result.
    ResultPrintState s = state();
    s.ResultVerifierID = "D001";
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    EXPECT_EQ(s.ResultVerifierID, "");
    frmPreview &preview = frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    EXPECT_EQ(preview.Caption(), "O'NEIL, ANA B");
    EXPECT_EQ(preview.tabPreview->Tabs(), 1);
    // The user log names the request and holds the hospital number as the window had it, with its
    // trailing blank.
    EXPECT_EQ(scalar("SELECT Activity FROM BUILD_FILE..tbUserLog WHERE Module = 'XRAY'"),
              "SAVE/PRINT EDITED RESULT{ACCNO:R1}; HOSPNUM:H1  ;IDNUM:100234");

    printPreviewToPdf();
    // A finished print closes the preview, unlike a cancelled one.
    EXPECT_FALSE(preview.IsLoaded());
    const Pdf pdf = readPdf(pdfFile());
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 612, 1); // Letter away from ZORP
    const QString text = pdf.pageText(1);
    for (const char *expected :
         {"Quillmere Medical Center", "DIAGNOSTIC X-RAY SECTION", "MEDICAL IMAGING REPORT",
          "Heart is normal. Lungs are clear.", "-END OF REPORT-", "**REPORT ELECTRONICALLY SIGNED OUT**",
          "subjective medical opinion", "PRINT DATE:", "RAD-QPF-001C", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
    // The blocks side by side, each read on its own: the patient block and the
    // first signatory box on the left half of the sheet, the request block and
    // the second signatory box on the right.
    EXPECT_EQ(pdf.columnText(1, 0, 306, "NAME").section(" PHYSICIAN", 0, 0).toStdString(),
              "NAME : O'NEIL, ANA B DOB : 05/01/1980 AGE: 46 SEX : FEMALE REQUESTING : Antonio Reyes, M.D.");
    EXPECT_TRUE(pdf.columnText(1, 306, 612, "HOSP.No.")
                    .startsWith("HOSP.No. : H1 ACCESSION NO. : R1 ROOM NO. : RM12 PATIENT TYPE : IN-PATIENT "
                                "DATE REQUESTED : 12/09/2026 DATE OF PROCEDURE : 12/10/2026 DATE FINALIZED : "
                                "12/10/2026"))
        << pdf.columnText(1, 306, 612, "HOSP.No.").toStdString();
    EXPECT_TRUE(
        pdf.columnText(1, 0, 306, "Juan").startsWith("Juan Cruz RESIDENT/FELLOW Maria Santos, M.D. M.D."))
        << pdf.columnText(1, 0, 306, "Juan").toStdString();
    // The verifier's full name, with Lopez, comes from the doctors' table. The left column has
    // Maria Santos as the window gave it, so the two boxes show different sources.
    EXPECT_TRUE(
        pdf.columnText(1, 306, 612, "Juan").contains("Maria Lopez Santos M.D. Carla Uy CO-RADIOLOGIST"))
        << pdf.columnText(1, 306, 612, "Juan").toStdString();
    EXPECT_FALSE(text.contains("Unofficial Result"));
    // 1400 twips (70 points) from each side of the sheet.
    for (const Word &w : pdf.words) {
        // 1400 twips at 20 to the point are 70 points; one point is allowed for rounding. On the
        // right the limit is 612 - 69 = 543.
        EXPECT_GE(w.x0, 69) << w.text.toStdString();
        EXPECT_LE(w.x1, 612 - 69) << w.text.toStdString();
        EXPECT_GE(w.y0, 0);
        EXPECT_LE(w.y1, 792);
    }
    EXPECT_EQ(released(), "1");
    EXPECT_EQ(releaseLogs(), "1");
    // The PDF was for this job only.
    EXPECT_EQ(platform::Printer().DeviceName(), "Ward Laser");
}

TEST_F(ResultPrintTest, ALongResultRunsOverThreePages)
{
    QString body = "{\\rtf1\\ansi ";
    // The numbers are padded to three digits, 001 to 060, so they can be compared as text with the
    // list built below.
    for (int i = 1; i <= 60; ++i)
        body += QString("Finding line %1 of the report.\\par ").arg(i, 3, 10, QChar('0'));
    body += "}";
    ResultComposer composer;
    ResultPrintState s = state(body);
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    frmPreview &preview = frmPreview::Default();
    ASSERT_EQ(preview.tabPreview->Tabs(), 3);
    // Tabs count from 0, so index 2 is the third page.
    EXPECT_EQ(preview.tabPreview->TabCaption(2), "Page 3");

    printPreviewToPdf();
    const Pdf pdf = readPdf(pdfFile());
    ASSERT_EQ(pdf.pages.size(), 3);
    QStringList lines;
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdf.pageText(page);
        EXPECT_TRUE(text.contains(QString("Page %1 of 3").arg(page))) << page;
        EXPECT_TRUE(text.contains("MEDICAL IMAGING REPORT")) << page;
        EXPECT_TRUE(text.contains("ACCESSION NO.")) << page;
        EXPECT_TRUE(text.contains("PRINT DATE:")) << page;
        EXPECT_TRUE(text.contains("Unofficial Result")) << page; // not verified: the draft notice
        // Comparing with page == 3 checks both sides at once: the closing blocks must be on the
        // last page and absent from the first two.
        EXPECT_EQ(text.contains("-END OF REPORT-"), page == 3) << page;
        EXPECT_EQ(text.contains("RESIDENT/FELLOW"), page == 3) << page;
        // The numbers are gathered page by page in reading order. Comparing the whole list then
        // finds a line lost, repeated or moved at a page break.
        static const QRegularExpression line("Finding line (\\d+)");
        for (auto it = line.globalMatch(text); it.hasNext();)
            lines << it.next().captured(1);
    }
    QStringList expected;
    for (int i = 1; i <= 60; ++i)
        expected << QString("%1").arg(i, 3, 10, QChar('0'));
    EXPECT_EQ(lines, expected); // none lost, none repeated
    // Unverified: printed and logged, not released.
    EXPECT_EQ(releaseLogs(), "1");
}

TEST_F(ResultPrintTest, PaperByTheSite)
{
    // The paper follows the site code, which is set before composing because the pages are laid
    // out for the sheet. A4 is 210 by 297 mm, about 595 by 842 points.
    Prog.ClientCode = "ZORP";
    ResultComposer composer;
    ResultPrintState s = state();
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    // Answering no sends the job to the selected workstation printer, so the pages are in
    // paperFile().
    dialogs.Answer("Do you want to Print this to PDF?", platform::vbNo);
    ui::Click(frmPreview::Default().btnPreview(0));
    const Pdf pdf = readPdf(paperFile());
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_NEAR(pdf.pages[0].width(), 595, 1); // A4
    EXPECT_NEAR(pdf.pages[0].height(), 842, 1);
}

TEST_F(ResultPrintTest, ACancelledPrintReleasesNothingAndLogsNothing)
{
    verify();
    ResultComposer composer;
    ResultPrintState s = state();
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    dialogs.Answer("Do you want to Print this to PDF?", platform::vbYes);
    // An empty answer means the save dialog was cancelled. The result is verified, so only the
    // cancel can keep it from being released.
    dialogs.AnswerSaveFile(std::nullopt);
    ui::Click(frmPreview::Default().btnPreview(0));
    EXPECT_TRUE(frmPreview::Default().Visible()); // left open to try again
    EXPECT_EQ(released(), "0");
    EXPECT_EQ(releaseLogs(), "0");
    EXPECT_FALSE(QFile::exists(pdfFile()));
}

TEST_F(ResultPrintTest, NoStagedRowPrintsNothing)
{
    ResultComposer composer;
    // Nothing has been staged for this request and user, so the print must stop with this message
    // before it opens a printer.
    dialogs.Answer("The result to print was not found. Please print it again from result entry.");
    EXPECT_FALSE(PrintResult(composer, "R1", "H1", "E001", "XR"));
    EXPECT_FALSE(QFile::exists(paperFile()));
}

TEST_F(ResultPrintTest, StagingValues)
{
    verify();
    ResultPrintState s = state();
    // Free text such as the address and the interpretation is staged with a backtick for each
    // apostrophe, while the patient's name below keeps its own.
    s.txtAddress = "12 O'Donnell St";
    s.ResultRTF = "{\\rtf1 It's clear\\par}";
    ResultComposer composer;
    // Staging and composing come before the choice of path, so both can be checked without any
    // output.
    Prog.RisSetting38 = 99; // composes, prints nothing
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Nothing);
    platform::Recordset rs = db->Execute("SELECT * FROM RADIOLOGY..tbRadioResult");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text("PatientName"), "O'NEIL, ANA B");
    EXPECT_EQ(rs.Text("Doctor"), "Antonio Reyes, M.D.");
    EXPECT_EQ(rs.Text("Interpretation"), "{\\rtf1 It`s clear\\par}");
    EXPECT_EQ(rs.Text("Address"), "12 O`Donnell St");
    // The name and the title are staged in one column with a bar between them. The second and
    // third radiologists below carry no title.
    EXPECT_EQ(rs.Text("Radiologist"), "Maria Santos|M.D.");
    // This name is looked up by the verifier's code in the result row, so it has the middle name
    // that the window's text lacks.
    EXPECT_EQ(rs.Text("Verifier"), "Maria Lopez Santos|M.D.");
    EXPECT_EQ(rs.Text("Radiologist2"), "Juan Cruz");
    EXPECT_EQ(rs.Text("Radiologist3"), "Carla Uy");
    EXPECT_EQ(rs.Text("TechID"), "4001");
    EXPECT_EQ(rs.Text("AdmNum"), "100234");
    EXPECT_FALSE(rs.Text("ResultDate").isEmpty());
    // The composed block is checked apart from the staged row. A tab stands between the label and
    // its value.
    EXPECT_EQ(composer.document().plainText(PatientInfo).section('\n', 0, 0), "NAME\t: O'NEIL, ANA B");

    // Not verified: no result date, no verifier; a blank doctor stages "".
    exec("DELETE FROM RADIOLOGY..tbXRResult");
    s.txtDoctor = "  ";
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Nothing);
    platform::Recordset again = db->Execute("SELECT * FROM RADIOLOGY..tbRadioResult");
    EXPECT_EQ(again.Text("ResultDate"), "");
    EXPECT_EQ(again.Text("Verifier"), "");
    // The state still names technologist 4001, but an unverified result does not stage the code.
    EXPECT_EQ(again.Text("TechID"), "");
    EXPECT_EQ(again.Text("Doctor"), "");
    // The command ran twice for the same user and request, so one row means that staging replaces
    // the earlier one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult"), "1");
}

TEST_F(ResultPrintTest, StagingStatementByMode)
{
    ResultPrintState s = state();
    // This setting adds the case number as a further value at the end, which makes 31 instead of
    // 30.
    Prog.RisSetting47 = true;
    s.txtNumcase = "NM-7";
    // Positions in this list are tested by index, so a value added or moved in the middle shifts
    // the ones after it and shows here.
    QStringList v = StagingValues(s, Staging::Preview, true, "E001");
    ASSERT_EQ(v.size(), 31);
    EXPECT_EQ(v[30], "NM-7");
    EXPECT_EQ(v[27], "0|0|0|0|0|0|0+ ");
    // The eight fields are joined into one text, and its trailing blank is part of the expected
    // value.
    EXPECT_EQ(v[29], "4001");
    // A stored version: the fourth radiologist, never a case number.
    s.txtRadioID4 = "D009";
    // Place 29 has a different meaning by mode: the technologist's code 4001 for the preview, the
    // fourth radiologist's code for a stored version.
    v = StagingValues(s, Staging::Version, true, "E001");
    ASSERT_EQ(v.size(), 30);
    EXPECT_EQ(v[29], "D009");
    // Unverified: no doctor codes.
    v = StagingValues(s, Staging::Version, false, "E001");
    EXPECT_EQ(v[21], "");
    EXPECT_EQ(v[28], "");
    EXPECT_EQ(v[29], "");
    // ZORP's first line names the doctor and position on the preview path only.
    Prog.ClientCode = "ZORP";
    // The constructor leaves the position empty, so it is filled in here to have something to show
    // after the bar.
    exec("UPDATE BUILD_FILE..tbCoDoctor SET Position = 'Chief' WHERE DoctorID = 'D001'");
    EXPECT_EQ(StagingValues(s, Staging::Preview, true, "E001")[12].section('|', 1), "Chief");
    EXPECT_EQ(StagingValues(s, Staging::Version, true, "E001")[12], "Maria Santos, M.D.");
}

TEST_F(ResultPrintTest, TheVersionOpenPrintsItsOwnTextThroughTheReport)
{
    verify();
    // The request's seventh version, whatever its row in the history.
    exec("INSERT INTO RADIOLOGY..tbXrResultHistory (RequestNum, HospNum, Version, Interpretation) VALUES "
         "('R1', "
         "'H1', 7, '{\\rtf1 OLD TEXT\\par}')");
    const QString version = "7";
    // Prints straight to the report engine's printer without the viewer, which is what puts the
    // pages in reportFile().
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    // This setting asks for the physician's signature and the next one for the technologist's; the
    // technologist's caption is looked for in the print below.
    Prog.RisSetting29 = true;
    Prog.RisSetting30 = true;
    Prog.RightPrintResult = true;
    // The text in the window differs from the stored one, so the printed words tell which of them
    // was used.
    ResultPrintState s = state("{\\rtf1 CURRENT TEXT\\par}");
    s.SelectedVersion = version;
    // The print mode is 3, yet the version prints through the report engine.
    EXPECT_EQ(PrintStoredVersion(s), PrintOutcome::ReportEngine);
    // This entry has no accession number, unlike the one the preview command writes.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = 'SAVE/PRINT EDITED RESULT; "
                     "HOSPNUM:H1  ;IDNUM:100234'"),
              "1");
    const QString text = readPdf(reportFile()).pageText(1);
    EXPECT_TRUE(text.contains("STAGED O'NEIL, ANA B R1")) << text.toStdString();
    EXPECT_TRUE(text.contains("OLD TEXT"));
    EXPECT_FALSE(text.contains("CURRENT TEXT"));
    EXPECT_TRUE(text.contains("Radiologic Technologist"));
    // Nothing released by the report engine's direct print.
    EXPECT_EQ(released(), "0");
}

TEST_F(ResultPrintTest, AMissingSignatureSubreportIsNamed)
{
    QFile report(QDir(program.path()).filePath("Reports/RadioResult.rpt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(report.readAll());
    report.close();
    // Both the import and the line that places the subreport are removed, so the report still
    // loads but has no technologist's part.
    text.replace("import subreport TechSignature.rpt\n", "")
        .replace("  subreport TechSignature.rpt x=110 y=0 w=70 h=24\n", "");
    ASSERT_TRUE(report.open(QIODevice::WriteOnly | QIODevice::Truncate));
    report.write(text.toUtf8());
    report.close();
    // The signatures must be asked for, or the missing subreport would not be looked up.
    Prog.RisSetting29 = true;
    Prog.RisSetting30 = true;
    dialogs.Answer("Invalid subreport name. Tech signature.");
    EXPECT_FALSE(PrintResultReport(state(), "E001"));

    QFile::remove(QDir(program.path()).filePath("Reports/RadioResult.rpt"));
    // The message shows the path with backslashes, although the file was removed by its native
    // path.
    const QString path = program.path() + "\\Reports\\RadioResult.rpt";
    dialogs.Answer("The file " + path + " does not exists. Please contact IT department.");
    EXPECT_FALSE(PrintResultReport(state(), "E001"));
}

TEST_F(ResultPrintTest, SwitchThreeFollowsTheTable)
{
    // With this switch the text decides the mode and overwrites the setting: a table gives 3,
    // plain text gives 1. Starting from 1 and ending at 1 with 3 between them shows the change in
    // both directions.
    Prog.ClientSwitch3 = true;
    Prog.RisSetting38 = 1;
    ResultComposer composer;
    ResultPrintState s = state("{\\rtf1 \\trowd\\cellx1000 a\\cell\\row}");
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    EXPECT_EQ(Prog.RisSetting38, 3);
    // Closes the first result's window, so that the next command does not start with it open.
    frmPreview::Default().Unload();

    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    ResultPrintState plain = state();
    EXPECT_EQ(PreviewCommand(plain, composer), PrintOutcome::ReportEngine);
    EXPECT_EQ(Prog.RisSetting38, 1);
}

TEST_F(ResultPrintTest, FormattedResultStagesNothing)
{
    // This setting is looked at before the print mode, which is still 3. The constructor does not
    // copy the formatted report, so the path ends at the message, yet the outcome still names it.
    Prog.SetupResultFormatted = true;
    ResultComposer composer;
    ResultPrintState s = state();
    dialogs.Answer("The file " + program.path() +
                   "\\Reports\\RadioResult_Formatted.rpt does not exists. Please "
                   "inform Technical Support.");
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Formatted);
    // The formatted path returns before staging and before the log, so both tables stay empty.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog"), "0");
}

TEST_F(ResultPrintTest, ThePreviewAsAUserDrivesIt)
{
    QString body = "{\\rtf1\\ansi ";
    for (int i = 1; i <= 60; ++i)
        body += QString("Line %1\\par ").arg(i);
    body += "}";
    ResultComposer composer;
    ResultPrintState s = state(body);
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    frmPreview &w = frmPreview::Default();
    ui::Activate(w);
    EXPECT_EQ(w.Label2->Caption(), "Page 1 of 3");
    // At the first page there is nothing to go back to, and at the last, below, nothing to go on
    // to.
    EXPECT_FALSE(w.cmdPrevious->Enabled());
    ui::Click(w.cmdNext);
    EXPECT_EQ(w.CurrentPage(), 2);
    EXPECT_EQ(w.Label2->Caption(), "Page 2 of 3");
    ui::Click(w.cmdEnd);
    EXPECT_EQ(w.CurrentPage(), 3);
    EXPECT_FALSE(w.cmdNext->Enabled());
    // The tab index starts at 0 and the page number at 1. Choosing a tab must move the slider too,
    // since tabs, buttons and slider show one current page.
    w.tabPreview->SetTab(0);
    EXPECT_EQ(w.CurrentPage(), 1);
    EXPECT_EQ(w.Slider1->Value(), 1);
    // The pages are pictures drawn once: page 1 is not page 2.
    EXPECT_NE(w.PageImage(0), w.PageImage(1));

    // More presses than the range needs, so the zoom has to stop at its upper limit of 200. The 20
    // presses below do the same for the lower limit of 30.
    for (int i = 0; i < 12; ++i)
        ui::PressQt(w.picParent, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(w.ZoomPercent, 200);
    EXPECT_EQ(w.cboPercent->Text(), "200%");
    for (int i = 0; i < 20; ++i)
        ui::PressQt(w.picParent, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(w.ZoomPercent, 30);
    ui::Choose(w.cboPercent, "150%");
    EXPECT_EQ(w.ZoomPercent, 150);
    // The width is in twips, 15 to a pixel. An image 800 pixels wide at 150% would give 1.5 * 800
    // * 15 = 18000, and the allowance of 30 is two pixels.
    EXPECT_NEAR(w.picChild->Width(), 1.5 * w.PageImage(0).width() * 15, 30);

    ui::Press(w.picParent, platform::vbKeyEscape);
    EXPECT_FALSE(w.IsLoaded());
}

TEST_F(ResultPrintTest, VerifyAndPrintWithAVersionOpenPrintsTheCurrentText)
{
    verify();
    exec("INSERT INTO RADIOLOGY..tbXrResultHistory (RequestNum, HospNum, Interpretation) VALUES ('R1', 'H1', "
         "'{\\rtf1 OLD TEXT\\par}')");
    ResultComposer composer;
    ResultPrintState s = state("{\\rtf1 CURRENT TEXT\\par}");
    // An old version is selected, but the preview command prints the text held in the state. Only
    // PrintStoredVersion takes the text from the history.
    s.SelectedVersion = scalar("SELECT MAX(HistoryID) FROM RADIOLOGY..tbXrResultHistory");
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    printPreviewToPdf();
    const QString text = readPdf(pdfFile()).pageText(1);
    EXPECT_TRUE(text.contains("CURRENT TEXT")) << text.toStdString();
    EXPECT_FALSE(text.contains("OLD TEXT"));
    EXPECT_EQ(released(), "1");
}

TEST_F(ResultPrintTest, TheServerTemplatePreviewsAndPrints)
{
    // The second header holds a placeholder in double brackets, which composing fills from the
    // staged row.
    exec("INSERT INTO RADIOLOGY..tbRadioResultTemplate (RevenueID, Header, Header2) VALUES ('', "
         "'{\\rtf1 TEMPLATE HEADER\\par}', '{\\rtf1 PATIENT [[PatientName]]\\par}')");
    Prog.RisSetting38 = 2;
    ResultComposer composer;
    ResultPrintState s = state();
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::TemplatePreview);
    ASSERT_TRUE(frmPreview::Default().Visible());
    // The template path uses a fixed caption, where the page preview shows the patient's name.
    EXPECT_EQ(frmPreview::Default().Caption(), "Print Result");
    EXPECT_EQ(composer.document().plainText(PatientInfo).trimmed(), "PATIENT O'NEIL, ANA B");
    // The template preview shares the window and its Print button with the page preview, so it
    // asks the same question and logs the release too.
    dialogs.Answer("Do you want to Print this to PDF?", platform::vbNo);
    ui::Click(frmPreview::Default().btnPreview(0));
    const QString text = readPdf(paperFile()).pageText(1);
    EXPECT_TRUE(text.contains("TEMPLATE HEADER")) << text.toStdString();
    EXPECT_TRUE(text.contains("Heart is normal."));
    EXPECT_EQ(releaseLogs(), "1");
}

TEST_F(ResultPrintTest, TheComponentPrintsTheCustomisedReportWithoutAViewer)
{
    QDir(program.path()).mkpath("Reports/customised");
    // The component prints the report in this subfolder. The constructor fills only Reports, so
    // the copy has to be made here.
    QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/tests/resultprint/data/RadioResult.rpt"),
                QDir(program.path()).filePath("Reports/customised/RadioResult.rpt"));
    // Mode 4 hands the print to this object, so it must be in place before the command runs.
    components::Program.KestraClasses = std::make_shared<KESTRAClasses::clsKESTRA>();
    Prog.RisSetting38 = 4;
    ResultComposer composer;
    ResultPrintState s = state();
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::Component);
    EXPECT_FALSE(frmPreview::Default().Visible());
    EXPECT_TRUE(readPdf(reportFile()).pageText(1).contains("STAGED O'NEIL, ANA B R1"));
    // The sections were composed all the same.
    EXPECT_TRUE(composer.document().plainText(Header).contains("MEDICAL IMAGING REPORT"));
}

TEST_F(ResultPrintTest, ThePreviewClosesWhenAnotherWindowBecomesActive)
{
    ResultComposer composer;
    ResultPrintState s = state();
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    frmPreview &preview = frmPreview::Default();
    // The preview has to be the active window first, or there would be no change of window to
    // close it.
    ui::Activate(preview);
    ASSERT_TRUE(preview.IsLoaded());
    auto *other = platform::NewForm<platform::Form>(QStringLiteral("frmResultEntry"));
    other->Show();
    ui::Activate(*other);
    // The close may come from a later event and not from the activation itself, so the test waits
    // for it.
    EXPECT_TRUE(ui::WaitFor([&] { return !preview.IsLoaded(); }));
    other->Unload();
}

TEST_F(ResultPrintTest, TheTableCheckChoosesThePrintMode)
{
    ResultComposer composer;
    // The check reads the composed body and not a state, so the text is put straight into the
    // document.
    composer.document().setRtf(Body, "{\\rtf1 no table here\\par}");
    dialogs.Answer("No table found in interpretation.");
    CheckResultTable(composer, "XR", "R1");
    // The fixture starts with mode 3, so the 1 comes from the check.
    EXPECT_EQ(Prog.RisSetting38, 1);
    EXPECT_FALSE(frmPreview::Default().Visible());

    // The control word is in capitals, which must not hide the table from the check.
    composer.document().setRtf(Body, "{\\rtf1 \\trowd\\cellx1000 a\\CELL\\row}");
    CheckResultTable(composer, "XR", "R1");
    EXPECT_EQ(Prog.RisSetting38, 3);
    EXPECT_TRUE(frmPreview::Default().Visible());
}

TEST_F(ResultPrintTest, ModeZeroPrintsTheStagedRowAsThePrintingUser)
{
    Prog.RisSetting38 = 0;
    Prog.SetupLoginID = true;
    // Staging and printing run under E001, and this code must be the same afterwards, or the
    // verification under way would go on with the wrong employee.
    Prog.AuthorizedEmployeeCode = "3001"; // mid-verification, the verifier's code
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    ResultComposer composer;
    ResultPrintState s = state();
    EXPECT_EQ(PreviewCommand(s, composer), PrintOutcome::ReportEngine);
    EXPECT_EQ(Prog.AuthorizedEmployeeCode, "3001");
    // The report found the row staged under the printing user.
    EXPECT_TRUE(readPdf(reportFile()).pageText(1).contains("STAGED O'NEIL, ANA B R1"));
    // Mode 0 composes only what the staged row gives.
    EXPECT_TRUE(composer.document().plainText(EndOfReport).contains("-END OF REPORT-"));
    // The header is not part of what mode 0 composes, so the document has the closing text but no
    // heading.
    EXPECT_TRUE(composer.document().plainText(Header).isEmpty());
    // The preview's Print has the request to print again.
    EXPECT_EQ(frmPreview::Default().txtReqNum->Text(), "R1");
    EXPECT_EQ(frmPreview::Default().txtUserid->Text(), "E001");
    EXPECT_FALSE(frmPreview::Default().Visible());
}

TEST_F(ResultPrintTest, ViewerModeByRightsAndCopies)
{
    verify();
    // PrintResultReport reads the staged row but does not write it, so a test that skips the
    // preview command has to stage first.
    StageResult(state(), Staging::Preview, "E001");
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    // Neither a doctor nor holding the right: viewing only, so no direct print.
    Prog.RightPrintResult = false;
    dialogs.Answer("Direct Printing Cancelled. (No Access)");
    PrintResultReport(state(), "E001");
    // No file means the refusal came before the printer was created.
    EXPECT_FALSE(QFile::exists(reportFile()));

    Prog.RightPrintResult = true;
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "RESULTPRINTCOPIES", "2");
    EXPECT_TRUE(PrintResultReport(state(), "E001"));
    // The result fills one page, so two copies make two pages in the file.
    EXPECT_EQ(readPdf(reportFile()).pages.size(), 2);

    // A copy count that is not a number gives an error message and a false result instead of a
    // default of one copy.
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "RESULTPRINTCOPIES", "two");
    dialogs.Answer("Type mismatch");
    EXPECT_FALSE(PrintResultReport(state(), "E001"));
}

TEST_F(ResultPrintTest, TheDepartmentsReportNamesTheSectionAndTheRadiologistOnce)
{
    // The test copy has to go first, because QFile::copy fails when the target exists.
    QFile::remove(QDir(program.path()).filePath("Reports/RadioResult.rpt"));
    QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/RadioResult.rpt"),
                QDir(program.path()).filePath("Reports/RadioResult.rpt"));
    exec("UPDATE RADIOLOGY..tbRadiologyRevenues SET SectionName = 'X-Ray' WHERE RevenueID = 'XR'");
    verify();
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    Prog.RightPrintResult = true;
    const auto printed = [this](bool physician, bool tech) {
        // Removes the previous print, so that a failed one cannot pass by leaving the old pages to
        // be read.
        QFile::remove(reportFile());
        Prog.RisSetting29 = physician;
        Prog.RisSetting30 = tech;
        StageResult(state(), Staging::Preview, "E001");
        EXPECT_TRUE(PrintResultReport(state(), "E001"));
        return readPdf(reportFile()).pageText(1);
    };
    // Counts the pictures placed in the PDF, which here are the signatures. Trimming first keeps
    // the final line end from counting as another line.
    const auto pictures = [this] {
        QProcess p;
        p.start("pdfimages", {"-list", reportFile()});
        p.waitForFinished(-1);
        // Two heading lines, then one line per picture.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n').size() - 2;
    };
    for (const bool physician : {false, true}) {
        const QString text = printed(physician, false);
        // The printing passes no section name: the staged row's section is named.
        EXPECT_TRUE(text.contains("DEPARTMENT OF RADIOLOGY - X-RAY")) << text.toStdString();
        // The surname must appear once whether or not the signature block is printed, so the block
        // may not repeat a name already given elsewhere on the page.
        EXPECT_EQ(text.count("Santos"), 1) << physician << text.toStdString();
        EXPECT_EQ(pictures(), physician ? 1 : 0);
        // No technologist's signature asked for: not even its caption.
        EXPECT_FALSE(text.contains("Radiologic Technologist"));
    }
    const QString both = printed(true, true);
    EXPECT_TRUE(both.contains("Kevin OBrien"));
    EXPECT_TRUE(both.contains("Radiologic Technologist"));
    // One picture is the physician's signature and the other the technologist's.
    EXPECT_EQ(pictures(), 2);
}

// A result of three pages printed through the department's own result
// pages (the staged row's, and the formatted one that reads the section's
// result): each page after the first names the patient, the hospital
// number and the request, so that a page parted from the first still says
// whose it is; the first page names them once, in its own block. The names
// stored with the backtick the windows put for an apostrophe (the patient's
// surname as the result window staged it, the technologist's) print with
// the apostrophe.
TEST_F(ResultPrintTest, EveryPageAfterTheFirstNamesThePatientTheHospitalNumberAndTheRequest)
{
    for (const char *file : {"RadioResult.rpt", "RadioResult_Formatted.rpt"}) {
        QFile::remove(QDir(program.path()).filePath(QStringLiteral("Reports/") + file));
        QFile::copy(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/") + file,
                    QDir(program.path()).filePath(QStringLiteral("Reports/") + file));
    }
    QString body = "{\\rtf1\\ansi ";
    // Long enough for three pages or more on either report, so there are pages after the first to
    // check.
    for (int i = 1; i <= 120; ++i)
        body += QString("Finding line %1 of the report.\\par ").arg(i, 3, 10, QChar('0'));
    body += "}";
    verify();
    // The formatted page reads the result table and not the staged row, so the long text has to be
    // in both.
    exec("UPDATE RADIOLOGY..tbXRResult SET Interpretation = '" + body + "' WHERE RequestNum = 'R1'");
    exec("UPDATE RADIOLOGY..tbXRRequest SET LastName = 'O`NEIL' WHERE RequestNum = 'R1'");
    exec("UPDATE PASSWORD..tbPasswordMain SET LastName = 'O`Brien' WHERE EmployeeID = '4001'");
    platform::SaveSetting("KESTRARADIOLOGY", "RESULTENTRY", "DIRECTRESULTPRINTING", "1");
    Prog.RightPrintResult = true;
    Prog.RisSetting30 = true;
    ResultPrintState s = state(body);
    s.txtSname = "O`NEIL"; // as the result window's boxes hold a typed apostrophe
    // Both reports go through the same checks. An assertion that fails in here leaves only this
    // function, and the trace names the report it was checking.
    const auto check = [this](const char *which) {
        SCOPED_TRACE(which);
        const Pdf pdf = readPdf(reportFile());
        ASSERT_GE(pdf.pages.size(), 3);
        const QString first = pdf.pageText(1);
        EXPECT_EQ(first.count("Patient:"), 1) << first.toStdString();
        // Leaves out the apostrophe, so the name is counted whichever mark was printed. The
        // backtick has its own check below.
        EXPECT_EQ(first.count("NEIL"), 1) << first.toStdString();
        for (int page = 2; page <= pdf.pages.size(); ++page) {
            const QString text = pdf.pageText(page);
            EXPECT_TRUE(text.contains("Patient: O'NEIL, ANA")) << page << ": " << text.toStdString();
            EXPECT_TRUE(text.contains("Hospital No.: H1")) << page << ": " << text.toStdString();
            EXPECT_TRUE(text.contains("Request No.: R1")) << page << ": " << text.toStdString();
        }
        for (int page = 1; page <= pdf.pages.size(); ++page)
            EXPECT_FALSE(pdf.pageText(page).contains('`'))
                << page << ": " << pdf.pageText(page).toStdString();
    };
    StageResult(s, Staging::Preview, "E001");
    ASSERT_TRUE(PrintResultReport(s, "E001"));
    check("the staged row's page");
    const Pdf staged = readPdf(reportFile());
    EXPECT_TRUE(staged.pageText(int(staged.pages.size())).contains("Kevin O'Brien"));
    // Without this the second check could read the first report's pages if the formatted print
    // wrote none.
    QFile::remove(reportFile());
    Prog.SetupResultFormatted = true;
    ASSERT_TRUE(PrintFormattedResult(s));
    check("the formatted page");
}

// A result whose text is empty prints its page, yet a page without the
// result text releases nothing and logs no release.
TEST_F(ResultPrintTest, APrintWithoutResultTextReleasesNothing)
{
    // With a verified row everything else needed for a release is there, so only the missing text
    // can hold it back.
    verify();
    ResultComposer composer;
    // Blanks and a paragraph end count as no text, although the RTF itself is not empty.
    ResultPrintState s = state("{\\rtf1\\ansi  \\par}");
    ASSERT_EQ(PreviewCommand(s, composer), PrintOutcome::Previewed);
    printPreviewToPdf();
    EXPECT_TRUE(QFile::exists(pdfFile()));
    EXPECT_EQ(released(), "0");
    EXPECT_EQ(releaseLogs(), "0");
}
