// The worklist beside result entry on the demo department, wired as the
// program wires them: a request opened with F6, saved or printed, and the
// row read back as the worklist shows it afterwards, without an F5.
#include "results/result_entry_fixture.h"

#include "app/hooks.h"
#include "common/institution.h"
#include "lookups/frmprevious.h"
#include "platform/forms/keys.h"
#include "platform/printer/printer.h"
#include "platform/settings/settings.h"
#include "reports/frmreport.h"
#include "resultprint/frmpreview.h"
#include "worklist/frmstatuspatientlist.h"
#include "worklist/worklist_query.h"

#include "support/documents_folder.h"
#include "support/layout_check.h"
#include "support/text_fit.h"
#include "support/ui.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFontMetrics>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>

using common::Prog;
using namespace platform;

namespace {

class WorklistAndResultEntry : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        app::InstallProgramHooks();
        Prog.RightPreviousFiles = true;
        // The workstation's printer writes its pages to a file.
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), out.filePath(QStringLiteral("paper.pdf")));
        platform::SelectPrinter(QStringLiteral("Ward Laser"));
    }
    void TearDown() override
    {
        ResultEntryTest::TearDown();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    }

    // The worklist on the days of patient H009504's X-ray requests.
    frmStatusPatientList &worklist()
    {
        frmStatusPatientList &w = ui::Open<frmStatusPatientList>();
        w.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 10), QTime(0, 0)));
        w.dtSearchEndDate->SetValue(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
        ui::Press(w.grdRequest, vbKeyF5);
        return w;
    }
    static int rowOf(frmStatusPatientList &w, const QString &request)
    {
        for (int r = 1; r < w.grdRequest->Rows(); ++r)
            if (w.grdRequest->TextMatrix(r, worklist::ColAccession) == request) return r;
        return -1;
    }
    static QString statusOf(frmStatusPatientList &w, const QString &request)
    {
        const int r = rowOf(w, request);
        return r < 0 ? QStringLiteral("(not listed)") : w.grdRequest->TextMatrix(r, worklist::ColStatusText);
    }
    // The request chosen and opened with F6: its result window.
    static frmResultEntry *select(frmStatusPatientList &w, const QString &request)
    {
        const int r = rowOf(w, request);
        if (r < 0) return nullptr;
        ui::ClickCell(w.grdRequest, r, worklist::ColPatientName);
        ui::Press(w.grdRequest, vbKeyF6);
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = dynamic_cast<frmResultEntry *>(top);
                window && window->IsLoaded() && window->ReqRequestNum == request)
                return window;
        return nullptr;
    }
};

} // namespace

// With the result-entry hold, a row reads "ONGOING" while a window holds its
// request; once the window has saved and closed, the row shows the result.
TEST_F(WorklistAndResultEntry, ADraftAndAVerificationShowOnceTheWindowLetsGo)
{
    Prog.RisSetting22 = true;
    frmStatusPatientList &list = worklist();
    ASSERT_EQ(statusOf(list, "8200001"), "Pending");

    QPointer<frmResultEntry> w = select(list, "8200001");
    ASSERT_FALSE(w.isNull());
    ui::Press(list.grdRequest, vbKeyF5);
    EXPECT_EQ(statusOf(list, "8200001"), "ONGOING");
    w->txtInterpretation->SetText("The lungs are clear.");
    ui::Press(w->txtInterpretation, vbKeyF5);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_EQ(statusOf(list, "8200001"), "Draft");

    w = select(list, "8200001");
    ASSERT_FALSE(w.isNull());
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_EQ(statusOf(list, "8200001"), "Verified");
    EXPECT_EQ(scalar("SELECT isnull(isResultOngoing, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = "
                     "'8200001'"),
              "");
}

