// The on-screen dialogs, driven by a timer as a user would answer them.
#include "platform/printer/printer.h"

#include "support/documents_folder.h"
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

using namespace platform;

namespace {

class ScreenDialogsTest : public FormsTest {
protected:
    void SetUp() override { previous_ = InstallDialogs(&screen_); }
    void TearDown() override
    {
        InstallDialogs(previous_);
        FormsTest::TearDown();
    }

    // Runs `user` on the modal dialog once it is up.
    static void whenModal(std::function<void(QWidget *)> user)
    {
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, user] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                timer->stop();
                timer->deleteLater();
                user(w);
            }
        });
        timer->start(5);
    }

    ScreenDialogs screen_;
    platform::Dialogs *previous_ = nullptr;
};

TEST_F(ScreenDialogsTest, MessageBoxAnswersTheClickedButton)
{
    QString title, text;
    whenModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(MsgBox("Cancel the request?", vbYesNo + vbQuestion + vbDefaultButton2), vbYes);
    EXPECT_EQ(title, kAppTitle);
    EXPECT_EQ(text, "Cancel the request?");
}

// The progress of a long piece of work shows itself once the work has
// taken a moment, saying what it is and how far it has come; its Cancel,
// clicked between two steps, stops the work at the next.
TEST_F(ScreenDialogsTest, ProgressShowsItselfAndItsCancelStopsTheWork)
{
    std::unique_ptr<ProgressShown> progress = CurrentDialogs().ShowProgress("Printing Logbook Report...");
    QProgressDialog *shown = nullptr;
    int steps = 0;
    for (; steps < 2000 && !shown; ++steps) {
        ASSERT_TRUE(progress->Step(steps, 2000));
        QThread::msleep(1);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible()) shown = d;
    }
    ASSERT_NE(shown, nullptr) << "no progress was shown";
    EXPECT_EQ(shown->labelText(), "Printing Logbook Report...");
    EXPECT_EQ(shown->windowTitle(), kAppTitle);
    EXPECT_EQ(shown->maximum(), 2000);
    EXPECT_EQ(shown->value(), steps - 1);
    QPushButton *cancel = shown->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    cancel->click();
    EXPECT_FALSE(progress->Step(steps, 2000));
    progress.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog *>(w)) << "the progress outlives the work";
}

TEST_F(ScreenDialogsTest, InputBoxCancelGivesEmptyText)
{
    whenModal([](QWidget *w) { qobject_cast<QInputDialog *>(w)->reject(); });
    EXPECT_EQ(InputBox("Reason:", "", "default"), "");
    whenModal([](QWidget *w) {
        auto *d = qobject_cast<QInputDialog *>(w);
        d->setTextValue("typed");
        d->accept();
    });
    EXPECT_EQ(InputBox("Reason:"), "typed");
}

TEST_F(ScreenDialogsTest, ModalShowReturnsWhenTheWindowUnloadsAndTimersRun)
{
    frmAsk &w = frmAsk::Default();
    w.tmrBlink->SetInterval(5);
    whenModal([&](QWidget *shown) {
        EXPECT_EQ(shown, &w);
        ASSERT_TRUE(ui::WaitFor([&] { return w.Ticks >= 2; }));
        w.txtAnswer->SetText("ok");
        w.cmdOK->click();
    });
    w.Show(vbModal);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_TRUE(w.OKProceed);
    EXPECT_EQ(w.Typed, "ok");
    EXPECT_EQ(w.windowModality(), Qt::NonModal);
}

} // namespace

// Print to a file: the dialog proposes the document's name and the day in
// the documents folder, not "print.pdf" in the working folder; a file
// there already is replaced after Qt's own question, and not asked about a
// second time.
TEST_F(ScreenDialogsTest, ThePrintDialogProposesTheDocumentAndAsksOnceBeforeReplacing)
{
    DocumentsFolder documents;
    const QString file =
        documents.file("Charge Slip C8201X " + QDate::currentDate().toString("yyyy-MM-dd") + ".pdf");
    {
        QFile earlier(file);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }
    QPrinter printer;
    printer.setDocName("Charge Slip C8201X");
    QString proposed;
    QStringList asked;
    whenModal([&](QWidget *w) {
        auto *dialog = qobject_cast<QPrintDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>("filename");
        ASSERT_NE(name, nullptr);
        proposed = name->text();
        // Qt's question about the file there, answered Yes.
        whenModal([&](QWidget *box) {
            auto *question = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(question, nullptr);
            asked << question->text();
            question->button(QMessageBox::Yes)->click();
        });
        // The user's Print button.
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_TRUE(CurrentDialogs().ChoosePrinter(printer));
    EXPECT_EQ(proposed, file);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_EQ(asked.size(), 1);
    // No second question: one would be answered No.
    QStringList again;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&again] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            again << box->text();
            box->button(QMessageBox::No)->click();
        }
    });
    answer.start(5);
    EXPECT_TRUE(MayReplaceFile(file));
    answer.stop();
    EXPECT_EQ(again, QStringList());
}

// Qt's save dialog as the user works it: a name typed and a type chosen
// from the list. The file answered is of the type chosen; an extension
// typed that the dialog offers wins.
TEST_F(ScreenDialogsTest, TheSaveDialogsTypeChosenGivesTheFile)
{
    QTemporaryDir folder;
    FileDialogRequest request;
    request.title = QStringLiteral("Export");
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf|Excel workbook (*.xlsx)|*.xlsx");
    request.defaultExt = QStringLiteral("pdf");
    request.initialDir = folder.path();
    const struct {
        const char *typed, *type, *file;
    } cases[] = {
        {"census2", "Excel workbook (*.xlsx)", "census2.xlsx"},
        {"census3", "PDF (*.pdf)", "census3.pdf"},
        {"census4.pdf", "Excel workbook (*.xlsx)", "census4.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        whenModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter(QString::fromLatin1(c.type));
            dialog->selectFile(folder.filePath(QString::fromLatin1(c.typed)));
            // The user's Save button.
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            buttons->button(QDialogButtonBox::Save)->click();
        });
        EXPECT_EQ(CurrentDialogs().SaveFile(request), folder.filePath(QString::fromLatin1(c.file)));
    }
}
