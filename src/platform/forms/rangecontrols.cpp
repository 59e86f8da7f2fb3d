/*
 * Gives the scroll bars and the slider their starting orientation, range and page step on top of
 * RangeControl, and the upright bar its own key handling.
 */
#include "platform/forms/rangecontrols.h"

#include <QKeyEvent>

namespace platform {

HScrollBar::HScrollBar(QWidget *parent) : RangeControl<QScrollBar>(parent)
{
    setOrientation(Qt::Horizontal);
    SetMax(32767);
    SetLargeChange(1);
}

VScrollBar::VScrollBar(QWidget *parent) : RangeControl<QScrollBar>(parent)
{
    setOrientation(Qt::Vertical);
    SetMax(32767);
    SetLargeChange(1);
}

void VScrollBar::keyPressEvent(QKeyEvent *event)
{
    // applyRange switches inverted controls off for an ordinary range, and Qt's own handler would
    // then take Up as a step towards the maximum, so the steps are named here.
    switch (event->key()) {
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    default:
        RangeControl<QScrollBar>::keyPressEvent(event);
    }
}

Slider::Slider(QWidget *parent) : RangeControl<QSlider>(parent)
{
    setOrientation(Qt::Horizontal);
    setTickPosition(QSlider::TicksBelow);
    SetMax(10);
    SetLargeChange(5);
}

} // namespace platform
