#pragma once
// Scroll bars and the slider: a value between Min and Max that the user
// moves. Change follows every change of the value, from code too, and the
// end of a drag; Scroll follows the thumb while the user drags it.

#include "platform/forms/control.h"

#include <QScrollBar>
#include <QSlider>

namespace platform {

// What the scroll bars and the slider share, on the Qt slider S.
template <class S> class RangeControl : public Control<S> {
public:
    explicit RangeControl(QWidget *parent) : Control<S>(parent)
    {
        QObject::connect(this, &S::valueChanged, this, [this] {
            if (this->isSliderDown()) {
                if (Scroll && !this->designing()) this->runEvent("Scroll", Scroll);
            } else {
                this->fireChange();
            }
        });
        QObject::connect(this, &S::sliderPressed, this, [this] { pressedValue_ = this->value(); });
        QObject::connect(this, &S::sliderReleased, this, [this] {
            if (this->value() != pressedValue_) this->fireChange();
        });
    }
    // Min may exceed Max: the bar then runs the other way.
    int Min() const { return min_; }
    void SetMin(int value)
    {
        min_ = value;
        applyRange();
    }
    int Max() const { return max_; }
    void SetMax(int value)
    {
        max_ = value;
        applyRange();
    }
    int Value() const { return this->value(); }
    void SetValue(int value) { this->setValue(value); }
    int SmallChange() const { return this->singleStep(); }
    void SetSmallChange(int value) { this->setSingleStep(value); }
    int LargeChange() const { return this->pageStep(); }
    void SetLargeChange(int value) { this->setPageStep(value); }

    std::function<void()> Scroll;

private:
    void applyRange()
    {
        this->setRange(std::min(min_, max_), std::max(min_, max_));
        this->setInvertedAppearance(min_ > max_);
        this->setInvertedControls(min_ > max_);
    }
    int min_ = 0;
    int max_ = 32767;
    int pressedValue_ = 0;
};

class HScrollBar : public RangeControl<QScrollBar> {
public:
    explicit HScrollBar(QWidget *parent);
};

// Min at the top: Down and Page Down move towards Max.
class VScrollBar : public RangeControl<QScrollBar> {
public:
    explicit VScrollBar(QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A horizontal scale (Orientation 1 turns it upright).
class Slider : public RangeControl<QSlider> {
public:
    explicit Slider(QWidget *parent);
    void SetOrientation(int orientation) { setOrientation(orientation == 1 ? Qt::Vertical : Qt::Horizontal); }
    void SetTickFrequency(int ticks) { setTickInterval(ticks); }
};

} // namespace platform
