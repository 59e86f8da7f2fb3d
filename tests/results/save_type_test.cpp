// Every save dialog of the program writes a file of the type the user chose
// there: the type chosen gives the extension and the format, whatever the
// caller's default extension is; an extension the user typed wins where the
// dialog offers it (or offers any file); "All Files" keeps the default.
// Worked on the result 8200002 as a radiologist does: the result text saved
// as a file, the report window's export (its viewer's Export and "Export to
// Excel"), and the preview's print to a PDF file; and the common dialog
// control, which names the file and writes none.

#include "result_entry_fixture.h"

#include "app/hooks.h"
#include "platform/forms/commoncontrols.h"
#include "reports/frmreport.h"
#include "resultprint/frmpreview.h"
#include "support/ui.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>

using common::Prog;
using namespace platform;
using resultprint::frmPreview;

namespace {

class SaveTypeTest : public ResultEntryTest {
protected:
    // What a file holds, read by its first bytes.
    static QString kindOf(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("no file");
        const QByteArray head = f.read(5);
        if (head.startsWith("%PDF")) return QStringLiteral("PDF");
        if (head.startsWith("PK")) return QStringLiteral("workbook");
        if (head.startsWith("{\\rtf")) return QStringLiteral("rich text");
        return QStringLiteral("text");
    }
};

enum class Caller { SaveAs, ViewerExport, ExportToExcel, PrintToPdf };

TEST_F(SaveTypeTest, EveryCallerOfTheSaveDialogWritesTheTypeTheUserChose)
{
    const struct {
        const char *what;
        Caller caller;
        const char *typed, *type; // type: "" leaves the one the dialog opens on
        const char *file, *kind;
    } cases[] = {
        {"Save As, rich text as it opens", Caller::SaveAs, "reading", "", "reading.rtf", "rich text"},
        {"Save As, text chosen", Caller::SaveAs, "reading2", "Text Files(*.txt)", "reading2.txt", "text"},
        {"Save As, any file keeps the default", Caller::SaveAs, "reading3", "All Files(*.*)", "reading3.rtf",
         "rich text"},
        {"Save As, the extension typed wins", Caller::SaveAs, "reading4.txt", "Rich Text Documents(*.rtf)",
         "reading4.txt", "text"},
        {"the viewer's Export, the workbook chosen", Caller::ViewerExport, "census2",
         "Excel workbook (*.xlsx)", "census2.xlsx", "workbook"},
        {"the viewer's Export, PDF chosen", Caller::ViewerExport, "census3", "PDF (*.pdf)", "census3.pdf",
         "PDF"},
        {"the viewer's Export, the extension typed wins", Caller::ViewerExport, "census4.pdf",
         "Excel workbook (*.xlsx)", "census4.pdf", "PDF"},
        {"the viewer's Export, a dot in the name is no extension", Caller::ViewerExport, "Dr.Cruz",
         "Excel workbook (*.xlsx)", "Dr.Cruz.xlsx", "workbook"},
        {"Export to Excel", Caller::ExportToExcel, "census5", "", "census5.xls", "workbook"},
        {"Export to Excel, another extension typed", Caller::ExportToExcel, "census6.pdf", "",
         "census6.pdf.xls", "workbook"},
        {"the preview's print to a PDF file", Caller::PrintToPdf, "result", "", "result.pdf", "PDF"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        app::InstallProgramHooks(); // the report window among them
        // A folder of the case's own: the one file it writes.
        QTemporaryDir folder(out.filePath(QStringLiteral("case-XXXXXX")));
        const QString typed = folder.filePath(QString::fromLatin1(c.typed));
        const auto answer = [&] {
            if (*c.type)
                dialogs.AnswerSaveFile(typed, QString::fromLatin1(c.type));
            else
                dialogs.AnswerSaveFile(typed);
        };
        Prog.RisSetting38 = c.caller == Caller::PrintToPdf ? 3 : 0;
        SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                    QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"));
        Prog.ReportExportEnabled = c.caller == Caller::ExportToExcel;
        QPointer<frmResultEntry> w = open("8200002", "Y");
        ASSERT_NE(w, nullptr);
        switch (c.caller) {
        case Caller::SaveAs:
            answer();
            ui::Click(w->mnuSaveas);
            break;
        case Caller::ViewerExport:
        case Caller::ExportToExcel:
            dialogs.OnShow<reports::frmReport>([&](reports::frmReport &report) {
                answer();
                if (c.caller == Caller::ExportToExcel) {
                    ui::Click(report.cmdExport);
                } else {
                    bool triggered = false;
                    for (QAction *a : report.crvReport->findChild<QToolBar *>()->actions())
                        if (a->text() == QLatin1String("Export")) {
                            a->trigger();
                            triggered = true;
                        }
                    EXPECT_TRUE(triggered);
                }
                ui::Click(report.cmdClose);
            });
            ui::Press(w->txtInterpretation, vbKeyF4);
            break;
        case Caller::PrintToPdf: {
            ui::Press(w->txtInterpretation, vbKeyF4);
            frmPreview &preview = frmPreview::Default();
            ASSERT_TRUE(preview.Visible());
            dialogs.Answer("Do you want to Print this to PDF?", vbYes);
            answer();
            ui::Click(preview.btnPreview(0));
            break;
        }
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.file)});
        EXPECT_EQ(kindOf(folder.filePath(QString::fromLatin1(c.file))), QString::fromLatin1(c.kind));
        if (w) w->Unload();
    }
    Prog.ReportExportEnabled = false;

    // The common dialog control names the file of the type chosen.
    CommonDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("Rich Text (*.rtf)|*.rtf|All Files (*.*)|*.*");
    dialog.DefaultExt = QStringLiteral("rtf");
    const struct {
        const char *typed, *type, *named;
    } named[] = {
        {"notes", "All Files (*.*)", "notes.rtf"},
        {"notes.doc", "Rich Text (*.rtf)", "notes.doc"},
        {"notes", "Rich Text (*.rtf)", "notes.rtf"},
    };
    for (const auto &n : named) {
        dialogs.AnswerSaveFile(out.filePath(QString::fromLatin1(n.typed)), QString::fromLatin1(n.type));
        ASSERT_TRUE(dialog.ShowSave());
        EXPECT_EQ(dialog.FileName, out.filePath(QString::fromLatin1(n.named)));
    }
}

} // namespace
