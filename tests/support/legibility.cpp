/*
 * Scores drawn text by tallying an area's pixel colours, taking the most frequent as background
 * and comparing each colour with it through Contrast.
 */
#include "support/legibility.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace legibility {

namespace {

double luminance(const QColor &c)
{
    // Undoes the sRGB gamma of a 0 to 1 channel, because the weights below apply to linear light.
    auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

} // namespace

double Contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double InkContrast(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    // Clipping keeps pixel() inside the image; an area wholly outside counts nothing and yields 1.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.isEmpty()) return 1;
    QRgb background = counts.begin().key();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > counts.value(background)) background = it.key();
    // One pixel can decide the result, so a border or icon inside the area counts as ink too.
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        best = std::max(best, Contrast(QColor(background), QColor(it.key())));
    return best;
}

} // namespace legibility
