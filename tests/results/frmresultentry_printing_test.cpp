// Result entry with the real printing and the editor's tools: Verify & Print
// through the preview, a stored version printed from the versions panel, and
// the tools a radiologist uses on the result text.

#include "result_entry_fixture.h"

#include "app/hooks.h"
#include "editor/table_dialog.h"
#include "platform/printer/printer.h"
#include "reports/frmreport.h"
#include "resultprint/frmpreview.h"
#include "resultprint/spell_walk.h"
#include "resultprint/spellcheck_word.h"
#include "resultprint/word_codes.h"
#include "support/full_disk.h"
#include "support/ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

using common::Prog;
using namespace platform;
using resultprint::frmPreview;

namespace {

class ResultPrintingTest : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        // The workstation's printer writes its pages to a file.
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), paper());
        platform::SelectPrinter(QStringLiteral("Ward Laser"));
    }
    void TearDown() override
    {
        ResultEntryTest::TearDown();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    }
    QString paper() { return out.filePath(QStringLiteral("paper.pdf")); }
    QString logs(const QString &like)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE ") +
                      platform::SqlLiteral(like));
    }
    QString released(const QString &request)
    {
        return scalar(
            QStringLiteral("SELECT ISNULL(isReleased,'') FROM RADIOLOGY..tbXRResult WHERE RequestNum = ") +
            platform::SqlLiteral(request));
    }
    // Words the spell check's dictionary knows.
    void addToDictionary(std::initializer_list<QString> words)
    {
        for (const QString &word : words)
            exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('%1', '%2')")
                     .arg(word, resultprint::modSpellCheck::GetSoundex(word)));
    }
    // Each word the spell check asks about must be "clera", and the
    // radiologist changes it to "clear"; `asked` counts the questions.
    void changeClera(int &asked)
    {
        dialogs.OnShow<frmSpellCheckWord>([&asked](frmSpellCheckWord &d) {
            ++asked;
            EXPECT_EQ(d.txtBadWord->Text(), "clera");
            d.txtReplace->SetText("clear");
            ui::Click(d.cmdChange);
        });
    }
};

TEST_F(ResultPrintingTest, VerifyAndPrintStagesOnceAndThePreviewsPrintReleasesOnce)
{
    Prog.RisSetting38 = 3; // the composed pages, previewed
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetTextRTF("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b CHEST PA}\\par The "
                                     "patient's pneumonia has resolved.\\par}");
    ui::Press(w->txtInterpretation, vbKeyF4);
    EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"), "V");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadioResult WHERE UserID = '3001'"), "1");
    EXPECT_EQ(logs("SAVE/PRINT EDITED RESULT{ACCNO:%"), "1");
    frmPreview &preview = frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    EXPECT_EQ(preview.txtReqNum->Text(), "8200002");
    // Not released until it reaches paper.
    EXPECT_NE(released("8200002"), "1");
    EXPECT_TRUE(printed.isEmpty());

    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    ui::Click(preview.btnPreview(0));
    EXPECT_FALSE(preview.IsLoaded()) << "printed";
    EXPECT_EQ(released("8200002"), "1");
    EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200002}%"), "1");
    const QString page = pdfText(paper());
    EXPECT_TRUE(page.contains("The patient's pneumonia has resolved.")) << page.toStdString();
    // Staged once, whatever the preview did afterwards.
    EXPECT_EQ(logs("SAVE/PRINT EDITED RESULT{ACCNO:%"), "1");
}

// A print dialog the radiologist cancels prints nothing and releases nothing.
TEST_F(ResultPrintingTest, AReportWindowPrintCancelledInThePrintDialogReleasesNothing)
{
    app::InstallProgramHooks();
    Prog.RisSetting38 = 0;
    platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                          QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"));
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
        dialogs.AnswerPrintToFile(std::nullopt);
        ui::Click(viewer.cmdPrint);
        ui::Click(viewer.cmdClose);
    });
    ui::Press(w->txtInterpretation, vbKeyF4);
    EXPECT_NE(released("8200002"), "1");
    EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200002}%"), "0");
}

