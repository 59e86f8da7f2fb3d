/*
 * Three small windows that share no data. The first lays out the rows of helpRows as labels on two
 * tabs, one for the main screen and one for result entry. The second shows a picture drawn in code
 * until its timer fires once. The third lays out address fields and turns away separators typed
 * into them.
 */
#include "app/frmhelp.h"

#include "common/color_scheme.h"
#include "common/state.h"
#include "platform/forms/keys.h"

#include <QPainter>
#include <QTabBar>

namespace {

// One row serves both tabs. A null key means that the tabs use different keys, which Design then
// supplies.
struct HelpRow {
    const char *key;
    const char *mainScreen;
    const char *resultEntry;
};

// Shown from top to bottom in this order. The twelfth row starts at 240 + 11 * 380 = 4420 and ends
// at 4720, inside the frame's height of 4860; a thirteenth would end at 5100 and need a taller
// frame or closer rows.
constexpr HelpRow helpRows[] = {
    {"F1", "View Shortcut Keys", "View Shortcut Keys"},
    {"F2", "Pharmacy Request Entry", "Direct Print / Verify"},
    {"F3", "CSS Request Entry", "Save / Verify"},
    {"F4", "In- Patient Request Entry", "Print / Verify"},
    {"F5", "Out - Patient Request Entry", "Save Only"},
    {"F6", "Assessment Entry", "Save / Print"},
    {"F7", "Pending Request", "View Previous Result"},
    {"F8", "Request Cancellation", "Coded Interpretation"},
    {"F9", "Request Status", "View Remarks"},
    {"F11", "Result Entry", "To Enlarge Result Entry"},
    {"F12", "Result Inquiry/ Retrieval", "Show the list of Patients"},
    {nullptr, "Patient's Ledger", "Result Verification"},
};

} // namespace

void frmHelp::Design()
{
    SetCaption(QStringLiteral("Shortcut Keys"));
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(1);
    // Esc closes the window whether it or its tabs have the focus.
    SetKeyPreview(true);
    Move(0, 0, 6600, 6900);
    SetBackColor(0xC0FFFF);

    Shape2->Move(120, 120, 6240, 6240);
    Shape2->SetBackStyle(1);
    Shape2->SetShapeBackColor(0xC0FFFF);
    Label6->SetCaption(QStringLiteral("Result Entry"));
    Label6->Move(240, 240, 6000, 360);
    Label6->SetFontSize(12);
    Label6->SetFontBold(true);
    Label6->SetAlignment(platform::vbCenter);

    SSTab1->Move(240, 720, 6000, 5520);
    // The tabs must exist before the loop below asks for their pages.
    SSTab1->SetTabs(2);
    SSTab1->SetTabCaption(0, QStringLiteral("Main Screen"));
    SSTab1->SetTabCaption(1, QStringLiteral("Result Entry/Retrieval"));
    // The tab control itself takes the keys, so that its key event sees Esc.
    if (auto *bar = SSTab1->findChild<QTabBar *>()) bar->setFocusPolicy(Qt::NoFocus);
    // A focus proxy would pass the focus on to another widget, so it is removed before the control
    // takes the focus itself.
    SSTab1->setFocusProxy(nullptr);
    SSTab1->setFocusPolicy(Qt::StrongFocus);
    SSTab1->KeyDown = [this](int &KeyCode, int Shift) {
        // With key preview on, the form may already have handled this Esc and unloaded; then
        // nothing is left to do.
        if (IsLoaded()) Form_KeyDown(KeyCode, Shift);
    };

    for (int tab = 0; tab < 2; ++tab) {
        Frame1(tab)->SetContainer(SSTab1->Page(tab));
        Frame1(tab)->Move(120, 120, 5640, 4860);
        Frame1(tab)->SetCaption(QString());
        auto &labels = tab == 0 ? lblMain : lblResult;
        int row = 0;
        for (const HelpRow &help : helpRows) {
            const QString key = help.key ? QString::fromLatin1(help.key)
                                         : QString::fromLatin1(tab == 0 ? "Ctrl + L" : "Ctrl + V");
            const QString texts[] = {key, QStringLiteral("="),
                                     QString::fromLatin1(tab == 0 ? help.mainScreen : help.resultEntry)};
            const double lefts[] = {120, 1200, 1500};
            const double widths[] = {1000, 240, 3960};
            for (int column = 0; column < 3; ++column) {
                // Three labels to a row, counted through the whole tab: row 2, column 1 is label
                // 7, at top 240 + 2 * 380 = 1000.
                platform::Label *label = labels(row * 3 + column);
                // Set before Move, because the positions are meant within the frame.
                label->SetContainer(Frame1(tab));
                label->SetCaption(texts[column]);
                label->Move(lefts[column], 240 + row * 380, widths[column], 300);
                // Otherwise an ampersand in a text would be taken as a shortcut mark and not
                // shown.
                label->UseMnemonic = false;
                label->SetVisible(true);
            }
            ++row;
        }
    }
}

