// The ruler's ticks and marker, and the symbol picker.

#include "editor/symbols.h"
#include "fixture.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

using editor::RulerTick;

// Checks the arithmetic of the ruler's ticks, the ruler's marker and unit menu, and the choice
// made in the symbol window. The tick test calls the functions directly and needs no form. The
// others work through menus and modal windows, whose handlers must be registered first, because
// the call that opens the window returns after it has closed. The chosen symbol is then read from
// the window's default instance.
TEST(Ruler, TicksPerUnit)
{
    // An inch ruler 11775 twips long: numbers 1 to 8, half ticks between, and
    // the ticks of a ninth inch, of which only the first falls inside.
    const std::vector<RulerTick> inch = editor::RulerTicks(11775, 1440);
    // Ten ticks to the inch for nine inches: 11775 / 1440 is a little over 8, so a ninth inch is
    // begun.
    ASSERT_EQ(inch.size(), 90u);
    QStringList numbers;
    for (const RulerTick &t : inch)
        if (t.kind == RulerTick::Full) numbers << QStringLiteral("%1@%2").arg(t.number).arg(t.position);
    EXPECT_EQ(numbers.first(), QStringLiteral("1@1440"));
    EXPECT_EQ(numbers.at(7), QStringLiteral("8@11520"));
    // Index 4 is the fifth tick, 5 x 144 = 720. Index 80 is the 81st, at 11664; the next, at
    // 11808, is past the end.
    EXPECT_EQ(inch.at(4).kind, RulerTick::Half);
    EXPECT_EQ(inch.at(4).position, 720);
    EXPECT_EQ(inch.at(0).position, 144);
    EXPECT_EQ(inch.at(80).position, 11664);
    EXPECT_GT(inch.at(81).position, 11775);

    const std::vector<RulerTick> cm = editor::RulerTicks(1200, 570);
    EXPECT_EQ(cm.at(0).position, 57);
    EXPECT_EQ(cm.at(9).position, 570);
    EXPECT_EQ(cm.at(9).number, QStringLiteral("1"));

    EXPECT_EQ(editor::TwipsPerRulerUnit(0), 570);
    EXPECT_EQ(editor::TwipsPerRulerUnit(1), 1440);
    EXPECT_EQ(editor::TwipsPerRulerUnit(3), 1000);
    EXPECT_EQ(editor::TwipsPerRulerUnit(2), 1500); // at 15 twips a pixel
}

class RulerTest : public EditorTest {};

TEST_F(RulerTest, OneMarkerFollowsTheMouseAndTheMenuChoosesTheUnit)
{
    asRuler1 &r = *host().asRuler11;
    EXPECT_EQ(r.TwipsPerUnit(), 1440);
    r.MouseMoved(1000);
    r.MouseMoved(2000);
    EXPECT_EQ(r.MarkerPosition(), 2000);
    r.SetRulerMode(7); // no such unit: the inch stays
    EXPECT_EQ(r.TwipsPerUnit(), 1440);
    // A change of mode sends the marker back to 0, even when the unit is kept.
    EXPECT_EQ(r.MarkerPosition(), 0);

    r.SetRulerMode(2);
    dialogs.OnPopup(QString(), [&](platform::Menu &m) {
        EXPECT_EQ(m.Caption(), QStringLiteral("Kontext"));
        ASSERT_EQ(m.Items().size(), 4u);
        EXPECT_TRUE(m.Items()[2]->Checked()); // "Pixel * 100"
        EXPECT_FALSE(m.Items()[1]->Checked());
        m.Items()[0]->Choose();
    });
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the menu has been answered when the call returns.
    QApplication::sendEvent(&r, &release);
    EXPECT_EQ(r.RulerMode(), 0);
    EXPECT_EQ(r.TwipsPerUnit(), 570);
}

class SymbolsTest : public EditorTest {
protected:
    void hover(frmSymbols &w, int index) { w.Label1_MouseMove(index); }
    int highlighted(frmSymbols &w)
    {
        int n = 0;
        // Counting over the labels catches a highlight left behind: after hovering 2 and then 7, a
        // stale one would give 2.
        for (int i = 0; i < 17; ++i)
            if (w.Label1(i)->BackColor() == 0x800000) ++n;
        return n;
    }
};

TEST_F(SymbolsTest, HoverDoubleClickSelectAndClose)
{
    // The first label is highlighted on opening, yet Select without a hover returns no symbol.
    dialogs.OnShow<frmSymbols>([](frmSymbols &w) { ui::Click(w.cmdSelect); });
    frmSymbols::Default().Show(platform::vbModal);
    EXPECT_EQ(frmSymbols::Default().Symbol(), QString());

    dialogs.OnShow<frmSymbols>([this](frmSymbols &w) {
        EXPECT_EQ(w.Label1(0)->BackColor(), 0x800000);
        hover(w, 2);
        hover(w, 7);
        EXPECT_EQ(highlighted(w), 1);
        ui::Click(w.cmdSelect);
    });
    frmSymbols::Default().Show(platform::vbModal);
    EXPECT_EQ(frmSymbols::Default().Symbol(), QString(QChar(u'§')));

    dialogs.OnShow<frmSymbols>([](frmSymbols &w) { ui::DoubleClick(w.Label1(3)); });
    frmSymbols::Default().Show(platform::vbModal);
    EXPECT_EQ(frmSymbols::Default().Symbol(), QString(QChar(u'¾')));

    dialogs.OnShow<frmSymbols>([this](frmSymbols &w) {
        // The hover comes first, so that closing has a pending choice to drop, besides the ¾ from
        // the time before.
        hover(w, 5);
        ui::Click(w.Command1);
    });
    frmSymbols::Default().Show(platform::vbModal);
    EXPECT_EQ(frmSymbols::Default().Symbol(), QString());
}

} // namespace
