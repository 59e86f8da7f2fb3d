#include "support/forms_fixture.h"

#include "platform/dialogs/dialogs.h"

#include <gtest/gtest-spi.h>

using namespace platform;

namespace {

class Dialogs : public FormsTest {};

TEST_F(Dialogs, MessagesAreRecordedAndAnsweredInOrder)
{
    dialogs.Answer("Save changes?", vbNo).Answer("", vbOK);

    EXPECT_EQ(MsgBox("Save changes?", vbYesNo + vbQuestion + vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("Saved.", vbInformation, "Message"), vbOK);

    ASSERT_EQ(dialogs.Messages().size(), 2u);
    const Message &first = dialogs.Messages()[0];
    EXPECT_EQ(first.title, "Ruzivodaru Rozadev Azariz");
    EXPECT_EQ(first.buttons, MsgButtons::YesNo);
    EXPECT_EQ(first.icon, MsgIcon::Question);
    EXPECT_EQ(first.defaultAnswer(), vbNo);
    EXPECT_EQ(dialogs.Messages()[1].title, "Message");
    EXPECT_EQ(dialogs.Messages()[1].icon, MsgIcon::Information);
}

TEST_F(Dialogs, StylesDecodeIntoButtonsIconAndDefault)
{
    // Esc leaves a box the way that goes no further.
    struct Case {
        int style;
        MsgButtons buttons;
        MsgIcon icon;
        int defaultAnswer;
        int escapeAnswer;
    } cases[] = {
        {vbOKOnly, MsgButtons::OKOnly, MsgIcon::None, vbOK, vbOK},
        {vbOKCancel + vbCritical, MsgButtons::OKCancel, MsgIcon::Critical, vbOK, vbCancel},
        {vbYesNoCancel + vbExclamation + vbDefaultButton3, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
         vbCancel, vbCancel},
        {vbYesNo + vbQuestion, MsgButtons::YesNo, MsgIcon::Question, vbYes, vbNo},
        {vbRetryCancel, MsgButtons::RetryCancel, MsgIcon::None, vbRetry, vbCancel},
        {vbRetryCancel + vbDefaultButton2, MsgButtons::RetryCancel, MsgIcon::None, vbCancel, vbCancel},
        {vbAbortRetryIgnore + vbInformation + vbDefaultButton2, MsgButtons::AbortRetryIgnore,
         MsgIcon::Information, vbRetry, vbAbort},
        {vbOKOnly + vbDefaultButton3, MsgButtons::OKOnly, MsgIcon::None, vbOK, vbOK}, // no third button
    };
    for (const Case &c : cases) {
        const Message m = Message::fromStyle("x", c.style, "");
        EXPECT_EQ(m.buttons, c.buttons) << c.style;
        EXPECT_EQ(m.icon, c.icon) << c.style;
        EXPECT_EQ(m.defaultAnswer(), c.defaultAnswer) << c.style;
        EXPECT_EQ(m.escapeAnswer(), c.escapeAnswer) << c.style;
    }
}

TEST_F(Dialogs, UnexpectedOrMismatchedMessagesFailTheTest)
{
    EXPECT_NONFATAL_FAILURE(MsgBox("Surprise"), "Unexpected message box: \"Surprise\"");

    dialogs.Answer("Delete the request?", vbYes);
    EXPECT_NONFATAL_FAILURE(MsgBox("Print the slip?", vbYesNo),
                            "waits for a message box \"Delete the request?\"");
    // the entry is still waiting: use it
    EXPECT_EQ(MsgBox("Delete the request?", vbYesNo), vbYes);
    dialogs.Answer("", vbYes);
    EXPECT_NONFATAL_FAILURE(MsgBox("Done.", vbOKOnly), "is not a button");

    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs inner;
            inner.Answer("never asked");
        },
        "never came");
}

// A box the script did not expect fails the test at once, naming what it
// said, and is left as Esc leaves it, not with its default button: a
// question that asks again on Retry (the look for a lost save's end), Yes
// or OK is asked once, not for ever.
TEST_F(Dialogs, AnUnexpectedBoxFailsTheTestNamingItAndIsLeftAsEscLeavesIt)
{
    const struct {
        const char *buttons;
        int style;
        int left;
    } boxes[] = {
        {"Retry/Cancel", vbRetryCancel + vbCritical, vbCancel},
        {"Abort/Retry/Ignore", vbAbortRetryIgnore + vbDefaultButton2, vbAbort},
        {"Yes/No", vbYesNo + vbQuestion, vbNo},
        {"Yes/No/Cancel", vbYesNoCancel, vbCancel},
        {"OK/Cancel", vbOKCancel, vbCancel},
        {"OK", vbOKOnly, vbOK},
    };
    for (const auto &box : boxes) {
        SCOPED_TRACE(box.buttons);
        int answer = 0;
        EXPECT_NONFATAL_FAILURE(answer = MsgBox("Look again?", box.style),
                                "Unexpected message box: \"Look again?\"");
        EXPECT_EQ(answer, box.left);
    }
    // Asked again for as long as the answer is Retry: asked once.
    int asked = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            while (++asked < 5 && MsgBox("The server cannot tell yet.", vbRetryCancel) == vbRetry) {
            }
        },
        "Unexpected message box: \"The server cannot tell yet.\"");
    EXPECT_EQ(asked, 1);
    // Before a box the script waits for, too; the entry waits on.
    dialogs.Answer("Delete the request?", vbYes);
    int tried = 0;
    EXPECT_NONFATAL_FAILURE(tried = MsgBox("Try again?", vbRetryCancel),
                            "waits for a message box \"Delete the request?\"");
    EXPECT_EQ(tried, vbCancel);
    EXPECT_EQ(MsgBox("Delete the request?", vbYesNo), vbYes);
}

TEST_F(Dialogs, InputBoxGivesTheTypedTextOrEmptyOnCancel)
{
    dialogs.AnswerInput("Amount", QString("150.00")).AnswerInput("Reason", std::nullopt);
    EXPECT_EQ(InputBox("Amount to pay:"), "150.00");
    EXPECT_EQ(InputBox("Reason:", "Cancel request", "none"), "");
    EXPECT_EQ(dialogs.Messages()[0].title, "Ruzivodaru Rozadev Azariz");
    EXPECT_EQ(dialogs.Messages()[1].title, "Cancel request");
}

TEST_F(Dialogs, FileFiltersInQtForm)
{
    EXPECT_EQ(QtFileFilter("Reports (*.rpt)|*.rpt|All files (*.*)|*.*"), "Reports (*.rpt);;All files (*.*)");
    EXPECT_EQ(QtFileFilter("Pictures|*.bmp;*.jpg"), "Pictures (*.bmp *.jpg)");
}

} // namespace