// Verify & Print through the preview: the result is released when the page
// is printed, after its window has closed, and the row says so.
TEST_F(WorklistAndResultEntry, AResultPrintedFromThePreviewIsListedReleased)
{
    Prog.RisSetting38 = 3; // the composed pages, previewed
    frmStatusPatientList &list = worklist();
    ASSERT_EQ(statusOf(list, "8200002"), "Draft");
    QPointer<frmResultEntry> w = select(list, "8200002");
    ASSERT_FALSE(w.isNull());
    w->txtInterpretation->SetText("Resolved pneumonia. No effusion.");
    ui::Press(w->txtInterpretation, vbKeyF4);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_EQ(statusOf(list, "8200002"), "Verified");

    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    ui::Click(preview.btnPreview(0));
    ASSERT_EQ(scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), "1");
    EXPECT_EQ(statusOf(list, "8200002"), "Released");
}

// Printed through the report files, the verified result shows in the report
// window; printed from there (its Print button, or the viewer's own Print)
// through the print dialog's "Print to File (PDF)", it is released and the
// worklist lists it so without an F5.
TEST_F(WorklistAndResultEntry, AResultPrintedFromTheReportWindowToAFileIsListedReleased)
{
    Prog.RisSetting38 = 0; // the result printed through the report files
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                          QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"));
    for (const bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "formatted result" : "result report");
        const QString request = formatted ? QStringLiteral("8200002") : QStringLiteral("8200001");
        Prog.SetupResultFormatted = formatted;
        frmStatusPatientList &list = worklist();
        QPointer<frmResultEntry> w = select(list, request);
        ASSERT_FALSE(w.isNull());
        w->txtInterpretation->SetText("The lungs are clear.");
        const QString pdf = out.filePath(request + QStringLiteral(".pdf"));
        dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
            EXPECT_EQ(viewer.Caption(), "Patient's Examination Result Viewing and Printing");
            dialogs.AnswerPrintToFile(pdf);
            if (formatted) {
                ui::Click(viewer.cmdPrint);
            } else {
                QAction *print = nullptr;
                for (QAction *action : viewer.crvReport->findChildren<QAction *>())
                    if (action->text() == QLatin1String("Print")) print = action;
                ASSERT_NE(print, nullptr);
                print->trigger();
            }
            ui::Click(viewer.cmdClose);
        });
        ui::Press(w->txtInterpretation, vbKeyF4);
        ASSERT_TRUE(w.isNull() || !w->IsLoaded());
        EXPECT_TRUE(pdfText(pdf).contains("The lungs are clear.")) << pdfText(pdf).toStdString();
        EXPECT_EQ(scalar("SELECT ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = " +
                         platform::SqlLiteral(request)),
                  "1");
        EXPECT_EQ(statusOf(list, request), "Released");
    }
}

