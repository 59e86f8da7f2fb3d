// Panels the user drags about a window, as the result entry window's floating
// panels move.
#include "support/forms_fixture.h"

#include <QApplication>
#include <QTest>

using namespace platform;

namespace {

// Logs drag events in Events in the order they are raised, so a test can compare the whole
// sequence. A drop on the bare window goes to Form_DragDrop, one on the list to the list's own
// handler alone.
class frmPanels : public Form {
    RAD_FORM(frmPanels)
public:
    RAD_CONTROL(PictureBox, pctDoctors);
    RAD_CONTROL(ListBox, lstTarget);
    QStringList Events;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 6000);
        pctDoctors->Move(600, 600, 2400, 1800);
        lstTarget->Move(5400, 600, 3000, 3000);
        // Any button on the panel drags it; releasing it ends the drag.
        pctDoctors->MouseDown = [this](int, int, double, double) { pctDoctors->Drag(vbBeginDrag); };
        pctDoctors->MouseUp = [this](int, int, double, double) { pctDoctors->Drag(vbEndDrag); };
        lstTarget->DragDrop = [this](ControlEvents &Source, double, double) {
            Events << "dropped on list: " + Source.Name();
        };
        // State is 0 when the drag enters the list, 2 while it moves inside and 1 when it leaves.
        lstTarget->DragOver = [this](ControlEvents &, double, double, int State) {
            Events << QStringLiteral("over list %1").arg(State);
        };
    }

    void Form_DragDrop(ControlEvents &Source, double X, double Y) override
    {
        Events << "dropped on window";
        // The panel's top left corner lands on the drop point itself: the (10, 10) grab offset of
        // the press is not taken off, and the position checks rely on that.
        Source.Move(X, Y);
    }
};

class DragDrop : public FormsTest {
protected:
    // A press on the panel, moves to each point of the window's inside, and
    // the release at the last one.
    void drag(frmPanels &w, const std::vector<QPoint> &path, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w.pctDoctors, button, Qt::NoModifier, QPoint(10, 10));
        for (const QPoint &p : path)
            QTest::mouseMove(w.Client(), p);
        // The release, like the moves, is in the client area's coordinates, while the press is in
        // the panel's. path must hold at least one point, as the release uses the last one.
        QTest::mouseRelease(w.Client(), button, Qt::NoModifier, path.back());
        ui::Flush();
    }
    // Rounding to whole pixels loses part of a twip value, hence the tolerance of 15 in the
    // checks.
    static QPoint twips(double x, double y) { return QPoint(TwipsToPixels(x), TwipsToPixels(y)); }
};

TEST_F(DragDrop, APanelDroppedOnTheWindowMovesThere)
{
    frmPanels &w = ui::Open<frmPanels>();
    drag(w, {twips(2000, 3000), twips(3000, 4200)});
    EXPECT_EQ(w.Events, QStringList{"dropped on window"});
    EXPECT_NEAR(w.pctDoctors->Left(), 3000, 15);
    EXPECT_NEAR(w.pctDoctors->Top(), 4200, 15);

    // The right button drags too.
    w.Events.clear();
    drag(w, {twips(3600, 4500), twips(1200, 2400)}, Qt::RightButton);
    EXPECT_NEAR(w.pctDoctors->Left(), 1200, 15);
}

TEST_F(DragDrop, APanelDroppedOnAnotherControlStaysWhereItWas)
{
    frmPanels &w = ui::Open<frmPanels>();
    const QPoint overList = w.lstTarget->geometry().center();
    // In twips the list spans 5400 to 8400 across and 600 to 3600 down, so (4000, 4000) lies
    // outside it. The path enters, moves within, leaves and enters again, giving 0, 2, 1, 0 before
    // the drop.
    drag(w, {twips(2000, 3000), overList, overList + QPoint(5, 5), twips(4000, 4000), overList});
    EXPECT_EQ(w.Events, (QStringList{"over list 0", "over list 2", "over list 1", "over list 0",
                                     "dropped on list: pctDoctors"}));
    EXPECT_NEAR(w.pctDoctors->Left(), 600, 15);
}

TEST_F(DragDrop, TheDragIconIsThePointerWhileDragging)
{
    frmPanels &w = ui::Open<frmPanels>();
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    w.pctDoctors->DragIcon = icon;
    QTest::mousePress(w.pctDoctors, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
    w.pctDoctors->Drag(vbCancelDrag); // no drop
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // This release still runs MouseUp and its Drag(vbEndDrag); with the drag already cancelled it
    // must neither drop nor move the panel.
    QTest::mouseRelease(w.pctDoctors, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(w.Events.isEmpty());
    EXPECT_NEAR(w.pctDoctors->Left(), 600, 15);
}

} // namespace