void frmHelp::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
}

void frmHelp::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == platform::vbKeyEscape) Unload();
}

void frmShow::Design()
{
    SetBorderStyle(0);
    SetStartUpPosition(2);
    Move(0, 0, 4800, 3000);
    // Same proportions as the window, 4800 by 3000 being 15 times 320 by 200, so stretching does
    // not distort the circles.
    QPixmap picture(320, 200);
    picture.fill(QColor(0xF4, 0xF6, 0xF8));
    {
        // The inner block ends the painter before the picture is handed on; a pixmap should not be
        // copied while it is being painted.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x4A, 0x6F, 0x8F), 3));
        p.drawEllipse(QPoint(160, 100), 60, 60);
        p.drawEllipse(QPoint(160, 100), 30, 30);
    }
    imgPicture->Move(0, 0, 4800, 3000);
    imgPicture->SetStretch(true);
    imgPicture->SetPicture(picture);
    // Kept off until Form_Load, so the interval runs from the showing and not from the building of
    // the form.
    Timer1->SetEnabled(false);
    Timer1->OnTimer = [this] { Timer1_Timer(); };
}

void frmShow::Form_Load()
{
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
}

void frmShow::Timer1_Timer()
{
    // Stopped before unloading, so it fires once per showing; Form_Load starts it again.
    Timer1->SetEnabled(false);
    Unload();
}

void frmEMAIL::Design()
{
    SetCaption(QStringLiteral("E-mail"));
    SetBorderStyle(3);
    SetStartUpPosition(1);
    Move(0, 0, 6000, 3300);
    // In the order of the field indexes; the loop relies on there being four.
    static const char *const captions[] = {
        "E-mail :", "Alternate E-mail1 :", "Alternate E-mail2 :", "Alternate E-mail3 :"};
    for (int i = 0; i < 4; ++i) {
        lblEmail(i)->SetCaption(QString::fromLatin1(captions[i]));
        lblEmail(i)->Move(120, 180 + i * 420, 1800, 300);
        lblEmail(i)->SetAlignment(platform::vbRightJustify);
        txtEmailAdd(i)->Move(2040, 150 + i * 420, 3720, 315);
    }
    lblChargeSlip->SetCaption(QStringLiteral("Use ChargeSlip"));
    lblChargeSlip->Move(120, 1860, 1800, 300);
    lblChargeSlip->SetAlignment(platform::vbRightJustify);
    txtEmailChargeSlip->Move(2040, 1830, 3720, 315);
    cmdOK->SetCaption(QStringLiteral("OK"));
    cmdOK->Move(3000, 2400, 1300, 420);
    cmdCancel->SetCaption(QStringLiteral("Cancel"));
    cmdCancel->Move(4460, 2400, 1300, 420);
    // One handler serves the whole array and gets the field's index, which it does not need, as
    // the rule is the same for each.
    txtEmailAdd.KeyPress = [this](int Index, int &KeyAscii) { txtEmailAdd_KeyPress(Index, KeyAscii); };
}

void frmEMAIL::txtEmailAdd_KeyPress(int Index, int &KeyAscii)
{
    (void)Index;
    if (KeyAscii != ',' && KeyAscii != ';') return;
    platform::MsgBox(QStringLiteral("Comma (,) and semecolon (;) are not allowed in email addresses."),
                     platform::vbCritical, QStringLiteral("Validate Email Address"));
    // A zero key drops the character, so the separator never reaches the field.
    KeyAscii = 0;
}

void frmEMAIL::CloseForm()
{
    Unload();
}
