// Whether words a window draws can be read: the colour of their ink against
// the colour behind them, as the window is drawn.
#pragma once

#include <QColor>
#include <QRect>

class QImage;

namespace legibility {

// The contrast of two colours, from 1 (the same) to 21 (black on white),
// by their relative luminance; 4.5 is the least that body text needs.
double Contrast(const QColor &a, const QColor &b);

// The contrast of the words drawn in `area` of `image`: the colour most of
// the area shows is taken for the background, and the colour farthest from
// it for the ink. 1 when the area shows one colour alone.
double InkContrast(const QImage &image, const QRect &area);

} // namespace legibility