// Verify and print (F4) of the drafted 8200002, printed to a PDF file on a
// full disk: a file in a folder with no room left, and /dev/full (a device
// that takes no byte); through the preview's Print answered Yes to "Do you
// want to Print this to PDF?", and through the report window's Print to a
// file. The radiologist reads the file and the cause; the result stays
// verified and unreleased, no release is logged, no file bears the name,
// and the device is still a device.
TEST_F(ResultPrintingTest, AResultPrintedToAFullDiskIsToldAndNotReleased)
{
    enum class Window { Preview, ReportWindow, Direct };
    const struct {
        const char *what;
        Window window;
        bool device;
    } cases[] = {
        // The preview's save dialog offers PDF files only: "/dev/full" typed
        // there names "/dev/full.pdf", so the device is reached through the
        // print dialog alone.
        {"the preview's Print, a full folder", Window::Preview, false},
        {"the report window's Print, a full folder", Window::ReportWindow, false},
        {"the report window's Print, /dev/full", Window::ReportWindow, true},
        {"printed straight from the report engine, a full folder", Window::Direct, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        app::InstallProgramHooks();
        const bool viewer = c.window == Window::ReportWindow;
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                              QStringLiteral("DIRECTRESULTPRINTING"),
                              c.window == Window::Direct ? QStringLiteral("1") : QStringLiteral("0"));
        Prog.RisSetting38 = c.window == Window::Preview ? 3 : 0;
        const QString folder = out.filePath(QStringLiteral("full"));
        const QString file = c.device ? QStringLiteral("/dev/full") : folder + QStringLiteral("/result.pdf");
        const QString told = QStringLiteral("The file %1 could not be written: the disk holding %2 is full")
                                 .arg(file, c.device ? QStringLiteral("/dev") : folder);
        FullDisk full(folder);
        // The workstation's printer, for the direct print: a PDF printer
        // whose file is on the full disk.
        platform::Report::SetPrinterFactory([file] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
            return printer;
        });
        // The file's choice, as the radiologist makes it.
        auto choose = [&] {
            if (viewer)
                dialogs.AnswerPrintToFile(file);
            else
                dialogs.AnswerSaveFile(file);
            if (c.device) dialogs.Answer("/dev/full already exists.", vbYes);
            dialogs.Answer(told);
        };
        QPointer<frmResultEntry> w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        if (c.window == Window::Direct) {
            dialogs.Answer(told);
            ui::Press(w->txtInterpretation, vbKeyF4);
        } else if (viewer) {
            dialogs.OnShow<reports::frmReport>([&](reports::frmReport &report) {
                choose();
                ui::Click(report.cmdPrint);
                EXPECT_TRUE(report.IsLoaded());
                ui::Click(report.cmdClose);
            });
            ui::Press(w->txtInterpretation, vbKeyF4);
        } else {
            ui::Press(w->txtInterpretation, vbKeyF4);
            frmPreview &preview = frmPreview::Default();
            ASSERT_TRUE(preview.Visible());
            dialogs.Answer("Do you want to Print this to PDF?", vbYes);
            choose();
            ui::Click(preview.btnPreview(0));
            EXPECT_TRUE(preview.IsLoaded()) << "closed as if printed";
            preview.Unload();
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        ASSERT_FALSE(dialogs.Messages().empty()) << "nothing was told";
        EXPECT_NE(dialogs.Messages().back().icon, MsgIcon::None);
        EXPECT_EQ(scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"),
                  "V");
        EXPECT_EQ(released("8200002"), "");
        EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200002}%"), "0");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList())
            << "a file bears its name";
        EXPECT_TRUE(QFileInfo::exists("/dev/full") && !QFileInfo("/dev/full").isFile())
            << "a file took the device's place";
        if (w) w->Unload();
    }
}

