// Letters of dead keys and input methods arrive as a commit, never as key
// presses: in every control of the forms runtime that takes typing, each
// committed character meets the window's and the control's KeyPress rules
// as a typed key does (upper-cased, an apostrophe made a backtick, a
// refused character dropped), and what is still being composed shows in
// the box until it is committed.
#include "typing_boxes.h"

#include "support/forms_fixture.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QStyleHints>

#include <functional>
#include <map>

using namespace platform;
using typing_boxes::frmBoxes;

namespace committed_text {

// The window with a name box's rule in every control: letters in capitals,
// an apostrophe turned into a backtick, "#" refused. `heard` collects what
// each control's KeyPress heard, by the control's name.
frmBoxes &openRuled(std::map<QString, QString> &heard)
{
    frmBoxes &w = ui::Open<frmBoxes>();
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{
             w.txtLine.get(), w.txtLines.get(), w.mskCode.get(), w.cboTyped.get(), w.cboList.get(),
             w.grdCells.get(), w.grdCells->EditBox(), w.rtfNote.get(), w.dtDay.get(), w.lstNames.get(),
             w.lvwNames.get()})
        c->KeyPress = [&heard, c](int &k) {
            heard[c->Name()] += QChar(char16_t(k));
            if (k == '#')
                k = 0;
            else if (k == '\'')
                k = '`';
            else
                k = QChar(char16_t(k)).toUpper().unicode();
        };
    return w;
}

// A control that takes typing, emptied (or put to its first choice) and
// focused; the control whose KeyPress hears its keys; what it then holds;
// what is committed and what it must hold afterwards.
struct Box {
    const char *kind;
    std::function<QWidget *(frmBoxes &)> set;
    const char *ruled;
    std::function<QString(frmBoxes &)> held;
    QString committed, expected;
    bool takesText;
    bool searches = false;
};

const QString nameLetters = QStringLiteral("\u00f1'#\u00e9"); // ñ ' # é
const QString ruledLetters = QStringLiteral("\u00d1`\u00c9"); // Ñ ` É

template <class C> QWidget *emptied(C *box)
{
    box->SetText(QString());
    ui::Focus(box);
    return box;
}

const Box boxes[] = {
    {"text box", [](frmBoxes &w) { return emptied(w.txtLine.get()); }, "txtLine",
     [](frmBoxes &w) { return w.txtLine->Text(); }, nameLetters, ruledLetters, true},
    {"multi-line text box", [](frmBoxes &w) { return emptied(w.txtLines.get()); }, "txtLines",
     [](frmBoxes &w) { return w.txtLines->Text(); }, nameLetters, ruledLetters, true},
    {"masked edit", [](frmBoxes &w) { return emptied(w.mskCode.get()); }, "mskCode",
     [](frmBoxes &w) { return w.mskCode->Text(); }, nameLetters, ruledLetters, true},
    {"combo's edit", [](frmBoxes &w) { return emptied(w.cboTyped.get()); }, "cboTyped",
     [](frmBoxes &w) { return w.cboTyped->Text(); }, nameLetters, ruledLetters, true},
    {"grid cell editor",
     [](frmBoxes &w) {
         w.grdCells->SetRow(1);
         w.grdCells->SetCol(1);
         w.grdCells->StartEdit(QString());
         return static_cast<QWidget *>(w.grdCells->EditBox());
     },
     "grdCellsEdit", [](frmBoxes &w) { return w.grdCells->EditBox()->Text(); }, nameLetters, ruledLetters,
     true},
    {"rich text box", [](frmBoxes &w) { return emptied(w.rtfNote.get()); }, "rtfNote",
     [](frmBoxes &w) { return w.rtfNote->Text(); }, nameLetters, ruledLetters, true},
    // The grid and the lists hear the letter; the lists choose by what the
    // rule hands on.
    {"grid",
     [](frmBoxes &w) {
         w.grdCells->EndEdit(false);
         ui::Focus(w.grdCells);
         return static_cast<QWidget *>(w.grdCells);
     },
     "grdCells", [](frmBoxes &w) { return w.grdCells->Text(); }, "s", "", false},
    {"combo's list",
     [](frmBoxes &w) {
         w.cboList->SetListIndex(0);
         ui::Focus(w.cboList);
         return static_cast<QWidget *>(w.cboList);
     },
     "cboList", [](frmBoxes &w) { return w.cboList->Text(); }, "s", "sierra", false, true},
    {"list box",
     [](frmBoxes &w) {
         w.lstNames->SetListIndex(0);
         ui::Focus(w.lstNames);
         return static_cast<QWidget *>(w.lstNames);
     },
     "lstNames", [](frmBoxes &w) { return w.lstNames->List(w.lstNames->ListIndex()); }, "s", "sierra", false,
     true},
    {"list view",
     [](frmBoxes &w) {
         w.lvwNames->setCurrentItem(w.lvwNames->topLevelItem(0));
         ui::Focus(w.lvwNames);
         return static_cast<QWidget *>(w.lvwNames);
     },
     "lvwNames",
     [](frmBoxes &w) { return w.lvwNames->currentItem() ? w.lvwNames->currentItem()->text(0) : QString(); },
     "s", "sierra", false, true},
    {"date box, its day chosen",
     [](frmBoxes &w) {
         w.dtDay->SetValue(QDate(2026, 12, 15));
         ui::Focus(w.dtDay);
         w.dtDay->editor()->setSelectedSection(QDateTimeEdit::DaySection);
         return static_cast<QWidget *>(w.dtDay);
     },
     "dtDay", [](frmBoxes &w) { return w.dtDay->DateTime().date().toString("MM/dd/yyyy"); }, "08",
     "12/08/2026", false},
};