// The page a new user prints on the demo department as it comes (its
// institution record, numbered settings and section set-up): Verify & Print
// previews the composed page, and Print, to a PDF file, prints the page with
// its logo, header, patient and request blocks, the result, the signatory
// and the page footer, and releases the result.
TEST_F(WorklistAndResultEntry, TheDemoResultPrintsEveryBlockOfThePage)
{
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    ASSERT_EQ(Prog.ClientCode, "DEMO");
    frmStatusPatientList &list = worklist();
    QPointer<frmResultEntry> w = select(list, "8200002");
    ASSERT_FALSE(w.isNull());
    w->txtInterpretation->SetText("Resolved pneumonia. No effusion.");
    ui::Press(w->txtInterpretation, vbKeyF4);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());

    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible()) << "the demo previews the composed page";
    const QString pdf = out.filePath(QStringLiteral("result.pdf"));
    dialogs.Answer("Do you want to Print this to PDF?", vbYes);
    dialogs.AnswerSaveFile(pdf);
    ui::Click(preview.btnPreview(0));
    const QString page = pdfText(pdf);
    // Request 8200002 of Joy Miranda (H009504), as the demo holds it.
    platform::Recordset request = db->Execute(
        "SELECT r.IdNum, r.RoomID, m.Sex FROM RADIOLOGY..tbXRRequest r JOIN PATIENT_DATA..tbMaster m ON "
        "m.HospNum = r.HospNum WHERE r.RequestNum = '8200002'");
    ASSERT_FALSE(request.Eof());
    for (const QString &expected :
         {QStringLiteral("Quillmere Medical Center"),
          QStringLiteral("MEDICAL IMAGING REPORT"),
          QStringLiteral("NAME"),
          QStringLiteral("Miranda, Joy"),
          QStringLiteral("DOB"),
          QStringLiteral("AGE"),
          QStringLiteral("SEX"),
          request.Text(QStringLiteral("Sex")) == QLatin1String("M") ? QStringLiteral("MALE")
                                                                    : QStringLiteral("FEMALE"),
          QStringLiteral("REQUESTING"),
          QStringLiteral("HOSP.No."),
          QStringLiteral("H009504"),
          QStringLiteral("ACCESSION NO."),
          QStringLiteral("8200002"),
          QStringLiteral("ROOM NO."),
          QStringLiteral("DATE REQUESTED"),
          QStringLiteral("DATE OF PROCEDURE"),
          QStringLiteral("DATE FINALIZED"),
          QStringLiteral("Resolved pneumonia."),
          QStringLiteral("-END OF REPORT-"),
          QStringLiteral("Maria"),
          QStringLiteral("Santos"),
          QStringLiteral("PRINT DATE:"),
          QStringLiteral("Page 1 of 1")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    // The hospital's logo is the page's one picture.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    images.waitForFinished(-1);
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 3) << "the header, the rule and one picture:\n" << lines.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), "1");
    // With the demo's result-entry hold (numbered setting 22) the status
    // column shows the server's status, "Verified"; the row's release mark
    // tells the release.
    EXPECT_EQ(list.grdRequest->TextMatrix(rowOf(list, "8200002"), worklist::ColIsReleased), "1");
}

