/*
 * Collects the size of a new table and leaves it in the shared TableAnswer, which the caller reads
 * once the window has closed. Loading marks the answer cancelled and fills in the defaults, and
 * only an OK that passes its checks clears that mark. Leaving a count box checks it, leaving the
 * width box spreads the width over the columns, and OK checks everything again before it writes
 * the answer and unloads.
 */
#include "editor/table_dialog.h"

#include "platform/vb/vb.h"

#include <cmath>

namespace editor {

// A count that passed countIsValid stays within 1 to 22 after rounding, so it can index the width
// table: 2.5 gives 2, 3.5 gives 4.
int RoundCount(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding: halves to even
}

} // namespace editor

using editor::TableAnswer;

namespace {

const QString kTableError = QStringLiteral("Table Error");

// Digits, the point, the minus sign and Backspace; anything else is refused
// with a message and the box keeps its text.
void numbersOnly(int &KeyAscii)
{
    // Judges one character at a time, so "-" or "1.2.3" can still be typed; the later checks go by
    // the number Val reads from the text.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == '-' ||
        KeyAscii == platform::vbKeyBack)
        return;
    KeyAscii = 0;
    platform::MsgBox(QStringLiteral("Numbers only!"), platform::vbInformation,
                     QStringLiteral("Enter a number"));
}

} // namespace

void frmTables::Design()
{
    SetCaption(QStringLiteral("Create Table"));
    SetBorderStyle(3);
    SetStartUpPosition(1);
    setFont(QFont(QStringLiteral("Segoe UI"), 9));
    Move(0, 0, 4300, 2900);
    Frame1->SetCaption(QStringLiteral("Set Table Dimensions (inches)"));
    Frame1->Move(120, 120, 4000, 1600);
    struct Row {
        platform::Label *label;
        platform::TextBox *box;
        const char *caption;
        int top;
    };
    for (const Row &r : {Row{Label1, txtRows, "&Rows:", 300}, Row{Label2, txtCol, "Co&lumns:", 700},
                         Row{Label3, txtWidth, "Column &Width:", 1100}}) {
        r.label->SetContainer(Frame1);
        r.label->SetCaption(QString::fromUtf8(r.caption));
        r.label->Move(120, r.top + 40, 1300, 255);
        r.box->SetContainer(Frame1);
        r.box->Move(1500, r.top, 900, 315);
        // The box pointer is copied into the handler, because r is gone by the time the event
        // fires.
        r.box->GotFocus = [box = r.box] { box->SelectAll(); };
        r.box->KeyPress = numbersOnly;
    }
    cmdSetWidth->SetContainer(Frame1);
    cmdSetWidth->SetCaption(QStringLiteral("&Set Width"));
    cmdSetWidth->Move(2600, 1060, 1200, 375);
    chkCenter->SetCaption(QStringLiteral("&Center table"));
    chkCenter->Move(240, 1850, 2000, 255);
    cmdCancel->SetCaption(QStringLiteral("Cancel"));
    cmdCancel->Move(1500, 2250, 1200, 375);
    cmdCancel->SetCancel(true);
    cmdOkay->SetCaption(QStringLiteral("&OK"));
    cmdOkay->Move(2850, 2250, 1200, 375);
    cmdOkay->SetDefault(true);
    int tab = 0;
    for (platform::ControlEvents *c : std::initializer_list<platform::ControlEvents *>{
             txtRows, txtCol, txtWidth, cmdSetWidth, chkCenter, cmdCancel, cmdOkay})
        c->SetTabIndex(tab++);

    txtRows->Validate = [this](bool &Cancel) { Cancel = !countIsValid(txtRows); };
    txtCol->Validate = [this](bool &Cancel) { Cancel = !countIsValid(txtCol); };
    txtWidth->LostFocus = [this] { fillWidths(); };
    cmdOkay->Click = [this] { cmdOkay_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void frmTables::Form_Load()
{
    TableAnswer.TableCancelled = true;
    chkCenter->SetValue(1);
    txtRows->SetText(QStringLiteral("2"));
    txtCol->SetText(QStringLiteral("2"));
    txtWidth->SetText(QStringLiteral("350"));
    // TableAnswer outlives the window, so widths from an earlier showing are cleared first.
    TableAnswer.TableColumnWidths.fill(0);
    TableAnswer.TableColumnWidths[1] = 350;
    TableAnswer.TableColumnWidths[2] = 350;
}

// Tests the number before rounding, so 0.9 and 22.4 are both refused. A refusal shows the message,
// puts 1 in the box and takes the focus back; the caller must then stop, Validate by setting
// Cancel and OK by returning.
bool frmTables::countIsValid(platform::TextBox *box)
{
    const double value = platform::vb::Val(box->Text());
    if (value >= 1 && value <= editor::kMaxTableCount) return true;
    platform::MsgBox(QStringLiteral("Number must be between 1 and 22"), platform::vbCritical, kTableError);
    box->SetText(QStringLiteral("1"));
    box->SetFocus();
    return false;
}

void frmTables::fillWidths()
{
    // The count box may hold anything at this point; the clamp keeps c inside the 23 entries, and
    // a count of 0 writes nothing.
    const int columns =
        std::clamp(editor::RoundCount(platform::vb::Val(txtCol->Text())), 0, editor::kMaxTableCount);
    for (int c = 1; c <= columns; ++c)
        TableAnswer.TableColumnWidths[c] = 10 * platform::vb::Val(txtWidth->Text());
}

void frmTables::cmdOkay_Click()
{
    // Enter presses OK with the focus still in a box, before its leave check
    // ran: both counts and the width are checked here.
    if (!countIsValid(txtRows) || !countIsValid(txtCol)) return;
    const double width = platform::vb::Val(txtWidth->Text());
    // The negated range also refuses a NaN, which a test for too small or too large would let
    // through.
    if (!(width > 0 && width <= editor::kMaxTableWidth)) {
        platform::MsgBox(QStringLiteral("Column width must be a number from 1 to 2000."),
                         platform::vbCritical, kTableError);
        txtWidth->SetFocus();
        return;
    }
    TableAnswer.TableRows = editor::RoundCount(platform::vb::Val(txtRows->Text()));
    TableAnswer.TableColumns = editor::RoundCount(platform::vb::Val(txtCol->Text()));
    // The box counts tens of twips: 350 becomes 3500 twips for each column.
    for (int c = 1; c <= TableAnswer.TableColumns; ++c)
        TableAnswer.TableColumnWidths[c] = 10 * width;
    TableAnswer.TableCancelled = false;
    TableAnswer.TableCentered = chkCenter->Value() == 1;
    Unload();
}

void frmTables::cmdCancel_Click()
{
    TableAnswer.TableCancelled = true;
    Unload();
}