class CommittedText : public FormsTest {
protected:
    // Each box that takes text, emptied, focused and typed "ab" (ruled
    // "AB"), for `check`.
    static void eachTextBoxTypedAB(frmBoxes &w, const std::function<void(const Box &, QWidget *)> &check)
    {
        for (const Box &box : boxes) {
            if (!box.takesText) continue;
            SCOPED_TRACE(box.kind);
            QWidget *target = box.set(w);
            ui::Type(target, "ab");
            check(box, target);
        }
    }
    std::map<QString, QString> heard;
};

// Committed, the characters are heard once each by the control's rule and
// leave the box as the same characters typed leave it.
TEST_F(CommittedText, EachCommittedCharacterMeetsTheKeyPressRuleAsATypedOne)
{
    frmBoxes &w = openRuled(heard);
    for (const Box &box : boxes) {
        SCOPED_TRACE(box.kind);
        const QString name = QString::fromLatin1(box.ruled);
        ui::Compose(box.set(w), box.committed);
        EXPECT_EQ(heard[name], box.committed);
        EXPECT_EQ(box.held(w), box.expected);
        // A list's search by letters runs on over keys close in time: the
        // letters typed next would be searched after the ones committed.
        if (box.searches) continue;
        heard[name].clear();
        ui::Type(box.set(w), box.committed);
        EXPECT_EQ(heard[name], box.committed) << "typed";
        EXPECT_EQ(box.held(w), box.expected) << "typed";
    }
}

// A commit the rule refuses leaves the box as it was, its selection
// included (a commit taken whole would have replaced it); a letter an input
// method hands over with its accent as a second character arrives as the
// one accented letter a key types, and is upper-cased as that letter.
TEST_F(CommittedText, ACommitTheRuleRefusesLeavesTheBoxAsItWas)
{
    frmBoxes &w = openRuled(heard);
    eachTextBoxTypedAB(w, [&](const Box &box, QWidget *target) {
        ui::Chord(target, Qt::Key_A, Qt::ControlModifier, "a"); // all selected
        ui::Compose(target, "#");
        EXPECT_EQ(box.held(w), "AB");
        ui::Compose(target, QStringLiteral("e\u0301"));
        EXPECT_EQ(box.held(w), QStringLiteral("\u00c9"));
    });
}

// An input method that corrects the letters before the caret commits with
// them replaced: where the rule refuses every character of the commit, the
// letters stay as they were and the caret where it stood; where it takes
// them, the correction is made.
TEST_F(CommittedText, ARefusedCommitKeepsTheTextItWasToReplace)
{
    frmBoxes &w = openRuled(heard);
    eachTextBoxTypedAB(w, [&](const Box &box, QWidget *target) {
        ui::ComposeReplacing(target, "#", -1, 1);
        EXPECT_EQ(box.held(w), "AB");
        ui::ComposeReplacing(target, "##", -2, 2);
        EXPECT_EQ(box.held(w), "AB");
        ui::Type(target, "c");
        EXPECT_EQ(box.held(w), "ABC") << "the caret moved";
        ui::ComposeReplacing(target, "#d", -1, 1);
        EXPECT_EQ(box.held(w), "ABD");
    });
}

// A commit holding Tab moves on as the key would: the letters after it
// are typed into the box the focus reached, the box a typed Tab reaches.
TEST_F(CommittedText, ACommitHoldingTabTypesItsRestWhereTheFocusWent)
{
    frmBoxes &w = openRuled(heard);
    w.txtLine->SetText(QString());
    ui::PressQt(w.txtLine, Qt::Key_Tab);
    QWidget *const next = QApplication::focusWidget();
    ASSERT_NE(next, w.txtLine->editor());
    const QString before = next->inputMethodQuery(Qt::ImSurroundingText).toString();
    ui::Compose(w.txtLine, "ab\tcd");
    EXPECT_EQ(w.txtLine->Text(), "AB");
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(next->inputMethodQuery(Qt::ImSurroundingText).toString(), before + "CD");
}

// What the input method is still composing shows in the box as it comes;
// once committed, the box holds the ruled letters and shows the composition
// the method goes on with.
TEST_F(CommittedText, WhatIsBeingComposedShowsUntilItIsCommitted)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    hints->setCursorFlashTime(0); // a caret that does not blink between two looks
    frmBoxes &w = openRuled(heard);
    eachTextBoxTypedAB(w, [&](const Box &box, QWidget *target) {
        const QImage plain = target->grab().toImage();
        ui::Composing(target, "MMM");
        EXPECT_NE(target->grab().toImage(), plain) << "the composition does not show";
        EXPECT_EQ(box.held(w), "AB");
        ui::Compose(target, QStringLiteral("\u00f1"), "MMM");
        EXPECT_EQ(box.held(w), QStringLiteral("AB\u00d1"));
        const QImage composing = target->grab().toImage();
        ui::Composing(target, QString());
        EXPECT_NE(target->grab().toImage(), composing) << "the composition going on does not show";
        EXPECT_EQ(box.held(w), QStringLiteral("AB\u00d1"));
    });
    hints->setCursorFlashTime(flash);
}

} // namespace committed_text