// Printed to a PDF, the result's "Save Print Output As" opens in the
// user's documents folder on "Radiology Result <request> <day>.pdf"; a file
// of that name already there is replaced only when the user says so, and
// the result is released only once printed.
TEST_F(WorklistAndResultEntry, AResultPrintedToAFileIsProposedByItsRequestAndTheDay)
{
    DocumentsFolder documents;
    const QString name =
        "Radiology Result 8200002 " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + ".pdf";
    const QString pdf = documents.file(name);
    {
        QFile earlier(pdf);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }
    const auto contents = [&pdf] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    Prog.RisSetting38 = 3; // the composed pages, previewed
    frmStatusPatientList &list = worklist();
    QPointer<frmResultEntry> w = select(list, "8200002");
    ASSERT_FALSE(w.isNull());
    w->txtInterpretation->SetText("Resolved pneumonia. No effusion.");
    ui::Press(w->txtInterpretation, vbKeyF4);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());

    dialogs.Answer("Do you want to Print this to PDF?", vbYes);
    dialogs.AnswerSaveFile(pdf);
    dialogs.Answer(pdf + " already exists.\nDo you want to replace it?", vbNo);
    dialogs.AnswerSaveFile(std::nullopt); // asked again: cancelled
    ui::Click(preview.btnPreview(0));
    ASSERT_EQ(dialogs.FileRequests().size(), 2u);
    for (const platform::FileDialogRequest &asked : dialogs.FileRequests()) {
        EXPECT_EQ(asked.title, "Save Print Output As");
        EXPECT_EQ(asked.initialDir, documents.path());
        EXPECT_EQ(asked.fileName, name);
    }
    EXPECT_EQ(contents(), QByteArray("kept"));
    EXPECT_NE(scalar("SELECT ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"),
              "1");

    dialogs.Answer("Do you want to Print this to PDF?", vbYes);
    dialogs.AnswerSaveFile(pdf);
    dialogs.Answer("already exists", vbYes);
    ui::Click(preview.btnPreview(0));
    EXPECT_TRUE(pdfText(pdf).contains("Resolved pneumonia.")) << pdfText(pdf).toStdString();
    EXPECT_EQ(scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200002'"), "1");
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// Every caption, heading and value of the worklist and of a result window
// opened from it shows whole: the registration numbers, the exam time, the
// buttons' texts.
TEST_F(WorklistAndResultEntry, TheWorklistAndTheResultWindowShowEveryTextWhole)
{
    frmStatusPatientList &list = worklist();
    ASSERT_GE(rowOf(list, "8200002"), 1);
    EXPECT_EQ(textfit::TextsCut(list), QStringList());
    QPointer<frmResultEntry> w = select(list, "8200002");
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(textfit::TextsCut(*w), QStringList());
    // Laid out whole: nothing drawn over another control or past its frame.
    for (QWidget *window : {static_cast<QWidget *>(&list), static_cast<QWidget *>(w.data())})
        EXPECT_EQ(layoutcheck::LayoutFaults(*window), QStringList());
}

// A row still reads "Pending" for a result another window saved meanwhile
// (this workstation does not search again by itself): F6 opens the stored
// result, and a verification keeps it as a version instead of an empty one.
class WorklistRowOlderThanTheResult : public WorklistAndResultEntry,
                                      public ::testing::WithParamInterface<std::pair<int, const char *>> {};

TEST_P(WorklistRowOlderThanTheResult, OpensTheStoredResult)
{
    const auto [key, status] = GetParam();
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("AUTOSEARCHING"),
                          QStringLiteral("ISENABLED"), QStringLiteral("0"));
    frmStatusPatientList &list = worklist();
    ASSERT_EQ(statusOf(list, "8200001"), "Pending");

    QPointer<frmResultEntry> other = open("8200001");
    ASSERT_FALSE(other.isNull());
    other->txtInterpretation->SetText("Right lower lobe pneumonia.");
    ui::Press(other->txtInterpretation, key);
    ASSERT_TRUE(other.isNull() || !other->IsLoaded());
    ASSERT_EQ(statusOf(list, "8200001"), "Pending"); // the row as it was listed

    QPointer<frmResultEntry> w = select(list, "8200001");
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ResultStatus, status);
    EXPECT_EQ(w->txtInterpretation->Text(), "Right lower lobe pneumonia.");
    w->txtInterpretation->SetText("Right lower lobe pneumonia, resolving.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_EQ(dialogs.Pending(), 0u);

    EXPECT_EQ(storedText("8200001"), "Right lower lobe pneumonia, resolving.");
    EXPECT_EQ(versionTexts("8200001"), QStringList{"Right lower lobe pneumonia."});
    EXPECT_EQ(scalar("SELECT VerifyByID FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200001'"), "3001");
}

INSTANTIATE_TEST_SUITE_P(SavedMeanwhile, WorklistRowOlderThanTheResult,
                         ::testing::Values(std::make_pair(int(vbKeyF3), "V"),
                                           std::make_pair(int(vbKeyF5), "Y")),
                         [](const auto &info) {
                             return std::string(info.param.first == vbKeyF3 ? "Verified" : "Drafted");
                         });

// A released result verified again with a new text is verified, not
// released: the new text was never printed. Printed from the preview, it
// is released again.
TEST_F(WorklistAndResultEntry, AReleasedResultVerifiedWithANewTextIsReleasedOnlyOncePrinted)
{
    Prog.RisSetting38 = 3; // the composed pages, previewed
    frmStatusPatientList &list = worklist();
    list.dtSearchStartDate->SetValue(QDateTime(QDate(2026, 12, 8), QTime(0, 0))); // the day it was done
    ui::Press(list.grdRequest, vbKeyF5);
    ASSERT_EQ(statusOf(list, "8200004"), "Released");
    const QString printedText = storedText("8200004");

    QPointer<frmResultEntry> w = select(list, "8200004");
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(w->ResultStatus, "Re");
    w->txtInterpretation->SetText("The lungs are clear. Old healed fracture of the right sixth rib.");
    ui::Press(w->txtInterpretation, vbKeyF4);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());

    EXPECT_EQ(scalar("SELECT ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"),
              "");
    EXPECT_EQ(statusOf(list, "8200004"), "Verified");
    EXPECT_EQ(versionTexts("8200004"), QStringList{printedText});

    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    ui::Click(preview.btnPreview(0));
    EXPECT_EQ(scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200004'"), "1");
    EXPECT_EQ(statusOf(list, "8200004"), "Released");
}