// The verified result 8200003 shown in the preview or the report window,
// and withdrawn at another workstation before the radiologist prints it
// (perhaps verified anew there by Dr. Reyes): nothing reaches paper,
// nothing is released or logged as released, and the window says why.
TEST_F(ResultPrintingTest, APreviewOrReportWindowOfAResultWithdrawnElsewherePrintsAndReleasesNothing)
{
    app::InstallProgramHooks();
    const QString refusal = "This result was cancelled at another workstation after this window opened it. "
                            "Nothing was printed or released.";
    auto withdrawElsewhere = [&](bool anew) {
        auto other = another();
        other->Execute("Radiology..Radio_DeleteWrongResult '8200003', 'XR', 'H009504', '3002', 'Wrong "
                       "patient''s films'");
        if (anew)
            other->Execute(
                "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode) VALUES ('8200003', "
                "'XR', 'H009504', '003168OPD', 'XR004', '{\\rtf1 Read again: normal lumbosacral "
                "spine.\\par}', GETDATE(), GETDATE(), '3002', 'D002')");
    };
    const struct {
        const char *what;
        bool viewer, anew;
        const char *rows; // tbXRResult rows of 8200003 afterwards
    } cases[] = {
        {"the preview, withdrawn", false, false, "0"},
        {"the preview, withdrawn and verified anew", false, true, "1"},
        {"the report window, withdrawn", true, false, "0"},
        {"the report window, withdrawn and verified anew", true, true, "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the demo's verified result as it stands.
        TearDown();
        SetUp();
        app::InstallProgramHooks();
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                              QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"));
        Prog.RisSetting38 = c.viewer ? 0 : 3;
        QPointer<frmResultEntry> w = open("8200003", "V");
        ASSERT_NE(w, nullptr);
        if (c.viewer) {
            dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
                withdrawElsewhere(c.anew);
                dialogs.Answer(refusal);
                ui::Click(viewer.cmdPrint);
                EXPECT_TRUE(viewer.IsLoaded());
                ui::Click(viewer.cmdClose);
            });
            ui::Click(w->cmdPrint1);
        } else {
            ui::Click(w->cmdPrint1);
            frmPreview &preview = frmPreview::Default();
            ASSERT_TRUE(preview.Visible());
            withdrawElsewhere(c.anew);
            dialogs.Answer(refusal);
            ui::Click(preview.btnPreview(0));
            EXPECT_TRUE(preview.IsLoaded());
            preview.Unload();
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.Messages().back().icon, MsgIcon::Exclamation);
        EXPECT_FALSE(QFile::exists(paper()));
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), c.rows);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003' AND "
                         "ISNULL(isReleased, '') <> ''"),
                  "0");
        EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200003}%"), "0");
        if (w) w->Unload();
    }
}

TEST_F(ResultPrintingTest, AStoredVersionPrintsWithItsSignaturesAndIsNeverReleased)
{
    Prog.RisSetting29 = true; // the physician's signature
    Prog.RisSetting30 = true; // the technologist's
    const QString releasedBefore = released("8200003");
    frmResultEntry *w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    const QString current = w->txtInterpretation->TextRTF();
    ui::Click(w->cmdView);
    w->grdVersions->SetRow(1);
    w->grdVersions->DblClick();
    const QString version = w->SelectedVersion;
    ASSERT_FALSE(version.isEmpty());
    ui::Click(w->cmdPrintVersion);

    ASSERT_EQ(printed.size(), 1);
    const QString page = pdfText(printed.first());
    EXPECT_TRUE(page.contains("LUMBOSACRAL SPINE")) << page.toStdString();
    EXPECT_FALSE(page.contains("Vertebral heights")) << "the current result printed instead of the version";
    // The signature subreports: the radiologist's name and title, the
    // technologist's name over his title.
    EXPECT_TRUE(page.contains("Maria Lopez Santos, M.D.")) << page.toStdString();
    EXPECT_TRUE(page.contains("Kevin O'Brien")) << page.toStdString();
    EXPECT_TRUE(page.contains("Radiologic Technologist")) << page.toStdString();
    EXPECT_EQ(scalar("SELECT VersionNum FROM RADIOLOGY..tbRadioResult WHERE UserID = '3001'"), version);
    // The version is printed, not released as the current result, and the
    // editor keeps the current text.
    EXPECT_EQ(released("8200003"), releasedBefore);
    EXPECT_EQ(logs("RELEASED VERIFIED RESULT{8200003}%"), "0");
    EXPECT_EQ(w->txtInterpretation->TextRTF(), current);
    EXPECT_EQ(w->ResultStatus, "V");
}

TEST_F(ResultPrintingTest, TheTableCheckAtLoadPreviewsAResultWithATableAndSaysWhenThereIsNone)
{
    Prog.ClientSwitch3 = true;
    Prog.RisSetting38 = 0;
    frmResultEntry *withTable = open("8200003", "V");
    ASSERT_NE(withTable, nullptr);
    EXPECT_EQ(Prog.RisSetting38, 3);
    EXPECT_TRUE(frmPreview::Default().Visible());
    frmPreview::Default().Unload();

    dialogs.Answer("No table found in interpretation.");
    frmResultEntry *plain = open("8200002", "Y");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(Prog.RisSetting38, 1);
}

