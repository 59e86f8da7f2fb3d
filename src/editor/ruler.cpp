/*
 * Works out tick marks in twips and paints them with the marker line, converting to pixels only
 * while drawing. Each paint calls Ticks() afresh from the current size, orientation and unit, so
 * no tick list can go stale. The setters and the menu only change the state and ask for a repaint.
 * A change of mode, orientation or size drops the marker until the next MouseMoved().
 */
#include "editor/ruler.h"

#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/forms/menus.h"
#include "platform/forms/units.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace editor {

int TwipsPerRulerUnit(int mode)
{
    switch (mode) {
    case 0:
        return 570; // the centimetre as drawn, not 567
    case 1:
        return 1440;
    case 2:
        return static_cast<int>(std::lround(100 * platform::PixelsToTwips(1)));
    case 3:
        return 1000;
    default:
        return -1;
    }
}

std::vector<RulerTick> RulerTicks(double length, int twipsPerUnit)
{
    std::vector<RulerTick> ticks;
    // A step of zero or less would never carry p up to length, and the loop below would not end.
    if (twipsPerUnit <= 0) return ticks;
    const float step = static_cast<float>(twipsPerUnit) / 10.0f;
    float p = step;
    // The test is made once per ten ticks, so the last unit may run past the end. In inches the
    // step is 144: length 1500 gives ticks 144 to 1440, and length 1600 adds a second ten up to
    // 2880. At the tenth tick p / twipsPerUnit is the unit number, here 1440 / 1440 = 1.
    while (p < length) {
        for (int i = 1; i <= 10; ++i) {
            if (i == 10)
                ticks.push_back({p, RulerTick::Full, QString::number(static_cast<int>(p / twipsPerUnit))});
            else
                ticks.push_back({p, i == 5 ? RulerTick::Half : RulerTick::Small, QString()});
            p += step;
        }
    }
    return ticks;
}

} // namespace editor

asRuler1::asRuler1(QWidget *parent) : platform::Control<QWidget>(parent)
{
    mnuMenu = new platform::Menu(this);
    mnuMenu->SetCaption(QStringLiteral("Kontext"));
    const char *captions[] = {"Centimeter", "Inch", "Pixel * 100", "Twip * 1000"};
    for (int i = 0; i < 4; ++i) {
        // The entry's index is the mode it sets, so the captions must keep the order of the cases
        // in TwipsPerRulerUnit().
        auto *m = new platform::Menu(this);
        m->SetCaption(QString::fromLatin1(captions[i]));
        m->Click = [this, i] { SetRulerMode(i); };
        mnuMenu->Add(m);
        mnuMode.push_back(m);
    }
}

asRuler1::~asRuler1() = default;

void asRuler1::SetRulerMode(int mode)
{
    mode_ = mode;
    const int twips = editor::TwipsPerRulerUnit(mode);
    if (twips > 0) twipsPerUnit_ = twips; // another mode keeps the unit it had
    marker_ = 0;
    update();
}

void asRuler1::SetOrientation(int orientation)
{
    orientation_ = orientation;
    marker_ = 0;
    update();
}

void asRuler1::MouseMoved(double x)
{
    // One marker stands at a time: the new one replaces the old.
    marker_ = x;
    update();
}

std::vector<editor::RulerTick> asRuler1::Ticks() const
{
    return editor::RulerTicks(orientation_ == 0 ? Width() : Height(), twipsPerUnit_);
}

void asRuler1::ShowMenu()
{
    // The check marks are set just before the menu opens, so SetRulerMode() need not touch them.
    for (size_t i = 0; i < mnuMode.size(); ++i)
        mnuMode[i]->SetChecked(static_cast<int>(i) == mode_);
    if (platform::Form *form = ParentForm()) platform::CurrentDialogs().PopupMenu(*form, *mnuMenu);
}

void asRuler1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const bool horizontal = orientation_ == 0;
    // The ruler's thickness in pixels. Ticks end at the far edge: with a cross of 16, a half tick
    // starts at 8 and a small one at 14.
    const double cross = platform::TwipsToPixels(horizontal ? Height() : Width());
    for (const editor::RulerTick &t : Ticks()) {
        const double at = platform::TwipsToPixels(t.position);
        double from = 0, to = cross;
        if (t.kind == editor::RulerTick::Half)
            from = cross / 2;
        else if (t.kind == editor::RulerTick::Small)
            from = cross - cross / 8;
        if (horizontal)
            p.drawLine(QPointF(at, from), QPointF(at, to));
        else
            p.drawLine(QPointF(from, at), QPointF(to, at));
        if (t.kind == editor::RulerTick::Full) {
            const QFontMetrics fm(font());
            if (horizontal)
                p.drawText(QPointF(at + 1, fm.ascent()), t.number);
            else
                p.drawText(QPointF(1, at + fm.ascent()), t.number);
        }
    }
    if (marker_ > 0) {
        // White combined by exclusive-or inverts what lies beneath, so the marker stays visible
        // across ticks and numbers.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(Qt::white);
        const double at = platform::TwipsToPixels(marker_);
        if (horizontal)
            p.drawLine(QPointF(at, 0), QPointF(at, cross));
        else
            p.drawLine(QPointF(0, at), QPointF(cross, at));
    }
}

void asRuler1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) ShowMenu();
    QWidget::mouseReleaseEvent(event);
}

void asRuler1::resizeEvent(QResizeEvent *event)
{
    marker_ = 0;
    QWidget::resizeEvent(event);
}
