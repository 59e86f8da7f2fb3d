// A box's limit counts characters as both servers count them, and what
// enters a box keeps whole ones: a letter beyond the Basic Multilingual
// Plane (😀, 𠮷: two UTF-16 units, one character) fits where one character
// fits and is refused whole where none does, typed, pasted, committed by an
// input method or set by code, in every kind of box that takes a limit. Text
// entering a box comes in the one form a key gives (NFC), the limit counted
// after it; a password box keeps what was pasted as it was.
#include "typing_boxes.h"

#include "support/forms_fixture.h"

#include <QApplication>
#include <QClipboard>

#include <functional>

using namespace platform;
using typing_boxes::frmBoxes;

namespace text_limits {

const QString Emoji = QStringLiteral("\U0001F600");      // 😀
const QString Cjk = QStringLiteral("\U00020BB7");        // 𠮷
const QString Decomposed = QStringLiteral("JOSE\u0301"); // E and a combining acute
const QString Composed = QStringLiteral("JOS\u00c9");    // É

// A box that takes a limit: given the limit, emptied and focused; what it
// holds.
struct LimitedBox {
    const char *kind;
    std::function<QWidget *(frmBoxes &, int limit)> set;
    std::function<QString(frmBoxes &)> held;
};

template <class C> QWidget *limited(C *box, int limit)
{
    box->SetMaxLength(limit);
    box->SetText(QString());
    ui::Focus(box);
    return box;
}

const LimitedBox limitedBoxes[] = {
    {"text box", [](frmBoxes &w, int limit) { return limited(w.txtLine.get(), limit); },
     [](frmBoxes &w) { return w.txtLine->Text(); }},
    {"multi-line text box", [](frmBoxes &w, int limit) { return limited(w.txtLines.get(), limit); },
     [](frmBoxes &w) { return w.txtLines->Text(); }},
    {"combo's edit", [](frmBoxes &w, int limit) { return limited(w.cboTyped.get(), limit); },
     [](frmBoxes &w) { return w.cboTyped->Text(); }},
    {"grid cell editor",
     [](frmBoxes &w, int limit) -> QWidget * {
         w.grdCells->SetRow(1);
         w.grdCells->SetCol(1);
         w.grdCells->StartEdit(QString());
         return limited(w.grdCells->EditBox(), limit);
     },
     [](frmBoxes &w) { return w.grdCells->EditBox()->Text(); }},
};

void paste(QWidget *target, const QString &text)
{
    QApplication::clipboard()->setText(text);
    ui::Chord(target, Qt::Key_V, Qt::ControlModifier, "v");
}

// How a text reaches a box.
struct Entry {
    const char *name;
    std::function<void(QWidget *, const QString &)> enter;
};
const Entry entries[] = {
    {"typed", [](QWidget *box, const QString &text) { ui::Type(box, text); }},
    {"pasted", paste},
    {"committed", [](QWidget *box, const QString &text) { ui::Compose(box, text); }},
};

class TextLimits : public FormsTest {};

// Three letters held of a limit of four, and a text entered after them:
// what the box holds then.
TEST_F(TextLimits, ALimitCountsCharactersAndKeepsWholeOnesHoweverTheTextComes)
{
    struct Case {
        const char *name;
        QString entered, held;
    };
    const Case cases[] = {
        {"an emoji fits the one character left", Emoji, "abc" + Emoji},
        {"a supplementary letter fits the one character left", Cjk, "abc" + Cjk},
        {"an emoji past the limit is refused whole", "d" + Emoji, "abcd"},
        {"a letter after the emoji does not fit", Emoji + "d", "abc" + Emoji},
    };
    frmBoxes &w = ui::Open<frmBoxes>();
    for (const LimitedBox &box : limitedBoxes)
        for (const Entry &entry : entries)
            for (const Case &c : cases) {
                SCOPED_TRACE(std::string(box.kind) + ", " + entry.name + ": " + c.name);
                QWidget *target = box.set(w, 4);
                ui::Type(target, "abc");
                entry.enter(target, c.entered);
                EXPECT_EQ(box.held(w), c.held);
            }
}

// A multi-line box's text set by code is cut to its limit, whole characters
// kept; a line box's text set by code is not held to its limit, and takes
// no more typed once past it.
TEST_F(TextLimits, TextSetByCodeIsCutToWholeCharacters)
{
    frmBoxes &w = ui::Open<frmBoxes>();
    w.txtLines->SetMaxLength(4);
    w.txtLines->SetText("abc" + Emoji + "d");
    EXPECT_EQ(w.txtLines->Text(), "abc" + Emoji);
    w.txtLines->SetText("abcd" + Emoji);
    EXPECT_EQ(w.txtLines->Text(), "abcd");
    w.txtLines->SetText("ab\n" + Cjk + "x");
    EXPECT_EQ(w.txtLines->Text(), "ab\n" + Cjk);

    w.txtLine->SetMaxLength(4);
    w.txtLine->SetText("abcd" + Emoji);
    EXPECT_EQ(w.txtLine->Text(), "abcd" + Emoji);
    ui::Type(w.txtLine, "e");
    EXPECT_EQ(w.txtLine->Text(), "abcd" + Emoji);
}

// Text pasted with its marks apart arrives as the letters a key gives,
// and the limit counts it so; half a letter pasted is no character and is
// dropped. A password box keeps a pasted password as it was.
TEST_F(TextLimits, PastedTextArrivesComposedAndWhole)
{
    frmBoxes &w = ui::Open<frmBoxes>();
    for (const LimitedBox &box : limitedBoxes) {
        SCOPED_TRACE(box.kind);
        paste(box.set(w, 0), Decomposed);
        EXPECT_EQ(box.held(w), Composed);
        paste(box.set(w, 4), Decomposed);
        EXPECT_EQ(box.held(w), Composed) << "the limit counted before the letters were composed";
        paste(box.set(w, 0), "ab" + Emoji.left(1) + "c");
        EXPECT_EQ(box.held(w), "abc");
    }
    w.txtLine->SetPasswordChar("*");
    paste(limited(w.txtLine.get(), 0), Decomposed);
    EXPECT_EQ(w.txtLine->Text(), Decomposed);
}

} // namespace text_limits
