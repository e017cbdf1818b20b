#include "gui/common/ReadableColours.h"

#include <QtGlobal>

#include <cmath>

namespace {

// The relative luminance of a colour, as the guidelines define it.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

namespace ReadableColours {

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& paper, double leastContrast)
{
    const QColor hsl = colour.toHsl();
    // Away from the paper: lighter on dark paper, darker on light paper.
    const int step = luminance(paper) < 0.18 ? 5 : -5;
    QColor result = colour;
    for (int lightness = hsl.lightness();
         contrast(result, paper) < leastContrast && lightness + step >= 0 && lightness + step <= 255;) {
        lightness += step;
        result = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
    }
    return result;
}

} // namespace ReadableColours