TEST_F(ResultPrintingTest, TheEditorToolsWorkOnTheResultText)
{
    app::InstallProgramHooks(); // the RTF table builder among them
    Prog.RisSetting43 = true;   // Spell Check shown
    Prog.RisSetting44 = true;   // Insert Table shown
    frmResultEntry *w = open("8200001");
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->Tools(), nullptr);

    // Bold on the selected text.
    w->txtInterpretation->SetText("CHEST PA");
    w->txtInterpretation->SetSelStart(0);
    w->txtInterpretation->SetSelLength(8);
    w->tbrFormatting->PressButton(QStringLiteral("Bold"));
    EXPECT_EQ(w->txtInterpretation->SelBold(), std::optional<bool>(true));
    EXPECT_TRUE(w->tbrFormatting->ButtonValue(QStringLiteral("Bold")));

    // Insert Table at the caret.
    w->txtInterpretation->SetSelStart(8);
    w->txtInterpretation->SetSelLength(0);
    dialogs.OnShow<frmTables>([](frmTables &t) {
        t.txtRows->SetText("3");
        ui::Click(t.cmdOkay);
    });
    ui::Click(w->cmdInsert);
    const QString rtf = w->txtInterpretation->TextRTF();
    EXPECT_EQ(rtf.count("\\row"), 3) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\b")) << "the bold heading stays";

    // A coded template by double-click replaces the text.
    for (const char *values :
         {"'C901', 'XR', 'Chest pneumonia', 'XR', '{\\rtf1\\ansi The lungs are clera.\\par}', '0'",
          "'C902', 'XR', 'Chest effusion', 'XR', '{\\rtf1\\ansi Small effusion.\\par}', '0'"})
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadInterpretations (Code, RevenueID, Description, SectionID, "
                 "Interpretation, Normal) VALUES (%1)")
                 .arg(QLatin1String(values)));
    ui::Click(w->cmdCodedTemp);
    ASSERT_TRUE(w->pctInterpretations->Visible());
    int row = -1;
    for (int r = 1; r < w->grdInterpretations->Rows(); ++r)
        for (int c = 0; c < w->grdInterpretations->Cols(); ++c)
            if (w->grdInterpretations->TextMatrix(r, c) == "C901") row = r;
    ASSERT_GT(row, 0);
    w->grdInterpretations->SetRow(row);
    w->grdInterpretations->DblClick();
    EXPECT_FALSE(w->pctInterpretations->Visible());
    EXPECT_TRUE(w->txtInterpretation->Text().startsWith("The lungs are clera."))
        << w->txtInterpretation->Text().toStdString();

    // The spell check walks the text; the misspelt word is changed.
    addToDictionary({"The", "lungs", "are", "clear"});
    ASSERT_TRUE(w->Spellcheck->Visible());
    ui::Click(w->Spellcheck);
    int asked = 0;
    changeClera(asked);
    w->tmrStartSpell->fire();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(w->txtInterpretation->Text().startsWith("The lungs are clear."))
        << w->txtInterpretation->Text().toStdString();
    EXPECT_TRUE(w->Spellcheck->Enabled());
}

// Closing the result window while the spell check walks its text: the walk
// stops with the window (nothing more is looked up, no word is asked about,
// nothing is saved) and the next window's spell check runs as usual.
TEST_F(ResultPrintingTest, ClosingTheWindowStopsItsSpellCheck)
{
    Prog.RisSetting43 = true; // Spell Check shown
    addToDictionary({"Resolving", "right", "lower", "lobe", "pneumonia", "The", "lungs", "are", "clear"});
    const QString stored = storedText("8200002");
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    // Misspelt near the end: a walk that went on past the close would ask.
    w->txtInterpretation->SetText(
        "Resolving right lower lobe pneumonia. Resolving right lower lobe pneumonai.");
    ui::Click(w->Spellcheck);
    // The radiologist closes the window between two words, and the event
    // loop frees its controls.
    QTimer::singleShot(0, [w] {
        ui::Click(w->cmdClose);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    w->tmrStartSpell->fire();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(w.isNull() || !w->IsLoaded());
    EXPECT_FALSE(resultprint::SpellWalkRunning());
    EXPECT_TRUE(dialogs.ShownModal().isEmpty()) << dialogs.ShownModal().join(", ").toStdString();
    EXPECT_EQ(storedText("8200002"), stored);

    QPointer<frmResultEntry> next = open("8200001");
    ASSERT_NE(next, nullptr);
    next->txtInterpretation->SetText("The lungs are clera.");
    ui::Click(next->Spellcheck);
    int asked = 0;
    changeClera(asked);
    next->tmrStartSpell->fire();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(next->txtInterpretation->Text(), "The lungs are clear.");
    EXPECT_TRUE(next->Spellcheck->Enabled());
}

} // namespace