// Every panel a user can open in the result window, opened the way the user
// opens it, left open as the user may leave it: what shows together is laid
// out whole.
TEST_F(WorklistAndResultEntry, ThePanelsTheUserOpensShowWhole)
{
    frmStatusPatientList &list = worklist();
    // The demo's re-verified lumbosacral spine, with two versions.
    QPointer<frmResultEntry> w = select(list, "8200003");
    ASSERT_FALSE(w.isNull());
    auto look = [&](const char *step) {
        ui::Flush();
        for (const QString &fault : layoutcheck::LayoutFaults(*w))
            ADD_FAILURE() << step << ": " << fault.toStdString();
        // A template's text column shows the start of a whole result, which
        // the preview beside it shows in full; so do the diagnosis and the
        // surgical history, whose tips show them whole.
        static const QRegularExpression whole(
            QStringLiteral("^frmResultEntry\\.(grdInterpretations\\[col 3\\]|txtAdmDiagnosis|txtSurgical) "));
        for (const QString &cut : textfit::TextsCut(*w))
            if (!whole.match(cut).hasMatch()) ADD_FAILURE() << step << ": text cut: " << cut.toStdString();
    };
    look("opened");
    ui::Click(w->cmdOptions);
    look("Show Options");
    ui::Click(w->cmdSupplies);
    look("Supplies");
    ui::Click(w->cmdNormalTemp);
    look("Normal Temp.");
    ui::Click(w->cmdCodedTemp);
    look("Coded Temp.");
    ui::Click(w->cmdRadCode);
    look("technologist picker");
    // A diagnosis and a surgical history too long for their boxes open their
    // tips under the mouse, one at a time.
    w->txtAdmDiagnosis->SetText(QString(120, QLatin1Char('d')));
    w->txtSurgical->SetText(QString(120, QLatin1Char('s')));
    ui::MoveMouse(w->txtAdmDiagnosis);
    ASSERT_TRUE(w->pctDiagnosis->isVisible());
    look("the diagnosis tip");
    ui::MoveMouse(w->txtSurgical);
    ASSERT_TRUE(w->pctToolTip->isVisible());
    EXPECT_FALSE(w->pctDiagnosis->isVisible());
    look("the surgical history tip");
    ASSERT_TRUE(w->cmdView->isEnabled());
    ui::Click(w->cmdView);
    look("View Versions");
    ui::DoubleClickCell(w->grdVersions, 1, 1);
    ASSERT_TRUE(w->pctResultVersion->isVisible());
    look("a version");
}

// "Prev Results" opens the patient's earlier results beside the result
// window: every date and name of the list reads whole.
TEST_F(WorklistAndResultEntry, ThePatientsPreviousResultsReadWhole)
{
    frmStatusPatientList &list = worklist();
    QPointer<frmResultEntry> w = select(list, "8200003");
    ASSERT_FALSE(w.isNull());
    ui::Click(w->cmdPreviousresult);
    ui::Flush();
    frmPrevious &previous = frmPrevious::Default();
    ASSERT_TRUE(previous.isVisible());
    ASSERT_GE(previous.grdList->Rows(), 2);
    EXPECT_EQ(textfit::TextsCut(previous), QStringList());
    EXPECT_EQ(layoutcheck::LayoutFaults(previous), QStringList());
    // The widest a date and time of the list gets reads whole too, in the
    // request date, the result date and the verification date.
    const QFontMetrics fm(previous.grdList->font());
    const int widest = fm.horizontalAdvance(QStringLiteral("12/12/2026 12:00:00 PM")) + 6;
    for (int col : {1, 4, 10})
        EXPECT_GE(platform::TwipsToPixels(previous.grdList->ColWidth(col)), widest)
            << previous.grdList->TextMatrix(0, col).toStdString();
}
