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
    struct Case {
        int style;
        MsgButtons buttons;
        MsgIcon icon;
        int defaultAnswer;
    } cases[] = {
        {vbOKOnly, MsgButtons::OKOnly, MsgIcon::None, vbOK},
        {vbOKCancel + vbCritical, MsgButtons::OKCancel, MsgIcon::Critical, vbOK},
        {vbYesNoCancel + vbExclamation + vbDefaultButton3, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
         vbCancel},
        {vbRetryCancel + vbDefaultButton2, MsgButtons::RetryCancel, MsgIcon::None, vbCancel},
        {vbAbortRetryIgnore + vbInformation, MsgButtons::AbortRetryIgnore, MsgIcon::Information, vbAbort},
        {vbOKOnly + vbDefaultButton3, MsgButtons::OKOnly, MsgIcon::None, vbOK}, // no third button
    };
    for (const Case &c : cases) {
        const Message m = Message::fromStyle("x", c.style, "");
        EXPECT_EQ(m.buttons, c.buttons) << c.style;
        EXPECT_EQ(m.icon, c.icon) << c.style;
        EXPECT_EQ(m.defaultAnswer(), c.defaultAnswer) << c.style;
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
