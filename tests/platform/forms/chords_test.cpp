// A chord with Ctrl or Alt that no menu, access key or handler answers does
// nothing, in every control of the forms runtime that takes typing: it types
// no letter into a text box and chooses nothing by its letter in a list. A
// keyboard that reports AltGr as Ctrl+Alt still types its character.
#include "typing_boxes.h"

#include "support/forms_fixture.h"
#include "support/source_tree.h"

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"
#include "platform/richtext/richtextbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

using namespace platform;
using typing_boxes::frmBoxes;

namespace {

// A control that takes typing: how the test puts it to "ab" (or its first
// choice), where the keys go, and what it then holds. A text box shows
// what it was typed; a list or date box shows what it chose.
struct Box {
    const char *kind;
    std::function<QWidget *(frmBoxes &)> set;
    std::function<QString(frmBoxes &)> held;
    bool takesText;
};

const Box boxes[] = {
    {"text box",
     [](frmBoxes &w) {
         w.txtLine->SetText("ab");
         w.txtLine->SetSelStart(2);
         return static_cast<QWidget *>(w.txtLine);
     },
     [](frmBoxes &w) { return w.txtLine->Text(); }, true},
    {"multi-line text box",
     [](frmBoxes &w) {
         w.txtLines->SetText("ab");
         w.txtLines->SetSelStart(2);
         return static_cast<QWidget *>(w.txtLines);
     },
     [](frmBoxes &w) { return w.txtLines->Text(); }, true},
    {"masked edit",
     [](frmBoxes &w) {
         w.mskCode->SetText("ab");
         w.mskCode->setCursorPosition(2);
         return static_cast<QWidget *>(w.mskCode);
     },
     [](frmBoxes &w) { return w.mskCode->Text(); }, true},
    {"combo's edit",
     [](frmBoxes &w) {
         w.cboTyped->SetText("ab");
         w.cboTyped->SetSelStart(2);
         return static_cast<QWidget *>(w.cboTyped);
     },
     [](frmBoxes &w) { return w.cboTyped->Text(); }, true},
    {"grid cell editor",
     [](frmBoxes &w) {
         w.grdCells->SetRow(1);
         w.grdCells->SetCol(1);
         w.grdCells->StartEdit("ab");
         return static_cast<QWidget *>(w.grdCells->EditBox());
     },
     [](frmBoxes &w) { return w.grdCells->EditBox()->Text(); }, true},
    {"rich text box",
     [](frmBoxes &w) {
         w.rtfNote->SetText("ab");
         w.rtfNote->SetSelStart(2);
         return static_cast<QWidget *>(w.rtfNote);
     },
     [](frmBoxes &w) { return w.rtfNote->Text(); }, true},
    {"combo's list",
     [](frmBoxes &w) {
         w.cboList->SetListIndex(0);
         return static_cast<QWidget *>(w.cboList);
     },
     [](frmBoxes &w) { return w.cboList->Text(); }, false},
    {"list box",
     [](frmBoxes &w) {
         w.lstNames->SetListIndex(0);
         return static_cast<QWidget *>(w.lstNames);
     },
     [](frmBoxes &w) { return w.lstNames->List(w.lstNames->ListIndex()); }, false},
    {"list view",
     [](frmBoxes &w) {
         w.lvwNames->setCurrentItem(w.lvwNames->topLevelItem(0));
         return static_cast<QWidget *>(w.lvwNames);
     },
     [](frmBoxes &w) { return w.lvwNames->currentItem() ? w.lvwNames->currentItem()->text(0) : QString(); },
     false},
    {"date box, its day chosen",
     [](frmBoxes &w) {
         w.dtDay->SetValue(QDate(2026, 12, 15));
         w.dtDay->editor()->setFocus(Qt::TabFocusReason);
         w.dtDay->editor()->setSelectedSection(QDateTimeEdit::DaySection);
         return static_cast<QWidget *>(w.dtDay);
     },
     [](frmBoxes &w) { return w.dtDay->DateTime().date().toString("MM/dd/yyyy"); }, false},
};

struct Chord {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *text; // what the keyboard reports with the chord
    bool types;
};

const Chord chords[] = {
    {"Alt+S", Qt::Key_S, Qt::AltModifier, "s", false},
    {"Alt+Shift+S", Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier, "S", false},
    {"Alt+2", Qt::Key_2, Qt::AltModifier, "2", false},
    {"Alt+comma", Qt::Key_Comma, Qt::AltModifier, ",", false},
    // Ctrl+S reports its letter on some systems and a control character on
    // others: neither is typed.
    {"Ctrl+S reporting its letter", Qt::Key_S, Qt::ControlModifier, "s", false},
    {"Ctrl+S reporting a control character", Qt::Key_S, Qt::ControlModifier, "\x13", false},
    {"Ctrl+Shift+2", Qt::Key_2, Qt::ControlModifier | Qt::ShiftModifier, "2", false},
    {"AltGr reported as Ctrl+Alt types its @", Qt::Key_At, Qt::ControlModifier | Qt::AltModifier, "@", true},
    {"AltGr reported as Ctrl+Alt types its \xE2\x82\xAC", Qt::Key_E, Qt::ControlModifier | Qt::AltModifier,
     "\xE2\x82\xAC", true},
};

class Chords : public FormsTest {};

TEST_F(Chords, AChordNoControlAnswersTypesNothingAndAltGrTypesItsCharacter)
{
    frmBoxes &w = ui::Open<frmBoxes>();
    for (const Box &box : boxes) {
        for (const Chord &chord : chords) {
            SCOPED_TRACE(std::string(box.kind) + ", " + chord.name);
            // Focused first: a box reached by Tab selects its text.
            ui::Focus(box.set(w));
            QWidget *target = box.set(w);
            const QString before = box.held(w);
            ASSERT_FALSE(before.isEmpty());
            const QString text = QString::fromUtf8(chord.text);
            ui::Chord(target, chord.key, chord.modifiers, text);
            EXPECT_EQ(box.held(w), chord.types && box.takesText ? before + text : before);
        }
    }
    EXPECT_TRUE(w.Events.isEmpty()) << w.Events.join(' ').toStdString();
}

// What the chords still do: the window's access keys and shortcuts answer
// them, and a text box's editing chords work without typing their letter.
TEST_F(Chords, TheWindowsOwnChordsAndTheEditingChordsStillWork)
{
    frmBoxes &w = ui::Open<frmBoxes>();
    w.txtLine->SetText("ab");
    ui::Chord(w.txtLine, Qt::Key_V, Qt::AltModifier, "v");
    // A button's access key presses it as a click would, and lets go a
    // moment later.
    ASSERT_TRUE(ui::WaitFor([&] { return w.Events.contains("save"); }));
    ui::Chord(w.txtLine, Qt::Key_W, Qt::ControlModifier, "w");
    EXPECT_EQ(w.Events, (QStringList{"save", "menu"}));
    EXPECT_EQ(w.txtLine->Text(), "ab");

    for (const Box &box : boxes) {
        if (!box.takesText) continue;
        SCOPED_TRACE(box.kind);
        QWidget *target = box.set(w);
        ui::Chord(target, Qt::Key_A, Qt::ControlModifier, "a"); // select all
        ui::Chord(target, Qt::Key_C, Qt::ControlModifier, "c");
        EXPECT_EQ(QApplication::clipboard()->text(), "ab");
        QApplication::clipboard()->setText("xy");
        ui::Chord(target, Qt::Key_V, Qt::ControlModifier, "v"); // the selection replaced
        EXPECT_EQ(box.held(w), "xy");
    }
}

// Every control of the forms runtime is either one of the boxes above,
// which take typing, or one that takes none: a new kind of control is
// placed in one of the two lists, and a typing one in the table of chords.
TEST(ChordsInventory, EveryControlKindIsAmongTheBoxesOrTakesNoTyping)
{
    const QStringList typing = {"TextBox",     "MaskedEdit", "ComboBox", "FlexGrid",
                                "RichTextBox", "DatePicker", "ListBox",  "ListView"};
    const QStringList noTyping = {"Label",        "CommandButton", "CheckBox",   "OptionButton",
                                  "Frame",        "PictureBox",    "Image",      "Shape",
                                  "Line",         "TabControl",    "Toolbar",    "StatusBar",
                                  "RangeControl", "HScrollBar",    "VScrollBar", "Slider"};
    static const QRegularExpression control(
        QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+(?:platform::)?(?:Control|RangeControl)<"));
    QStringList found;
    for (const QString &file : sourcetree::Files(QStringLiteral("src/platform"), {QStringLiteral("*.h")})) {
        auto it = control.globalMatch(sourcetree::Text(file));
        while (it.hasNext())
            found << it.next().captured(1);
    }
    ASSERT_TRUE(found.contains("TextBox")) << found.join(' ').toStdString();
    for (const QString &kind : found)
        EXPECT_TRUE(typing.contains(kind) || noTyping.contains(kind))
            << kind.toStdString() << " is in neither list";
    for (const QString &kind : typing + noTyping)
        EXPECT_TRUE(found.contains(kind)) << kind.toStdString() << " is no control kind any more";
    // Each typing kind has a row in the table of boxes.
    QStringList rows;
    for (const Box &box : boxes)
        rows << QString::fromLatin1(box.kind);
    const std::pair<const char *, const char *> rowOf[] = {
        {"TextBox", "text box"},          {"MaskedEdit", "masked edit"},
        {"ComboBox", "combo's edit"},     {"FlexGrid", "grid cell editor"},
        {"RichTextBox", "rich text box"}, {"DatePicker", "date box, its day chosen"},
        {"ListBox", "list box"},          {"ListView", "list view"}};
    for (const auto &[kind, row] : rowOf) {
        EXPECT_TRUE(typing.contains(QString::fromLatin1(kind)));
        EXPECT_TRUE(rows.contains(QString::fromLatin1(row))) << kind;
    }
}

} // namespace
