// The rich-text box as a control of a window, as result entry uses it: twips
// geometry, tab order, Validate, the change and selection hooks, keys with the
// window's key preview, the mouse, and the window's default instance.
#include "platform/forms/forms.h"
#include "support/forms_fixture.h"

#include <QApplication>
#include <QMouseEvent>

using namespace platform;

namespace {

// Drives a small window through the ui helpers and checks how a rich-text box behaves as one of
// its controls. The form keeps what its hooks report: Change and SelChange append to Events, the
// default button's Click counts in Saves, and F2 in the preview copies the box's text to
// Previewed. Design assigns the hooks after it sets the text, so a newly opened window starts with
// an empty Events. Tests add their own hooks to the box, drive it and compare the records.
class frmNotes : public Form {
    RAD_FORM(frmNotes)
public:
    RAD_CONTROL(TextBox, txtTitle);
    RAD_CONTROL(RichTextBox, rtfBody);
    RAD_CONTROL(TextBox, txtSigned);
    RAD_CONTROL(CommandButton, cmdSave);

    QStringList Events;
    int Saves = 0;
    QString Previewed;

protected:
    void Design() override
    {
        SetCaption("Notes");
        Move(0, 0, 9000, 6000);
        txtTitle->Move(120, 120, 6000, 315);
        rtfBody->Move(120, 600, 7500, 3000);
        txtSigned->Move(120, 3720, 6000, 315);
        cmdSave->Move(7800, 120, 1000, 375);
        cmdSave->SetCaption("&Save");
        cmdSave->SetDefault(true);
        // Tab order unlike the creation order.
        txtSigned->SetTabIndex(0);
        txtTitle->SetTabIndex(1);
        // Index 2 puts the box between txtTitle (1) and cmdSave (3); by creation order Tab would
        // lead from it to txtSigned instead.
        rtfBody->SetTabIndex(2);
        cmdSave->SetTabIndex(3);
        rtfBody->SetTextRTF(R"({\rtf1 designed\par})"); // raises nothing
        rtfBody->Change = [this] { Events << "change"; };
        rtfBody->SelChange = [this] { Events << "selchange"; };
        cmdSave->Click = [this] { ++Saves; };
    }
    // Needs SetKeyPreview(true) to see the box's keys. KeyCode is a reference, and zeroing it
    // keeps F2 from the box's own KeyDown.
    void Form_KeyDown(int &KeyCode, int) override
    {
        if (KeyCode == vbKeyF2) {
            Previewed = rtfBody->Text();
            KeyCode = 0;
        }
    }
};

class RichTextBoxControl : public FormsTest {};

TEST_F(RichTextBoxControl, IsPlacedInTwipsAndTakesItsTurnInTheTabOrder)
{
    frmNotes &w = ui::Open<frmNotes>();
    EXPECT_EQ(w.rtfBody->Left(), 120);
    EXPECT_EQ(w.rtfBody->Top(), 600);
    EXPECT_EQ(w.rtfBody->Width(), 7500);
    EXPECT_EQ(w.rtfBody->Height(), 3000);
    EXPECT_EQ(w.rtfBody->Name(), "rtfBody");
    EXPECT_TRUE(w.Events.isEmpty()) << "the text set in Design raised nothing";

    ui::Focus(w.txtTitle);
    ui::PressQt(w.txtTitle, Qt::Key_Tab);
    EXPECT_EQ(w.ActiveControl(), w.rtfBody.get());
    // Tab leaves the box for the next control; Ctrl+Tab types a tab.
    ui::PressQt(w.rtfBody, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w.ActiveControl(), w.rtfBody.get());
    EXPECT_TRUE(w.rtfBody->Text().startsWith('\t')) << w.rtfBody->Text().toStdString();
    ui::PressQt(w.rtfBody, Qt::Key_Tab);
    EXPECT_EQ(w.ActiveControl(), w.cmdSave.get());
}

TEST_F(RichTextBoxControl, TypingRaisesChangeSelChangeAndTheKeyHooks)
{
    frmNotes &w = ui::Open<frmNotes>();
    w.SetKeyPreview(true);
    QList<int> keyDowns;
    w.rtfBody->KeyDown = [&](int &KeyCode, int Shift) {
        // Packs key and Shift into one number, so B with Shift gives vbKeyB * 10 + 1. It is
        // recorded before Delete is zeroed, so a dropped key still leaves its entry.
        keyDowns << KeyCode * 10 + Shift;
        if (KeyCode == vbKeyDelete) KeyCode = 0;
    };
    // Zero swallows the character, and subtracting 32 turns 'a' (97) into 'A' (65). A typed B lies
    // outside the range and passes unchanged, so "axB" arrives as "AB".
    w.rtfBody->KeyPress = [&](int &KeyAscii) {
        if (KeyAscii == 'x')
            KeyAscii = 0;
        else if (KeyAscii >= 'a' && KeyAscii <= 'z')
            KeyAscii -= 32;
    };
    w.rtfBody->SetText(QString());
    // Cleared after SetText, because setting text by code raises Change as well and would spoil
    // the count below.
    w.Events.clear();

    ui::Type(w.rtfBody, "axB");
    EXPECT_EQ(w.rtfBody->Text(), "AB");
    EXPECT_EQ(keyDowns.value(0), vbKeyA * 10);
    // Index 2, because the x at index 1 still raised KeyDown; it was only dropped later, in
    // KeyPress.
    EXPECT_EQ(keyDowns.value(2), (vbKeyA + 1) * 10 + 1); // B with Shift
    EXPECT_EQ(w.Events.count("change"), 2);
    EXPECT_GE(w.Events.count("selchange"), 2);

    // With the caret at the start Delete has a character to remove; at the end the unchanged text
    // would prove nothing.
    ui::Press(w.rtfBody, vbKeyHome);
    ui::Press(w.rtfBody, vbKeyDelete);
    EXPECT_EQ(w.rtfBody->Text(), "AB") << "Delete was dropped in KeyDown";

    // Enter is the box's: a new paragraph, not the default button.
    ui::Press(w.rtfBody, vbKeyEnd);
    ui::Press(w.rtfBody, vbKeyReturn);
    EXPECT_EQ(w.rtfBody->Text(), "AB\n");
    EXPECT_EQ(w.Saves, 0);

    // The window's key preview sees the box's keys first.
    ui::Press(w.rtfBody, vbKeyF2);
    EXPECT_EQ(w.Previewed, "AB\n");
    EXPECT_EQ(keyDowns.count(vbKeyF2 * 10), 0);

    w.rtfBody->SetLocked(true);
    ui::Type(w.rtfBody, "c");
    EXPECT_EQ(w.rtfBody->Text(), "AB\n") << "a locked box takes no typing";

    // Text set by code raises Change, as in the other boxes.
    w.Events.clear();
    w.rtfBody->SetTextRTF(R"({\rtf1 \b Impression\b0 : normal.\par})");
    EXPECT_TRUE(w.Events.contains("change"));
}

TEST_F(RichTextBoxControl, ValidateCancelKeepsTheFocusInTheBox)
{
    frmNotes &w = ui::Open<frmNotes>();
    QStringList events;
    w.rtfBody->Validate = [&](bool &Cancel) {
        events << "validate";
        // Refuses to let the focus go while the text is blank.
        Cancel = w.rtfBody->Text().trimmed().isEmpty();
    };
    w.rtfBody->LostFocus = [&] { events << "lost"; };
    // Design left "designed" in the box, which would pass Validate at once.
    w.rtfBody->SetText(QString());
    ui::Focus(w.rtfBody);
    ui::Focus(w.txtSigned);
    // Polled, so a focus return that completes after ui::Focus still counts.
    EXPECT_TRUE(ui::WaitFor([&] { return w.ActiveControl() == w.rtfBody.get(); }));
    ui::Type(w.rtfBody, "Normal study.");
    ui::Focus(w.txtSigned);
    // The first attempt stops at Validate without LostFocus; the second passes Validate and only
    // then loses the focus.
    EXPECT_EQ(events, (QStringList{"validate", "validate", "lost"}));
    // A TextBox is reported by its inner editor, whereas the rich-text box is reported as itself.
    EXPECT_EQ(w.ActiveControl(), w.txtSigned->editor());
}

TEST_F(RichTextBoxControl, MouseEventsInTwipsAndClicks)
{
    frmNotes &w = ui::Open<frmNotes>();
    // Starting at -1 lets the expected 0 for no button prove that MouseMove ran.
    int clicks = 0, doubleClicks = 0, buttons = -1;
    double x = -1, y = -1;
    w.rtfBody->Click = [&] { ++clicks; };
    w.rtfBody->DblClick = [&] { ++doubleClicks; };
    w.rtfBody->MouseMove = [&](int Button, int, double X, double Y) {
        buttons = Button;
        x = X;
        y = Y;
    };
    QWidget *viewport = w.rtfBody->viewport();
    // The event goes to the viewport in its own coordinates, but the hook counts from the
    // control's corner, so the viewport's offset is added before converting to twips.
    const QPoint at = viewport->mapTo(w.rtfBody.get(), QPoint(20, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), viewport->mapToGlobal(QPoint(20, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(buttons, 0);
    EXPECT_DOUBLE_EQ(x, PixelsToTwips(at.x())) << "from the control's corner";
    EXPECT_DOUBLE_EQ(y, PixelsToTwips(at.y()));

    ui::Click(w.rtfBody);
    EXPECT_EQ(clicks, 1);
    ui::DoubleClick(w.rtfBody);
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(RichTextBoxControl, TheDefaultInstanceLoadsWhenTheBoxIsTouched)
{
    // Must be asked first, since the next statement loads the window by reaching for its control.
    EXPECT_FALSE(frmNotes::Default().IsLoaded());
    frmNotes::Default().rtfBody->SetTextRTF(R"({\rtf1 Findings: \i none\i0 .\par})");
    EXPECT_TRUE(frmNotes::Default().IsLoaded());
    EXPECT_EQ(frmNotes::Default().rtfBody->Text(), "Findings: none.\n");
    frmNotes::Default().rtfBody->SetBackColor(0xC0FFFF);
    EXPECT_EQ(frmNotes::Default().rtfBody->BackColor(), 0xC0FFFF);
    // The colour number holds red in its lowest byte: 0xC0FFFF is blue C0, green FF, red FF.
    EXPECT_EQ(frmNotes::Default().rtfBody->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xC0));
    frmNotes::Default().Unload();
    EXPECT_FALSE(frmNotes::Default().rtfBody.Exists());
}

} // namespace
