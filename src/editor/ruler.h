#pragma once
// The ruler over the result text: ticks and unit numbers in centimetres,
// inches, pixels × 100 or twips × 1000, horizontal or vertical, and one marker
// line that follows the mouse over the text. A right click offers the units.
//
//   platform::Ctl<asRuler1> asRuler11{this, "asRuler11"};   // with the window's controls
//   asRuler11->Move(120, 360, 11775, 255);
//   asRuler11->SetRulerMode(1);                // inches
//   txtInterpretation->MouseMove = [this](int, int, double X, double) { asRuler11->MouseMoved(X); };

#include "platform/forms/control.h"

#include <QString>
#include <QWidget>

#include <vector>

namespace platform {
class Menu;
}

namespace editor {

struct RulerTick {
    enum Kind { Small, Half, Full };
    double position; // twips from the origin
    Kind kind;
    QString number; // the unit number of a full tick
};

// The twips per unit of a mode (570, 1440, 100 × twips per pixel, 1000);
// -1 for a mode that has none.
int TwipsPerRulerUnit(int mode);
// The ticks of a ruler `length` twips long: ten a unit from one tenth of a
// unit on, while a unit starts inside the ruler (its ticks are all drawn).
std::vector<RulerTick> RulerTicks(double length, int twipsPerUnit);

} // namespace editor

class asRuler1 : public platform::Control<QWidget> {
public:
    explicit asRuler1(QWidget *parent);
    ~asRuler1() override;

    int RulerMode() const { return mode_; }
    void SetRulerMode(int mode);
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation);
    // Moves the marker to x (twips); 0 leaves no marker.
    void MouseMoved(double x);

    double MarkerPosition() const { return marker_; }
    int TwipsPerUnit() const { return twipsPerUnit_; }
    std::vector<editor::RulerTick> Ticks() const;

    platform::Menu *mnuMenu = nullptr;
    std::vector<platform::Menu *> mnuMode;
    // The unit menu, as a right click opens it.
    void ShowMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    double marker_ = 0;
    int twipsPerUnit_ = 570;
    int mode_ = 0;
    int orientation_ = 0;
};
