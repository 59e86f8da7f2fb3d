// Letters of dead keys and input methods arrive as a commit, never as key
// presses: in every control of the forms runtime that takes typing, each
// committed character meets the window's and the control's KeyPress rules
// as a typed key does (upper-cased, an apostrophe made a backtick, a
// refused character dropped), and what is still being composed shows in
// the box until it is committed.
#include "support/forms_fixture.h"

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"
#include "platform/richtext/richtextbox.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QStyleHints>

#include <functional>
#include <map>

using namespace platform;

namespace committed_text {

class frmTyping : public Form {
    RAD_FORM(frmTyping)
public:
    Ctl<TextBox> txtLine{this, "txtLine"};
    Ctl<TextBox> txtLines{this, "txtLines"};
    Ctl<MaskedEdit> mskCode{this, "mskCode"};
    Ctl<ComboBox> cboTyped{this, "cboTyped"};
    Ctl<ComboBox> cboList{this, "cboList"};
    Ctl<FlexGrid> grdCells{this, "grdCells"};
    Ctl<RichTextBox> rtfNote{this, "rtfNote"};
    Ctl<DatePicker> dtDay{this, "dtDay"};
    Ctl<ListBox> lstNames{this, "lstNames"};
    Ctl<ListView> lvwNames{this, "lvwNames"};

    // What each control's KeyPress heard, by the control's name.
    std::map<QString, QString> Heard;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 7000);
        txtLine->Move(120, 120, 2000, 315);
        txtLines->SetMultiLine(true);
        txtLines->Move(120, 480, 2000, 615);
        mskCode->Move(120, 1200, 2000, 315);
        cboTyped->SetStyle(0);
        cboTyped->Move(120, 1560, 2000, 315);
        cboList->SetStyle(2);
        cboList->Move(120, 1920, 2000, 315);
        for (ComboBox *combo : {cboTyped.get(), cboList.get()})
            for (const char *item : {"alpha", "sierra"})
                combo->AddItem(QString::fromLatin1(item));
        grdCells->Move(2400, 120, 3000, 1200);
        grdCells->SetRows(3);
        grdCells->SetCols(3);
        rtfNote->Move(2400, 1440, 3000, 800);
        dtDay->Move(5600, 120, 2000, 315);
        lstNames->Move(5600, 480, 2000, 1200);
        lvwNames->Move(5600, 1800, 3000, 1500);
        lvwNames->AddColumn("Name", 2000);
        for (const char *name : {"alpha", "sierra"}) {
            lstNames->AddItem(QString::fromLatin1(name));
            lvwNames->AddItem(QString::fromLatin1(name));
        }
        // A name box's rule everywhere: letters in capitals, an apostrophe
        // turned into a backtick, "#" refused.
        for (ControlEvents *c : std::initializer_list<ControlEvents *>{
                 txtLine.get(), txtLines.get(), mskCode.get(), cboTyped.get(), cboList.get(), grdCells.get(),
                 grdCells->EditBox(), rtfNote.get(), dtDay.get(), lstNames.get(), lvwNames.get()})
            c->KeyPress = [this, c](int &k) {
                Heard[c->Name()] += QChar(char16_t(k));
                if (k == '#')
                    k = 0;
                else if (k == '\'')
                    k = '`';
                else
                    k = QChar(char16_t(k)).toUpper().unicode();
            };
    }
};

