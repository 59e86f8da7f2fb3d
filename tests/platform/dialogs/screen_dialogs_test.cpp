// The on-screen dialogs, driven by a timer as a user would answer them.
#include "support/forms_fixture.h"
#include "support/test_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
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