// A control that takes typing, emptied (or put to its first choice) and
// focused; the control whose KeyPress hears its keys; what it then holds;
// what is committed and what it must hold afterwards.
struct Box {
    const char *kind;
    std::function<QWidget *(frmTyping &)> set;
    const char *ruled;
    std::function<QString(frmTyping &)> held;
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
    {"text box", [](frmTyping &w) { return emptied(w.txtLine.get()); }, "txtLine",
     [](frmTyping &w) { return w.txtLine->Text(); }, nameLetters, ruledLetters, true},
    {"multi-line text box", [](frmTyping &w) { return emptied(w.txtLines.get()); }, "txtLines",
     [](frmTyping &w) { return w.txtLines->Text(); }, nameLetters, ruledLetters, true},
    {"masked edit", [](frmTyping &w) { return emptied(w.mskCode.get()); }, "mskCode",
     [](frmTyping &w) { return w.mskCode->Text(); }, nameLetters, ruledLetters, true},
    {"combo's edit", [](frmTyping &w) { return emptied(w.cboTyped.get()); }, "cboTyped",
     [](frmTyping &w) { return w.cboTyped->Text(); }, nameLetters, ruledLetters, true},
    {"grid cell editor",
     [](frmTyping &w) {
         w.grdCells->SetRow(1);
         w.grdCells->SetCol(1);
         w.grdCells->StartEdit(QString());
         return static_cast<QWidget *>(w.grdCells->EditBox());
     },
     "grdCellsEdit", [](frmTyping &w) { return w.grdCells->EditBox()->Text(); }, nameLetters, ruledLetters,
     true},
    {"rich text box", [](frmTyping &w) { return emptied(w.rtfNote.get()); }, "rtfNote",
     [](frmTyping &w) { return w.rtfNote->Text(); }, nameLetters, ruledLetters, true},
    // Lists choose by the letter the rule hands on.
    {"grid",
     [](frmTyping &w) {
         w.grdCells->EndEdit(false);
         ui::Focus(w.grdCells);
         return static_cast<QWidget *>(w.grdCells);
     },
     "grdCells", [](frmTyping &w) { return w.grdCells->Text(); }, "s", "", false},
    {"combo's list",
     [](frmTyping &w) {
         w.cboList->SetListIndex(0);
         ui::Focus(w.cboList);
         return static_cast<QWidget *>(w.cboList);
     },
     "cboList", [](frmTyping &w) { return w.cboList->Text(); }, "s", "sierra", false, true},
    {"list box",
     [](frmTyping &w) {
         w.lstNames->SetListIndex(0);
         ui::Focus(w.lstNames);
         return static_cast<QWidget *>(w.lstNames);
     },
     "lstNames", [](frmTyping &w) { return w.lstNames->List(w.lstNames->ListIndex()); }, "s", "sierra", false,
     true},
    {"list view",
     [](frmTyping &w) {
         w.lvwNames->setCurrentItem(w.lvwNames->topLevelItem(0));
         ui::Focus(w.lvwNames);
         return static_cast<QWidget *>(w.lvwNames);
     },
     "lvwNames",
     [](frmTyping &w) { return w.lvwNames->currentItem() ? w.lvwNames->currentItem()->text(0) : QString(); },
     "s", "sierra", false, true},
    {"date box, its day chosen",
     [](frmTyping &w) {
         w.dtDay->SetValue(QDate(2026, 12, 15));
         ui::Focus(w.dtDay);
         w.dtDay->editor()->setSelectedSection(QDateTimeEdit::DaySection);
         return static_cast<QWidget *>(w.dtDay);
     },
     "dtDay", [](frmTyping &w) { return w.dtDay->DateTime().date().toString("MM/dd/yyyy"); }, "08",
     "12/08/2026", false},
};

class CommittedText : public FormsTest {};

// Committed, the characters are heard once each by the control's rule and
// leave the box as the same characters typed leave it.
TEST_F(CommittedText, EachCommittedCharacterMeetsTheKeyPressRuleAsATypedOne)
{
    frmTyping &w = ui::Open<frmTyping>();
    for (const Box &box : boxes) {
        SCOPED_TRACE(box.kind);
        const QString name = QString::fromLatin1(box.ruled);
        ui::Compose(box.set(w), box.committed);
        EXPECT_EQ(w.Heard[name], box.committed);
        EXPECT_EQ(box.held(w), box.expected);
        // A list's search by letters runs on over keys close in time: the
        // letters typed next would be searched after the ones committed.
        if (box.searches) continue;
        w.Heard[name].clear();
        ui::Type(box.set(w), box.committed);
        EXPECT_EQ(w.Heard[name], box.committed) << "typed";
        EXPECT_EQ(box.held(w), box.expected) << "typed";
    }
}

// A commit the rule refuses leaves the box as it was, its selection
// included (a commit taken whole would have replaced it); a letter an input
// method hands over with its accent as a second character arrives as the
// one accented letter a key types, and is upper-cased as that letter.
TEST_F(CommittedText, ACommitTheRuleRefusesLeavesTheBoxAsItWas)
{
    frmTyping &w = ui::Open<frmTyping>();
    for (const Box &box : boxes) {
        if (!box.takesText) continue;
        SCOPED_TRACE(box.kind);
        QWidget *target = box.set(w);
        ui::Type(target, "ab");
        ui::Chord(target, Qt::Key_A, Qt::ControlModifier, "a"); // all selected
        ui::Compose(target, "#");
        EXPECT_EQ(box.held(w), "AB");
        ui::Compose(target, QStringLiteral("e\u0301"));
        EXPECT_EQ(box.held(w), QStringLiteral("\u00c9"));
    }
}

// What the input method is still composing shows in the box as it comes;
// once committed, the box holds the ruled letters and shows the composition
// the method goes on with.
TEST_F(CommittedText, WhatIsBeingComposedShowsUntilItIsCommitted)
{
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flash = hints->cursorFlashTime();
    hints->setCursorFlashTime(0); // a caret that does not blink between two looks
    frmTyping &w = ui::Open<frmTyping>();
    for (const Box &box : boxes) {
        if (!box.takesText) continue;
        SCOPED_TRACE(box.kind);
        QWidget *target = box.set(w);
        ui::Type(target, "ab");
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
    }
    hints->setCursorFlashTime(flash);
}

} // namespace committed_text
